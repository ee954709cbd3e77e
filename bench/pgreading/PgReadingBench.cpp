// Prints what holding PostgreSQL's text settings costs a statement and a catalog call: the
// provider reads the three settings in one statement before a text whose meaning they decide (a
// quote, a backslash, a character beyond ASCII) and after every statement of the user's. Each
// figure is the median over the runs, wall time beside this thread's CPU time, beside the same
// work through a plain ODBC connection with the same driver (the reference, from the same run).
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
    std::printf("PostgreSQL text settings held by reading them again, %d runs each (median)\n", runs);

    const auto statement = [&](const char* what, const char* sql) {
        const QString text = QString::fromUtf8(sql);
        const Figure p = measure(runs, [&] { (void)c->Execute(text); });
        const Figure r = measure(runs, [&] { plain.run(QByteArray(sql)); });
        print(what, p, r);
    };
    statement("SELECT 1 (read after it)", "SELECT 1");
    statement("SELECT 'it''s' (read before and after it)", "SELECT 'it''s'");
    statement("SELECT '\xe3\x81\x81' (read before and after it)", "SELECT '\xe3\x81\x81'");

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
    tables("tables named orders (no reading)", QStringLiteral("orders"));
    tables("tables named it's (read before it)", QStringLiteral("it's"));
    return 0;
}
