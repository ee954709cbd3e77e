// Where an ODBC driver would read an escape sequence: a brace that some engine's reading puts
// outside a literal, a quoted name and a comment. A brace every reading keeps inside one of them
// stays the engine's.
#include "platform/data/odbc/OdbcEscapes.h"

#include <QString>
#include <gtest/gtest.h>

using tvl::odbc::FirstEscapeBrace;

TEST(OdbcEscapes, TheFirstBraceAnEngineReadsOutsideAQuotedTextIsFound)
{
    const struct {
        const char* sql;
        qsizetype at;  // -1: none
    } cases[] = {
        {"{oj COPY t TO STDOUT}", 0},
        {"{ oj SET DateStyle = 'German'}", 0},
        {"{OJ ALTER DATABASE d SET standard_conforming_strings = off}", 0},
        {"SELECT {fn abs(-1)}", 7},
        {"{call now()}", 0},
        {"SELECT 1 }", 9},                // the driver drops a stray closing brace
        {"SELECT 1 {", 9},                // and reads an unclosed one to the end
        {"SELECT '{1,2}'::int[]", -1},    // an array literal
        {"SELECT 1 AS \"{oj x}\"", -1},   // a quoted name
        {"SELECT 1 /* {oj x} */", -1},    // a comment
        {"SELECT 1 -- {oj x}\n", -1},     // a line comment
        {"SELECT $$ {oj x} $$", 10},      // a dollar-quoted text is PostgreSQL's alone
        {"SELECT 'a\\' , '{oj x}'", 15},  // read with backslash escapes, the literals end elsewhere
        {"SELECT [a{b] FROM t", 9},       // brackets quote names for SQLite only
        {"SELECT 1 --{oj x}\n", 11},      // "--" before no blank opens no comment in MySQL
        {"SELECT `{` FROM t", 8},         // backticks quote names for MySQL only
        {"SELECT 'x' || '}'", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(FirstEscapeBrace(QString::fromUtf8(c.sql)), c.at);
    }
}
