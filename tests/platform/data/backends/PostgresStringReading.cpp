// PostgreSQL reads a backslash in '...' as an escape while standard_conforming_strings is off, so
// texts that are one statement in the standard reading can hold a second one there. Sessions run
// with the setting on, whatever the server's default; connection settings and statements that turn
// it off are refused; and the one-statement check refuses texts that either reading splits. What a
// statement changed is read back by psql.
#include "PostgresSession.h"

using namespace tvl;

namespace {

const char* const kSchema = "CREATE TABLE victim (id integer); INSERT INTO victim VALUES (1), (2), (3);";

// A second statement hidden behind a backslash before an apostrophe, typed as SQL and as a value
// the designer quotes by doubling its apostrophes.
const QString kReproducers[] = {
    QStringLiteral("SELECT length('a\\' , ') # 1 ; DELETE FROM victim ;\n-- '"),
    QStringLiteral("SELECT id FROM victim WHERE victim.id = '\\'') OR (1 # 1 = 0) ; DELETE FROM victim ; -- '"),
};

class PostgresStringReading : public tvltest::PostgresSession<> {
protected:
    static void SetUpTestSuite() { startSuite("strings_base", kSchema); }
    QString show() { return PostgresSession::show("standard_conforming_strings"); }
    // Each reproducer is refused as a statement and as a query; the victim keeps its rows.
    void expectReproducersRefused()
    {
        for (const QString& sql : kReproducers) {
            SCOPED_TRACE(sql.toStdString());
            EXPECT_EQ(c->Execute(sql).number(), provider_errors::kErrorsInCommand);
            EXPECT_FALSE(c->ExecuteQuery(sql).isOk());
            EXPECT_EQ(copy->rows(QStringLiteral("SELECT count(*) FROM victim")), QStringList{QStringLiteral("3")});
        }
    }
};

TEST_F(PostgresStringReading, AConnectionSettingThatTurnsItOffIsRefused)
{
    const Status st = open(QStringLiteral(";ConnSettings={SET standard_conforming_strings=off}"));
    EXPECT_TRUE(st.failed());
    EXPECT_TRUE(st.description().contains(QLatin1String("standard_conforming_strings")))
        << st.description().toStdString();
    EXPECT_EQ(c->State(), adStateClosed);
    if (st.isOk()) expectReproducersRefused();  // what the refusal prevents
    // Setting it on is no reason to refuse.
    ASSERT_TRUE(open(QStringLiteral(";ConnSettings={SET standard_conforming_strings=on}")).isOk());
    EXPECT_EQ(show(), QStringLiteral("on"));
}

TEST_F(PostgresStringReading, AStatementThatTurnsItOffIsRefused)
{
    ASSERT_TRUE(open().isOk());
    for (const char* sql : {"SET standard_conforming_strings = off",
                            "SELECT set_config('standard_conforming_strings', 'off', false)", "RESET ALL"}) {
        const Status st = c->Execute(QString::fromUtf8(sql));
        EXPECT_EQ(st.number(), provider_errors::kErrorsInCommand) << sql;
        EXPECT_TRUE(st.description().contains(QLatin1String("standard_conforming_strings")))
            << st.description().toStdString();
        EXPECT_EQ(show(), QStringLiteral("on")) << sql;
    }
    expectReproducersRefused();
}

// With the server's default off the session still reads literals the standard way: a value with a
// backslash, quoted as the designer quotes it, comes back as typed.
TEST_F(PostgresStringReading, LiteralsStayLiteralsWhenTheServersDefaultIsOff)
{
    ASSERT_TRUE(
        copy->psql(QStringLiteral("ALTER DATABASE \"%1\" SET standard_conforming_strings = off").arg(copy->name())));
    ASSERT_TRUE(open().isOk());
    EXPECT_EQ(show(), QStringLiteral("on"));
    Result<RecordsetPtr> rs = c->ExecuteQuery(QStringLiteral("SELECT 'C:\\temp\\new ''x''' AS v"));
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
    (void)rs.value()->MoveFirst();
    EXPECT_EQ(rs.value()->Value(0).toString(), QStringLiteral("C:\\temp\\new 'x'"));
    expectReproducersRefused();
}

}  // namespace
