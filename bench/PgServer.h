#pragma once
// The PostgreSQL server a benchmark reads (the state folder of a running throw-away server,
// scripts/pg-test-server.sh start, or one of the benchmark's own), the registration of its ODBC
// driver for the process, and a plain ODBC connection as any client of the driver makes it.
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sql.h>
#include <sqlext.h>

namespace tvlbench {

[[noreturn]] inline void failPg(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

struct PgServerSettings {
    QString host, port, user, password;
};

// Registers the ODBC drivers (name, library) for this process in an odbcinst.ini of folder. The
// driver manager reads the folder's name once per process: every driver a program uses is
// registered in one call, before its first connection.
inline void registerOdbcDrivers(const QString& folder, const QList<QPair<QString, QString>>& drivers)
{
    QFile ini(QDir(folder).filePath(QStringLiteral("odbcinst.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text)) failPg(QStringLiteral("cannot write odbcinst.ini"));
    QTextStream out(&ini);
    for (const auto& [name, library] : drivers) out << "[" << name << "]\nDriver=" << library << "\n";
    out.flush();
    ini.close();
    qputenv("ODBCSYSINI", QFile::encodeName(folder));
    qputenv("ODBCINSTINI", "odbcinst.ini");
}

// The server: the state folder named, or a server of its own when none is (stopped again when the
// object goes). Its driver must be registered as "TVL PostgreSQL" (registerOdbcDrivers).
class PgServer {
public:
    PgServer(const QString& serverScript, const QString& stateDir) : script_(serverScript), stateDir_(stateDir)
    {
        std::fflush(stdout);  // the script's lines after what this program printed before
        if (stateDir_.isEmpty()) {
            own_ = std::make_unique<QTemporaryDir>();
            stateDir_ = own_->path();
            if (QProcess::execute(QStringLiteral("bash"), {script_, QStringLiteral("start"), stateDir_}) != 0)
                failPg(QStringLiteral("the PostgreSQL test server did not start"));
        }
        settings_ = read(stateDir_);
    }
    ~PgServer()
    {
        if (own_) QProcess::execute(QStringLiteral("bash"), {script_, QStringLiteral("stop"), stateDir_});
    }
    const PgServerSettings& settings() const { return settings_; }
    // Driver={TVL PostgreSQL};Server=...;Port=...;Database=<database> (no user or password).
    QString connectionString(const QString& database) const
    {
        return QStringLiteral("Driver={TVL PostgreSQL};Server=%1;Port=%2;Database=%3")
            .arg(settings_.host, settings_.port, database);
    }

private:
    static PgServerSettings read(const QString& stateDir)
    {
        QFile file(QDir(stateDir).filePath(QStringLiteral("pg.env")));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) failPg(QStringLiteral("no server in ") + stateDir);
        QMap<QString, QString> env;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0) env.insert(line.left(eq), line.mid(eq + 1));
        }
        return {env[QStringLiteral("TVL_PG_HOST")], env[QStringLiteral("TVL_PG_PORT")],
                env[QStringLiteral("TVL_PG_USER")], env[QStringLiteral("TVL_PG_PASSWORD")]};
    }
    QString script_;
    QString stateDir_;
    std::unique_ptr<QTemporaryDir> own_;
    PgServerSettings settings_;
};

// A plain ODBC connection, as any client of the driver makes it; `extra` is added to the
// connection string (driver settings).
struct PlainOdbc {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    PlainOdbc(const PgServer& server, const QString& database, const QString& extra = QString())
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        const PgServerSettings& s = server.settings();
        const QByteArray text =
            (server.connectionString(database) + QStringLiteral(";UID=%1;PWD=%2").arg(s.user, s.password) + extra)
                .toUtf8();
        const SQLRETURN rc =
            SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())), SQL_NTS,
                             nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc)) failPg(QStringLiteral("cannot connect to database ") + database);
    }
    ~PlainOdbc()
    {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    PlainOdbc(const PlainOdbc&) = delete;
    PlainOdbc& operator=(const PlainOdbc&) = delete;
    bool run(const QByteArray& sql)
    {
        SQLHSTMT st = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
        const SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())), SQL_NTS);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    }
    long count(const QByteArray& sql)
    {
        SQLHSTMT st = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
        SQLBIGINT n = -1;
        SQLLEN ind = 0;
        if (SQL_SUCCEEDED(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())), SQL_NTS)) &&
            SQL_SUCCEEDED(SQLFetch(st)))
            SQLGetData(st, 1, SQL_C_SBIGINT, &n, 0, &ind);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return long(n);
    }
};

}  // namespace tvlbench
