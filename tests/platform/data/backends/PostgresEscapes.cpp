// The driver rewrites ODBC escape sequences ({oj ...}, {fn ...}, {call ...}) before the server
// sees the text, whatever it is asked: a statement holding one would reach the server as another
// text than the one the checks read. Each is refused at once through every route a statement
// takes (Execute, ExecuteQuery, an asynchronous open, an asynchronous execute as the scratch pad
// runs it), nothing of it runs, and the connection works after; braces inside quoted texts,
// quoted names and comments are the server's.
#include "PostgresSession.h"

#include "platform/data/DataTypes.h"

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const char* const kSchema = "CREATE TABLE victim (id integer, note text); "
                            "INSERT INTO victim VALUES (1, 'a'), (2, 'b'), (3, 'c');";

class PostgresEscapes : public tvltest::PostgresSession<> {
protected:
    static void SetUpTestSuite() { startSuite("escapes_base", kSchema); }

    // The connection answers a query after what came before.
    void expectUsable()
    {
        Result<RecordsetPtr> rs = c->ExecuteQuery(q("SELECT count(*) FROM victim"));
        ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        (void)rs.value()->MoveFirst();
        EXPECT_EQ(rs.value()->Value(0).toInt(), 3);
    }

    // What the statements would have done, looked at by the server's other client.
    void expectNothingRanAndUsable()
    {
        EXPECT_EQ(copy->rows(q("SELECT count(*) FROM pg_db_role_setting s JOIN pg_database d ON d.oid = "
                               "s.setdatabase WHERE d.datname = current_database()")),
                  QStringList{q("0")});
        EXPECT_TRUE(show("DateStyle").startsWith(q("ISO"))) << show("DateStyle").toStdString();
        expectUsable();
    }

    static void expectRefused(const Status& st)
    {
        EXPECT_EQ(st.number(), provider_errors::kErrorsInCommand) << st.description().toStdString();
        EXPECT_TRUE(st.description().contains(q("escape sequence"))) << st.description().toStdString();
    }
};

TEST_F(PostgresEscapes, AStatementInAnEscapeIsRefusedAtOnceOnEveryRoute)
{
    ASSERT_TRUE(open().isOk());
    const QString alter = q("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(copy->name());
    for (const QString& inner :
         {q("COPY victim TO STDOUT"), q("copy victim from stdin"), alter, q("SET DateStyle = 'German'")}) {
        for (const char* wrapper : {"{oj %1}", "{ oj %1}", "{OJ %1}", "{fn %1}", "{call %1}", "{oj %1", "%1 }"}) {
            const QString sql = q(wrapper).arg(inner);
            SCOPED_TRACE(sql.toStdString());
            expectRefused(c->Execute(sql));
            expectRefused(c->ExecuteQuery(sql).status());
            RecordsetPtr async = Recordset::create();
            expectRefused(async->Open(sql, c, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute));
            EXPECT_EQ(async->State(), adStateClosed);
            RecordsetPtr progress = Recordset::create();
            expectRefused(c->ExecuteAsync(progress, sql));
            EXPECT_EQ(progress->State(), adStateClosed);
            ASSERT_NO_FATAL_FAILURE(expectUsable());
        }
    }
    expectNothingRanAndUsable();
}

// Braces inside a quoted text, a quoted name or a comment run as written. A brace inside a text
// that only some engines read as quoted (PostgreSQL's $$...$$, an e'...' with a backslash, which
// the driver does not read as the server does) is refused all the same.
TEST_F(PostgresEscapes, BracesInsideQuotedTextsNamesAndCommentsRun)
{
    ASSERT_TRUE(open().isOk());
    Result<RecordsetPtr> rs = c->ExecuteQuery(q("SELECT '{oj COPY victim TO STDOUT}' AS t, (('{1,2}')::int[])[2] "
                                                "AS \"{call}\" /* {oj */ -- }\n FROM victim WHERE id = 1"));
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
    (void)rs.value()->MoveFirst();
    EXPECT_EQ(rs.value()->Value(0).toString(), q("{oj COPY victim TO STDOUT}"));
    EXPECT_EQ(rs.value()->FieldAt(1).name, q("{call}"));
    EXPECT_EQ(rs.value()->Value(1).toInt(), 2);
    for (const char* sql : {"SELECT $$ {fn x} $$", "SELECT e'\\'' , '{oj x}'"}) {
        SCOPED_TRACE(sql);
        expectRefused(c->ExecuteQuery(q(sql)).status());
    }
    ASSERT_NO_FATAL_FAILURE(expectNothingRanAndUsable());
}

}  // namespace
