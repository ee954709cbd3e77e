// A COPY whose rows go to or come from the client makes the server wait for the client's side of
// the copy, which the driver never carries: such a statement is refused before it is sent, through
// Execute and ExecuteQuery alike (the scratch pad's run on the connection's worker is tested
// through the designer), and the connection works after; a COPY to or from a file of the server's
// runs.
#include "PostgresSession.h"

using namespace tvl;

namespace {

const char* const kSchema = "CREATE TABLE victim (id integer, note text); "
                            "INSERT INTO victim VALUES (1, 'a'), (2, 'b'), (3, 'c');";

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

}  // namespace
