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
