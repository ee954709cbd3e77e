/*
 * Gives a test its own small database on one of three backends and reads it back through a client
 * other than the one under test. OrdersSuite::start makes the server and, when it runs, a
 * PostgreSQL template built from the schema. OrdersSuite::database then builds a BackendDatabase.
 * On PostgreSQL that is a copy of the template; on SQLite it is a new file in its own temporary
 * folder, filled by replaying the same statements over a native connection. run and read go to
 * psql on PostgreSQL and to that native connection on SQLite. start must come before database,
 * which dereferences server_.
 */
#include "BackendDatabase.h"

#include <gtest/gtest.h>

namespace tvltest {

std::string backendName(Backend backend)
{
    switch (backend) {
    case Backend::SqliteNative: return "SqliteNative";
    case Backend::SqliteOdbc: return "SqliteOdbc";
    case Backend::Postgres: return "Postgres";
    }
    // Reached only for a value outside the three enumerators, which gets an empty name.
    return {};
}

const QStringList& ordersSchema()
{
    // Built once, on the first call; the tables are created before the INSERTs that fill them.
    static const QStringList statements{
        QStringLiteral(
            "CREATE TABLE \"Customers\" (\"CustID\" integer PRIMARY KEY, \"Name\" varchar(40), region varchar(20))"),
        QStringLiteral(
            "CREATE TABLE \"Orders\" (\"OrderID\" integer PRIMARY KEY, \"CustID\" integer, status varchar(20), "
            "\"Amount\" integer)"),
        QStringLiteral("CREATE TABLE \"Order Archive\" (\"ArchID\" integer, \"ArchAmount\" integer)"),
        QStringLiteral(
            "INSERT INTO \"Customers\" VALUES (1, 'Ann', 'North'), (2, 'Bob', 'South'), (3, 'Cid', 'North')"),
        QStringLiteral("INSERT INTO \"Orders\" VALUES (1, 1, 'open', 50), (2, 1, 'open', 150), (3, 2, 'open', 200), "
                       "(4, 3, 'open', 300), (5, 2, 'open', 20)"),
    };
    return statements;
}

BackendDatabase::BackendDatabase(Backend backend, const PostgresServer& server, const QString& pgTemplate,
                                 const QStringList& statements)
    : backend_(backend), server_(server)
{
    // On PostgreSQL no file or native connection is made: file_ stays empty and checker_ null, so
    // every other method branches on backend_ before using them.
    if (backend == Backend::Postgres) {
        copy_ = std::make_unique<PostgresDatabase>(server, QStringLiteral("copy"), pgTemplate);
        ready_ = copy_->made();
        return;
    }
    file_ = dir_.filePath(QStringLiteral("test.db"));
    checker_ = tvl::Connection::create();
    // ReadWriteCreate lets the native connection create the file; the strings connectionString
    // hands out omit the mode.
    ready_ = checker_->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(file_)).isOk();
    for (const QString& sql : statements) {
        // The first failing statement ends the loop; ready_ stays false and the rest are not run.
        if (!ready_) break;
        const tvl::Status st = checker_->Execute(sql);
        EXPECT_TRUE(st.isOk()) << sql.toStdString() << ": " << st.description().toStdString();
        ready_ = st.isOk();
    }
}

QString BackendDatabase::connectionString() const
{
    switch (backend_) {
    case Backend::Postgres: return copy_->connectionString();
    // The driver name is the one PostgresServer's constructor registers for the SQLite ODBC
    // driver. Both SQLite variants open the same file the native connection filled.
    case Backend::SqliteOdbc: return QStringLiteral("Driver={TVL SQLite3};Database=%1").arg(file_);
    case Backend::SqliteNative: break;
    }
    return QStringLiteral("Provider=SQLite;Data Source=%1").arg(file_);
}

// SQLite needs no credentials, so both are empty there.
QString BackendDatabase::user() const { return backend_ == Backend::Postgres ? server_.user() : QString(); }
QString BackendDatabase::password() const { return backend_ == Backend::Postgres ? server_.password() : QString(); }

bool BackendDatabase::run(const QString& sql) const
{
    // A failing psql run has already recorded its own test failure.
    if (backend_ == Backend::Postgres) return copy_->psql(sql).has_value();
    const tvl::Status st = checker_->Execute(sql);
    EXPECT_TRUE(st.isOk()) << sql.toStdString() << ": " << st.description().toStdString();
    return st.isOk();
}

QStringList BackendDatabase::read(const QString& sql) const
{
    if (backend_ == Backend::Postgres) return copy_->rows(sql);
    QStringList out;
    tvl::Result<tvl::RecordsetPtr> rs = checker_->ExecuteQuery(sql);
    EXPECT_TRUE(rs.isOk()) << sql.toStdString() << ": " << rs.status().description().toStdString();
    // An empty result returns before MoveFirst. Each row becomes one item, for example
    // "1|Ann|North".
    if (!rs || rs.value()->RecordCount() == 0) return out;
    tvl::Recordset& r = *rs.value();
    for ((void)r.MoveFirst(); !r.EOF(); (void)r.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < r.FieldCount(); ++i) cells << r.Value(i).toString();
        out << cells.join(u'|');
    }
    return out;
}

void OrdersSuite::start(const QString& templateStem, const QStringList& schema)
{
    schema_ = schema;
    server_ = std::make_unique<PostgresServer>(QStringLiteral(TVL_PG_STATE_DIR), QStringLiteral(TVL_PG_ODBC_DRIVER),
                                               QStringLiteral(TVL_SQLITE_ODBC_DRIVER));
    // When the server is down template_ stays null; SQLite databases can still be made, with an
    // empty template name.
    if (server_->running())
        template_ =
            std::make_unique<PostgresDatabase>(*server_, templateStem, QString(), schema_.join(QStringLiteral(";\n")));
}

void OrdersSuite::stop()
{
    template_.reset();
    server_.reset();
}

std::unique_ptr<BackendDatabase> OrdersSuite::database(Backend backend)
{
    if (backend == Backend::Postgres) {
        // requirePostgres skips or fails the test, but only returns from itself, so the running
        // check below still has to stop here.
        requirePostgres(*server_);
        if (!server_->running()) return nullptr;
    }
    auto made =
        std::make_unique<BackendDatabase>(backend, *server_, template_ ? template_->name() : QString(), schema_);
    // A failure is recorded, and the caller gets nullptr rather than a half-made database.
    EXPECT_TRUE(made->ready());
    return made->ready() ? std::move(made) : nullptr;
}

}  // namespace tvltest
