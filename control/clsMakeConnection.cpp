#include "control/clsMakeConnection.h"

#include "control/BindingSnapshot.h"
#include "control/HostQueryName.h"
#include "control/HostValues.h"
#include "core/DesignConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/SharedConnection.h"
#include "core/clsTable.h"
#include "platform/data/DataErrors.h"
#include "platform/runtime/Errors.h"
#include "savedquery/format/QueryArchiveLayout.h"

#include <QFileInfo>
#include <functional>
#include <optional>
#include <type_traits>

namespace tvl {

namespace {

const QString kNewQuerySource = QStringLiteral("TVLMakeConnection");
const QString kOpenQuerySource = QStringLiteral("TVLMakeDBConnection");

// A failure of NewQuery as the host sees it: the failure's number, the maker's source.
Status asNewQueryError(const Status& s)
{
    if (s.isOk()) return s;
    if (s.number() == data_errors::kNoCurrentRecord)
        return Status(s.number(), kNewQuerySource,
                      QStringLiteral("Unable to establish Database Tables.\r\n"
                                     "Please check your Connection Properties and try again."));
    return Status(s.number(), kNewQuerySource, s.description());
}

// MakeDBConnection's error collection (description, number, source) as a Status.
Status connectStatus(const ConnectionErrors& errors)
{
    if (errors.Count() == 0) return Status();
    const QString description = errors.Item(1).valueOr(QVariant()).toString();
    const long number = errors.Item(2).valueOr(QVariant()).toLongLong();
    const QString source = errors.Item(3).valueOr(QVariant()).toString();
    return Status(number, source, description.isEmpty() ? QStringLiteral("Connection failed") : description);
}

void qualify(const clsMakeConnection::NewQueryArgs& a)
{
    DesignerGlobalDeclarations& g = G();
    g.gTableQualifier = a.TableQualifier;
    g.gTableSchema = a.TableSchema;
    g.gTableCatalog = a.TableCatalog;
}

bool isTableLike(const QString& type)
{
    return type == QLatin1String("TABLE") || type == QLatin1String("LINK") || type == QLatin1String("PASS-THROUGH");
}

// Whether a row of the tables rowset goes into the catalog; byNameOnly when its schema and
// catalog are left out.
bool rowSelected(const QString& type, qint32 tableTypes, bool removeSystemTables, bool& byNameOnly)
{
    byNameOnly = false;
    if (tableTypes == clsMakeConnection::ttBoth) {
        if (!removeSystemTables) {
            byNameOnly = true;
            return true;
        }
        return isTableLike(type) || type == QLatin1String("VIEW");
    }
    if (tableTypes == clsMakeConnection::ttTablesOnly) return isTableLike(type);
    return type == QLatin1String("VIEW");
}

QString text(const RecordsetPtr& rs, const QString& field)
{
    Result<QVariant> v = rs->TryValue(field);
    return v.isOk() && !v.value().isNull() ? v.value().toString() : QString();
}

// A call while the thread's one designer is open changes nothing: the host hears why.
Status designerOpen(const QString& source, const char* method)
{
    return errors::invalidCall(source, QStringLiteral("A designer is open (opened by this control or another of this "
                                                      "program): %1 changes nothing while it is open. Close it first.")
                                           .arg(QLatin1String(method)));
}

// A numeric argument outside what it means (a table type or qualifier not of its enumeration, a
// negative timeout or record count) refuses the call, which would otherwise list other tables
// than the host meant or wait without limit.
Status outOfRange(const clsMakeConnection::NewQueryArgs& a)
{
    using control::kEnumOfThree;
    using control::kNotNegative;
    const struct {
        const char* name;
        qint32 value;
        control::WholeRange range;
    } numbers[] = {
        {"ConnectTimeout", a.ConnectTimeout, kNotNegative}, {"CommandTimeout", a.CommandTimeout, kNotNegative},
        {"TableTypes", a.TableTypes, kEnumOfThree},         {"MaxRecords", a.MaxRecords, kNotNegative},
        {"TableQualifier", a.TableQualifier, kEnumOfThree},
    };
    for (const auto& n : numbers)
        if (!n.range.holds(n.value))
            return errors::argumentsWrongType(kNewQuerySource,
                                              QStringLiteral("The argument %1 of NewQuery takes %2, not %3. Nothing "
                                                             "was done.")
                                                  .arg(QLatin1String(n.name), n.range.text())
                                                  .arg(n.value));
    return {};
}

// Removes every occurrence of what (ignoring case) from s.
QString removeAll(QString s, const QString& what)
{
    if (!what.isEmpty()) s.remove(what, Qt::CaseInsensitive);
    return s;
}

}  // namespace

clsMakeConnection::clsMakeConnection(QObject* parent) : clsAutomationBase(parent) {}

// ---- automation face ----

void clsMakeConnection::OpenQuery(const QString& QueryName, QString* AltConnection)
{
    record(tryOpenQuery(QueryName, AltConnection ? *AltConnection : QString()));
}

void clsMakeConnection::OpenQuery(const QString& QueryName, const QString& AltConnection)
{
    record(tryOpenQuery(QueryName, AltConnection));
}

void clsMakeConnection::NewQuery(const QString& ConnectionString, const QString& UserName, const QString& Password,
                                 qint32 ConnectTimeout, qint32 CommandTimeout, qint32 TableTypes,
                                 bool AutoPopulateTableCollection, bool RemoveSystemTables, qint32 MaxRecords,
                                 const QString& TableCatalog, const QString& TableSchema, qint32 TableQualifier)
{
    record(tryNewQuery({ConnectionString, UserName, Password, ConnectTimeout, CommandTimeout, TableTypes,
                        AutoPopulateTableCollection, RemoveSystemTables, MaxRecords, TableCatalog, TableSchema,
                        TableQualifier}));
}

void clsMakeConnection::NewQuery(const QVariantMap& Arguments)
{
    const Result<NewQueryArgs> args = argsFromMap(Arguments);
    record(args.isOk() ? tryNewQuery(args.value()) : args.status());
}

Result<clsMakeConnection::NewQueryArgs> clsMakeConnection::argsFromMap(const QVariantMap& m)
{
    NewQueryArgs a;
    struct Argument {
        const char* name;
        const char* kind;
        std::function<bool(const QVariant&)> take;  // false: the value is not of the argument's kind
    };
    // Each value is read as a host's property value is (control/HostValues.h): a text only from a
    // text, a whole number without a fraction.
    const auto taking = [](auto& out) {
        using T = std::decay_t<decltype(out)>;
        return Argument{nullptr, control::HostValueKind<T>(), [&out](const QVariant& v) {
                            const std::optional<T> value = control::HostValueOf<T>(v);
                            if (value) out = *value;
                            return value.has_value();
                        }};
    };
    const auto named = [](const char* name, Argument argument) {
        argument.name = name;
        return argument;
    };
    const Argument arguments[] = {
        named("ConnectionString", taking(a.ConnectionString)),
        named("UserName", taking(a.UserName)),
        named("Password", taking(a.Password)),
        named("ConnectTimeout", taking(a.ConnectTimeout)),
        named("CommandTimeout", taking(a.CommandTimeout)),
        named("TableTypes", taking(a.TableTypes)),
        named("AutoPopulateTableCollection", taking(a.AutoPopulateTableCollection)),
        named("RemoveSystemTables", taking(a.RemoveSystemTables)),
        named("MaxRecords", taking(a.MaxRecords)),
        named("TableCatalog", taking(a.TableCatalog)),
        named("TableSchema", taking(a.TableSchema)),
        named("TableQualifier", taking(a.TableQualifier)),
    };
    // Argument names compare without regard to case, as a host's named arguments would. A name
    // that is none of them, or a value not of its argument's kind (a list or the number 42 for the
    // connection string, 3.5 for a timeout), refuses the call: it would otherwise go on without
    // what the host meant.
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        const Argument* known = nullptr;
        for (const Argument& arg : arguments)
            if (it.key().compare(QLatin1String(arg.name), Qt::CaseInsensitive) == 0) known = &arg;
        if (!known)
            return errors::argumentsWrongType(
                kNewQuerySource,
                QStringLiteral("NewQuery has no argument named \"%1\". Nothing was done.").arg(it.key()));
        if (!known->take(it.value()))
            return errors::argumentsWrongType(
                kNewQuerySource, QStringLiteral("The argument %1 of NewQuery takes %2, not a value of type %3. "
                                                "Nothing was done.")
                                     .arg(QLatin1String(known->name), QLatin1String(known->kind),
                                          QLatin1String(it.value().typeName() ? it.value().typeName() : "none")));
    }
    return a;
}

// ---- C++ face ----

Status clsMakeConnection::tryOpenQuery(const QString& QueryName, const QString& AltConnection)
{
    if (IsDesignerLoaded()) return designerOpen(kOpenQuerySource, "OpenQuery");
    if (Status s = control::CheckHostQueryName(QueryName, kOpenQuerySource); s.failed()) return s;
    // A named query that is not there is refused now, before the designer opens, and the
    // control stays in the mode it was in. The designer looks the name up as the store does:
    // a bare or relative name in the current folder, ".tvl" added unless it ends in it.
    if (!QueryName.isEmpty()) {
        const QString archive =
            savedquery::ArchivePathOf(savedquery::QueryStem(QFileInfo(QueryName).absoluteFilePath()));
        if (!QFileInfo(archive).isFile())
            return errors::fileNotFound(kOpenQuerySource,
                                        QStringLiteral("No saved query %1: the file does not exist.").arg(archive));
    }
    DesignerGlobalDeclarations& g = G();
    g.gOpenQueryMode = true;
    g.gRebuildUpdateGrid = false;
    g.gConnectionString = AltConnection;
    g.gOpenQueryName = QueryName;
    return Status();
}

clsMakeConnection::DesignTime clsMakeConnection::designTime() const
{
    if (designTime_) return designTime_();
    const DesignerGlobalDeclarations& g = G();
    return {g.gDesignConnectionString, g.gDesignTableString};
}

Status clsMakeConnection::tryNewQuery(const NewQueryArgs& a)
{
    if (IsDesignerLoaded()) return designerOpen(kNewQuerySource, "NewQuery");
    if (Status s = outOfRange(a); s.failed()) return s;
    const DesignTime design = designTime();
    const bool designConnection = !design.connectionString.isEmpty();
    if (a.ConnectionString.isEmpty() && !designConnection)
        return errors::invalidCall(kNewQuerySource,
                                   QStringLiteral("NewQuery needs a connection string: the control has no design-time "
                                                  "connection either. Nothing was done. (A designer without a "
                                                  "database is given its tables through TVLTablesAndFields.)"));
    // A failure changes nothing: what the steps below changed is put back.
    const control::BindingSnapshot before;
    Status s = asNewQueryError(bind(a, design));
    if (s.failed()) before.restore();
    return s;
}

Status clsMakeConnection::bind(const NewQueryArgs& a, const DesignTime& design)
{
    DesignerGlobalDeclarations& g = G();
    const bool designConnection = !design.connectionString.isEmpty();
    g.gMaxRecords = a.MaxRecords;
    // The later call wins: a saved query that OpenQuery prepared is not opened any more.
    g.gOpenQueryMode = false;
    g.gOpenQueryName.clear();

    if (!a.ConnectionString.isEmpty()) {
        qualify(a);
        if (a.AutoPopulateTableCollection) {
            Status s = connectStatus(
                MakeDBConnection(a.ConnectionString, a.ConnectTimeout, a.CommandTimeout, a.UserName, a.Password));
            if (s.isOk()) s = FillTablesFromSchema(a.TableTypes, a.RemoveSystemTables);
            return s;
        }
        // Without auto-population the timeouts held in the shared state apply.
        Status s = connectStatus(
            MakeDBConnection(a.ConnectionString, g.gConnectionTimeout, g.gCommandTimeout, a.UserName, a.Password));
        // With a design-time connection nothing is filled; a failed connect is told all the same.
        if (designConnection || s.failed()) return s;
        return FillTablesFromTableString(design.tableString);
    }
    Status s = connectStatus(
        MakeDBConnection(design.connectionString, g.gConnectionTimeout, g.gCommandTimeout, QString(), QString()));
    if (s.isOk()) s = FillTablesFromTableString(design.tableString);
    return s;
}

// ---- fillers ----

Status clsMakeConnection::FillTablesFromSchema(qint32 TableTypes, bool RemoveSystemTables)
{
    DesignerGlobalDeclarations& g = G();
    RecordsetPtr rs = g.rsTablesSchema();
    if (Status s = rs->MoveFirst(); s.failed()) return s;
    if (rs->EOF()) return errors::noCurrentRecordAt(QStringLiteral("Recordset.MoveFirst"));
    const std::shared_ptr<clsTable> tables = g.gTables();
    const Connection::CatalogReads reads(g.gConnection());  // each table added reads its columns
    for (; !rs->EOF(); (void)rs->MoveNext()) {              // a step from a current record cannot fail
        bool byNameOnly = false;
        if (!rowSelected(text(rs, QStringLiteral("Table_Type")), TableTypes, RemoveSystemTables, byNameOnly)) continue;
        const QString name = text(rs, QStringLiteral("TABLE_NAME"));
        Status s = byNameOnly ? tables->tryAdd(name)
                              : tables->tryAdd(name, text(rs, QStringLiteral("TABLE_SCHEMA")),
                                               text(rs, QStringLiteral("TABLE_CATALOG")));
        if (s.failed()) return s;
    }
    g.gSelectedTables = tables->TableNames();
    return Status();
}

Status clsMakeConnection::FillTablesFromTableString(const QString& all)
{
    DesignerGlobalDeclarations& g = G();
    const std::shared_ptr<clsTable> tables = g.gTables();
    if (Status s = tables->tryRemoveAll(); s.failed()) return s;
    if (all.isEmpty()) return Status();

    const Connection::CatalogReads reads(g.gConnection());  // each table added reads its columns
    for (const QString& entry : SplitTableString(all)) {
        Status s;
        const qsizetype lastDot = entry.lastIndexOf(QLatin1Char('.'));
        if (lastDot < 0) {
            s = tables->tryAdd(entry);  // taken with its blanks
        } else {
            const QString prefix = entry.left(lastDot);
            const qsizetype prefixDot = prefix.lastIndexOf(QLatin1Char('.'));
            QString catalog;
            QString schema = prefix;
            if (prefixDot >= 0) {
                catalog = prefix.left(prefixDot);
                schema = removeAll(prefix, catalog + QLatin1Char('.'));
            }
            const QString qualifier = catalog.isEmpty() ? schema : catalog + QLatin1Char('.') + schema;
            const QString name = removeAll(entry, qualifier + QLatin1Char('.')).trimmed();
            s = tables->tryAdd(name, schema, catalog);
        }
        if (s.failed()) return s;
    }
    g.gSelectedTables = tables->TableNames();
    return Status();
}

}  // namespace tvl
