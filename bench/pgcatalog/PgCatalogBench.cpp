// Prints how long NewQuery takes over ODBC on a PostgreSQL server with a very large catalog
// (5,000 tables of 20 columns), beside one catalog query listing every column of every table
// through the same driver (SQLColumns without restrictions, every row and value read, on a fresh
// connection). Goal: NewQuery with the table and field catalogs filled at most 1.5 times that query.
//
// The server: the state folder of a running throw-away server (scripts/pg-test-server.sh start),
// or nothing, and the benchmark starts a server of its own and stops it at the end. The tables are
// created by the benchmark, on first use, in a database of its own on that server.
// Run by hand: bench_pgcatalog [server state folder] [runs, default 5; medians are printed]
#include "bench/BenchFigures.h"
#include "control/clsMakeConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsTable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sql.h>
#include <sqlext.h>
#include <vector>

using namespace tvl;
using namespace tvlbench;

namespace {

constexpr int kTables = 5000;
constexpr int kColumns = 20;
constexpr int kTablesPerStatement = 250;  // one transaction locks each table it creates
const char* const kDatabase = "tvl_bench_many";

struct Server {
    QString host, port, user, password;
};

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

Server readServer(const QString& stateDir)
{
    QFile file(QDir(stateDir).filePath(QStringLiteral("pg.env")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) fail(QStringLiteral("no server in ") + stateDir);
    QMap<QString, QString> env;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0) env.insert(line.left(eq), line.mid(eq + 1));
    }
    return {env[QStringLiteral("TVL_PG_HOST")], env[QStringLiteral("TVL_PG_PORT")], env[QStringLiteral("TVL_PG_USER")],
            env[QStringLiteral("TVL_PG_PASSWORD")]};
}

QString connectionString(const Server& s, const QString& database)
{
    return QStringLiteral("Driver={TVL PostgreSQL};Server=%1;Port=%2;Database=%3").arg(s.host, s.port, database);
}

// A plain ODBC connection, as any client of the driver makes it.
struct Odbc {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    Odbc(const Server& s, const QString& database)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        const QByteArray text =
            (connectionString(s, database) + QStringLiteral(";UID=%1;PWD=%2").arg(s.user, s.password)).toUtf8();
        const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())), SQL_NTS, nullptr, 0, nullptr,
                                              SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc)) fail(QStringLiteral("cannot connect to database ") + database);
    }
    ~Odbc()
    {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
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
        if (SQL_SUCCEEDED(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())), SQL_NTS)) && SQL_SUCCEEDED(SQLFetch(st)))
            SQLGetData(st, 1, SQL_C_SBIGINT, &n, 0, &ind);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return long(n);
    }
};

// The database of many tables, made once per server.
void makeDatabase(const Server& s)
{
    const QByteArray exists = QByteArray("SELECT count(*) FROM pg_database WHERE datname = '") + kDatabase + "'";
    const bool there = Odbc(s, QStringLiteral("tvltest")).count(exists) == 1;
    if (there && Odbc(s, QString::fromLatin1(kDatabase)).count("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'") == kTables)
        return;
    {
        Odbc admin(s, QStringLiteral("tvltest"));
        if (there && !admin.run(QByteArray("DROP DATABASE ") + kDatabase)) fail(QStringLiteral("cannot drop the old database"));
        if (!admin.run(QByteArray("CREATE DATABASE ") + kDatabase)) fail(QStringLiteral("cannot create the database"));
    }
    std::printf("creating %d tables of %d columns ...\n", kTables, kColumns);
    Odbc db(s, QString::fromLatin1(kDatabase));
    for (int first = 0; first < kTables; first += kTablesPerStatement) {
        QByteArray sql;
        for (int t = first; t < std::min(kTables, first + kTablesPerStatement); ++t) {
            sql += "CREATE TABLE \"Table " + QByteArray::number(t) + "\" (";
            for (int k = 0; k < kColumns; ++k)
                sql += (k ? ", " : "") + QByteArray("\"Col-") + QByteArray::number(k) + "\" " + (k % 2 ? "integer" : "text");
            sql += ");";
        }
        if (!db.run(sql)) fail(QStringLiteral("creating the tables failed"));
    }
}

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// One catalog query for every column of every table, every value read as text.
double referenceMs(const Server& s, long& rows)
{
    QElapsedTimer t;
    t.start();
    Odbc c(s, QString::fromLatin1(kDatabase));
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, c.dbc, &st);
    if (!SQL_SUCCEEDED(SQLColumnsW(st, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0))) fail(QStringLiteral("SQLColumns failed"));
    SQLSMALLINT columns = 0;
    SQLNumResultCols(st, &columns);
    rows = 0;
    SQLWCHAR buffer[512];
    SQLLEN indicator = 0;
    while (SQL_SUCCEEDED(SQLFetch(st))) {
        for (SQLUSMALLINT k = 1; k <= SQLUSMALLINT(columns); ++k)
            SQLGetData(st, k, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
        ++rows;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return msSince(t);
}

double newQueryMs(const Server& s, int& tables, int& fields)
{
    resetDesignerGlobalDeclarations();
    clsMakeConnection maker;
    clsMakeConnection::NewQueryArgs args;
    args.ConnectionString = connectionString(s, QString::fromLatin1(kDatabase));
    args.UserName = s.user;
    args.Password = s.password;
    args.AutoPopulateTableCollection = true;
    QElapsedTimer t;
    t.start();
    const Status st = maker.tryNewQuery(args);
    const double ms = msSince(t);
    if (st.failed()) fail(QStringLiteral("NewQuery: ") + st.description());
    tables = G().gTables()->Count();
    fields = G().gFields()->Count();
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QTemporaryDir odbc;
    {
        QFile ini(odbc.filePath(QStringLiteral("odbcinst.ini")));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Text)) fail(QStringLiteral("cannot write odbcinst.ini"));
        QTextStream(&ini) << "[TVL PostgreSQL]\nDriver=" << TVL_PG_ODBC_DRIVER << "\n";
    }
    qputenv("ODBCSYSINI", QFile::encodeName(odbc.path()));
    qputenv("ODBCINSTINI", "odbcinst.ini");

    // A server of its own when none is named.
    QTemporaryDir ownState;
    QString stateDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool ownServer = stateDir.isEmpty();
    if (ownServer) {
        stateDir = ownState.path();
        if (QProcess::execute(QStringLiteral("bash"), {QStringLiteral(TVL_PG_SERVER_SCRIPT), QStringLiteral("start"), stateDir}) != 0)
            fail(QStringLiteral("the PostgreSQL test server did not start"));
    }
    const Server server = readServer(stateDir);
    makeDatabase(server);

    std::vector<double> reference, fill;
    long refRows = 0;
    int tables = 0, fields = 0;
    for (int i = 0; i < runs; ++i) {  // alternated, so both see the same machine load
        reference.push_back(referenceMs(server, refRows));
        fill.push_back(newQueryMs(server, tables, fields));
    }
    resetDesignerGlobalDeclarations();
    const double ref = median(reference), nq = median(fill);
    std::printf("NewQuery over ODBC, %d tables and %d fields in the catalogs: %.0f ms; one SQLColumns query of "
                "all %ld columns through the same driver: %.0f ms; ratio %.2f (goal <= 1.5)\n",
                tables, fields, nq, refRows, ref, nq / ref);

    if (ownServer)
        QProcess::execute(QStringLiteral("bash"), {QStringLiteral(TVL_PG_SERVER_SCRIPT), QStringLiteral("stop"), stateDir});
    return 0;
}
