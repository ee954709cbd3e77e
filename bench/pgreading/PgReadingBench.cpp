// Prints what holding PostgreSQL's settings costs a statement, a query and a catalog call. The
// provider reads the held settings in one statement after every statement of the user's, before a
// text whose meaning they decide only when something ran since they were last read (describing a
// query's columns, the driver reads the catalog by SQL of its own), and before and after a catalog
// call (which it runs with the search path fixed and set back in the same two statements). Each
// figure is the median over the runs, wall time beside this thread's CPU time, beside the same work
// through a plain ODBC connection with the same driver and the same cursor mode (the reference,
// from the same run); the last line is one read of the held settings through that connection.
// Run: bench_pgreading [PostgreSQL server state folder; "" or none: a server of its own] [runs]
#include "bench/BenchFigures.h"
#include "bench/PgServer.h"
#include "platform/data/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

using namespace tvl;
using namespace tvlbench;

namespace {

struct Figure {
    double wallMs;
    double cpuMs;
};

// The median time of one call of work over the runs.
Figure measure(int runs, const std::function<void()>& work)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        const double c0 = threadCpuMs();
        t.start();
        work();
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - c0);
    }
    return {median(wall), median(cpu)};
}

void print(const char* what, Figure provider, Figure plain)
{
    std::printf("%-44s provider %7.3f ms (CPU %6.3f)   plain ODBC %7.3f ms (CPU %6.3f)   x%.2f\n", what,
                provider.wallMs, provider.cpuMs, plain.wallMs, plain.cpuMs, provider.wallMs / plain.wallMs);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString stateDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
    QTemporaryDir odbcFolder;
    registerOdbcDrivers(odbcFolder.path(), {{QStringLiteral("TVL PostgreSQL"), QStringLiteral(TVL_PG_ODBC_DRIVER)}});
    PgServer server(QStringLiteral(TVL_PG_SERVER_SCRIPT), stateDir);
    const QString database = QStringLiteral("tvltest");

    ConnectionPtr c = Connection::create();
    const Status opened =
        c->Open(server.connectionString(database), server.settings().user, server.settings().password);
    if (opened.failed()) failPg(opened.description());
    PlainOdbc plain(server, database);
    // The provider reads query results through the driver's cursor mode, in batches of 10,000.
    PlainOdbc plainCursor(server, database, QStringLiteral(";UseDeclareFetch=1;Fetch=10000"));
    std::printf("PostgreSQL settings held by reading them again, %d runs each (median)\n", runs);

    const auto statement = [&](const char* what, const char* sql) {
        const QString text = QString::fromUtf8(sql);
        const Figure p = measure(runs, [&] { (void)c->Execute(text); });
        const Figure r = measure(runs, [&] { plain.run(QByteArray(sql)); });
        print(what, p, r);
    };
    statement("Execute SELECT 1 (read after it)", "SELECT 1");
    statement("Execute SELECT 'it''s' (read after it)", "SELECT 'it''s'");
    statement("Execute SELECT '\xe3\x81\x81' (read after it)", "SELECT '\xe3\x81\x81'");

    // Prepared, its columns described, run and every row read, as the provider reads a query.
    const auto query = [&](const char* what, const char* sql) {
        const QString text = QString::fromUtf8(sql);
        const Figure p = measure(runs, [&] { (void)c->ExecuteQuery(text); });
        const Figure r = measure(runs, [&] {
            SQLHSTMT st = SQL_NULL_HSTMT;
            SQLAllocHandle(SQL_HANDLE_STMT, plainCursor.dbc, &st);
            SQLPrepare(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS);
            SQLSMALLINT columns = 0;
            SQLNumResultCols(st, &columns);
            for (SQLSMALLINT k = 1; k <= columns; ++k) {
                SQLCHAR name[256];
                SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
                SQLULEN size = 0;
                SQLDescribeCol(st, SQLUSMALLINT(k), name, sizeof name, &length, &type, &size, &digits, &nullable);
            }
            SQLExecute(st);
            while (SQL_SUCCEEDED(SQLFetch(st))) {}
            SQLCloseCursor(st);
            SQLFreeHandle(SQL_HANDLE_STMT, st);
        });
        print(what, p, r);
    };
    query("ExecuteQuery SELECT 1 (read after it)", "SELECT 1");
    query("ExecuteQuery SELECT 'it''s' (read before and after)", "SELECT 'it''s'");

    const auto tables = [&](const char* what, const QString& name) {
        const Figure p = measure(runs, [&] { (void)c->OpenSchema(adSchemaTables, {QVariant(), QVariant(), name}); });
        const QByteArray bytes = name.toUtf8();
        const Figure r = measure(runs, [&] {
            SQLHSTMT st = SQL_NULL_HSTMT;
            SQLAllocHandle(SQL_HANDLE_STMT, plain.dbc, &st);
            SQLTables(st, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(const_cast<char*>(bytes.constData())),
                      SQLSMALLINT(bytes.size()), nullptr, 0);
            while (SQL_SUCCEEDED(SQLFetch(st))) {}
            SQLFreeHandle(SQL_HANDLE_STMT, st);
        });
        print(what, p, r);
    };
    tables("tables named orders (read before and after)", QStringLiteral("orders"));
    tables("tables named it's (read before and after)", QStringLiteral("it's"));

    QByteArray reads = "SELECT ";
    for (const char* setting : {"standard_conforming_strings", "client_encoding", "backslash_quote", "DateStyle",
                                "IntervalStyle", "extra_float_digits", "TimeZone", "lc_monetary"})
        reads += QByteArray(reads.size() > 7 ? ", " : "") + "pg_catalog.current_setting('" + setting + "')";
    const Figure once = measure(runs, [&] { plain.count(reads); });
    std::printf("%-44s plain ODBC %7.3f ms (CPU %6.3f)\n", "one read of the held settings", once.wallMs, once.cpuMs);
    return 0;
}
