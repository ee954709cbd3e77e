// Statements refused on PostgreSQL because they may turn standard_conforming_strings off, and
// statements that pass.
#include "platform/data/PostgresStrings.h"

#include <QString>
#include <gtest/gtest.h>

using namespace tvl;

TEST(PostgresStrings, StatementsThatMayTurnTheSettingOffAreFound)
{
    const struct {
        const char* sql;
        bool changes;
    } cases[] = {
        {"SET standard_conforming_strings = off", true},
        {"set session Standard_Conforming_Strings to false", true},
        {"SET LOCAL \"standard_conforming_strings\" TO 0", true},
        {"SET U&\"standard\\005fconforming_strings\" TO off", true},
        {"SET SESSION \"x\" = 1", true},
        {"RESET standard_conforming_strings", true},
        {"RESET ALL", true},
        {"discard all", true},
        {"SELECT set_config('standard_conforming_strings', 'off', false)", true},
        {"SELECT pg_catalog.set_config(E'standard\\x5fconforming_strings', 'off', false)", true},
        {"SELECT set_config('standard_conforming' || '_strings', 'off', false)", true},
        {"SELECT set_config(name, 'off', false) FROM pg_settings", true},
        {"DO $$ BEGIN PERFORM set_config('standard_conforming_strings', 'off', false); END $$", true},
        {"ALTER ROLE u SET standard_conforming_strings = off", true},
        // these leave it alone
        {"SHOW standard_conforming_strings", false},
        {"SET search_path TO sales, public", false},
        {"SET TIME ZONE 'UTC'", false},
        {"RESET search_path", false},
        {"SELECT set_config('app.user', 'ann', false)", false},
        {"SELECT 'a\\b' FROM t WHERE note = 'reset all'", false},
        {"  -- comment\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialect::mayChangeStringReading(QString::fromUtf8(c.sql)), c.changes) << c.sql;
}
