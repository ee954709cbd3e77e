#pragma once
// The embedded provider: one SQLite database file through the SQLite C API.
//   Provider=SQLite;Data Source=<file>[;Mode=ReadWrite|ReadWriteCreate|ReadOnly]
// The file is created only with Mode=ReadWriteCreate. URI file names are not interpreted.
#include "SqliteTypes.h"
#include "platform/data/Provider.h"

#include <QHash>
#include <atomic>
#include <chrono>
#include <functional>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tvl::sqlite {

class SqliteProvider final : public Provider {
public:
    SqliteProvider() = default;
    ~SqliteProvider() override;

    QString name() const override { return QStringLiteral("SQLite"); }
    QString dbmsName() const override { return QStringLiteral("SQLite"); }
    Status open(const ConnectionString& cs, const QString& user, const QString& password,
                long connectionTimeout) override;
    void close() override;
    Status execute(const QString& sql, long* recordsAffected, const StatementSettings& settings) override;
    Result<std::unique_ptr<PendingQuery>> prepareQuery(const QString& sql, const StatementSettings& settings) override;
    Result<std::vector<FieldInfo>> describeQuery(const QString& sql, const StatementSettings& settings) override;
    bool describesWithoutRunning() const override { return true; }
    Status refuseText(const QString& sql, const QString& source) const override;
    void interrupt() override;
    Result<RecordsetPtr> openSchema(int schema, const schema::Restrictions& restrictions) override;
    Status forEachColumn(const schema::Restrictions& restrictions, const schema::ColumnVisitor& visit) override;
    void beginCatalogReads() override;
    void endCatalogReads() override;

    // Used by prepared statements: the fields of a statement's result; its first step (every step
    // of one without rows), what it gave in `step`; the rows from there on into target.
    std::vector<FieldInfo> resultFields(sqlite3_stmt* stmt);
    Status firstStep(sqlite3_stmt* stmt, bool hasRows, int& step);
    Status fetch(sqlite3_stmt* stmt, Recordset& target, long maxRecords, int step);

private:
    Result<sqlite3_stmt*> prepareOne(const QString& sql, const QString& source);
    // sql rewritten for SQLite and prepared, with its deadline running (stopped again when that
    // fails); createdTable, when given, receives the table a CREATE TABLE ... AS makes.
    Result<sqlite3_stmt*> startStatement(const QString& sql, const StatementSettings& settings, const QString& source,
                                         QString* createdTable);
    Status errorFrom(int code, const QString& source) const;
    void beginStatement(const StatementSettings& settings);
    void endStatement();
    static int progress(void* self);
    Result<std::vector<schema::TableRow>> readTables();
    // The stored spelling of a table or view name (names compare without regard to case); a
    // null string when the database has none of that name.
    QString storedTableName(const QString& name);
    // The columns the restrictions select, each as the statement holding it gives it: cid, name,
    // type, notnull and dflt_value from column `first` on, and its table's name. Those of one table
    // or view come in column order, all of them in catalog order; when the read of all of them fails
    // part way (a view that no longer compiles), `restart` is called and they are read again table
    // by table.
    using ColumnStep = std::function<void(sqlite3_stmt* stmt, int first, std::string_view table)>;
    Status stepColumns(const schema::Restrictions& restrictions, const ColumnStep& each,
                       const std::function<void()>& restart);
    Status stepTableColumns(const QString& table, const ColumnStep& each);
    Status stepAllColumns(const ColumnStep& each, const std::function<void()>& restart);
    schema::ColumnsRowset::Utf8Row columnParts(sqlite3_stmt* stmt, int first, std::string_view table);
    DeclaredType declaredType(const char* declared);
    void forgetCatalog();

    sqlite3* db_ = nullptr;
    QString path_;
    // Deadline of the running statement until it gives its first row (steady clock, ns since
    // epoch); 0 = none.
    std::atomic<qint64> deadline_{0};
    std::atomic<bool> timedOut_{false};
    // The catalog is read from the engine at every request (its pragma is as quick per table as
    // one read of all columns); kept between requests are only the table names by their folded
    // spelling, read again when a statement may have changed them or a name is not found, and the
    // mapping of each declared type text.
    QHash<QString, QString> tableNames_;
    bool tableNamesRead_ = false;
    bool catalogTransaction_ = false;  // a read transaction of CatalogReads is open
    std::vector<std::pair<QByteArray, DeclaredType>> declaredTypes_;
};

}  // namespace tvl::sqlite
