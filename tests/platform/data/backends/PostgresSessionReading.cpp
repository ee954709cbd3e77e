// PostgreSQL has more ways to change the settings that decide how it reads text than any list of
// spellings can hold: an escaped function name, a DO block, a function, a view, a transaction-local
// set_config, an UPDATE of pg_settings, a criterion's subquery. Each route below changes them
// through the connection under test; each catalog call that follows with a hostile name, and a
// literal with a backslash, is still read as it was checked: the provider reads the settings again
// after every statement of the user's and before every text whose meaning they decide, and sets
// them back. Statements that would change them for later sessions are refused. psql, another
// client, reads back what was deleted or stored.
#include "HostileCatalogCalls.h"
#include "PostgresSession.h"

using namespace tvl;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// flip() changes all three settings, as functions of the database may, past any spelling.
const std::string kSchema = std::string(tvltest::kHostileSchema) +
                            "CREATE FUNCTION flip() RETURNS text LANGUAGE plpgsql AS $f$ BEGIN "
                            "PERFORM pg_catalog.set_config('client_' || 'encoding', 'SJIS', false); "
                            "PERFORM pg_catalog.set_config('backslash_' || 'quote', 'on', false); "
                            "PERFORM pg_catalog.set_config('standard_conforming_' || 'strings', 'off', false); "
                            "INSERT INTO seen VALUES ('flip'); "
                            "RETURN pg_catalog.current_setting('client_encoding'); END $f$;\n"
                            "CREATE VIEW flipview AS SELECT length(flip()) - 3 AS one;\n";

// set_config of each setting by its escaped name, session-wide or for the transaction.
#define ESCAPED_SET_CONFIG(local)                                                                                      \
    "SELECT U&\"set\\005fconfig\"(U&'client\\005fencoding', 'SJIS', " local                                            \
    "), U&\"set\\005fconfig\"(U&'backslash\\005fquote', 'on', " local                                                  \
    "), U&\"set\\005fconfig\"(U&'standard\\005fconforming\\005fstrings', 'off', " local ")"

struct Route {
    const char* name;
    std::vector<const char*> statements;  // run in turn before the catalog call
    // The setting named when the last statement's rows are refused, read while it had changed,
    // which shows the change was made; "" when the route shows it by a row in seen.
    const char* refusedNaming;
    const char* finish = "";  // run after the catalog call
};
std::ostream& operator<<(std::ostream& os, const Route& r) { return os << r.name; }

const Route kRoutes[] = {
    {"EscapedSetConfig", {ESCAPED_SET_CONFIG("false")}, "standard_conforming_strings"},
    {"DoBlock",
     {"DO 'BEGIN PERFORM pg_catalog.set_config(''client_'' || ''encoding'', ''SJIS'', false); "
      "PERFORM pg_catalog.set_config(''backslash_'' || ''quote'', ''on'', false); "
      "PERFORM pg_catalog.set_config(''standard_conforming_'' || ''strings'', ''off'', false); "
      "INSERT INTO seen VALUES (''do''); END'"},
     ""},
    {"PlpgsqlFunction", {"SELECT flip()"}, "standard_conforming_strings"},
    {"View", {"SELECT x FROM victim WHERE x = (SELECT one FROM flipview)"}, ""},
    // The catalog call runs inside the transaction, where the transaction's own value holds.
    {"TransactionLocal", {"BEGIN", ESCAPED_SET_CONFIG("true")}, "standard_conforming_strings", "COMMIT"},
    {"UpdateOfPgSettings",
     {"UPDATE pg_settings SET setting = CASE WHEN name LIKE 'client%' THEN 'SJIS' WHEN name LIKE 'backslash%' "
      "THEN 'on' ELSE 'off' END WHERE name LIKE 'standard%' OR name LIKE 'client\\_enc%' OR name LIKE "
      "'backslash\\_q%'"},
     ""},
    // Criteria typed into the designer's cells, as the statement the designer runs holds them.
    {"CriterionInSubqueryOfAFunction",
     {"SELECT victim.x FROM victim WHERE victim.x IN (SELECT length(flip()) - 3)"},
     ""},
    {"CriterionFromAView", {"SELECT victim.x FROM victim WHERE victim.x = (SELECT one FROM flipview)"}, ""},
    {"CriterionAllOfEscapedSetConfig",
     {"SELECT victim.x FROM victim WHERE victim.x <> ALL (SELECT length(U&\"set\\005fconfig\"("
      "U&'standard\\005fconforming\\005fstrings', 'off', false)))"},
     "standard_conforming_strings"},
};

class PostgresSessionReading : public tvltest::PostgresSession<::testing::TestWithParam<Route>> {
protected:
    static void SetUpTestSuite() { startSuite("reading_base", kSchema.c_str()); }
    QString seen() const { return copy->rows(QStringLiteral("SELECT count(*) FROM seen")).value(0); }
    // Runs the route's statements; the change it makes is shown by its rows or by seen.
    void runRoute()
    {
        const Route& route = GetParam();
        const QString seenBefore = seen();
        for (size_t i = 0; i + 1 < route.statements.size(); ++i)
            ASSERT_TRUE(c->Execute(u(route.statements[i])).isOk()) << route.statements[i];
        const QString last = u(route.statements.back());
        if (*route.refusedNaming) {
            Result<RecordsetPtr> rs = c->ExecuteQuery(last);
            ASSERT_FALSE(rs.isOk()) << "the rows were read under the changed settings";
            EXPECT_TRUE(rs.status().description().contains(QLatin1String("The rows are not returned")) &&
                        rs.status().description().contains(u(route.refusedNaming)))
                << rs.status().description().toStdString();
        } else {
            const Status st = c->Execute(last);
            ASSERT_TRUE(st.isOk()) << st.description().toStdString();
            if (last.startsWith(QLatin1String("UPDATE pg_settings"))) return;  // shows nothing
            EXPECT_NE(seen(), seenBefore);
        }
    }
};

TEST_P(PostgresSessionReading, CatalogCallsAndLiteralsAfterTheRouteReadAsChecked)
{
    ASSERT_TRUE(open().isOk());
    for (const tvltest::CatalogCall& call : tvltest::kCatalogCalls) {
        SCOPED_TRACE(call.name);
        runRoute();
        if (HasFatalFailure()) return;
        call.call(c);
        tvltest::expectReadAsChecked(c, *copy);
        if (*GetParam().finish) {
            ASSERT_TRUE(c->Execute(u(GetParam().finish)).isOk());
        }
    }
    EXPECT_EQ(show("client_encoding"), QStringLiteral("UTF8"));
    EXPECT_EQ(show("standard_conforming_strings"), QStringLiteral("on"));
    EXPECT_EQ(show("backslash_quote"), QStringLiteral("safe_encoding"));
}

INSTANTIATE_TEST_SUITE_P(Routes, PostgresSessionReading, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

// A statement that would change a setting for every later session of the role, the database or
// the server is refused with the reason, by any spelling; nothing is stored.
class PostgresLaterSessions : public tvltest::PostgresSession<> {
protected:
    static void SetUpTestSuite() { startSuite("later_base", tvltest::kHostileSchema); }
};

TEST_F(PostgresLaterSessions, SettingsForLaterSessionsAreRefused)
{
    ASSERT_TRUE(open().isOk());
    const QString statements[] = {
        u("ALTER ROLE CURRENT_USER SET U&\"client\\005fencoding\" = 'SJIS'"),
        u("alter user current_user set \"Standard_Conforming_Strings\" to off"),
        QStringLiteral("ALTER DATABASE \"%1\" SET U&\"backslash!005fquote\" UESCAPE '!' = on").arg(copy->name()),
        QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE \"%1\" SET names 'SJIS'").arg(copy->name()),
        u("ALTER SYSTEM SET U&\"standard\\005fconforming\\005fstrings\" = 'off'"),
    };
    for (const QString& sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        const Status st = c->Execute(sql);
        EXPECT_EQ(st.number(), provider_errors::kErrorsInCommand);
        EXPECT_TRUE(st.description().contains(QLatin1String("for later sessions"))) << st.description().toStdString();
    }
    // Neither the role nor this database gained a setting, and the server's own file holds none.
    EXPECT_EQ(copy->rows(QStringLiteral("SELECT count(*) FROM pg_db_role_setting s WHERE s.setdatabase = (SELECT oid "
                                        "FROM pg_database WHERE datname = current_database()) OR s.setrole = (SELECT "
                                        "oid FROM pg_roles WHERE rolname = current_user)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(copy->rows(QStringLiteral("SELECT count(*) FROM pg_file_settings WHERE sourcefile LIKE "
                                        "'%postgresql.auto.conf' AND name = 'standard_conforming_strings'")),
              QStringList{QStringLiteral("0")});
}

// The client library sends the options of the environment variable PGOPTIONS with every
// connection request, as it sends the connection string's own: the refusal says where the setting
// came from, read as the server reads the options.
TEST_F(PostgresLaterSessions, ASettingFromTheEnvironmentIsRefusedAsSuch)
{
    qputenv("PGOPTIONS", "-c standard_conforming_strings=off");
    const Status st = open();
    qunsetenv("PGOPTIONS");
    EXPECT_EQ(st.number(), provider_errors::kConnectionRefused);
    EXPECT_TRUE(st.description().contains(QLatin1String("environment variable PGOPTIONS")) &&
                st.description().contains(QLatin1String("standard_conforming_strings")))
        << st.description().toStdString();
    ASSERT_TRUE(open().isOk());  // without it
    // An option that merely mentions a setting's name sets another one: no reason to refuse.
    qputenv("PGOPTIONS", "-c application_name=standard_conforming_strings");
    const Status mention = open();
    qunsetenv("PGOPTIONS");
    ASSERT_TRUE(mention.isOk()) << mention.description().toStdString();
    EXPECT_EQ(show("application_name"), QStringLiteral("standard_conforming_strings"));
}

}  // namespace
