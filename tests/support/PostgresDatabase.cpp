/*
 * Works with the fixture's PostgreSQL server: PostgresServer holds the settings from its state
 * folder and runs SQL through the psql program. The first PostgresServer in a process also
 * registers the ODBC drivers in a private configuration. PostgresDatabase creates a uniquely named
 * database, optionally copied from a template, and drops it again on destruction.
 * PostgresTemplateSuite makes one template per suite and hands each test its own copy.
 * requirePostgres turns a missing server into a skipped or failed test.
 */
#include "PostgresDatabase.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tvltest {

PostgresServer::PostgresServer(const QString& stateDir, const QString& driverPath, const QString& sqliteDriverPath)
    : settings_(postgresSettings(stateDir))
{
    static QTemporaryDir folder;  // the process's ODBC configuration, set once
    static bool configured = false;
    // Only the first PostgresServer in the process writes the configuration; later ones, even with
    // other driver paths, use it as it is.
    if (configured) return;
    configured = true;
    QList<OdbcEntry> drivers{{QStringLiteral("TVL PostgreSQL"), {{QStringLiteral("Driver"), driverPath}}}};
    if (!sqliteDriverPath.isEmpty())
        drivers.push_back({QStringLiteral("TVL SQLite3"), {{QStringLiteral("Driver"), sqliteDriverPath}}});
    EXPECT_TRUE(usePrivateOdbcConfig(folder.path(), drivers, {}));
}

QString PostgresServer::connectionString(const QString& database) const
{
    // User and password are not in the string; callers pass them separately.
    return QStringLiteral("Driver={TVL PostgreSQL};Server=%1;Port=%2;Database=%3")
        .arg(settings_.value(QStringLiteral("TVL_PG_HOST")), settings_.value(QStringLiteral("TVL_PG_PORT")), database);
}

std::optional<QString> PostgresServer::psql(const QString& database, const QString& sql) const
{
    const QString bindir = settings_.value(QStringLiteral("TVL_PG_BINDIR"));
    // The psql in the server's bin folder is preferred when it is executable; otherwise psql is
    // found on PATH.
    const QString program = QFileInfo(bindir + QStringLiteral("/psql")).isExecutable()
                                ? bindir + QStringLiteral("/psql")
                                : QStringLiteral("psql");
    // Through the server's socket where pg.env names it (no password needed there), else over TCP.
    const QString socket = settings_.value(QStringLiteral("TVL_PG_SOCKET_DIR"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (socket.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), password());
    p.setProcessEnvironment(env);
    // -X ignores startup files, -A -t give unaligned rows without headers (columns joined by '|'),
    // -q silences notices, and ON_ERROR_STOP=1 makes a failing statement end with a nonzero exit
    // code.
    p.start(program, {QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-q"),
                      QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                      socket.isEmpty() ? settings_.value(QStringLiteral("TVL_PG_HOST")) : socket, QStringLiteral("-p"),
                      settings_.value(QStringLiteral("TVL_PG_PORT")), QStringLiteral("-U"), user(),
                      QStringLiteral("-d"), database, QStringLiteral("-c"), sql});
    // A run that takes longer than two minutes counts as a failure.
    const bool finished = p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "psql on " << database.toStdString() << ": " << sql.toStdString() << "\n"
                      << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    // Trailing newlines are cut, so "1|Ann\n2|Bob\n" becomes "1|Ann\n2|Bob".
    QString rows = out;
    while (rows.endsWith(u'\n')) rows.chop(1);
    return rows;
}

void requirePostgres(const PostgresServer& server)
{
    if (server.running()) return;
    // An empty map takes the skip-or-fail path below.
    requirePostgres(QMap<QString, QString>());
}

void requirePostgres(const QMap<QString, QString>& settings)
{
    if (!settings.isEmpty()) return;
    // GTEST_SKIP and FAIL return only from this function, so callers must check again before using
    // the server.
    if (qEnvironmentVariableIsSet("TVL_SKIP_POSTGRES")) GTEST_SKIP() << "TVL_SKIP_POSTGRES is set";
    FAIL() << "The PostgreSQL test server is not running (ctest starts it through the tvl_postgres fixture).";
}

PostgresDatabase::PostgresDatabase(const PostgresServer& server, const QString& stem, const QString& templateName,
                                   const QString& setupSql)
    : server_(server)
{
    static int made = 0;
    // For example, stem "Orders" in process 4242, the third database made, gives "orders_4242_3".
    // The process id separates processes, and the static counter separates databases within one
    // process.
    name_ = QStringLiteral("%1_%2_%3").arg(stem.toLower()).arg(QCoreApplication::applicationPid()).arg(++made);
    const QString sql =
        QStringLiteral("CREATE DATABASE %1%2")
            .arg(name_, templateName.isEmpty() ? QString() : QStringLiteral(" TEMPLATE ") + templateName);
    created_ = server_.psql(QStringLiteral("postgres"), sql).has_value();
    // created_ alone decides the drop in the destructor, so a database whose setup failed is still
    // removed.
    made_ = created_ && (setupSql.isEmpty() || psql(setupSql).has_value());
}

PostgresDatabase::~PostgresDatabase()
{
    // Connections still open on it (a test that failed half-way) are ended with it.
    if (created_)
        (void)server_.psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name_));
}

QStringList PostgresDatabase::rows(const QString& sql) const
{
    const QString out = psql(sql).value_or(QString());
    // Empty output yields an empty list rather than one empty item.
    return out.isEmpty() ? QStringList() : out.split(u'\n');
}

void PostgresTemplateSuite::start(const QString& templateStem, const QString& setupSql)
{
    server_ = std::make_unique<PostgresServer>(QStringLiteral(TVL_PG_STATE_DIR), QStringLiteral(TVL_PG_ODBC_DRIVER));
    if (server_->running()) template_ = std::make_unique<PostgresDatabase>(*server_, templateStem, QString(), setupSql);
}

void PostgresTemplateSuite::stop()
{
    template_.reset();
    server_.reset();
}

std::unique_ptr<PostgresDatabase> PostgresTemplateSuite::copy(const QString& stem)
{
    requirePostgres(*server_);
    if (!server_->running() || !template_) return nullptr;
    auto made = std::make_unique<PostgresDatabase>(*server_, stem, template_->name());
    bool ok = false;
    // ASSERT_TRUE can only return from a void function, so it runs in a lambda; a failed copy
    // leaves ok false and the test records a fatal failure.
    [&] {
        ASSERT_TRUE(made->made()) << "copy of " << template_->name().toStdString();  // a fatal failure: no test body
        ok = true;
    }();
    return ok ? std::move(made) : nullptr;
}

}  // namespace tvltest
