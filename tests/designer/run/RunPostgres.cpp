// The query run of the real designer bound to PostgreSQL through ODBC (the throw-away cluster of
// the tvl_postgres test fixture): rows and the success text, statements the server rejects while
// preparing and while running, statements refused before they are sent, Stop during a long
// statement and during a wait for a locked table, and a close during a run, also one the driver
// does not return from.
#include "RunFixture.h"
#include "tests/support/PostgresDatabase.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/bridge/RunOutcomes.h"
#include "designer/run/ActiveWork.h"
#include "designer/run/ScratchPad.h"
#include "platform/data/DataTypes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <utility>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class RunPostgres : public tvltest::RunHost {
protected:
    void SetUp() override
    {
        RunHost::SetUp();
        auto pg = tvltest::usePostgresOverOdbc(q(TVL_PG_STATE_DIR), q(TVL_PG_ODBC_DRIVER));
        tvltest::requirePostgres(pg);
        if (IsSkipped() || HasFatalFailure()) return;
        const QString connection = q("DSN=TVL PG");
        db = Connection::create();
        ASSERT_TRUE(db->Open(connection, pg["TVL_PG_USER"], pg["TVL_PG_PASSWORD"]).isOk());
        // A table of this run's own, so that test programs running side by side do not meet.
        table = q("run_items_") + QString::number(QCoreApplication::applicationPid());
        for (const QString& sql :
             {q("DROP TABLE IF EXISTS %1").arg(table),
              q("CREATE TABLE %1 (id integer, name varchar(20), \"unit price\" numeric(10,2), made timestamp)")
                  .arg(table),
              q("INSERT INTO %1 VALUES (1, 'Ann', 2.5, '2024-01-02 10:00:00'), (2, 'Bob', NULL, NULL), "
                "(3, 'Cid', 10, '2024-03-04 12:30:00')")
                  .arg(table)})
            ASSERT_TRUE(db->Execute(sql).isOk()) << sql.toStdString();

        ASSERT_NO_FATAL_FAILURE(connectPostgres(connection, pg));
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {table});
        f->ui().TabDesigner->setTab(2);
        f->ui().cmdPMWFieldRightAll->click();
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        events.clear();
    }

    void TearDown() override
    {
        RunHost::TearDown();
        if (db && db->State() == adStateOpen) (void)db->Execute(q("DROP TABLE IF EXISTS %1").arg(table));
    }

    // The server process of the designer's connection.
    static pid_t designerBackend()
    {
        const Result<RecordsetPtr> pid = G().gConnection()->ExecuteQuery(q("SELECT pg_backend_pid()"));
        if (!pid) return 0;
        (void)pid.value()->MoveFirst();
        return pid_t(pid.value()->Value(0).toLongLong());
    }

    // Whether the server process runs a statement holding `marker`, as the test's own connection
    // sees it: the driver is inside its call then.
    bool serverRuns(pid_t backend, const QString& marker) const
    {
        const Result<RecordsetPtr> rs = db->ExecuteQuery(
            q("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND state = 'active' AND query LIKE '%%2%'")
                .arg(backend)
                .arg(marker));
        if (!rs) return false;
        (void)rs.value()->MoveFirst();
        return rs.value()->Value(0).toInt() == 1;
    }

    // Whether the server process waits for a lock, as the test's own connection sees it.
    bool waitsForALock(pid_t backend) const
    {
        const Result<RecordsetPtr> rs = db->ExecuteQuery(
            q("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND wait_event_type = 'Lock'").arg(backend));
        if (!rs) return false;
        (void)rs.value()->MoveFirst();
        return rs.value()->Value(0).toInt() == 1;
    }

    // Runs the pad's `sql`, and once the server process runs it stops the process (SIGSTOP: the
    // driver then waits for its answer for ever) and does `then`. The milliseconds from `then`
    // to the end of the run; the process stays stopped until the caller resumes it.
    qint64 runStoppingTheServer(pid_t backend, const QString& sql, const QString& marker,
                                const std::function<void()>& then)
    {
        padText(sql);
        QElapsedTimer since;
        EXPECT_TRUE(executeAndWhileRunning(
            f, [&] { return stopShown(f) && serverRuns(backend, marker); },
            [&] {
                ASSERT_EQ(::kill(backend, SIGSTOP), 0);
                since.start();
                then();
            }));
        return since.isValid() ? since.elapsed() : -1;
    }

    // Waits (a watchdog of a minute) until the server process has ended.
    void expectBackendGone(pid_t backend) const
    {
        const QString stillThere = q("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(backend);
        QElapsedTimer gone;
        gone.start();
        long left = -1;
        while (gone.elapsed() < 60000) {
            const Result<RecordsetPtr> rs = db->ExecuteQuery(stillThere);
            ASSERT_TRUE(rs.isOk());
            (void)rs.value()->MoveFirst();
            left = long(rs.value()->Value(0).toLongLong());
            if (left == 0) break;
            QThread::msleep(20);
        }
        EXPECT_EQ(left, 0);
    }

    ConnectionPtr db;
    QString table;
    window::frmDesigner* f = nullptr;
};

TEST_F(RunPostgres, ExecuteShowsTheRowsAndTheSuccessText)
{
    execute(f);

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
    EXPECT_EQ(executed[0].records, 3);
    EXPECT_EQ(executed[0].sql, G().gExecutedSQL.replace(q("\r\n"), q(" ")));
    EXPECT_EQ(events, QStringList({q("BeforeQueryExecution"), q("QueryExecuted")}));
    window::DesignerUi& ui = f->ui();
    EXPECT_EQ(ui.dgrQueryResults->model()->rowCount(), 3);
    EXPECT_EQ(G().rsQueryResults->FieldAt(2).name, q("unit price"));
    EXPECT_TRUE(
        ui.txtSQLErrors->text().startsWith(q("QUERY SUCCESSFUL - 3 Records Returned\r\nQuery Source - Tarvell\r\n")));
    EXPECT_EQ(ui.TabDesigner->Tab(), 4);
    EXPECT_EQ(status(f), q(" Ready .."));
}

struct Rejected {
    const char* sql;  // %1: the test's table
    const char* text;
};

class RejectedOnPostgres : public RunPostgres, public ::testing::WithParamInterface<Rejected> {};

// Rejected while preparing, and while running (a division by zero on the second row).
TEST_P(RejectedOnPostgres, IsReportedOnceWithTheServersError)
{
    padText(q(GetParam().sql).arg(table));

    execute(f);

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_NE(executed[0].number, 0);
    EXPECT_TRUE(executed[0].error.contains(q(GetParam().text))) << executed[0].error.toStdString();
    EXPECT_TRUE(f->ui().txtSQLErrors->text().startsWith(q("SQL Syntax Error - [")));
    EXPECT_FALSE(f->ui().dgrQueryResults->DataSource());
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_FALSE(G().gQueryExecuted);
}

INSTANTIATE_TEST_SUITE_P(Cases, RejectedOnPostgres,
                         ::testing::Values(Rejected{"SELECT * FROM %1_missing", "does not exist"},
                                           Rejected{"SELECT 1 / (id - 2) FROM %1 ORDER BY id", "division by zero"}));

TEST_F(RunPostgres, StopDuringALongStatementEndsItAndSaysSo)
{
    padText(q("SELECT count(*) FROM generate_series(1, 2000000000)"));

    EXPECT_TRUE(executeAndWhileRunning(
        f, [&] { return stopShown(f); }, [&] { QTest::mouseClick(f->ui().cmdRunQuery[1], Qt::LeftButton); }));

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].error, RunStoppedByUser().text);
    executed.clear();
    EXPECT_EQ(events, QStringList({q("BeforeQueryExecution"), q("QueryExecuted")}));
    EXPECT_FALSE(f->ui().dgrQueryResults->DataSource());
    EXPECT_EQ(status(f), q(" QUERY STOPPED - Ready .."));
    EXPECT_TRUE(f->ui().cmdRunQuery[1]->isHidden());

    // The connection runs the next statement.
    padText(q("SELECT id FROM %1").arg(table));
    execute(f);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].records, 3);
}

// COPY with the client typed into the scratch pad is refused at once with its reason (the server
// would wait for the program's side of the copy for ever), and so is a statement in an ODBC
// escape, whichever way the pad runs it (an open for a query, an asynchronous execute for an
// UPDATE): the driver would rewrite it before the server reads it, so what ran would not be what
// was checked. The connection works after.
TEST_F(RunPostgres, ACopyWithTheClientOrAnEscapeInTheScratchPadIsRefusedAtOnce)
{
    const std::pair<QString, QString> cases[] = {
        {q("COPY %1 TO STDOUT").arg(table), q("COPY ... ")},
        {q("copy %1 (id) from stdin").arg(table), q("COPY ... ")},
        {q("{oj COPY %1 TO STDOUT}").arg(table), q("escape sequence")},
        {q("{ oj SET DateStyle = 'German'}"), q("escape sequence")},
        {q("UPDATE %1 SET id = 0 WHERE {fn abs(1)} = 1").arg(table), q("escape sequence")},
    };
    for (const auto& [sql, reason] : cases) {
        SCOPED_TRACE(sql.toStdString());
        f->scratchPad().cmdEditSQL_Click(0);
        f->ui().txtSQLScratchPad->setText(sql);
        executed.clear();
        const size_t boxes = msg.asked().size();

        execute(f);

        ASSERT_EQ(executed.size(), 1u);
        EXPECT_EQ(executed[0].number, provider_errors::kErrorsInCommand);
        EXPECT_TRUE(executed[0].error.contains(reason)) << executed[0].error.toStdString();
        ASSERT_EQ(msg.asked().size(), boxes + 1);
        EXPECT_TRUE(msg.asked()[boxes].prompt.endsWith(executed[0].error)) << msg.asked()[boxes].prompt.toStdString();
        EXPECT_TRUE(f->ui().cmdRunQuery[1]->isHidden());

        executed.clear();
        padText(q("SELECT id FROM %1").arg(table));
        execute(f);
        ASSERT_EQ(executed.size(), 1u);
        EXPECT_EQ(executed[0].records, 3);
    }
}

// A scratch-pad statement that gives no rows and runs long is stopped like a query.
TEST_F(RunPostgres, ALongPadStatementCanBeStopped)
{
    f->scratchPad().cmdEditSQL_Click(0);
    f->ui().txtSQLScratchPad->setText(
        q("UPDATE %1 SET id = 0 WHERE (SELECT count(*) FROM pg_sleep(600)) > 0").arg(table));

    EXPECT_TRUE(executeAndWhileRunning(
        f, [&] { return stopShown(f); }, [&] { QTest::mouseClick(f->ui().cmdRunQuery[1], Qt::LeftButton); }));

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].error, RunStoppedByUser().text);
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(status(f), q(" QUERY STOPPED - Ready .."));
    executed.clear();
    padText(q("SELECT id FROM %1 WHERE id > 0").arg(table));
    execute(f);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].records, 3);
}

// A million rows sorted by a text column give their first row after a while: Stop pressed on
// Build Query before it leaves the user there, the run stopped.
TEST_F(RunPostgres, AStopBeforeTheFirstRowLeavesTheUserOnBuildQuery)
{
    const QString big = table + q("_big");
    ASSERT_TRUE(
        db->Execute(
              q("CREATE TABLE %1 AS SELECT g AS id, md5(g::text) AS t FROM generate_series(1, 1000000) g").arg(big))
            .isOk());
    const auto dropBig = qScopeGuard([&] { (void)db->Execute(q("DROP TABLE IF EXISTS %1").arg(big)); });
    padText(q("SELECT * FROM %1 ORDER BY t").arg(big));
    auto stillExecuting = [&] {
        const RecordsetPtr& rs = G().rsQueryResults;
        return stopShown(f) && rs && rs->State() == adStateExecuting && !rs->FirstRows();
    };

    EXPECT_TRUE(executeAndWhileRunning(f, stillExecuting, [&] {
        EXPECT_EQ(f->ui().TabDesigner->Tab(), 3);
        QTest::mouseClick(f->ui().cmdRunQuery[1], Qt::LeftButton);
    }));

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].error, RunStoppedByUser().text);
    EXPECT_EQ(f->ui().TabDesigner->Tab(), 3);
    EXPECT_FALSE(f->ui().dgrQueryResults->DataSource());
    EXPECT_EQ(status(f), q(" QUERY STOPPED - Ready .."));
}

// Another session holds the table locked: the run waits for the lock on the connection's worker,
// where Stop reaches it, and the run ends as stopped while the lock is still held, the designer's
// connection free for the next statement.
TEST_F(RunPostgres, StopEndsARunWaitingForALockedTable)
{
    const pid_t backend = designerBackend();
    ASSERT_GT(backend, 0);
    ASSERT_TRUE(db->Execute(q("BEGIN")).isOk());
    ASSERT_TRUE(db->Execute(q("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table)).isOk());
    padText(q("SELECT id FROM %1").arg(table));
    QElapsedTimer stopped;

    // Stop once the server shows the run waiting for the lock.
    EXPECT_TRUE(executeAndWhileRunning(
        f, [&] { return stopShown(f) && waitsForALock(backend); },
        [&] {
            stopped.start();
            QTest::mouseClick(f->ui().cmdRunQuery[1], Qt::LeftButton);
        }));

    std::printf("the run ended %lld ms after Stop\n", static_cast<long long>(stopped.elapsed()));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].error, RunStoppedByUser().text);
    const Result<RecordsetPtr> held = db->ExecuteQuery(
        q("SELECT count(*) FROM pg_locks WHERE relation = '%1'::regclass AND mode = 'AccessExclusiveLock'").arg(table));
    ASSERT_TRUE(held.isOk()) << held.status().description().toStdString();
    (void)held.value()->MoveFirst();
    EXPECT_EQ(held.value()->Value(0).toInt(), 1);
    // The Stop ended the statement itself: the designer's connection answers while the lock is
    // still held (a statement still waiting would keep it busy).
    const Result<RecordsetPtr> free = G().gConnection()->ExecuteQuery(q("SELECT 1"));
    EXPECT_TRUE(free.isOk()) << free.status().description().toStdString();
    ASSERT_TRUE(db->Execute(q("COMMIT")).isOk());
}

// The server process of the designer's connection is stopped (SIGSTOP) while it runs the
// statement: the driver waits for its answer for ever, and neither Stop nor the timeout can end
// the call. Closing the designer returns all the same; once the process runs again the call
// returns, and the connection is closed on its own thread.
TEST_F(RunPostgres, ClosingTheDesignerDuringAStatementTheDriverDoesNotReturnFromReturns)
{
    const pid_t backend = designerBackend();
    ASSERT_GT(backend, 0);
    auto resume = qScopeGuard([backend] { ::kill(backend, SIGCONT); });

    const qint64 ms = runStoppingTheServer(backend, q("SELECT pg_sleep(30), id FROM %1").arg(table), q("pg_sleep(30)"),
                                           [&] { ctl->TVLCloseTarvell(false); });

    std::printf("the designer closed %lld ms after the close was asked for\n", static_cast<long long>(ms));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].error, RunEndedByDesignerClose().text);
    EXPECT_FALSE(IsDesignerLoaded());
    f = nullptr;
    resume.dismiss();
    ASSERT_EQ(::kill(backend, SIGCONT), 0);
    expectBackendGone(backend);  // the connection is closed once the call returns
}

// The same statement stopped: the run ends as stopped a few seconds after Stop, and the window is
// the user's again. Once the server process runs again the call returns, and the connection runs
// the next statement.
TEST_F(RunPostgres, StopDuringAStatementTheDriverDoesNotReturnFromEndsTheRun)
{
    const pid_t backend = designerBackend();
    ASSERT_GT(backend, 0);
    auto resume = qScopeGuard([backend] { ::kill(backend, SIGCONT); });

    const qint64 ms = runStoppingTheServer(backend, q("SELECT pg_sleep(29), id FROM %1").arg(table), q("pg_sleep(29)"),
                                           [&] { QTest::mouseClick(f->ui().cmdRunQuery[1], Qt::LeftButton); });

    std::printf("the run ended %lld ms after Stop\n", static_cast<long long>(ms));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].error, RunStoppedByUser().text);
    EXPECT_EQ(status(f), q(" QUERY STOPPED - Ready .."));
    EXPECT_TRUE(f->ui().cmdRunQuery[1]->isHidden());
    resume.dismiss();
    ASSERT_EQ(::kill(backend, SIGCONT), 0);

    // The cancel it was sent is carried out now: the call returns and the connection is free.
    QElapsedTimer free;
    free.start();
    while (G().gConnection()->Execute(q("SELECT 1")).number() == data_errors::kStillExecuting && free.elapsed() < 60000)
        QThread::msleep(10);
    executed.clear();
    padText(q("SELECT id FROM %1").arg(table));
    execute(f);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].records, 3);
}

TEST_F(RunPostgres, ClosingTheDesignerDuringALongStatementUnloadsItAfterTheRun)
{
    padText(q("SELECT count(*) FROM generate_series(1, 2000000000)"));

    EXPECT_TRUE(executeAndWhileRunning(
        f, [&] { return stopShown(f); }, [&] { ctl->TVLCloseTarvell(false); }));

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].error, RunEndedByDesignerClose().text);
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_FALSE(run::ActiveWork::isRunning());
    f = nullptr;
}

}  // namespace
