#pragma once
// A database connection: SQLite through its C API, any other database through ODBC.
//
// Connection strings are Key=Value; pairs (values may be {braced} or "quoted"):
//   Provider=SQLite;Data Source=<file>[;Mode=ReadWriteCreate|ReadOnly]
//   [Provider=ODBC;]DSN=<name>;...   or   [Provider=ODBC;]Driver={<registered driver>};...
// The string reported back never holds a password; credentials live in memory only.
#include "DataTypes.h"
#include "Recordset.h"
#include "Schema.h"
#include "SqlEngine.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

namespace tvl {

class Provider;  // one per open connection (SqliteProvider, OdbcProvider)

class Connection : public std::enable_shared_from_this<Connection> {
public:
    static ConnectionPtr create();
    ~Connection();

    QString ConnectionString() const;                 // without any password
    Status SetConnectionString(const QString& text);  // only while closed (3705 when open)
    // Timeouts in seconds; 0 means the provider's default (15 s to connect, 30 s per command),
    // never an unbounded wait.
    long ConnectionTimeout() const { return connectionTimeout_; }
    void SetConnectionTimeout(long seconds) { connectionTimeout_ = seconds; }
    long CommandTimeout() const { return commandTimeout_; }
    void SetCommandTimeout(long seconds) { commandTimeout_ = seconds; }
    int CursorLocation() const { return cursorLocation_; }
    void SetCursorLocation(int location) { cursorLocation_ = location; }
    int State() const;  // adStateClosed / adStateOpen

    // Empty arguments mean the ConnectionString property and no credentials.
    Status Open(const QString& connectionString = QString(), const QString& user = QString(),
                const QString& password = QString());
    // 3704 when not open. A statement running on the provider's worker is cancelled and waited
    // for; one the driver does not return from within a few seconds is left to its thread, which
    // closes the connection to the database once the call returns: the object is closed at once.
    Status Close();

    // Runs one statement; recordsAffected receives the changed row count (-1 when unknown).
    Status Execute(const QString& sql, long* recordsAffected = nullptr);
    // Runs one statement on the provider's worker and returns at once, progress standing for it:
    // State 4 (adStateExecuting) until it has run, then 0; progress's Cancel() stops it. Its
    // outcome is LastAsyncError(), the rows it changed LastAsyncRecordsAffected() (-1 when
    // unknown). While it runs, other calls on this connection fail with 3711.
    Status ExecuteAsync(const RecordsetPtr& progress, const QString& sql);
    long LastAsyncRecordsAffected() const;
    // Runs one statement and returns its rows as a static client-side recordset.
    Result<RecordsetPtr> ExecuteQuery(const QString& sql, long maxRecords = 0);
    // The fields of one statement's result (none for a statement without rows), as the engine
    // describes the prepared statement without running it. It is prepared on the provider's worker
    // and waited for at most the command timeout and a moment more; its answer, a failure
    // included, is kept for this text until the catalog is read again (OpenSchema,
    // ForEachSchemaColumn) or a statement runs through Execute or ExecuteAsync. 3711 while
    // another statement runs (not kept).
    Result<std::vector<FieldInfo>> DescribeQuery(const QString& sql);
    // Whether DescribeQuery reads the description alone on this connection; where the engine's
    // driver is not known to, it may run the statement to describe it.
    bool DescribesWithoutRunning() const;

    // Schema rowsets. Restrictions are {catalog, schema, table, type-or-column}; an invalid
    // (null) QVariant means "no restriction", which differs from an empty string.
    //  adSchemaTables:  TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE ("TABLE", "VIEW", "SYSTEM TABLE")
    //  adSchemaColumns: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION,
    //                   DATA_TYPE (DataTypeEnum), CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE
    Result<RecordsetPtr> OpenSchema(int schema, const QVariantList& restrictions = {});
    // The rows OpenSchema(adSchemaColumns, restrictions) would hold, handed to visit one by one
    // in the same order without building a recordset: for the library's own readers of many
    // tables in turn (the field catalog).
    Status ForEachSchemaColumn(const QVariantList& restrictions, const schema::ColumnVisitor& visit);

    // Which provider serves this connection: "SQLite" or "ODBC" (empty while closed).
    QString ProviderName() const;
    // The engine behind the connection as it names itself: "SQLite" natively, the driver's DBMS
    // name through ODBC (e.g. "PostgreSQL"); empty while closed. Engine() is its family.
    QString DbmsName() const;
    SqlEngine Engine() const;

    // Used by Recordset::Open(sql, connection, ...). Results are static, read-only and
    // client-side whatever cursor and lock are asked for; target.MaxRecords() applies when
    // above 0. With adAsyncExecute in options the call returns at once with target in State 4;
    // the provider's worker runs the statement and sets State 1 (rows) or 0 (cancelled,
    // failed, or a statement without rows; the outcome is LastAsyncError()). Cancel() on the
    // recordset stops it. While it runs, other calls on this connection fail with 3711.
    // A recordset not held by a RecordsetPtr cannot run asynchronously: 3251.
    Status OpenRecordset(Recordset& target, const QString& sql, int cursorType, int lockType, OpenOptions options);

    // The outcome of the last asynchronous open (ok while it runs or when it succeeded).
    Status LastAsyncError() const;
    // Statements and catalog calls the provider has made since the connection opened.
    long ProviderCalls() const;

    // Many catalog look-ups in a row (a table catalog filled from the database): while a
    // CatalogReads lives, a provider that would take a read transaction for each look-up
    // (SQLite) holds one, so the look-ups cost less and all see the same catalog. Nothing else
    // runs on the connection meanwhile.
    class CatalogReads {
    public:
        explicit CatalogReads(const ConnectionPtr& connection);
        ~CatalogReads();
        CatalogReads(const CatalogReads&) = delete;
        CatalogReads& operator=(const CatalogReads&) = delete;

    private:
        ConnectionPtr connection_;
    };

private:
    Connection();
    Status checkUsable(const char* operation) const;
    long connectionTimeout_ = 15;
    long commandTimeout_ = 30;
    int cursorLocation_ = adUseServer;
    std::unique_ptr<Provider> provider_;
    QString connectionString_;  // as given, with any password removed
    QString givenText_;         // as given, password included: kept in memory only, never reported
    std::map<QString, Result<std::vector<FieldInfo>>> described_;  // DescribeQuery's answers by text
};

}  // namespace tvl
