#pragma once
// Every database but the embedded one, through unixODBC's driver manager.
//   [Provider=ODBC;]DSN=<name>;...   or   [Provider=ODBC;]Driver={<registered driver>};...
// Keys other than Provider go to the driver as given; Open's user and password arguments take
// the place of UID/PWD. Catalog names are search patterns in ODBC: they are escaped, and rows
// are matched exactly again on this side. The designer's statement shapes are rewritten for the
// engine the driver reports (SQL_DBMS_NAME), as ActionDialect.h describes.
#include "platform/data/PostgresSessionGuard.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlEngine.h"
#include "platform/data/odbc/OdbcTypes.h"
#include "platform/data/sqlite/SqliteTypes.h"

#include <functional>
#include <map>
#include <mutex>

namespace tvl::odbc {

class OdbcProvider final : public Provider {
public:
    OdbcProvider() = default;
    ~OdbcProvider() override;

    QString name() const override { return QStringLiteral("ODBC"); }
    QString dbmsName() const override { return dbms_; }
    Status open(const ConnectionString& cs, const QString& user, const QString& password,
                long connectionTimeout) override;
    void close() override;
    Status execute(const QString& sql, long* recordsAffected, const StatementSettings& settings) override;
    Result<std::unique_ptr<PendingQuery>> prepareQuery(const QString& sql, const StatementSettings& settings) override;
    Result<std::vector<FieldInfo>> describeQuery(const QString& sql, const StatementSettings& settings) override;
    bool describesWithoutRunning() const override { return describesUnrun_; }
    Status refuseText(const QString& sql, const QString& source) const override
    {
        return textToSend(sql, source, nullptr).status();
    }
    void interrupt() override;
    Result<RecordsetPtr> openSchema(int schema, const schema::Restrictions& restrictions) override;

    // Used by prepared statements (opaque handles keep the ODBC headers out of this header): runs
    // one (sql the text it was prepared from) and reads its result's fields; fetches its rows.
    // Through SQLite's driver, affinities receives the affinity of each column's declared type, by
    // which its values are read (SqliteDriverText.h).
    Status runPrepared(void* stmt, const QString& sql, const StatementSettings& settings, bool& hasRows,
                       std::vector<FieldInfo>& fields, std::vector<ValueClass>& kinds,
                       std::vector<sqlite::Affinity>& affinities);
    Status fetch(void* stmt, const std::vector<ValueClass>& kinds, const std::vector<sqlite::Affinity>& affinities,
                 Recordset& target, long maxRecords);
    void releaseStatement(void* stmt);

private:
    Result<void*> newStatement(const StatementSettings& settings, const QString& source);
    // The driver's catalog calls, their rows appended (a schema or table is a search pattern).
    Status columnRows(const QString& catalogName, const QString& schemaPattern, std::vector<schema::ColumnRow>& rows);
    Status tableRows(const QString& catalog, const QString& schemaName, const QString& table,
                     std::vector<schema::TableRow>& rows);
    Status fetchRows(void* stmt, const std::vector<ValueClass>& kinds, const std::vector<sqlite::Affinity>& affinities,
                     Recordset& target, long maxRecords);
    // The result's fields and how each is read (OdbcTypes.h: readClassOf).
    Status describeResult(void* stmt, int columns, const QString& source, std::vector<FieldInfo>& fields,
                          std::vector<ValueClass>& kinds);
    // On an engine whose dates are read as the server writes them, or whose values as the engine
    // writes them (SQLite's): the prepared statement's result described before it runs, and
    // prepared again to read those columns as text (PostgresMomentText.h, SqliteDriverText.h), the
    // affinities of its columns on SQLite. hasRows when it has a result.
    Status describeBeforeRun(void* stmt, const QString& sql, const StatementSettings& settings, bool& hasRows,
                             std::vector<FieldInfo>& fields, std::vector<ValueClass>& kinds,
                             std::vector<sqlite::Affinity>& affinities);
    // The fields of a described statement's `columns` columns.
    Result<std::vector<FieldInfo>> resultFields(void* stmt, int columns, const QString& source);
    // Sets the engine's statement timeout on the session for the command timeout (EngineDialect.h,
    // statementTimeoutSetting), where it has one.
    Status setServerTimeout(const StatementSettings& settings, const QString& source);
    // Where the engine can plan a query without running it (EngineDialect.h, planPrefix), plans
    // `sql` where a cancel and the timeout reach it, so that the describe after it finds the
    // locks it needs free: the stop or timeout that ended it, else nothing (a plan that fails for
    // another reason leaves the describe to report it).
    Status planFirst(const QString& sql, const StatementSettings& settings, const QString& source);
    // Runs a statement of the provider's own on the session beside a prepared one, where a cancel
    // and the command timeout reach it; its rows, if any, are not read. fallback: the failure's
    // text when the driver gives none.
    Status runBeside(const QString& sql, const StatementSettings& settings, const QString& source,
                     const QString& fallback);
    // Runs a statement of this provider's own (the session guard's, PostgresSessionGuard.h) and
    // gives its rows as texts; not a cursor, whatever the cursor mode. Not counted as an engine
    // call: the count tells what reading the caller's statements and catalog costs.
    Result<dialect::SessionRows> runOnSession(const QString& sql);
    // The one statement of sqlText, rewritten for the engine, or why it is refused: every check of
    // the text alone; createdTable, when given, receives the table a CREATE TABLE ... AS makes.
    Result<QString> textToSend(const QString& sqlText, const QString& source, QString* createdTable) const;
    // The one statement of sqlText, rewritten for the engine (into sql), and a statement handle
    // for it, or why not; createdTable, when given, receives the table a CREATE TABLE ... AS makes.
    Result<void*> startStatement(const QString& sqlText, const StatementSettings& settings, const QString& source,
                                 QString& sql, QString* createdTable);
    // The rows of a table just made (-1 when they cannot be counted).
    long rowsOf(const QString& table, const StatementSettings& settings);
    // The bulk read of columns that serves restrictions r (see ColumnReads), read when needed.
    Result<const schema::ColumnCache*> columnsFor(const schema::Restrictions& r);
    // Every column of a catalog (or of the database), of one schema when schemaName is given.
    Status readColumns(const QVariant& catalog, const QString& schemaName, schema::ColumnCache& into);
    QString escapePattern(const QString& name) const;

    void* dbc_ = nullptr;
    QString escape_;  // the driver's search pattern escape (empty when it has none)
    QString dbms_;    // the engine as the driver names it (SQL_DBMS_NAME)
    // The engine whose dialect the designer's statement shapes are rewritten into (ActionDialect.h).
    SqlEngine engine_ = SqlEngine::Other;
    bool cursorFetch_ = false;  // PostgreSQL's driver reads query results through a cursor
    // The engine's own driver describes a prepared statement without running it.
    bool describesUnrun_ = false;
    // PostgreSQL: the settings the session holds, verified around every statement, query and
    // catalog call, and the statements the driver cannot carry.
    dialect::SessionGuard guard_{[this](const QString& sql) { return runOnSession(sql); }};
    // Rows per block of a query's result (OdbcBlockFetch.h); 1: one row at a time. Blocks are read
    // through PostgreSQL's driver, which answers Null for Null values only; other drivers may answer
    // Null for a value they cannot convert, which the one-row reads turn into its text.
    unsigned long blockRows_ = 1;
    // A cancel reaches the running statement only while the worker waits in a blocking call on it
    // (cancellable()): the driver manager clears a statement's diagnostics when it cancels it, so
    // a cancel must never meet the worker reading them, nor another statement on the connection.
    std::mutex stmtMutex_;
    void* running_ = nullptr;  // the statement interrupt() cancels
    bool inCall_ = false;      // the worker is inside a blocking call on running_
    short cancellable(const std::function<short()>& call);
    // Columns read in bulk, for one catalog restriction: apart for each of the first schemas asked
    // for (a server's system schemas hold many columns nobody asked for), then all at once, so a
    // catalog of many tables costs a few calls, never one per table.
    struct ColumnReads {
        QVariant catalog;
        schema::ColumnCache all;
        std::map<QString, schema::ColumnCache> bySchema;
        void invalidate()
        {
            all.invalidate();
            bySchema.clear();
        }
    };
    static constexpr size_t kSchemasReadApart = 4;
    ColumnReads columns_;
};

}  // namespace tvl::odbc
