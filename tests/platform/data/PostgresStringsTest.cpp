// Statements refused on PostgreSQL because they may change a setting that decides how the
// statements after them are read, named as the refusal names them, and statements that pass.
#include "platform/data/PostgresStrings.h"

#include <QString>
#include <gtest/gtest.h>

using namespace tvl;

TEST(PostgresStrings, StatementsThatMayChangeAHeldSettingAreFound)
{
    const char* const all = "standard_conforming_strings, client_encoding, backslash_quote";
    const struct {
        const char* sql;
        const char* changes;  // "" for none
    } cases[] = {
        {"SET standard_conforming_strings = off", "standard_conforming_strings"},
        {"set session Standard_Conforming_Strings to false", "standard_conforming_strings"},
        {"SET LOCAL \"standard_conforming_strings\" TO 0", "standard_conforming_strings"},
        {"SET U&\"standard\\005fconforming_strings\" TO off", all},
        {"SET SESSION \"x\" = 1", all},
        {"RESET standard_conforming_strings", "standard_conforming_strings"},
        {"RESET ALL", all},
        {"discard all", all},
        {"SELECT set_config('standard_conforming_strings', 'off', false)", "standard_conforming_strings"},
        {"SELECT pg_catalog.set_config(E'standard\\x5fconforming_strings', 'off', false)", all},
        {"SELECT set_config('standard_conforming' || '_strings', 'off', false)", all},
        {"SELECT set_config(name, 'off', false) FROM pg_settings", all},
        {"DO $$ BEGIN PERFORM set_config('standard_conforming_strings', 'off', false); END $$",
         "standard_conforming_strings"},
        {"ALTER ROLE u SET standard_conforming_strings = off", "standard_conforming_strings"},
        // the client encoding, by each of its names and spellings
        {"SET client_encoding = 'SJIS'", "client_encoding"},
        {"SET CLIENT_ENCODING TO GBK", "client_encoding"},
        {"set session names 'GB18030'", "client_encoding"},
        {"SET LOCAL NAMES SHIFT_JIS_2004", "client_encoding"},
        {"SET \"client_encoding\" TO 'SJIS'", "client_encoding"},
        {"SET U&\"client\\005fencoding\" TO 'SJIS'", all},
        {"RESET client_encoding", "client_encoding"},
        {"SELECT set_config('client_encoding', 'SJIS', false)", "client_encoding"},
        {"SELECT pg_catalog.set_config('Client_Encoding', 'GBK', false)", "client_encoding"},
        {"SELECT \"set_config\"('client_' || 'encoding', 'SJIS', false)", all},
        {"SELECT * FROM t WHERE (t.a = 'x' OR set_config('client_encoding','SJIS',false) = 'y')", "client_encoding"},
        {"SELECT set_config('backslash_quote', 'on', false), set_config('client_encoding', 'SJIS', false)",
         "client_encoding, backslash_quote"},
        {"SET backslash_quote = on", "backslash_quote"},
        // these leave them alone
        {"SHOW standard_conforming_strings", ""},
        {"SHOW client_encoding", ""},
        {"SET search_path TO sales, public", ""},
        {"SET TIME ZONE 'UTC'", ""},
        {"RESET search_path", ""},
        {"SELECT set_config('app.user', 'ann', false)", ""},
        {"SELECT names FROM t WHERE note = 'set names'", ""},
        {"SELECT 'a\\b' FROM t WHERE note = 'reset all'", ""},
        {"  -- comment\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialect::heldSettingsItMayChange(QString::fromUtf8(c.sql)), QString::fromUtf8(c.changes)) << c.sql;
}

// A statement that changes a held setting for later sessions, by any spelling of the name the
// server reads; the refusal names the settings.
TEST(PostgresStrings, StatementsThatChangeAHeldSettingForLaterSessionsAreFound)
{
    const char* const all = "standard_conforming_strings, client_encoding, backslash_quote";
    const struct {
        const char* sql;
        const char* changes;  // "" for none
    } cases[] = {
        {"ALTER ROLE CURRENT_USER SET U&\"client\\005fencoding\" = 'SJIS'", "client_encoding"},
        {"alter user ann set U&\"STANDARD\\005FCONFORMING\\+00005fSTRINGS\" to off", "standard_conforming_strings"},
        {"ALTER ROLE ann SET U&\"backslash!005fquote\" UESCAPE '!' = on", "backslash_quote"},
        {"ALTER DATABASE db SET \"Client_Encoding\" = 'GBK'", "client_encoding"},
        {"ALTER DATABASE db SET names 'GBK'", "client_encoding"},
        {"ALTER SYSTEM SET U&\"standard\\005fconforming\\005fstrings\" = 'off'", "standard_conforming_strings"},
        {"ALTER ROLE ALL IN DATABASE db SET backslash_quote = on", "backslash_quote"},
        {"ALTER ROLE \"set\" SET /* c */ client_encoding TO 'SJIS'", "client_encoding"},
        {"ALTER ROLE set SET client_encoding FROM CURRENT", "client_encoding"},
        {"ALTER SYSTEM RESET standard_conforming_strings", "standard_conforming_strings"},
        {"ALTER ROLE ann RESET ALL", all},
        {"ALTER ROLE ann SET U&\"client\\zzzzencoding\" = 'SJIS'", all},  // an escape the server refuses
        // these leave them alone
        {"ALTER ROLE ann SET search_path = public", ""},
        {"ALTER ROLE ann SET U&\"search\\005fpath\" = public", ""},
        {"ALTER DATABASE db SET TABLESPACE t", ""},
        {"ALTER TABLE t ADD COLUMN client_encoding text", ""},
        {"SET client_encoding = 'SJIS'", ""},  // this session only: heldSettingsItMayChange
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialect::heldSettingsItChangesForLaterSessions(QString::fromUtf8(c.sql)),
                  QString::fromUtf8(c.changes))
            << c.sql;
}

TEST(PostgresStrings, TextsWhoseMeaningTheSettingsDecide)
{
    for (const char* text : {"SELECT 1", "public", "orders", "SELECT a FROM t WHERE b = 1"})
        EXPECT_FALSE(dialect::readingMayMatter(QString::fromUtf8(text))) << text;
    for (const char* text : {"\xe3\x81\x81", "pg\\_catalog", "it's", "\"A\"", "C:\\temp%"})
        EXPECT_TRUE(dialect::readingMayMatter(QString::fromUtf8(text))) << text;
}

namespace {

// A session as verifySessionReading sees it: the three settings, the statements it was sent, and
// whether setting them back takes (a setting held by something the provider cannot undo).
struct FakeSession {
    QStringList values{QStringLiteral("on"), QStringLiteral("UTF8"), QStringLiteral("safe_encoding")};
    bool setBackTakes = true;
    bool readable = true;
    QStringList sent;
    dialect::RunOnSession run()
    {
        return [this](const QString& sql) -> Result<dialect::SessionRows> {
            sent << sql;
            if (sql.contains(QLatin1String("set_config"))) {
                if (setBackTakes)
                    values = QStringList{QStringLiteral("on"), QStringLiteral("UTF8"), QStringLiteral("off")};
                return dialect::SessionRows{};
            }
            if (!readable) return Status(-1, QStringLiteral("test"), QStringLiteral("transaction aborted"));
            return dialect::SessionRows{values};
        };
    }
};

}  // namespace

TEST(PostgresStrings, TheSettingsAreVerifiedInOneStatementAndSetBack)
{
    const struct {
        const char* name;
        QStringList values;
        bool setBackTakes;
        bool readable;
        int statements;       // sent to the session
        const char* refusal;  // "" when the text may be sent
    } cases[] = {
        {"held", {"on", "UTF8", "safe_encoding"}, true, true, 1, ""},
        {"backslash_quote off is as safe", {"on", "UTF8", "off"}, true, true, 1, ""},
        {"changed and set back", {"off", "SJIS", "on"}, true, true, 3, ""},
        {"cannot be set back", {"on", "UTF8", "on"}, false, true, 3, "backslash_quote at on"},
        {"cannot be read", {"on", "UTF8", "on"}, true, false, 1, "transaction aborted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSession session;
        session.values = c.values;
        session.setBackTakes = c.setBackTakes;
        session.readable = c.readable;
        const Status st = dialect::verifySessionReading(session.run(), QStringLiteral("ODBC"));
        EXPECT_EQ(session.sent.size(), c.statements) << session.sent.join(u'\n').toStdString();
        EXPECT_TRUE(session.sent.front().contains(QLatin1String("current_setting('standard_conforming_strings')")) &&
                    session.sent.front().contains(QLatin1String("current_setting('client_encoding')")) &&
                    session.sent.front().contains(QLatin1String("current_setting('backslash_quote')")));
        EXPECT_EQ(st.failed(), *c.refusal != 0);
        EXPECT_TRUE(st.description().contains(QString::fromUtf8(c.refusal))) << st.description().toStdString();
    }
}

// Options of the environment variable PGOPTIONS arrive as the connection string's own options do
// (source "client"); the refusal says where the setting came from.
TEST(PostgresStrings, ASettingFromTheEnvironmentIsNamedAsSuch)
{
    const auto connect = [](const char* pgoptions) {
        qputenv("PGOPTIONS", pgoptions);
        const dialect::RunOnSession run = [](const QString&) -> Result<dialect::SessionRows> {
            return dialect::SessionRows{
                {QStringLiteral("standard_conforming_strings"), QStringLiteral("off"), QStringLiteral("client")}};
        };
        const Status st = dialect::holdSessionReading(run, QStringLiteral("ODBC"));
        qunsetenv("PGOPTIONS");
        return st.description();
    };
    EXPECT_TRUE(
        connect("-c standard-conforming-strings=off").contains(QLatin1String("environment variable PGOPTIONS")));
    EXPECT_TRUE(
        connect("--standard_conforming_strings=off").contains(QLatin1String("Remove that setting from PGOPTIONS")));
    const QString fromString = connect("");
    EXPECT_TRUE(fromString.contains(QLatin1String("Remove that setting from the connection string")))
        << fromString.toStdString();
}
