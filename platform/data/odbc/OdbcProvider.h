#pragma once
// Every database but the embedded one, through unixODBC's driver manager.
//   [Provider=ODBC;]DSN=<name>;...   or   [Provider=ODBC;]Driver={<registered driver>};...
// Keys other than Provider go to the driver as given; Open's user and password arguments take
// the place of UID/PWD. Catalog names are search patterns in ODBC: they are escaped, and rows
// are matched exactly again on this side.
#include "platform/data/Provider.h"

#include <mutex>

namespace tvl::odbc {

class OdbcProvider final : public Provider {
public:
    OdbcProvider() = default;
    ~OdbcProvider() override;

    QString name() const override { return QStringLiteral("ODBC"); }
    Status open(const ConnectionString& cs, const QString& user, const QString& password,
                long connectionTimeout) override;
    void close() override;
    Status execute(const QString& sql, long* recordsAffected, const StatementSettings& settings) override;
    Result<std::unique_ptr<PendingQuery>> prepareQuery(Recordset& target, const QString& sql,
                                                       const StatementSettings& settings) override;
    void interrupt() override;
    Result<RecordsetPtr> openSchema(int schema, const schema::Restrictions& restrictions) override;

    // Used by prepared statements (opaque handles keep the ODBC headers out of this header).
    Status fetch(void* stmt, Recordset& target, long maxRecords, bool hasRows);
    void releaseStatement(void* stmt);

private:
    Result<void*> newStatement(const StatementSettings& settings, const QString& source);
    // The one statement of sqlText (into sql) and a statement handle for it, or why not.
    Result<void*> startStatement(const QString& sqlText, const StatementSettings& settings,
                                 const QString& source, QString& sql);
    Status readColumns(const QVariant& catalog);
    QString escapePattern(const QString& name) const;

    void* dbc_ = nullptr;
    QString escape_;  // the driver's search pattern escape (empty when it has none)
    bool sqliteNames_ = false;  // the database is SQLite: bracketed names are written as it reads them
    std::mutex stmtMutex_;
    void* running_ = nullptr;  // the statement interrupt() cancels
    schema::ColumnCache columns_;
    QVariant columnsCatalog_;  // the catalog restriction the cache was read for
};

}  // namespace tvl::odbc
