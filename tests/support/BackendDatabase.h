#pragma once
// A small database of a test's own on one of the three backends the designer is run against:
// SQLite natively, SQLite through its ODBC driver, PostgreSQL through its ODBC driver (a copy of a
// template database on the tvl_postgres fixture's server). Another client reads it back: psql on
// PostgreSQL, a native connection on SQLite, never the connection under test.
#include "PostgresDatabase.h"

#include "platform/data/Connection.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace tvltest {

enum class Backend { SqliteNative, SqliteOdbc, Postgres };
std::string backendName(Backend backend);

// Orders of three customers and an empty archive, under mixed-case names and a name with a blank:
//   "Customers" ("CustID", "Name", region)            1 Ann North, 2 Bob South, 3 Cid North
//   "Orders" ("OrderID", "CustID", status, "Amount")  1:1 50, 2:1 150, 3:2 200, 4:3 300, 5:2 20, all 'open'
//   "Order Archive" ("ArchID", "ArchAmount")
const QStringList& ordersSchema();

class BackendDatabase {
public:
    // On PostgreSQL a copy of pgTemplate (made from the same statements); on SQLite a new file
    // made from statements. ready() tells whether it could be made.
    BackendDatabase(Backend backend, const PostgresServer& server, const QString& pgTemplate,
                    const QStringList& statements);

    bool ready() const { return ready_; }
    // What the code under test connects with (user and password: the server's, on PostgreSQL).
    QString connectionString() const;
    QString user() const;
    QString password() const;
    // The rows of a query read by the other client, one per item, columns joined by '|'.
    QStringList read(const QString& sql) const;
    // Statements written by hand, run by the other client; whether they ran.
    bool run(const QString& sql) const;
    // The database file on SQLite (empty on PostgreSQL).
    QString file() const { return file_; }

private:
    Backend backend_;
    const PostgresServer& server_;
    std::unique_ptr<PostgresDatabase> copy_;
    QTemporaryDir dir_;
    QString file_;
    tvl::ConnectionPtr checker_;
    bool ready_ = false;
};

// A test suite's databases of ordersSchema() (or of the statements given to start): in
// SetUpTestSuite start() finds the server (both ODBC drivers registered) and makes the PostgreSQL
// template, in SetUp database() gives each test its own copy (nothing, with the test skipped or
// failed, when the server does not run).
class OrdersSuite {
public:
    void start(const QString& templateStem, const QStringList& schema = ordersSchema());
    void stop();
    std::unique_ptr<BackendDatabase> database(Backend backend);

private:
    std::unique_ptr<PostgresServer> server_;
    std::unique_ptr<PostgresDatabase> template_;
    QStringList schema_;
};

}  // namespace tvltest
