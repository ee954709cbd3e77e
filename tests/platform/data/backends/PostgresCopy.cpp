// A COPY whose rows go to or come from the client makes the server wait for the client's side of
// the copy, which the driver never carries: such a statement is refused before it is sent, through
// Execute, ExecuteQuery and an asynchronous Execute alike, and the connection works after; a COPY
// to or from a file of the server's runs. An asynchronous Execute can be stopped.
#include "PostgresSession.h"

#include <QElapsedTimer>
#include <QThread>

using namespace tvl;

namespace {

const char* const kSchema = "CREATE TABLE victim (id integer, note text); "
                            "INSERT INTO victim VALUES (1, 'a'), (2, 'b'), (3, 'c');";

// Waits until the statement standing behind progress has left State 4 (a minute at most).
bool ended(const RecordsetPtr& progress)
{
    for (int i = 0; i < 60000 && progress->State() == adStateExecuting; ++i) QThread::msleep(1);
    return progress->State() != adStateExecuting;
}

class PostgresCopy : public tvltest::PostgresSession<> {
protected:
    static void SetUpTestSuite() { startSuite("copy_base", kSchema); }
    // The connection answers a query after what came before.
    void expectUsable()
    {
        Result<RecordsetPtr> rs = c->ExecuteQuery(QStringLiteral("SELECT count(*) FROM victim"));
        ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        (void)rs.value()->MoveFirst();
        EXPECT_EQ(rs.value()->Value(0).toInt(), 3);
    }
};

TEST_F(PostgresCopy, ACopyWithTheClientIsRefusedAtOnceAndTheConnectionWorksAfter)
{
    ASSERT_TRUE(open().isOk());
    for (const char* text : {"COPY victim TO STDOUT", "COPY victim FROM STDIN", "copy victim (id) from stdin",
                             "/* a comment */ CoPy -- another\n victim\tTo\n StdOut WITH (FORMAT csv, HEADER)",
                             "COPY (SELECT id FROM victim WHERE note <> 'to stdout') TO STDOUT",
                             "COPY victim TO STDOUT WITH CSV HEADER;"}) {
        const QString sql = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        const Status executed = c->Execute(sql);
        EXPECT_EQ(executed.number(), provider_errors::kErrorsInCommand);
        EXPECT_TRUE(executed.description().contains(QLatin1String("COPY ... ")))
            << executed.description().toStdString();
        expectUsable();
        const Result<RecordsetPtr> queried = c->ExecuteQuery(sql);
        EXPECT_EQ(queried.status().number(), provider_errors::kErrorsInCommand);
        expectUsable();
        const RecordsetPtr progress = Recordset::create();
        ASSERT_TRUE(c->ExecuteAsync(progress, sql).isOk());
        ASSERT_TRUE(ended(progress));
        EXPECT_EQ(c->LastAsyncError().number(), provider_errors::kErrorsInCommand);
        expectUsable();
    }
}

// A file of the server's is the server's business, whatever the query names.
TEST_F(PostgresCopy, ACopyToOrFromAFileOfTheServersRuns)
{
    ASSERT_TRUE(open().isOk());
    long affected = -1;
    const Status out = c->Execute(QStringLiteral("COPY (SELECT id AS stdout FROM victim) TO '/dev/null'"), &affected);
    EXPECT_TRUE(out.isOk()) << out.description().toStdString();
    EXPECT_EQ(affected, 3);
    const Status in = c->Execute(QStringLiteral("COPY victim (id) FROM '/dev/null'"), &affected);
    EXPECT_TRUE(in.isOk()) << in.description().toStdString();
    EXPECT_EQ(affected, 0);
    expectUsable();
}

TEST_F(PostgresCopy, AnAsynchronousExecuteCountsItsRowsAndCanBeStopped)
{
    ASSERT_TRUE(open().isOk());
    RecordsetPtr progress = Recordset::create();
    ASSERT_TRUE(c->ExecuteAsync(progress, QStringLiteral("UPDATE victim SET note = note || 'x' WHERE id > 1")).isOk());
    ASSERT_TRUE(ended(progress));
    EXPECT_TRUE(c->LastAsyncError().isOk()) << c->LastAsyncError().description().toStdString();
    EXPECT_EQ(c->LastAsyncRecordsAffected(), 2);

    progress = Recordset::create();
    ASSERT_TRUE(
        c->ExecuteAsync(
             progress, QStringLiteral("UPDATE victim SET note = 'gone' WHERE (SELECT count(*) FROM pg_sleep(600)) > 0"))
            .isOk());
    EXPECT_EQ(c->Execute(QStringLiteral("SELECT 1")).number(), data_errors::kStillExecuting);
    // Stopped while the server runs it, once the server shows it running (twenty seconds at most:
    // stopped before it has reached the server, it ends as cancelled all the same).
    QElapsedTimer clock;
    clock.start();
    QStringList active;
    while (clock.elapsed() < 20000 && active != QStringList{QStringLiteral("1")}) {
        active = copy->rows(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query LIKE '%pg_sleep(600)%' "
                                           "AND query NOT LIKE '%pg_stat_activity%' AND datname = current_database()"));
        QThread::msleep(20);
    }
    EXPECT_EQ(active, QStringList{QStringLiteral("1")});
    ASSERT_EQ(progress->State(), adStateExecuting) << c->LastAsyncError().description().toStdString();
    (void)progress->Cancel();
    ASSERT_TRUE(ended(progress));
    EXPECT_EQ(c->LastAsyncError().number(), provider_errors::kCancelled)
        << c->LastAsyncError().description().toStdString();
    expectUsable();
    EXPECT_EQ(copy->rows(QStringLiteral("SELECT count(*) FROM victim WHERE note = 'gone'")),
              QStringList{QStringLiteral("0")});
}

}  // namespace
