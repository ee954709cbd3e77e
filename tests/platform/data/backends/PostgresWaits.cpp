// What holds a PostgreSQL connection, and what lets it go. A describe prepares and describes the
// statement without running it, so an aggregate's row, a set operator's other branch or a
// subquery change nothing (sequences, large objects, locks) and wait for nothing. With a table
// locked by another session, a describe and an asynchronous open end at the command timeout, the
// lock still held, and a cancel ends the open at once, also once it waits for the lock; a failed
// describe is answered again from what the connection kept; the plan a query waits for before
// its describe runs nothing of it. A statement the driver does not return from (its server process
// stopped) does not hold Close: the connection is closed on its own thread once the call returns.
#include "PostgresSession.h"

#include "platform/data/DataTypes.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <sys/types.h>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const char* const kSchema = "CREATE TABLE t (id integer, n numeric(10,2)); "
                            "INSERT INTO t VALUES (1, 2.5), (2, 3), (3, NULL); CREATE SEQUENCE s;";

class PostgresWaits : public tvltest::PostgresSession<> {
protected:
    // The tests ask psql (a process started while the provider's threads run) and stop a server
    // process; the thread sanitizer does not follow a process started from many threads, and a
    // test it ended would leave that server process stopped. They run in the other builds.
#if defined(__SANITIZE_THREAD__)
    static void SetUpTestSuite() {}
    void SetUp() override { GTEST_SKIP() << "starts processes while the provider's threads run"; }
#else
    static void SetUpTestSuite() { startSuite("waits_base", kSchema); }
#endif

    // Another session of the same database holding `t` locked until it commits.
    ConnectionPtr lockT()
    {
        ConnectionPtr holder = Connection::create();
        EXPECT_TRUE(holder->Open(copy->connectionString(), suite.server().user(), suite.server().password()).isOk());
        EXPECT_TRUE(holder->Execute(q("BEGIN")).isOk());
        EXPECT_TRUE(holder->Execute(q("LOCK TABLE t IN ACCESS EXCLUSIVE MODE")).isOk());
        return holder;
    }

    // Whether `t` is locked by a session, as the server's other client sees it.
    bool tLocked() const
    {
        return copy->rows(q("SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                            "WHERE c.relname = 't' AND l.mode = 'AccessExclusiveLock' AND l.granted")) ==
               QStringList{q("1")};
    }

    // The lock let go (the holder commits), the connection reads `t` again: all three rows.
    void expectWorksOnceLetGo(const ConnectionPtr& holder)
    {
        ASSERT_TRUE(holder->Execute(q("COMMIT")).isOk());
        Result<RecordsetPtr> rows = c->ExecuteQuery(q("SELECT count(*) FROM t"));
        ASSERT_TRUE(rows.isOk()) << rows.status().description().toStdString();
        (void)rows.value()->MoveFirst();
        EXPECT_EQ(rows.value()->Value(0).toInt(), 3);
    }

    // Waits while rs executes, for at most `limitMs` (a watchdog: the test fails instead of hanging).
    static int waitWhileExecuting(const RecordsetPtr& rs, int limitMs)
    {
        QElapsedTimer t;
        t.start();
        while (rs->State() == adStateExecuting && t.elapsed() < limitMs) QThread::msleep(1);
        return rs->State();
    }
};

TEST_F(PostgresWaits, ADescribeRunsNoneOfTheStatementAndWaitsForNothing)
{
    ASSERT_TRUE(open().isOk());
    c->SetCommandTimeout(5);  // a describe that ran pg_sleep would end with the timeout error
    const char* const statements[] = {
        "SELECT count(*) + setval('s', 1000) FROM t WHERE 1 = 0",
        "SELECT max(0) + nextval('s') FROM t WHERE 1 = 0",
        "SELECT max(0) + lo_create(0)::bigint FROM t WHERE 1 = 0",
        "SELECT count(*) + length(pg_advisory_lock(4242)::text) FROM t WHERE 1 = 0",
        "SELECT sum(id) + (SELECT count(*) FROM pg_sleep(600)) FROM t WHERE 1 = 0",
        "SELECT id FROM t WHERE 1 = 0 UNION ALL SELECT nextval('s')::int",
    };
    QElapsedTimer took;
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        took.start();
        const Result<std::vector<FieldInfo>> fields = c->DescribeQuery(q(sql));
        const qint64 ms = took.elapsed();
        ASSERT_TRUE(fields.isOk()) << fields.status().description().toStdString();
        ASSERT_EQ(fields.value().size(), 1u);
        EXPECT_NE(fields.value()[0].type, adEmpty);
        std::printf("described in %lld ms: %s\n", static_cast<long long>(ms), sql);
    }
    EXPECT_EQ(copy->rows(q("SELECT last_value, is_called FROM s")), QStringList{q("1|f")});
    EXPECT_EQ(copy->rows(q("SELECT count(*) FROM pg_largeobject_metadata")), QStringList{q("0")});
    EXPECT_EQ(copy->rows(q("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'")), QStringList{q("0")});
}

TEST_F(PostgresWaits, WithTheTableLockedADescribeEndsAtTheCommandTimeoutOnce)
{
    ASSERT_TRUE(open().isOk());
    ConnectionPtr holder = lockT();
    c->SetCommandTimeout(2);
    const QString sql = q("SELECT n * 2 FROM t WHERE 1 = 0");
    QElapsedTimer took;
    took.start();
    const Result<std::vector<FieldInfo>> described = c->DescribeQuery(sql);
    const qint64 ms = took.elapsed();
    EXPECT_EQ(described.status().number(), provider_errors::kTimeoutExpired)
        << described.status().description().toStdString();
    EXPECT_TRUE(tLocked());  // the lock was not given up: the describe gave up waiting
    std::printf("a describe of the locked table ended after %lld ms (command timeout 2 s)\n",
                static_cast<long long>(ms));
    // Asked again, the connection answers what it kept without asking the server.
    const long calls = c->ProviderCalls();
    EXPECT_EQ(c->DescribeQuery(sql).status().number(), provider_errors::kTimeoutExpired);
    EXPECT_EQ(c->ProviderCalls(), calls);
    ASSERT_TRUE(holder->Execute(q("COMMIT")).isOk());
    // The catalog read again, the describe is asked again and answers.
    ASSERT_TRUE(c->OpenSchema(adSchemaTables).isOk());
    const Result<std::vector<FieldInfo>> after = c->DescribeQuery(sql);
    ASSERT_TRUE(after.isOk()) << after.status().description().toStdString();
    EXPECT_EQ(after.value().size(), 1u);
}

TEST_F(PostgresWaits, WithTheTableLockedAnAsynchronousOpenReturnsAtOnceAndACancelEndsIt)
{
    ASSERT_TRUE(open().isOk());
    ConnectionPtr holder = lockT();
    c->SetCommandTimeout(3);
    QElapsedTimer took;
    took.start();
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->Open(q("SELECT id FROM t"), c, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute).isOk());
    const qint64 returned = took.elapsed();
    EXPECT_EQ(rs->State(), adStateExecuting);  // waiting for the lock on the worker
    took.start();
    ASSERT_TRUE(rs->Cancel().isOk());
    EXPECT_EQ(waitWhileExecuting(rs, 60000), adStateClosed);
    const qint64 cancelled = took.elapsed();
    EXPECT_EQ(c->LastAsyncError().number(), provider_errors::kCancelled)
        << c->LastAsyncError().description().toStdString();
    EXPECT_TRUE(tLocked());

    // Left to run, it ends at the command timeout, the lock still held.
    took.start();
    rs = Recordset::create();
    ASSERT_TRUE(rs->Open(q("SELECT id FROM t"), c, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute).isOk());
    EXPECT_EQ(waitWhileExecuting(rs, 60000), adStateClosed);
    const qint64 timedOut = took.elapsed();
    EXPECT_EQ(c->LastAsyncError().number(), provider_errors::kTimeoutExpired)
        << c->LastAsyncError().description().toStdString();
    EXPECT_TRUE(tLocked());
    std::printf("the open returned in %lld ms, a cancel ended it in %lld ms, the timeout (3 s) in %lld ms\n",
                static_cast<long long>(returned), static_cast<long long>(cancelled), static_cast<long long>(timedOut));

    expectWorksOnceLetGo(holder);
}

// The open waits for the lock where a cancel reaches it: cancelled once the server shows it
// waiting, it ends as cancelled (not at the command timeout), the lock still held, and the
// connection works once the lock is let go.
TEST_F(PostgresWaits, WithTheTableLockedACancelReachesAnOpenWaitingForTheLock)
{
    ASSERT_TRUE(open().isOk());
    ConnectionPtr holder = lockT();
    c->SetCommandTimeout(600);
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->Open(q("SELECT id FROM t"), c, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute).isOk());
    const QString waiting = q("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                              "wait_event_type = 'Lock'");
    QElapsedTimer watchdog;
    watchdog.start();
    while (copy->rows(waiting) != QStringList{q("1")} && watchdog.elapsed() < 60000) QThread::msleep(5);
    ASSERT_EQ(copy->rows(waiting), QStringList{q("1")});

    ASSERT_TRUE(rs->Cancel().isOk());
    EXPECT_EQ(waitWhileExecuting(rs, 120000), adStateClosed);
    EXPECT_EQ(c->LastAsyncError().number(), provider_errors::kCancelled)
        << c->LastAsyncError().description().toStdString();
    EXPECT_TRUE(tLocked());

    expectWorksOnceLetGo(holder);
}

// Before its describe a query's plan is waited for (it takes the locks the query needs); the plan
// runs nothing: a query opened, asynchronously or not, runs its statement once.
TEST_F(PostgresWaits, AnOpenRunsItsStatementOnce)
{
    ASSERT_TRUE(open().isOk());
    Result<RecordsetPtr> next = c->ExecuteQuery(q("SELECT nextval('s')"));
    ASSERT_TRUE(next.isOk()) << next.status().description().toStdString();
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(
        rs->Open(q("SELECT id, nextval('s') FROM t"), c, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute)
            .isOk());
    EXPECT_EQ(waitWhileExecuting(rs, 60000), adStateOpen) << c->LastAsyncError().description().toStdString();
    EXPECT_EQ(rs->RecordCount(), 3);
    // Once for the first query, once for each of the three rows of the second.
    EXPECT_EQ(copy->rows(q("SELECT last_value, is_called FROM s")), QStringList{q("4|t")});
}

// The server process of the connection is stopped (SIGSTOP) while it runs a statement: the
// driver waits for its answer for ever, and neither a cancel nor the statement timeout, both the
// server's to carry out, can end the call. Close returns all the same; once the process runs
// again the call returns, and the connection is closed on the worker's thread: its server
// process ends.
TEST_F(PostgresWaits, CloseDuringACallTheDriverDoesNotReturnFromReturns)
{
    ASSERT_TRUE(open().isOk());
    Result<RecordsetPtr> pidRows = c->ExecuteQuery(q("SELECT pg_backend_pid()"));
    ASSERT_TRUE(pidRows.isOk());
    (void)pidRows.value()->MoveFirst();
    const pid_t backend = pid_t(pidRows.value()->Value(0).toLongLong());
    ASSERT_GT(backend, 0);
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(
        rs->Open(q("SELECT pg_sleep(30), id FROM t"), c, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute)
            .isOk());
    // Stopped once the server runs the statement: the driver is inside its call then.
    const QString running = q("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND state = 'active' AND "
                              "query LIKE '%pg_sleep(30)%'")
                                .arg(backend);
    QElapsedTimer started;
    started.start();
    while (copy->rows(running) != QStringList{q("1")} && started.elapsed() < 60000) QThread::msleep(5);
    ASSERT_EQ(copy->rows(running), QStringList{q("1")});
    ASSERT_EQ(::kill(backend, SIGSTOP), 0);
    auto resume = qScopeGuard([backend] { ::kill(backend, SIGCONT); });

    QElapsedTimer took;
    took.start();
    EXPECT_TRUE(c->Close().isOk());
    const qint64 closed = took.elapsed();
    EXPECT_EQ(c->State(), adStateClosed);
    EXPECT_EQ(rs->State(), adStateExecuting);  // the call has not returned
    std::printf("Close returned after %lld ms while the driver waited\n", static_cast<long long>(closed));

    resume.dismiss();
    ASSERT_EQ(::kill(backend, SIGCONT), 0);
    // The call returns (the cancel it was sent is carried out now), and the connection is closed.
    EXPECT_EQ(waitWhileExecuting(rs, 60000), adStateClosed);
    QElapsedTimer gone;
    gone.start();
    const QString stillThere = q("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(backend);
    while (copy->rows(stillThere) != QStringList{q("0")} && gone.elapsed() < 60000) QThread::msleep(20);
    EXPECT_EQ(copy->rows(stillThere), QStringList{q("0")});
}

}  // namespace
