#pragma once
// The embedded provider: one SQLite database file through the SQLite C API.
//   Provider=SQLite;Data Source=<file>[;Mode=ReadWrite|ReadWriteCreate|ReadOnly]
// The file is created only with Mode=ReadWriteCreate. URI file names are not interpreted.
#include "platform/data/Provider.h"

#include <atomic>
#include <chrono>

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
    Result<std::unique_ptr<PendingQuery>> prepareQuery(Recordset& target, const QString& sql,
                                                       const StatementSettings& settings) override;
    void interrupt() override;
    Result<RecordsetPtr> openSchema(int schema, const schema::Restrictions& restrictions) override;

    // Used by prepared statements: writes their rows into target.
    Status fetch(sqlite3_stmt* stmt, Recordset& target, long maxRecords, bool hasRows);

private:
    Status describe(sqlite3_stmt* stmt, Recordset& target);
    Result<sqlite3_stmt*> prepareOne(const QString& sql, const QString& source);
    // sql rewritten for SQLite and prepared, with its deadline running (stopped again when that
    // fails); createdTable, when given, receives the table a CREATE TABLE ... AS makes.
    Result<sqlite3_stmt*> startStatement(const QString& sql, const StatementSettings& settings,
                                         const QString& source, QString* createdTable);
    Status errorFrom(int code, const QString& source) const;
    void beginStatement(const StatementSettings& settings);
    void endStatement();
    static int progress(void* self);
    Status readColumns();
    Result<std::vector<schema::TableRow>> readTables();

    sqlite3* db_ = nullptr;
    QString path_;
    // Deadline of the running statement (steady clock, ns since epoch); 0 = none.
    std::atomic<qint64> deadline_{0};
    std::atomic<bool> timedOut_{false};
    schema::ColumnCache columns_;
    int columnsSchemaVersion_ = -1;
};

}  // namespace tvl::sqlite
