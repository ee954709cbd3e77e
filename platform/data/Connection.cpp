/*
 * Wraps one Provider, SQLite or ODBC, and the Connection is open exactly while provider_ is set.
 * Open parses and validates the string, picks the provider, opens it, and keeps it only on
 * success. Each statement or catalog call first passes checkUsable (open and not busy) and then
 * goes to the provider with the command timeout. DescribeQuery keeps its answers in described_.
 * Close, Execute, ExecuteAsync, OpenSchema and ForEachSchemaColumn empty that cache, because each
 * of them may change what a text describes.
 */
#include "Connection.h"

#include "DataErrors.h"
#include "Provider.h"
#include "odbc/OdbcProvider.h"
#include "sqlite/SqliteProvider.h"

#include <QStringList>
#include <algorithm>

namespace tvl {
namespace {

using namespace provider_errors;

const QString kSource = QStringLiteral("Connection");

// Drivers and engines may echo what they were given; no password leaves in an error, however
// short it is. Longer passwords go first, so one that holds another is cleared whole.
Status withoutPasswords(Status st, QStringList passwords)
{
    // An empty entry, such as an unset password argument, is dropped, so only real passwords are
    // hidden.
    passwords.removeAll(QString());
    if (st.isOk() || passwords.isEmpty()) return st;
    // With "abc" and "abcdef", "abcdef" is replaced first and becomes "****". Going shortest first
    // would leave "****def" and reveal the rest.
    std::sort(passwords.begin(), passwords.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString text = st.description();
    QString source = st.source();
    for (const QString& password : passwords) {
        text.replace(password, QStringLiteral("****"));
        source.replace(password, QStringLiteral("****"));
    }
    // The error number is kept, and only the source and the description are cleaned.
    return Status(st.number(), source, text);
}

Status validate(const ConnectionString& cs)
{
    for (const ConnectionString::Pair& p : cs.pairs()) {
        // Keys are compared after simplified(), so extra or inner whitespace does not slip a
        // refused key through.
        const QString key = p.key.simplified();
        if (ConnectionString::isSettingsFileKey(key))
            return errors::argumentsWrongType(
                kSource, QStringLiteral("The connection string key %1 is not accepted: it reads or writes "
                                        "connection settings files. Use DSN= or Driver=.")
                             .arg(key.toUpper()));
        if (key.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0 && ConnectionString::isDriverPath(p.value))
            return errors::argumentsWrongType(
                kSource, QStringLiteral("Driver= must name a registered ODBC driver, not a file path."));
    }
    return {};
}

}  // namespace

ConnectionPtr Connection::create() { return ConnectionPtr(new Connection()); }

Connection::Connection() = default;

Connection::~Connection()
{
    // A Connection still open when destroyed is closed, and the status is discarded.
    if (provider_) (void)Close();
}

QString Connection::ConnectionString() const { return connectionString_; }

Status Connection::SetConnectionString(const QString& text)
{
    // While closed, the raw text is kept for Open. A string that fails to parse leaves the
    // reported ConnectionString empty, and Open later returns the parse error.
    if (provider_) return errors::notAllowedOpenAt(kSource);
    givenText_ = text;
    Result<tvl::ConnectionString> parsed = tvl::ConnectionString::parse(text);
    connectionString_ = parsed ? parsed.value().toString(false) : QString();
    return {};
}

int Connection::State() const { return provider_ ? adStateOpen : adStateClosed; }

QString Connection::ProviderName() const { return provider_ ? provider_->name() : QString(); }

QString Connection::DbmsName() const { return provider_ ? provider_->dbmsName() : QString(); }

SqlEngine Connection::Engine() const { return SqlEngineOf(DbmsName()); }

Status Connection::Open(const QString& connectionString, const QString& user, const QString& password)
{
    if (provider_) return errors::notAllowedOpenAt(kSource);
    // An empty argument falls back to the text given through SetConnectionString.
    const QString text = connectionString.isEmpty() ? givenText_ : connectionString;
    if (text.trimmed().isEmpty())
        return errors::providerNotFound(
            kSource, QStringLiteral("The connection string is empty: give Provider=SQLite;Data Source=<file>, "
                                    "DSN=<name> or Driver={<driver>}."));
    Result<tvl::ConnectionString> parsed = tvl::ConnectionString::parse(text);
    if (!parsed) return parsed.status();
    if (Status st = validate(parsed.value()); st.failed()) return st;

    const tvl::ConnectionString& cs = parsed.value();
    // Provider=sqlite (any case) selects SQLite. Provider=ODBC, or no Provider with a DSN or
    // Driver key, selects ODBC. No Provider and neither key is refused, and any other name is
    // refused with that name.
    const QString providerName = cs.value(QStringLiteral("Provider")).trimmed();
    std::unique_ptr<Provider> provider;
    if (providerName.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        provider = std::make_unique<sqlite::SqliteProvider>();
    } else if (providerName.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0 ||
               (providerName.isEmpty() && (cs.has(QStringLiteral("DSN")) || cs.has(QStringLiteral("Driver"))))) {
        provider = std::make_unique<odbc::OdbcProvider>();
    } else if (providerName.isEmpty()) {
        return errors::providerNotFound(
            kSource, QStringLiteral("The connection string names no provider: give Provider=SQLite, DSN= or Driver=."));
    } else {
        return errors::providerNotFound(
            kSource, QStringLiteral("Provider \"%1\" is not supported; use Provider=SQLite or an ODBC "
                                    "DSN=/Driver= string.")
                         .arg(providerName));
    }
    // Both the password argument and every password-keyed value in the string are hidden from a
    // failed open's error.
    QStringList passwords{password};
    for (const tvl::ConnectionString::Pair& p : cs.pairs())
        if (tvl::ConnectionString::isPasswordKey(p.key)) passwords << p.value;
    // A timeout of zero or less uses kDefaultConnectionTimeout.
    const long timeout = connectionTimeout_ > 0 ? connectionTimeout_ : kDefaultConnectionTimeout;
    if (Status st = provider->open(cs, user, password, timeout); st.failed()) return withoutPasswords(st, passwords);
    // The provider is kept only after it opened, so a failure leaves the Connection closed and its
    // text unchanged.
    provider_ = std::move(provider);
    givenText_ = text;
    connectionString_ = cs.toString(false);
    return {};
}

Status Connection::Close()
{
    if (!provider_) return errors::notAllowedClosedAt(kSource);
    described_.clear();
    // If the running statement does not stop within kClosePatience, the provider is handed to
    // Provider::abandon and Close still reports success.
    if (!provider_->cancelAndWaitFor(kClosePatience)) {
        Provider::abandon(std::move(provider_));
        return {};
    }
    provider_->close();
    provider_.reset();
    return {};
}

Status Connection::checkUsable(const char* operation) const
{
    if (!provider_) return errors::connectionInvalid(QStringLiteral("Connection.%1").arg(QLatin1String(operation)));
    // A provider running an asynchronous statement makes every call that checks here fail with the
    // still-executing error.
    if (provider_->busy())
        return errors::stillExecutingAt(QStringLiteral("Connection.%1").arg(QLatin1String(operation)));
    return {};
}

Status Connection::Execute(const QString& sql, long* recordsAffected)
{
    // The count is set to -1 before any check, so every failure leaves -1.
    if (recordsAffected) *recordsAffected = -1;
    if (Status st = checkUsable("Execute"); st.failed()) return st;
    described_.clear();  // the statement may change what a text describes
    return provider_->execute(sql, recordsAffected, StatementSettings{commandTimeout_, 0});
}

Status Connection::ExecuteAsync(const RecordsetPtr& progress, const QString& sql)
{
    if (Status st = checkUsable("Execute"); st.failed()) return st;
    // The progress recordset must exist and be closed, because the provider drives its state.
    if (!progress || progress->State() != adStateClosed) return errors::notAllowedOpen("Execute");
    described_.clear();
    return provider_->startAsyncExecute(progress, sql, StatementSettings{commandTimeout_, 0});
}

long Connection::LastAsyncRecordsAffected() const { return provider_ ? provider_->asyncRecordsAffected() : -1; }

Result<RecordsetPtr> Connection::ExecuteQuery(const QString& sql, long maxRecords)
{
    if (Status st = checkUsable("Execute"); st.failed()) return st;
    RecordsetPtr rs = Recordset::create();
    // The limit is set on the recordset and also passed to the provider.
    rs->SetMaxRecords(maxRecords);
    if (Status st = provider_->fill(*rs, sql, StatementSettings{commandTimeout_, maxRecords}); st.failed()) return st;
    // The recordset is tied to this connection only after it has been filled.
    rs->SetActiveConnection(shared_from_this());
    return rs;
}

Result<std::vector<FieldInfo>> Connection::DescribeQuery(const QString& sql)
{
    if (Status st = checkUsable("Describe"); st.failed()) return st;
    // Because checkUsable runs first, a busy connection's refusal is returned before the lookup
    // and is never kept, while a failure from the provider is kept.
    if (const auto known = described_.find(sql); known != described_.end()) return known->second;
    Result<std::vector<FieldInfo>> fields = provider_->describeOnWorker(sql, StatementSettings{commandTimeout_, 0});
    constexpr size_t kKept = 4096;  // the texts of many queries; the oldest answers go
    // Once 4096 texts are kept, the whole map is emptied and the new answer becomes the first
    // entry again.
    if (described_.size() >= kKept) described_.clear();
    described_.emplace(sql, fields);
    return fields;
}

bool Connection::DescribesWithoutRunning() const { return provider_ && provider_->describesWithoutRunning(); }

Result<RecordsetPtr> Connection::OpenSchema(int schemaKind, const QVariantList& restrictions)
{
    if (Status st = checkUsable("OpenSchema"); st.failed()) return st;
    described_.clear();  // the catalog is read again
    Result<schema::Restrictions> r = schema::Restrictions::from(restrictions);
    if (!r) return r.status();
    return provider_->openSchema(schemaKind, r.value());
}

Connection::CatalogReads::CatalogReads(const ConnectionPtr& connection) : connection_(connection)
{
    // begin and end each check the provider when they run, so they pair up only if the connection
    // stays open for the object's life.
    if (connection_ && connection_->provider_) connection_->provider_->beginCatalogReads();
}

Connection::CatalogReads::~CatalogReads()
{
    if (connection_ && connection_->provider_) connection_->provider_->endCatalogReads();
}

Status Connection::ForEachSchemaColumn(const QVariantList& restrictions, const schema::ColumnVisitor& visit)
{
    if (Status st = checkUsable("OpenSchema"); st.failed()) return st;
    described_.clear();
    Result<schema::Restrictions> r = schema::Restrictions::from(restrictions);
    if (!r) return r.status();
    return provider_->forEachColumn(r.value(), visit);
}

Status Connection::OpenRecordset(Recordset& target, const QString& sql, int, int, OpenOptions options)
{
    if (Status st = checkUsable("Open"); st.failed()) return st;
    if (target.State() != adStateClosed) return errors::notAllowedOpen("Open");
    // MaxRecords reaches the provider only when it is above 0, and 0 otherwise.
    const StatementSettings settings{commandTimeout_, target.MaxRecords() > 0 ? target.MaxRecords() : 0};
    // The recordset is tied to the connection before the open, even if the open then fails.
    target.SetActiveConnection(shared_from_this());
    if (options.has(adAsyncExecute)) {
        // lock() fails for a Recordset not owned by a shared pointer, and the asynchronous worker
        // needs one to hold.
        RecordsetPtr shared = target.weak_from_this().lock();
        if (!shared)
            return errors::notSupported(QStringLiteral("Recordset.Open"),
                                        QStringLiteral("Asynchronous execution needs a shared recordset; open it "
                                                       "synchronously."));
        return provider_->startAsync(shared, sql, settings);
    }
    return provider_->fill(target, sql, settings);
}

Status Connection::LastAsyncError() const { return provider_ ? provider_->asyncError() : Status(); }

// A closed connection reports 0 calls.
long Connection::ProviderCalls() const { return provider_ ? provider_->engineCalls() : 0; }

}  // namespace tvl
