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
#include "bench/PgServer.h"
#include "control/clsMakeConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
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

// The database of many tables, made once per server.
void makeDatabase(const PgServer& s)
{
    const QByteArray exists = QByteArray("SELECT count(*) FROM pg_database WHERE datname = '") + kDatabase + "'";
    const bool there = PlainOdbc(s, QStringLiteral("tvltest")).count(exists) == 1;
    if (there && PlainOdbc(s, QString::fromLatin1(kDatabase))
                         .count("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'") == kTables)
        return;
    {
        PlainOdbc admin(s, QStringLiteral("tvltest"));
        if (there && !admin.run(QByteArray("DROP DATABASE ") + kDatabase))
            failPg(QStringLiteral("cannot drop the old database"));
        if (!admin.run(QByteArray("CREATE DATABASE ") + kDatabase))
            failPg(QStringLiteral("cannot create the database"));
    }
    std::printf("creating %d tables of %d columns ...\n", kTables, kColumns);
    PlainOdbc db(s, QString::fromLatin1(kDatabase));
    for (int first = 0; first < kTables; first += kTablesPerStatement) {
        QByteArray sql;
        for (int t = first; t < std::min(kTables, first + kTablesPerStatement); ++t) {
            sql += "CREATE TABLE \"Table " + QByteArray::number(t) + "\" (";
            for (int k = 0; k < kColumns; ++k)
                sql += (k ? ", " : "") + QByteArray("\"Col-") + QByteArray::number(k) + "\" " +
                       (k % 2 ? "integer" : "text");
            sql += ");";
        }
        if (!db.run(sql)) failPg(QStringLiteral("creating the tables failed"));
    }
}

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Wall time and this thread's CPU time of one run, in ms.
struct Figure {
    double wall = 0;
    double cpu = 0;
};

// Measures from its making to done().
struct Measure {
    QElapsedTimer t;
    double cpu0 = threadCpuMs();
    Measure() { t.start(); }
    Figure done() const { return {msSince(t), threadCpuMs() - cpu0}; }
};

// One catalog query for every column of every table, every value read as text.
Figure reference(const PgServer& s, long& rows)
{
    const Measure m;
    PlainOdbc c(s, QString::fromLatin1(kDatabase));
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, c.dbc, &st);
    if (!SQL_SUCCEEDED(SQLColumnsW(st, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0)))
        failPg(QStringLiteral("SQLColumns failed"));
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
    return m.done();
}

Figure newQuery(const PgServer& s, int& tables, int& fields)
{
    resetDesignerGlobalDeclarations();
    clsMakeConnection maker;
    clsMakeConnection::NewQueryArgs args;
    args.ConnectionString = s.connectionString(QString::fromLatin1(kDatabase));
    args.UserName = s.settings().user;
    args.Password = s.settings().password;
    args.AutoPopulateTableCollection = true;
    const Measure m;
    const Status st = maker.tryNewQuery(args);
    const Figure f = m.done();
    if (st.failed()) failPg(QStringLiteral("NewQuery: ") + st.description());
    tables = G().gTables()->Count();
    fields = G().gFields()->Count();
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QTemporaryDir odbc;
    registerOdbcDrivers(odbc.path(), {{QStringLiteral("TVL PostgreSQL"), QStringLiteral(TVL_PG_ODBC_DRIVER)}});
    const PgServer server(QStringLiteral(TVL_PG_SERVER_SCRIPT), argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    makeDatabase(server);

    std::vector<double> refWall, refCpu, fillWall, fillCpu;
    long refRows = 0;
    int tables = 0, fields = 0;
    for (int i = 0; i < runs; ++i) {  // alternated, so both see the same machine load
        const Figure r = reference(server, refRows);
        refWall.push_back(r.wall);
        refCpu.push_back(r.cpu);
        const Figure f = newQuery(server, tables, fields);
        fillWall.push_back(f.wall);
        fillCpu.push_back(f.cpu);
    }
    resetDesignerGlobalDeclarations();
    const double ref = median(refWall), nq = median(fillWall);
    std::printf("NewQuery over ODBC, %d tables and %d fields in the catalogs: %.0f ms (CPU %.0f ms); one SQLColumns "
                "query of all %ld columns through the same driver: %.0f ms (CPU %.0f ms); ratio %.2f (goal <= 1.5)\n",
                tables, fields, nq, median(fillCpu), refRows, ref, median(refCpu), nq / ref);

    return 0;
}
