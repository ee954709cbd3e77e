#include "OdbcProvider.h"

#include "DriverConnectText.h"
#include "DriverNumbers.h"
#include "OdbcBlockFetch.h"
#include "OdbcEnvironment.h"
#include "OdbcEscapes.h"
#include "OdbcTypes.h"
#include "PostgresCursorFetch.h"
#include "PostgresMomentText.h"
#include "SqliteDriverText.h"
#include "SqliteOdbc.h"
#include "platform/data/DataErrors.h"
#include "platform/data/ActionDialect.h"
#include "platform/data/DialectLexer.h"
#include "platform/data/EngineDialect.h"
#include "platform/runtime/WellFormedText.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <QSet>
#include <algorithm>

namespace tvl::odbc {
namespace {

using namespace provider_errors;
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC with 16-bit SQLWCHAR expected");

SQLWCHAR* w(const QString& s)
{
    return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(reinterpret_cast<const char16_t*>(s.utf16())));
}

// A statement the server itself ended: the SQLSTATE its engine reports for that (the row's
// serverCancelState) and whether this provider asked for the cancel.
struct ServerEnding {
    const char* state = nullptr;
    bool cancelRequested = false;
};

// The first diagnostic record of a handle as a Status: the driver's native error as number
// (or "unspecified error" when it gives none) and "[SQLSTATE] message" as description. A
// statement the server itself ended was cancelled when this provider asked for that, and
// otherwise ran into the statement timeout the driver sets for the command timeout.
Status diagnose(SQLSMALLINT type, SQLHANDLE handle, const QString& source, const QString& fallback,
                ServerEnding ending = {})
{
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[2048] = {};
    SQLSMALLINT length = 0;
    QString text;
    QString sqlState;
    if (handle && SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, message, 2047, &length))) {
        sqlState = QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(message), qMin<int>(length, 2047)).trimmed();
    }
    if (sqlState == QLatin1String("HY008")) return errors::cancelled(source);
    if (sqlState == QLatin1String("HYT00")) return errors::timeoutExpired(source);
    if (ending.state && sqlState == QLatin1String(ending.state))
        return ending.cancelRequested ? errors::cancelled(source) : errors::timeoutExpired(source);
    if (text.isEmpty())
        text = fallback;
    else if (!sqlState.isEmpty())
        text = QStringLiteral("[%1] %2").arg(sqlState, text);
    return Status(native != 0 ? long(native) : -2147467259L, source, text);
}

SQLHSTMT H(void* p) { return static_cast<SQLHSTMT>(p); }

// Asks the driver to send the text as it is, without reading escape sequences. Drivers that
// ignore or refuse it (PostgreSQL's, SQLite's) are given no text that holds one (OdbcEscapes.h).
void noEscapeScan(SQLHSTMT stmt)
{
    SQLSetStmtAttr(stmt, SQL_ATTR_NOSCAN, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_NOSCAN_ON)), 0);
}

// `unread` (optional) tells that the driver gave nothing at all: no data or an error.
QString wideText(SQLHSTMT stmt, SQLUSMALLINT column, bool* isNull, bool* unread = nullptr)
{
    QString out;
    *isNull = false;
    char16_t buffer[4096];
    for (bool first = true;; first = false) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
        if (unread && first) *unread = rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) break;
        if (indicator == SQL_NULL_DATA) {
            *isNull = true;
            return {};
        }
        const qsizetype maxChars = qsizetype(sizeof buffer / sizeof(char16_t)) - 1;
        qsizetype chars = (indicator == SQL_NO_TOTAL || indicator / 2 > maxChars) ? maxChars : qsizetype(indicator / 2);
        out.append(QStringView(buffer, chars));
        if (rc == SQL_SUCCESS) break;
    }
    return out;
}

// A typed read that gave Null or failed. Drivers may answer Null for a value they cannot convert
// to the column's C type (the SQLite driver does so for "n/a" in an INTEGER column), so the value
// is read again as text: the row writer then keeps it as it is. A driver that allows one read per
// column answers the second read with no data, which is a real Null.
void nullOrText(Recordset::RowWriter& writer, SQLHSTMT stmt, int c)
{
    bool isNull = false, unread = false;
    const QString v = wideText(stmt, SQLUSMALLINT(c + 1), &isNull, &unread);
    isNull || unread ? writer.setNull(c) : writer.setText(c, v);
}

// A column's bytes, read in pieces; isNull for Null.
QByteArray binaryColumn(SQLHSTMT stmt, SQLUSMALLINT col, bool* isNull)
{
    QByteArray bytes;
    char buffer[8192];
    *isNull = false;
    for (;;) {
        SQLLEN got = 0;
        const SQLRETURN r = SQLGetData(stmt, col, SQL_C_BINARY, buffer, sizeof buffer, &got);
        if (r == SQL_NO_DATA || !SQL_SUCCEEDED(r)) break;
        if (got == SQL_NULL_DATA) {
            *isNull = true;
            break;
        }
        bytes.append(buffer, (got == SQL_NO_TOTAL || got > SQLLEN(sizeof buffer)) ? SQLLEN(sizeof buffer) : got);
        if (r == SQL_SUCCESS) break;
    }
    return bytes;
}

// Column c of the current row into the row being written, read as its field's type says; a value
// the driver cannot give in that type is kept as its text. A text (writeText, OdbcTypes.h) by its
// class.
void fetchCell(SQLHSTMT stmt, Recordset::RowWriter& writer, int c, ValueClass read)
{
    const SQLUSMALLINT col = SQLUSMALLINT(c + 1);
    SQLLEN indicator = 0;
    auto fetched = [&](SQLRETURN r) { return SQL_SUCCEEDED(r) && indicator != SQL_NULL_DATA; };
    switch (read) {
    case ValueClass::Int: {
        SQLBIGINT v = 0;
        if (fetched(SQLGetData(stmt, col, SQL_C_SBIGINT, &v, 0, &indicator)))
            writer.setInt(c, v);
        else
            nullOrText(writer, stmt, c);
        return;
    }
    case ValueClass::Double: {
        double v = 0;
        if (fetched(SQLGetData(stmt, col, SQL_C_DOUBLE, &v, 0, &indicator)))
            writer.setDouble(c, v);
        else
            nullOrText(writer, stmt, c);
        return;
    }
    case ValueClass::Bool: {
        unsigned char v = 0;
        if (fetched(SQLGetData(stmt, col, SQL_C_BIT, &v, 0, &indicator)))
            writer.setBool(c, v != 0);
        else
            nullOrText(writer, stmt, c);
        return;
    }
    case ValueClass::Date: {
        SQL_TIMESTAMP_STRUCT ts{};
        const SQLRETURN r = SQLGetData(stmt, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator);
        if (!fetched(r) || !writer.setDateTimeMicros(c, ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second,
                                                     int(ts.fraction / 1000)))
            nullOrText(writer, stmt, c);
        return;
    }
    case ValueClass::Binary: {
        bool isNull = false;
        const QByteArray bytes = binaryColumn(stmt, col, &isNull);
        isNull ? writer.setNull(c) : writer.setValue(c, bytes);
        return;
    }
    case ValueClass::Text:
    case ValueClass::Decimal:  // an exact number as the driver's text: no digit through a double
    case ValueClass::MomentText:
    case ValueClass::LowerText: {
        bool isNull = false;
        const QString v = wideText(stmt, col, &isNull);
        isNull ? writer.setNull(c) : writeText(writer, c, v, read);
        return;
    }
    }
}

}  // namespace

// A prepared ODBC statement: run() executes it and reads its result's fields, fetch() its rows.
class OdbcPending final : public PendingQuery {
public:
    OdbcPending(OdbcProvider* provider, void* stmt, QString sql, const StatementSettings& settings)
        : provider_(provider), stmt_(stmt), sql_(std::move(sql)), settings_(settings)
    {}
    ~OdbcPending() override { provider_->releaseStatement(stmt_); }
    Status run() override
    {
        return provider_->runPrepared(stmt_, sql_, settings_, hasRows_, fields_, kinds_, affinities_);
    }
    Status fetch(Recordset& target) override
    {
        return provider_->fetch(stmt_, kinds_, affinities_, target, settings_.maxRecords);
    }

private:
    OdbcProvider* provider_;
    void* stmt_;
    QString sql_;
    StatementSettings settings_;
    std::vector<ValueClass> kinds_;  // how each column is read, as the run decided
    // Through SQLite's driver: the affinity of each column's declared type (SqliteDriverText.h).
    std::vector<sqlite::Affinity> affinities_;
};

OdbcProvider::~OdbcProvider()
{
    stopWorker();
    close();
}

Status OdbcProvider::open(const ConnectionString& given, const QString& user, const QString& password,
                          long connectionTimeout)
{
    close();
    ConnectionString cs = given;
    cs.remove(QStringLiteral("Provider"));
    if (!user.isEmpty() || !password.isEmpty()) {
        std::vector<QString> drop;
        for (const ConnectionString::Pair& p : cs.pairs())
            if (ConnectionString::isUserKey(p.key) || ConnectionString::isPasswordKey(p.key)) drop.push_back(p.key);
        for (const QString& k : drop) cs.remove(k);
        cs.set(QStringLiteral("UID"), user);
        cs.set(QStringLiteral("PWD"), password);
    }
    auto env = static_cast<SQLHENV>(environment());
    if (!env)
        return Status(-2147467259L, QStringLiteral("ODBC"),
                      QStringLiteral("The ODBC driver manager could not be initialised."));
    // The SQLite ODBC driver would make a missing database file; it opens existing ones only.
    Result<ConnectionString> existing = OpeningExistingFilesOnly(cs);
    if (!existing) return existing.status();
    cs = ReadingRowsAsFetched(existing.value());
    Result<QString> text = DriverConnectText(cs);
    if (!text) return text.status();
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
        return diagnose(SQL_HANDLE_ENV, env, QStringLiteral("ODBC"), QStringLiteral("Cannot allocate a connection."));
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(connectionTimeout)), 0);
    SQLSetConnectAttr(dbc, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(connectionTimeout)), 0);
    countCall();
    const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, w(text.value()), SQLSMALLINT(text.value().size()), nullptr, 0,
                                           nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        Status st = diagnose(SQL_HANDLE_DBC, dbc, QStringLiteral("ODBC"), QStringLiteral("The connection failed."));
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return st;
    }
    dbc_ = dbc;
    SQLWCHAR escape[8] = {};
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &length)))
        escape_ = QString::fromUtf16(reinterpret_cast<const char16_t*>(escape), qMin<int>(length / 2, 7));
    SQLWCHAR dbms[128] = {};
    length = 0;
    dbms_ = SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &length))
                ? QString::fromUtf16(reinterpret_cast<const char16_t*>(dbms), qMin<int>(length / 2, 127))
                : QString();
    engine_ = SqlEngineOf(dbms_);
    columns_.invalidate();
    const EngineDialect& row = dialectOf(engine_);
    describesUnrun_ =
        row.preparedDescribe == PreparedDescribe::WithoutRunning && EngineOfConnectionDriver(dbc) == engine_;
    // The settings are read and held before the cursor mode is on: in that mode the driver opens a
    // transaction for a query's cursor, which would hold the session's later work.
    if (row.stringSetting == StringSetting::HeldOn) {
        if (Status st = guard_.hold(QStringLiteral("ODBC")); st.failed()) {
            close();
            return st;
        }
    }
    if (row.resultFetch == ResultFetch::CursorBatches) {
        cursorFetch_ = usePostgresCursorFetch(dbc, given);
        if (blockReadsSupported(dbc)) blockRows_ = rowsPerBlock(postgresBatchRows(dbc));
    }
    return {};
}

Result<dialect::SessionRows> OdbcProvider::runOnSession(const QString& sql)
{
    const QString source = QStringLiteral("ODBC");
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc_), &stmt)))
        return diagnose(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_), source,
                        QStringLiteral("Cannot allocate a statement."));
    noEscapeScan(stmt);
    const CursorFetchPause noCursor(dbc_, cursorFetch_);
    SQLRETURN rc = SQLExecDirectW(stmt, w(sql), SQLINTEGER(sql.size()));
    SQLSMALLINT columns = 0;
    if (SQL_SUCCEEDED(rc)) SQLNumResultCols(stmt, &columns);
    dialect::SessionRows rows;
    while (SQL_SUCCEEDED(rc) && columns > 0 && SQL_SUCCEEDED(rc = SQLFetch(stmt))) {
        QStringList row;
        bool isNull = false;
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) row << wideText(stmt, c, &isNull);
        rows.push_back(row);
    }
    const Status st = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA
                          ? Status()
                          : diagnose(SQL_HANDLE_STMT, stmt, source, QStringLiteral("The statement failed."));
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (st.failed()) return st;
    return rows;
}

void OdbcProvider::close()
{
    if (!dbc_) return;
    SQLDisconnect(static_cast<SQLHDBC>(dbc_));
    SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_));
    dbc_ = nullptr;
    cursorFetch_ = false;
    guard_.clear();
    blockRows_ = 1;
    dbms_.clear();
    engine_ = SqlEngine::Other;
    describesUnrun_ = false;
    columns_.invalidate();
}

void OdbcProvider::interrupt()
{
    cancelRequested_.store(true);
    std::lock_guard lock(stmtMutex_);
    if (running_ && inCall_) SQLCancel(H(running_));
}

short OdbcProvider::cancellable(const std::function<short()>& call)
{
    {
        std::lock_guard lock(stmtMutex_);
        inCall_ = true;
    }
    const SQLRETURN rc = call();
    // Taking the lock waits for a cancel under way; none starts after it.
    std::lock_guard lock(stmtMutex_);
    inCall_ = false;
    return rc;
}

Result<void*> OdbcProvider::newStatement(const StatementSettings& settings, const QString& source)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc_), &stmt)))
        return diagnose(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_), source,
                        QStringLiteral("Cannot allocate a statement."));
    const long seconds = settings.commandTimeout > 0 ? settings.commandTimeout : kDefaultCommandTimeout;
    SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(seconds)), 0);
    noEscapeScan(stmt);
    std::lock_guard lock(stmtMutex_);
    running_ = stmt;
    return static_cast<void*>(stmt);
}

void OdbcProvider::releaseStatement(void* stmt)
{
    {
        std::lock_guard lock(stmtMutex_);
        if (running_ == stmt) running_ = nullptr;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, H(stmt));
}

namespace {
// The one statement of sql without its terminator and what follows it (blanks and comments:
// some drivers refuse them), or why it is refused.
Result<QString> oneStatement(const QString& sql, const QString& source)
{
    if (sql.trimmed().isEmpty()) return errors::emptyStatement(source);
    const dialect::FirstStatement first = dialect::firstStatement(sql);
    if (first.trailingText) return errors::secondStatement(source);
    if (first.terminated) return sql.left(first.end - 1);
    return sql;
}

// Whether the text ends inside a line comment in some engine's reading. A driver may add text
// after a statement on the same line (PostgreSQL's adds its FETCH in the cursor mode), which such
// a comment would swallow: the statement is given the line feed that ends it in every reading.
bool endsInLineComment(const QString& sql)
{
    for (const dialect::LexRules& reading : dialect::engineReadings()) {
        const dialect::Lexed lexed = dialect::lex(sql, reading);
        if (lexed.tokens.empty()) continue;
        const dialect::Token& last = lexed.tokens.back();
        const QChar first = sql[last.start];
        if (last.kind == dialect::TokenKind::Comment && (first == u'-' || first == u'#')) return true;
    }
    return false;
}

// Whether the text is a query whose plan alone can be asked for: its first word, in every
// reading of the engines, is SELECT, WITH, VALUES or TABLE.
bool plansAsQuery(const QString& sql)
{
    for (const dialect::LexRules& reading : dialect::engineReadings()) {
        const dialect::Lexed lexed = dialect::lex(sql, reading);
        const auto first = std::find_if(lexed.tokens.begin(), lexed.tokens.end(), [](const dialect::Token& t) {
            return t.kind != dialect::TokenKind::Comment && t.kind != dialect::TokenKind::Space;
        });
        if (first == lexed.tokens.end() || !dialect::isAnyWord(sql, *first, {"SELECT", "WITH", "VALUES", "TABLE"}))
            return false;
    }
    return true;
}

// Frees a statement; when its last call failed, first reads why from the driver.
Status releaseAfter(OdbcProvider& provider, SQLHSTMT stmt, bool failed, const QString& source, const QString& fallback)
{
    Status st;
    if (failed) st = diagnose(SQL_HANDLE_STMT, stmt, source, fallback);
    provider.releaseStatement(stmt);
    return st;
}
}  // namespace

Result<QString> OdbcProvider::textToSend(const QString& sqlText, const QString& source, QString* createdTable) const
{
    if (Status st = checkStatementText(sqlText, source); st.failed()) return st;
    const EngineDialect& row = dialectOf(engine_);
    if (row.driverText == DriverText::BasicPlane)
        if (const qsizetype at = FirstBeyondBasicPlane(sqlText); at >= 0)
            return errors::beyondDriversCharacters(source, QLatin1String(row.name),
                                                   QChar::surrogateToUcs4(sqlText[at], sqlText[at + 1]), at);
    const dialect::Rewrite rw = dialect::rewriteActions(sqlText, engine_);
    if (rw.refusal.failed()) return rw.refusal;
    Result<QString> one = oneStatement(rw.sql, source);
    if (!one) return one.status();
    if (const qsizetype at = FirstEscapeBrace(one.value()); at >= 0)
        return errors::escapeBraceInStatement(source, one.value()[at], at);
    if (Status st = guard_.refuse(one.value(), source); st.failed()) return st;
    if (createdTable) *createdTable = rw.createdTable;
    return one;
}

Result<void*> OdbcProvider::startStatement(const QString& sqlText, const StatementSettings& settings,
                                           const QString& source, QString& sql, QString* createdTable)
{
    Result<QString> text = textToSend(sqlText, source, createdTable);
    if (!text) return text.status();
    if (Status st = guard_.before({text.value()}, source); st.failed()) return st;
    sql = text.value();
    if (endsInLineComment(sql)) sql += u'\n';
    return newStatement(settings, source);
}

Status OdbcProvider::execute(const QString& sqlText, long* recordsAffected, const StatementSettings& settings)
{
    const QString source = QStringLiteral("ODBC.Execute");
    QString sql, createdTable;
    Result<void*> made = startStatement(sqlText, settings, source, sql, &createdTable);
    if (!made) return made.status();
    SQLHSTMT stmt = H(made.value());
    countCall();
    const CursorFetchPause noCursor(dbc_, cursorFetch_);
    guard_.sent();
    const SQLRETURN rc = cancellable([&] { return SQLExecDirectW(stmt, w(sql), SQLINTEGER(sql.size())); });
    Status st;
    long affected = -1;
    if (rc == SQL_NO_DATA) {
        affected = 0;
    } else if (!SQL_SUCCEEDED(rc)) {
        st = diagnose(SQL_HANDLE_STMT, stmt, source, QStringLiteral("The statement failed."),
                      ServerEnding{dialectOf(engine_).serverCancelState, cancelRequested_.load()});
    } else {
        SQLSMALLINT columns = 0;
        SQLNumResultCols(stmt, &columns);
        if (columns == 0) {
            SQLLEN count = -1;
            SQLRowCount(stmt, &count);
            affected = long(count);
            columns_.invalidate();  // the statement may have changed the catalog
        }
    }
    releaseStatement(stmt);
    if (st.isOk() && !createdTable.isEmpty())
        affected = rowsOf(createdTable, settings);  // a CREATE TABLE ... AS counts no rows
    guard_.after(source);
    if (recordsAffected) *recordsAffected = affected;
    return st;
}

long OdbcProvider::rowsOf(const QString& table, const StatementSettings& settings)
{
    Result<void*> made = newStatement(settings, QStringLiteral("ODBC.Execute"));
    if (!made) return -1;
    SQLHSTMT stmt = H(made.value());
    const QString sql = QStringLiteral("SELECT count(*) FROM ") + table;
    SQLBIGINT count = -1;
    SQLLEN indicator = 0;
    countCall();
    if (!SQL_SUCCEEDED(SQLExecDirectW(stmt, w(sql), SQLINTEGER(sql.size()))) || !SQL_SUCCEEDED(SQLFetch(stmt)) ||
        !SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_SBIGINT, &count, 0, &indicator)))
        count = -1;
    releaseStatement(stmt);
    return long(count);
}

Result<std::unique_ptr<PendingQuery>> OdbcProvider::prepareQuery(const QString& sqlText,
                                                                 const StatementSettings& settings)
{
    const QString source = QStringLiteral("ODBC.Open");
    QString sql;
    Result<void*> made = startStatement(sqlText, settings, source, sql, nullptr);
    if (!made) return made.status();
    SQLHSTMT stmt = H(made.value());
    countCall();
    // The driver may run SQL of its own as it prepares (and describes): the settings are verified
    // again before its text is sent to be run.
    guard_.sent();
    // Nothing waits on the server here: the statement is parsed as it runs, where a cancel and its
    // timeout reach it.
    if (!SQL_SUCCEEDED(cancellable([&] { return SQLPrepareW(stmt, w(sql), SQLINTEGER(sql.size())); })))
        return releaseAfter(*this, stmt, true, source, QStringLiteral("The statement could not be prepared."));
    return std::unique_ptr<PendingQuery>(std::make_unique<OdbcPending>(this, stmt, sql, settings));
}

Result<std::vector<FieldInfo>> OdbcProvider::describeQuery(const QString& sqlText, const StatementSettings& settings)
{
    const QString source = QStringLiteral("ODBC.Describe");
    if (Status st = textToSend(sqlText, source, nullptr).status(); st.failed()) return st;
    if (Status st = setServerTimeout(settings, source); st.failed()) return st;
    QString sql;
    Result<void*> made = startStatement(sqlText, settings, source, sql, nullptr);
    if (!made) return made.status();
    SQLHSTMT stmt = H(made.value());
    auto fail = [&](const QString& fallback) { return releaseAfter(*this, stmt, true, source, fallback); };
    countCall();
    guard_.sent();
    if (!SQL_SUCCEEDED(cancellable([&] { return SQLPrepareW(stmt, w(sql), SQLINTEGER(sql.size())); })))
        return fail(QStringLiteral("The statement could not be prepared."));
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(cancellable([&] { return SQLNumResultCols(stmt, &columns); }))) {
        // The server ends a describe that waits too long (for a lock) at the statement timeout.
        const Status st =
            diagnose(SQL_HANDLE_STMT, stmt, source, QStringLiteral("The statement could not be described."),
                     ServerEnding{dialectOf(engine_).serverCancelState, cancelRequested_.load()});
        releaseStatement(stmt);
        return st;
    }
    // The server has described the statement; the driver reads the catalog for its columns.
    Result<std::vector<FieldInfo>> fields = Status();
    const Status described = guard_.describing(source, [&] {
        fields = resultFields(stmt, columns, source);
        return fields.status();
    });
    releaseStatement(stmt);
    if (described.failed()) return described;
    return fields;
}

Status OdbcProvider::setServerTimeout(const StatementSettings& settings, const QString& source)
{
    const char* setting = dialectOf(engine_).statementTimeoutSetting;
    if (!setting) return {};
    // Sent with the same command timeout, so the driver, which sets the setting itself before it
    // runs a statement, finds it as it left it.
    const long seconds = settings.commandTimeout > 0 ? settings.commandTimeout : kDefaultCommandTimeout;
    const QString sql = QStringLiteral("SET %1 = %2").arg(QLatin1String(setting)).arg(qint64(seconds) * 1000);
    return runBeside(sql, settings, source, QStringLiteral("The statement timeout could not be set."));
}

Status OdbcProvider::planFirst(const QString& sql, const StatementSettings& settings, const QString& source)
{
    const char* prefix = dialectOf(engine_).planPrefix;
    if (!prefix || !plansAsQuery(sql)) return {};
    Status planned =
        runBeside(QLatin1String(prefix) + sql, settings, source, QStringLiteral("The statement could not be planned."));
    // Only a stop or the timeout ends the run here; any other failure is the describe's to report.
    if (planned.number() == provider_errors::kCancelled || planned.number() == provider_errors::kTimeoutExpired)
        return planned;
    // A cancel that came between the plan and the describe would reach nothing.
    if (cancelRequested_.load()) return errors::cancelled(source);
    return {};
}

Status OdbcProvider::runBeside(const QString& sql, const StatementSettings& settings, const QString& source,
                               const QString& fallback)
{
    void* prepared = nullptr;  // a statement prepared before: a cancel reaches it again after
    {
        std::lock_guard lock(stmtMutex_);
        prepared = running_;
    }
    Result<void*> made = newStatement(settings, source);
    if (!made) return made.status();
    SQLHSTMT stmt = H(made.value());
    const CursorFetchPause noCursor(dbc_, cursorFetch_);
    const SQLRETURN rc = cancellable([&] { return SQLExecDirectW(stmt, w(sql), SQLINTEGER(sql.size())); });
    Status st;
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        st = diagnose(SQL_HANDLE_STMT, stmt, source, fallback,
                      ServerEnding{dialectOf(engine_).serverCancelState, cancelRequested_.load()});
    releaseStatement(stmt);
    std::lock_guard lock(stmtMutex_);
    if (!running_) running_ = prepared;
    return st;
}

Result<std::vector<FieldInfo>> OdbcProvider::resultFields(void* handle, int columns, const QString& source)
{
    SQLHSTMT stmt = H(handle);
    std::vector<FieldInfo> fields;
    fields.reserve(size_t(std::max(columns, 0)));
    QSet<QString> used;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
        SQLWCHAR name[512] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(stmt, c, name, 511, &nameLength, &sqlType, &size, &digits, &nullable)))
            return diagnose(SQL_HANDLE_STMT, stmt, source, QStringLiteral("The statement could not be described."));
        const QString given = QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qMin<int>(nameLength, 511));
        QString fieldName = given;
        for (int suffix = 1; used.contains(fieldName.toCaseFolded()); ++suffix)
            fieldName = given + QString::number(suffix);
        used.insert(fieldName.toCaseFolded());
        fields.emplace_back(fieldName, fieldTypeOf(dbc_, stmt, c, sqlType, engine_), 0,
                            adFldIsNullable | adFldMayBeNull);
    }
    return fields;
}

Status OdbcProvider::runPrepared(void* handle, const QString& sql, const StatementSettings& settings, bool& hasRows,
                                 std::vector<FieldInfo>& fields, std::vector<ValueClass>& kinds,
                                 std::vector<sqlite::Affinity>& affinities)
{
    const QString source = QStringLiteral("ODBC.Open");
    SQLHSTMT stmt = H(handle);
    hasRows = false;
    if (cancelRequested_.load()) return errors::cancelled(source);
    if (Status st = guard_.before({sql}, source); st.failed()) return st;
    guard_.sent();
    // Where values are read as the engine writes them (dates and times as the server's text, reals
    // with every digit), the result is described before it runs (the engine describes a prepared
    // statement without running it), so that the statement run reads those columns as text.
    if (const ResultValues values = dialectOf(engine_).resultValues;
        values == ResultValues::ServerMomentText || values == ResultValues::StoredText) {
        if (Status st = describeBeforeRun(stmt, sql, settings, hasRows, fields, kinds, affinities); st.failed())
            return guard_.afterRows(source, st, false);
    }
    countCall();
    const SQLRETURN rc = cancellable([&] { return SQLExecute(stmt); });
    if (rc != SQL_NO_DATA && !SQL_SUCCEEDED(rc)) {
        hasRows = false;
        return guard_.afterRows(source,
                                diagnose(SQL_HANDLE_STMT, stmt, source, QStringLiteral("The statement failed."),
                                         ServerEnding{dialectOf(engine_).serverCancelState, cancelRequested_.load()}),
                                false);
    }
    if (hasRows) return {};  // described before it ran
    SQLSMALLINT columns = 0;
    if (rc != SQL_NO_DATA && !SQL_SUCCEEDED(SQLNumResultCols(stmt, &columns)))
        return guard_.afterRows(
            source, diagnose(SQL_HANDLE_STMT, stmt, source, QStringLiteral("The statement could not be described.")),
            false);
    if (columns <= 0) {
        columns_.invalidate();  // the statement may have changed the catalog
        return guard_.afterRows(source, Status(), false);
    }
    if (Status st = describeResult(stmt, columns, source, fields, kinds); st.failed()) return st;
    if (dialectOf(engine_).resultValues == ResultValues::StoredText) affinities = sqliteAffinities(stmt, fields);
    hasRows = true;
    return {};
}

Status OdbcProvider::describeResult(void* stmt, int columns, const QString& source, std::vector<FieldInfo>& fields,
                                    std::vector<ValueClass>& kinds)
{
    // Describing the result, PostgreSQL's driver reads the catalog by SQL of its own: a catalog
    // call, where no object of the session's can take part.
    Result<std::vector<FieldInfo>> described = Status();
    if (Status st = guard_.describing(source,
                                      [&] {
                                          described = resultFields(stmt, columns, source);
                                          return described.status();
                                      });
        st.failed())
        return st;
    fields = std::move(described.value());
    kinds.clear();
    kinds.reserve(fields.size());
    for (const FieldInfo& f : fields) kinds.push_back(readClassOf(f, engine_));
    return {};
}

Status OdbcProvider::describeBeforeRun(void* handle, const QString& sql, const StatementSettings& settings,
                                       bool& hasRows, std::vector<FieldInfo>& fields, std::vector<ValueClass>& kinds,
                                       std::vector<sqlite::Affinity>& affinities)
{
    const QString source = QStringLiteral("ODBC.Open");
    SQLHSTMT stmt = H(handle);
    // A describe that waits for a lock is ended by the server at the command timeout, but does
    // not hear a cancel: the query's locks are waited for first by its plan, which a Stop ends.
    if (Status st = setServerTimeout(settings, source); st.failed()) return st;
    if (Status st = planFirst(sql, settings, source); st.failed()) return st;
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(cancellable([&] { return SQLNumResultCols(stmt, &columns); })))
        return diagnose(SQL_HANDLE_STMT, stmt, source, QStringLiteral("The statement could not be described."),
                        ServerEnding{dialectOf(engine_).serverCancelState, cancelRequested_.load()});
    if (columns <= 0) return {};
    if (Status st = describeResult(stmt, columns, source, fields, kinds); st.failed()) return st;
    const auto call = [this](const std::function<short()>& driverCall) { return cancellable(driverCall); };
    bool prepared = true;
    if (dialectOf(engine_).resultValues == ResultValues::StoredText) {
        // Every value as SQLite writes it, reals with every digit, where the query can be read so;
        // each classified by the affinity of the query's own columns.
        affinities = sqliteAffinities(stmt, fields);
        prepared = prepareStoredText(stmt, sql, affinities, call);
    } else {
        // Dates and times as the server writes them, where the query can be read so.
        prepared = prepareMomentText(stmt, sql, kinds, call);
    }
    if (!prepared)
        return diagnose(SQL_HANDLE_STMT, stmt, source, QStringLiteral("The statement could not be prepared."));
    hasRows = true;
    return {};
}

Status OdbcProvider::fetch(void* handle, const std::vector<ValueClass>& kinds,
                           const std::vector<sqlite::Affinity>& affinities, Recordset& target, long maxRecords)
{
    const QString source = QStringLiteral("ODBC.Open");
    const CNumbersScope engineNotation;  // the driver's numbers as the engine writes them
    Status st = fetchRows(handle, kinds, affinities, target, maxRecords);
    // A driver may end a result the server cancelled before its first rows as though it had no
    // more: the rows of a statement asked to stop are not the whole result.
    if (st.isOk() && cancelRequested_.load()) st = errors::cancelled(source);
    return guard_.afterRows(source, st, true);
}

Status OdbcProvider::fetchRows(void* handle, const std::vector<ValueClass>& kinds,
                               const std::vector<sqlite::Affinity>& affinities, Recordset& target, long maxRecords)
{
    const QString source = QStringLiteral("ODBC.Open");
    SQLHSTMT stmt = H(handle);
    Recordset::RowWriter writer(target);
    writer.setLenient(true);  // a value outside its column's declared type arrives as it is
    const int n = std::min(writer.fieldCount(), int(kinds.size()));
    auto fetchFailed = [&] {
        return diagnose(SQL_HANDLE_STMT, stmt, source, QStringLiteral("Fetching the rows failed."),
                        ServerEnding{dialectOf(engine_).serverCancelState, cancelRequested_.load()});
    };
    const FetchCall fetchOne = [this](void* h) { return cancellable([h] { return SQLFetch(H(h)); }); };
    if (dialectOf(engine_).resultValues == ResultValues::StoredText) {
        if (Status st = fetchStoredText(stmt, writer, affinities, maxRecords, FetchCalls{cancelRequested_, fetchOne},
                                        source, fetchFailed);
            st.failed())
            return st;
        SQLCloseCursor(stmt);
        return {};
    }
    if (blockRows_ > 1) {
        const auto readCell = [&](int c) { fetchCell(stmt, writer, c, kinds[size_t(c)]); };
        if (Status st = fetchBlocks(stmt, blockRows_, writer, kinds, maxRecords, FetchCalls{cancelRequested_, fetchOne},
                                    readCell, source, fetchFailed);
            st.failed())
            return st;
        SQLCloseCursor(stmt);
        return {};
    }
    long rows = 0;
    SQLRETURN rc = SQL_SUCCESS;
    while ((rc = fetchOne(stmt)) != SQL_NO_DATA) {
        if (!SQL_SUCCEEDED(rc)) return fetchFailed();
        for (int c = 0; c < n; ++c) fetchCell(stmt, writer, c, kinds[size_t(c)]);
        if (Status st = writer.endRow(); st.failed()) return st;
        ++rows;
        if (maxRecords > 0 && rows >= maxRecords) break;
        if (cancelRequested_.load(std::memory_order_relaxed)) return errors::cancelled(source);
    }
    SQLCloseCursor(stmt);
    return {};
}

QString OdbcProvider::escapePattern(const QString& name) const
{
    if (escape_.isEmpty()) return name;  // rows are matched exactly afterwards in any case
    QString out;
    for (QChar c : name) {
        if (c == u'%' || c == u'_' || QStringView(&c, 1) == escape_) out += escape_;
        out += c;
    }
    return out;
}

namespace {
QVariant textColumn(SQLHSTMT stmt, SQLUSMALLINT column)
{
    bool isNull = false;
    const QString v = wideText(stmt, column, &isNull);
    return isNull ? QVariant() : QVariant(v);
}
qint64 intColumn(SQLHSTMT stmt, SQLUSMALLINT column, bool* isNull = nullptr)
{
    SQLBIGINT v = 0;
    SQLLEN indicator = 0;
    SQLGetData(stmt, column, SQL_C_SBIGINT, &v, 0, &indicator);
    if (isNull) *isNull = indicator == SQL_NULL_DATA;
    return indicator == SQL_NULL_DATA ? 0 : qint64(v);
}
}  // namespace

Result<const schema::ColumnCache*> OdbcProvider::columnsFor(const schema::Restrictions& r)
{
    const bool sameCatalog = schema::isRestricted(r.catalog) == schema::isRestricted(columns_.catalog) &&
                             r.catalog.toString() == columns_.catalog.toString();
    if (!sameCatalog) {
        columns_.invalidate();
        columns_.catalog = r.catalog;
    }
    if (columns_.all.valid()) return &columns_.all;
    const QString schemaName = schema::isRestricted(r.schema) ? r.schema.toString() : QString();
    if (!schemaName.isEmpty()) {
        const auto found = columns_.bySchema.find(schemaName);
        if (found != columns_.bySchema.end() && found->second.valid()) return &found->second;
        if (columns_.bySchema.size() < kSchemasReadApart) {
            schema::ColumnCache& cache = columns_.bySchema[schemaName];
            if (Status st = readColumns(r.catalog, schemaName, cache); st.failed()) {
                columns_.bySchema.erase(schemaName);
                return st;
            }
            return &cache;
        }
    }
    columns_.bySchema.clear();
    if (Status st = readColumns(r.catalog, QString(), columns_.all); st.failed()) return st;
    return &columns_.all;
}

Status OdbcProvider::readColumns(const QVariant& catalog, const QString& schemaName, schema::ColumnCache& into)
{
    const QString source = QStringLiteral("ODBC.OpenSchema");
    // All columns at once (of one schema when it is given): one catalog call whatever the number
    // of tables. The schema is a search pattern; rows are matched exactly afterwards.
    const QString catalogName = schema::isRestricted(catalog) ? catalog.toString() : QString();
    const QString schemaPattern = schemaName.isEmpty() ? QString() : escapePattern(schemaName);
    std::vector<schema::ColumnRow> rows;
    if (Status st = guard_.catalog(source, [&](const auto&) { return columnRows(catalogName, schemaPattern, rows); });
        st.failed())
        return st;
    into.fill(std::move(rows), Qt::CaseSensitive);
    return {};
}

Status OdbcProvider::columnRows(const QString& catalogName, const QString& schemaPattern,
                                std::vector<schema::ColumnRow>& rows)
{
    const QString source = QStringLiteral("ODBC.OpenSchema");
    Result<void*> made = newStatement(StatementSettings{}, source);
    if (!made) return made.status();
    SQLHSTMT stmt = H(made.value());
    countCall();
    const SQLRETURN rc =
        SQLColumnsW(stmt, catalogName.isEmpty() ? nullptr : w(catalogName),
                    catalogName.isEmpty() ? 0 : SQLSMALLINT(catalogName.size()),
                    schemaPattern.isEmpty() ? nullptr : w(schemaPattern),
                    schemaPattern.isEmpty() ? 0 : SQLSMALLINT(schemaPattern.size()), nullptr, 0, nullptr, 0);
    if (!SQL_SUCCEEDED(rc))
        return releaseAfter(*this, stmt, true, source, QStringLiteral("The columns could not be read."));
    QHash<QString, int> ordinals;
    SQLRETURN frc;
    while (SQL_SUCCEEDED(frc = SQLFetch(stmt))) {
        schema::ColumnRow row;
        row.catalog = textColumn(stmt, 1);
        row.schema = textColumn(stmt, 2);
        row.table = textColumn(stmt, 3).toString();
        row.column = textColumn(stmt, 4).toString();
        const int sqlType = int(intColumn(stmt, 5));
        row.dataType = typeFromSql(sqlType);
        // PostgreSQL's driver hands Booleans over as text by default (BoolsAsChar), naming the
        // column's own type: the column holds Booleans all the same.
        if (isTextOrBinarySql(sqlType) &&
            textColumn(stmt, 6).toString().compare(QLatin1String("bool"), Qt::CaseInsensitive) == 0)
            row.dataType = adBoolean;
        bool sizeNull = false;
        const qint64 size = intColumn(stmt, 7, &sizeNull);
        const qint64 digits = intColumn(stmt, 9);
        if (isTextOrBinarySql(sqlType))
            row.maxLength = sizeNull ? 0 : size;
        else if (!sizeNull && (sqlType == SQL_NUMERIC || sqlType == SQL_DECIMAL)) {
            row.precision = int(size);
            row.scale = int(digits);
        }
        row.nullable = intColumn(stmt, 11) != SQL_NO_NULLS;
        row.defaultValue = textColumn(stmt, 13);
        // Counted here: a driver listing every table may number columns across tables.
        const QString key = row.catalog.toString() + QChar(0) + row.schema.toString() + QChar(0) + row.table;
        row.ordinal = ++ordinals[key];
        rows.push_back(std::move(row));
    }
    return releaseAfter(*this, stmt, frc != SQL_NO_DATA, source, QStringLiteral("The columns could not be read."));
}

Result<RecordsetPtr> OdbcProvider::openSchema(int schemaKind, const schema::Restrictions& r)
{
    const QString source = QStringLiteral("ODBC.OpenSchema");
    if (schemaKind == adSchemaColumns) {
        Result<const schema::ColumnCache*> columns = columnsFor(r);
        if (!columns) return columns.status();
        return schema::columnsRowset(columns.value()->select(r));
    }
    if (schemaKind != adSchemaTables) return errors::schemaNotSupported(source, schemaKind);
    auto arg = [](const QVariant& v, bool pattern, const OdbcProvider* self) {
        if (!schema::isRestricted(v) || v.toString().isEmpty()) return QString();
        return pattern ? self->escapePattern(v.toString()) : v.toString();
    };
    const QString catalog = arg(r.catalog, false, this);
    const QString schemaName = arg(r.schema, true, this);
    const QString table = arg(r.table, true, this);
    std::vector<schema::TableRow> rows;
    const Status st = guard_.catalog(source, [&](const dialect::SessionGuard::CatalogCall& call) {
        // For a table name without a schema the driver would ask the current schema itself; it is
        // given the one read for it (every schema when the search path names none that exists).
        QString schemaOrCurrent = schemaName;
        if (call.pathFixed && schemaName.isEmpty() && !table.isEmpty())
            schemaOrCurrent = call.currentSchema.isEmpty() ? QStringLiteral("%") : escapePattern(call.currentSchema);
        return tableRows(catalog, schemaOrCurrent, table, rows);
    });
    if (st.failed()) return st;
    return schema::tablesRowset(rows, r, Qt::CaseSensitive);
}

Status OdbcProvider::tableRows(const QString& catalog, const QString& schemaName, const QString& table,
                               std::vector<schema::TableRow>& rows)
{
    const QString source = QStringLiteral("ODBC.OpenSchema");
    Result<void*> made = newStatement(StatementSettings{}, source);
    if (!made) return made.status();
    SQLHSTMT stmt = H(made.value());
    countCall();
    const SQLRETURN rc = SQLTablesW(stmt, catalog.isEmpty() ? nullptr : w(catalog), SQLSMALLINT(catalog.size()),
                                    schemaName.isEmpty() ? nullptr : w(schemaName), SQLSMALLINT(schemaName.size()),
                                    table.isEmpty() ? nullptr : w(table), SQLSMALLINT(table.size()), nullptr, 0);
    if (!SQL_SUCCEEDED(rc))
        return releaseAfter(*this, stmt, true, source, QStringLiteral("The tables could not be read."));
    SQLRETURN frc;
    while (SQL_SUCCEEDED(frc = SQLFetch(stmt))) {
        schema::TableRow row;
        row.catalog = textColumn(stmt, 1);
        row.schema = textColumn(stmt, 2);
        row.name = textColumn(stmt, 3).toString();
        row.type = textColumn(stmt, 4).toString();
        row.description = textColumn(stmt, 5).toString();
        rows.push_back(std::move(row));
    }
    return releaseAfter(*this, stmt, frc != SQL_NO_DATA, source, QStringLiteral("The tables could not be read."));
}

}  // namespace tvl::odbc
