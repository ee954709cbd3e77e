// Stop during a run that waits for a locked table, in the real designer window (offscreen) bound
// to PostgreSQL through its ODBC driver: another session holds the table in ACCESS EXCLUSIVE mode
// inside its transaction, the designer runs a SELECT on it from the scratch pad, and Stop is
// pressed 300 ms into the run. From the Stop click to the run's return with the designer ready,
// 20 stops, median and worst, with the process's CPU time over the same span (user + system);
// beside it the provider's own cancel of the same statement alone: an asynchronous open on a
// connection of its own, cancelled 300 ms into it, until it has left the executing state (goal:
// worst under 100 ms).
// Run: bench_run_locked [PostgreSQL server state folder; "" or none: a server of its own] [stops]
#include "bench/PgServer.h"
#include "bench/run/StopToRest.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

using namespace tvl;
using namespace tvlbench;

namespace {

constexpr int kStopAfterMs = 300;

// The provider's cancel of `sql` alone, `afterMs` into its asynchronous open; from the cancel to
// the statement's leaving the executing state.
void providerStop(const ConnectionPtr& connection, const QString& sql, int afterMs, StopFigures& figures)
{
    const RecordsetPtr rs = Recordset::create();
    rs->SetCursorLocation(adUseClient);
    if (const Status opened = rs->Open(sql, connection, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute);
        opened.failed())
        failPg(opened.description());
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    if (!(rs->State() & adStateExecuting)) failPg(QStringLiteral("the statement did not wait for the lock"));
    const double cpu0 = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    (void)rs->Cancel();
    while (rs->State() & adStateExecuting) std::this_thread::sleep_for(std::chrono::microseconds(100));
    figures.add(sinceMs(clock), processCpuMs() - cpu0);
}

// A session of its own that holds `table` locked until it goes (its transaction rolled back).
struct TableLock {
    PlainOdbc session;
    TableLock(const PgServer& server, const QString& database, const QString& table) : session(server, database)
    {
        SQLSetConnectAttr(session.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        if (!session.run(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table).toUtf8()))
            failPg(QStringLiteral("cannot lock ") + table);
    }
    ~TableLock() { SQLEndTran(SQL_HANDLE_DBC, session.dbc, SQL_ROLLBACK); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
};

}  // namespace

int main(int argc, char** argv)
{
    OffscreenUnlessChosen offscreen;
    QApplication app(argc, argv);
    const QString stateDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int stops = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    QTemporaryDir odbcFolder;
    registerOdbcDrivers(odbcFolder.path(), {{QStringLiteral("TVL PostgreSQL"), QStringLiteral(TVL_PG_ODBC_DRIVER)}});
    PgServer server(QStringLiteral(TVL_PG_SERVER_SCRIPT), stateDir);
    const QString database = QStringLiteral("tvltest");
    const QString table = QStringLiteral("bench_locked_%1").arg(QCoreApplication::applicationPid());
    PlainOdbc admin(server, database);
    for (const QString& sql : {QStringLiteral("DROP TABLE IF EXISTS %1").arg(table),
                               QStringLiteral("CREATE TABLE %1 (id integer, name varchar(20))").arg(table),
                               QStringLiteral("INSERT INTO %1 VALUES (1, 'Ann'), (2, 'Bob')").arg(table)})
        if (!admin.run(sql.toUtf8())) failPg(QStringLiteral("cannot run ") + sql);

    // The designer as a host connects it, with the control's default command timeout.
    Designer d;
    clsMakeConnection::NewQueryArgs args;
    args.ConnectionString = server.connectionString(database);
    args.UserName = server.settings().user;
    args.Password = server.settings().password;
    args.AutoPopulateTableCollection = true;
    args.TableTypes = clsMakeConnection::ttTablesOnly;
    args.TableSchema = QStringLiteral("public");
    makeControl(d, args);
    showDesigner(d);
    const ConnectionPtr own = Connection::create();
    if (const Status st =
            own->Open(server.connectionString(database), server.settings().user, server.settings().password);
        st.failed())
        failPg(st.description());

    const QString sql = QStringLiteral("SELECT id, name FROM %1").arg(table);
    StopFigures designer, provider;
    {
        const TableLock lock(server, database, table);
        for (int i = 0; i < stops; ++i) {
            const long before = d.executed;
            stopToRest(d, sql, kStopAfterMs, designer);
            if (d.executed != before + 1) failPg(QStringLiteral("the run did not report once"));
            providerStop(own, sql, kStopAfterMs, provider);
        }
    }
    std::printf(
        "Stop to rest, a SELECT waiting for a table another session holds locked (goal: worst under 100 ms):\n");
    printStops("in the designer", designer, "the provider's cancel alone", provider);

    G().gSilentUnload = true;
    d.form->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    (void)admin.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table).toUtf8());
    return 0;
}
