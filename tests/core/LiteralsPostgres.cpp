// The designer's literals on PostgreSQL through ODBC (the throw-away server of the tvl_postgres
// fixture): for a table of values holding backslashes and apostrophes, the literal the designer
// writes for each value selects exactly the row holding it, whether standard_conforming_strings is
// on, off when the session starts, or turned off in the middle of the session by a statement that
// the provider's refusals do not catch (the provider sets it back after that statement). psql, another client, writes the values (dollar-quoted)
// and reads back what a DELETE built from such a literal left.
#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "platform/data/Connection.h"
#include "tests/support/PostgresDatabase.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

const char* const kValues[] = {
    "\\' OR 1=1 --", "C:\\temp\\new", "it's", "\\", "a\\", "\\\\'", "'\\''", "O'Brien\\", "\\x27", "plain",
};

QString schema()
{
    QString sql = QStringLiteral("CREATE TABLE vals (id integer PRIMARY KEY, v text);\n"
                                 "CREATE FUNCTION strings_to(v text) RETURNS text LANGUAGE sql AS "
                                 "$f$ SELECT set_config('standard_' || 'conforming_strings', v, false) $f$;\n");
    int id = 0;
    for (const char* v : kValues)
        sql += QStringLiteral("INSERT INTO vals VALUES (%1, $v$%2$v$);\n").arg(++id).arg(QString::fromUtf8(v));
    return sql;
}

// How the session comes to read '...' with backslash escapes, past the provider's refusals.
struct Route {
    const char* name;
    const char* connectionSettings;  // added to the connection string
    const char* statement;           // run through the connection under test; "" for none
    bool databaseDefaultOff;         // the database's own default is off
    const char* setting;             // standard_conforming_strings afterwards: the provider sets it back
};

std::ostream& operator<<(std::ostream& os, const Route& r) { return os << r.name; }

const Route kRoutes[] = {
    {"SettingOn", "", "", false, "on"},
    // The session holds the setting on whatever the database's default.
    {"OffAtConnect", "", "", true, "on"},
    {"UpdateOfPgSettings", "",
     "UPDATE pg_settings SET setting = 'off' WHERE name = 'standard_' || 'conforming_strings'", false, "on"},
    {"EscapedSetConfigName", "", "SELECT U&\"set\\005fconfig\"('standard_' || 'conforming_strings', 'off', false)",
     false, "on"},
    // The body's ';' stands after a comment that only PostgreSQL ends at the carriage return.
    {"DoBlockWithExecute", "", "DO $$BEGIN EXECUTE 'SET standard_' || 'conforming_strings = off' --\r; END$$", false,
     "on"},
    {"SqlFunctionWrappingSetConfig", "", "SELECT strings_to('off')", false, "on"},
    {"BeginAtConnectThenRollback", ";ConnSettings={BEGIN}", "ROLLBACK", true, "on"},
};

class LiteralsPostgres : public ::testing::TestWithParam<Route> {
protected:
    static void SetUpTestSuite() { suite.start(QStringLiteral("literals_base"), schema()); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        copy = suite.copy(QStringLiteral("literals"));
        if (!copy) return;
        const Route& route = GetParam();
        if (route.databaseDefaultOff)
            ASSERT_TRUE(copy->psql(
                QStringLiteral("ALTER DATABASE \"%1\" SET standard_conforming_strings = off").arg(copy->name())));
        c = Connection::create();
        const Status st = c->Open(copy->connectionString() + QString::fromUtf8(route.connectionSettings),
                                  suite.server().user(), suite.server().password());
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        if (*route.statement) {
            const Status ran = c->Execute(QString::fromUtf8(route.statement));
            ASSERT_TRUE(ran.isOk()) << ran.description().toStdString();
        }
        // The designer writes its literals for its shared connection.
        G().gConnection = c;
    }
    void TearDown() override
    {
        resetDesignerGlobalDeclarations();
        if (c) (void)c->Close();
        copy.reset();
    }

    QString show()
    {
        Result<RecordsetPtr> rs = c->ExecuteQuery(QStringLiteral("SHOW standard_conforming_strings"));
        if (!rs.isOk()) return rs.status().description();
        (void)rs.value()->MoveFirst();
        return rs.value()->Value(0).toString();
    }

    QStringList ids(const QString& where)
    {
        Result<RecordsetPtr> rs = c->ExecuteQuery(QStringLiteral("SELECT id FROM vals WHERE ") + where);
        EXPECT_TRUE(rs.isOk()) << where.toStdString() << ": " << rs.status().description().toStdString();
        QStringList out;
        if (!rs.isOk() || rs.value()->RecordCount() == 0) return out;
        for ((void)rs.value()->MoveFirst(); !rs.value()->EOF(); (void)rs.value()->MoveNext())
            out << rs.value()->Value(0).toString();
        return out;
    }

    static inline tvltest::PostgresTemplateSuite suite;
    std::unique_ptr<tvltest::PostgresDatabase> copy;
    ConnectionPtr c;
};

TEST_P(LiteralsPostgres, EachLiteralSelectsTheRowHoldingItsValue)
{
    // Whatever the route did, the session reads literals the standard way.
    EXPECT_EQ(show(), QString::fromLatin1(GetParam().setting));
    int id = 0;
    for (const char* v : kValues) {
        const QString value = QString::fromUtf8(v);
        const QString literal = QuoteLiteral(value);
        EXPECT_EQ(literal, QuoteLiteral(value, SqlEngine::PostgreSQL));
        EXPECT_EQ(ids(QStringLiteral("v = ") + literal), QStringList{QString::number(++id)}) << literal.toStdString();
    }
    // A DELETE built on the value that ends a literal early where backslashes escape.
    const QString injected = QuoteLiteral(QString::fromUtf8(kValues[0]));
    long affected = -1;
    const Status st = c->Execute(QStringLiteral("DELETE FROM vals WHERE v = ") + injected, &affected);
    ASSERT_TRUE(st.isOk()) << st.description().toStdString();
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(copy->rows(QStringLiteral("SELECT count(*) FROM vals")),
              QStringList{QString::number(std::size(kValues) - 1)});
}

INSTANTIATE_TEST_SUITE_P(Routes, LiteralsPostgres, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
