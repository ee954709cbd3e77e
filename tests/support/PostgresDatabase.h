#pragma once
// Databases of a test's own on the throw-away PostgreSQL server of the tvl_postgres fixture, and
// psql to look at them: what a statement changed is read back by another client, not by the code
// under test. A test program builds one template database from its setup SQL and runs each test on
// a copy of it (CREATE DATABASE ... TEMPLATE), so tests and programs running side by side never
// meet; every database is dropped again at the end.
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tvltest {

class PostgresServer {
public:
    // The fixture's server as <stateDir>/pg.env describes it. The PostgreSQL ODBC driver
    // (driverPath) is registered for the process as "TVL PostgreSQL", and the SQLite ODBC driver as
    // "TVL SQLite3" when sqliteDriverPath is given, whether or not the server runs.
    PostgresServer(const QString& stateDir, const QString& driverPath, const QString& sqliteDriverPath = QString());
    bool running() const { return !settings_.isEmpty(); }
    QString user() const { return settings_.value(QStringLiteral("TVL_PG_USER")); }
    QString password() const { return settings_.value(QStringLiteral("TVL_PG_PASSWORD")); }
    // Driver={TVL PostgreSQL};Server=...;Port=...;Database=<database> (no user or password).
    QString connectionString(const QString& database) const;

    // psql's answer to sql (one or more statements) on database: the rows of the last result, one
    // per line, columns joined by '|'. A failure records a test failure and answers nothing.
    std::optional<QString> psql(const QString& database, const QString& sql) const;

private:
    QMap<QString, QString> settings_;
};

// For a test's SetUp: skips the test when the server is not running and TVL_SKIP_POSTGRES is set,
// fails it when the server is not running otherwise. The caller returns when IsSkipped() or
// HasFatalFailure() tells so. The second form takes the server's settings (postgresSettings or
// usePostgresOverOdbc of TestSupport.h; empty: not running).
void requirePostgres(const PostgresServer& server);
void requirePostgres(const QMap<QString, QString>& settings);

class PostgresDatabase {
public:
    // A new database named <stem>_<process>_<n>: a copy of templateName, or else one made by
    // setupSql (psql; empty: an empty database).
    PostgresDatabase(const PostgresServer& server, const QString& stem, const QString& templateName = QString(),
                     const QString& setupSql = QString());
    ~PostgresDatabase();
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    const QString& name() const { return name_; }
    bool made() const { return made_; }
    QString connectionString() const { return server_.connectionString(name_); }
    std::optional<QString> psql(const QString& sql) const { return server_.psql(name_, sql); }
    // The rows of a query as psql gives them, one list item per row.
    QStringList rows(const QString& sql) const;

private:
    const PostgresServer& server_;
    QString name_;
    bool created_ = false;
    bool made_ = false;
};

// A test suite's PostgreSQL databases: in SetUpTestSuite start() finds the fixture's server and
// makes the template database from setupSql; in SetUp copy() gives each test its own copy of it
// (nullptr, with the test skipped or failed, when the server does not run or the copy fails).
class PostgresTemplateSuite {
public:
    void start(const QString& templateStem, const QString& setupSql);
    void stop();
    std::unique_ptr<PostgresDatabase> copy(const QString& stem);
    const PostgresServer& server() const { return *server_; }

private:
    std::unique_ptr<PostgresServer> server_;
    std::unique_ptr<PostgresDatabase> template_;
};

}  // namespace tvltest
