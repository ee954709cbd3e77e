// Dates as they go into SQL from each place a user gives one: the Build Query panel's values, a
// typed criteria cell (also the keypad's text) and an UPDATE SET value. On SQLite and PostgreSQL
// an ISO 8601 literal in 24-hour form whatever the date pattern (the control's default and the
// demonstration's day-first pattern among them); on other engines the pattern and the delimiters.
#include "designer/panel/rules/CriterionCondition.h"
#include "designer/panel/rules/TypedCriterion.h"
#include "designer/panel/rules/TypedSetValue.h"
#include "platform/data/DataTypes.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::panel;

namespace {

constexpr long kUnknown = 0;
constexpr auto kSqlite = SqlEngine::SQLite;
constexpr auto kPostgres = SqlEngine::PostgreSQL;
constexpr auto kOther = SqlEngine::Other;
const char* const kControl = "yyyy-mm-dd h:mm:ss am/pm";  // the control's default pattern
const char* const kDemo = "dd/mm/yyyy h:mm:ss am/pm";     // the demonstration's

ConditionSettings settings(SqlEngine engine, const char* pattern, const char* delimiter)
{
    ConditionSettings s;
    s.engine = engine;
    s.dateFormat = QString::fromUtf8(pattern);
    s.dateDelimiter = QString::fromUtf8(delimiter);
    return s;
}

// ---- the panel: operator, values, the field's type ----

struct PanelCase {
    SqlEngine engine;
    const char* pattern;
    long type;
    const char* op;
    const char* v1;
    const char* v2;
    const char* expected;
    const char* delimiter = "'";
};

const PanelCase kPanel[] = {
    // The three criteria of the sample database, with both patterns, on SQLite's DATETIME.
    {kSqlite, kControl, adDBTimeStamp, "=", "2021-07-03", "", "= '2021-07-03 00:00:00'"},
    {kSqlite, kDemo, adDBTimeStamp, "=", "2021-07-03", "", "= '2021-07-03 00:00:00'"},
    {kSqlite, kControl, adDBTimeStamp, "BETWEEN", "2021-07-01", "2021-07-31",
     "BETWEEN '2021-07-01 00:00:00' AND '2021-07-31 00:00:00'"},
    {kSqlite, kDemo, adDBTimeStamp, ">", "2022-01-01", "", "> '2022-01-01 00:00:00'"},
    // Times in 24-hour form; other spellings of a date read the same.
    {kSqlite, kDemo, adDBTimeStamp, "<", "7/3/2021 2:05:09 pm", "", "< '2021-07-03 14:05:09'"},
    {kPostgres, kControl, adDate, ">=", "3 July 2021 12:30 am", "", ">= '2021-07-03 00:30:00'"},
    // A date column takes the date alone at midnight; a time on it is kept.
    {kPostgres, kDemo, adDBDate, "=", "2021-07-03", "", "= '2021-07-03'"},
    {kPostgres, kControl, adDBDate, "NOT BETWEEN", "Jul 1, 2021", "2021-07-31 6:00 pm",
     "NOT BETWEEN '2021-07-01' AND '2021-07-31 18:00:00'"},
    // A time column, and fields of unknown type (calculated fields, aliases).
    {kPostgres, kControl, adDBTime, "=", "2:05 pm", "", "= '14:05:00'"},
    {kSqlite, kDemo, kUnknown, "=", "2021-07-03", "", "= '2021-07-03 00:00:00'"},
    {kSqlite, kDemo, kUnknown, "=", "2004", "", "= 2004"},
    // The delimiter setting does not apply: only an apostrophe makes a literal there.
    {kSqlite, kControl, adDBTimeStamp, "=", "2021-07-03", "", "= '2021-07-03 00:00:00'", "#"},
    // What is not a date is written as before.
    {kSqlite, kDemo, adDBTimeStamp, "=", "tomorrow", "", "= 'tomorrow'"},
    {kSqlite, kDemo, adVarChar, "=", "2021-07-03", "", "= '2021-07-03'"},
    {kPostgres, kDemo, adDBTimeStamp, "CONTAINS", "2021-07", "", "LIKE '%2021-07%'"},
    // Other engines: the date pattern between the delimiters, as before.
    {kOther, kDemo, adDBTimeStamp, "=", "2021-07-03", "", "= '03/07/2021 12:00:00 am'"},
    {kOther, kControl, adDBTimeStamp, ">", "2022-01-01", "", "> #2022-01-01 12:00:00 am#", "#"},
    {kOther, kDemo, kUnknown, "=", "2021-07-03", "", "= #2021-07-03#", "#"},
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.op << ' ' << c.v1 << ' ' << c.v2 << " / " << c.pattern; }

class PanelDates : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelDates, AreWrittenForTheEngine)
{
    const PanelCase& c = GetParam();
    const std::optional<CriterionCondition> got =
        BuildCriterionCondition(QString::fromUtf8(c.op), QString::fromUtf8(c.v1), QString::fromUtf8(c.v2), c.type,
                                settings(c.engine, c.pattern, c.delimiter));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->text, QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelDates, ::testing::ValuesIn(kPanel));

// ---- a typed criteria cell, and an UPDATE SET value ----

struct CellCase {
    SqlEngine engine;
    const char* pattern;
    long type;
    const char* typed;
    const char* criteria;  // the criteria cell afterwards
    const char* set;       // the SET cell afterwards
};

const CellCase kCells[] = {
    // A bare date.
    {kSqlite, kControl, adDBTimeStamp, "2021-07-03", "= '2021-07-03 00:00:00'", "'2021-07-03 00:00:00'"},
    {kSqlite, kDemo, adDBTimeStamp, "03 Jul 2021 2:05 pm", "= '2021-07-03 14:05:00'", "'2021-07-03 14:05:00'"},
    {kPostgres, kDemo, adDBDate, "2021-07-03", "= '2021-07-03'", "'2021-07-03'"},
    {kPostgres, kDemo, kUnknown, "10:30 pm", "= '22:30:00'", "'22:30:00'"},
    // A date after an operator or in a BETWEEN: as typed the engine would compute with it.
    {kSqlite, kDemo, adDBTimeStamp, "> 2022-01-01", "> '2022-01-01 00:00:00'", "> 2022-01-01"},
    {kSqlite, kControl, adDBTimeStamp, ">=2022-01-01", ">='2022-01-01 00:00:00'", ">=2022-01-01"},
    {kSqlite, kControl, adDBTimeStamp, "BETWEEN 2021-07-01 AND 2021-07-31",
     "BETWEEN '2021-07-01 00:00:00' AND '2021-07-31 00:00:00'", "BETWEEN 2021-07-01 AND 2021-07-31"},
    {kPostgres, kDemo, adDBDate, "not between 7/1/2021 and 'x' ", "not between '2021-07-01' and 'x' ",
     "not between 7/1/2021 and 'x' "},
    {kSqlite, kControl, adDBTimeStamp, "= 2021-07-03", "= '2021-07-03 00:00:00'", "'2021-07-03 00:00:00'"},
    // The user's own literal, numbers and expressions stay.
    {kSqlite, kDemo, adDBTimeStamp, "> '2022-01-01'", "> '2022-01-01'", "> '2022-01-01'"},
    {kSqlite, kDemo, adDBTimeStamp, "'2022-01-01'", "= '2022-01-01'", "'2022-01-01'"},
    {kSqlite, kDemo, adInteger, "> 2004", "> 2004", "> 2004"},
    {kSqlite, kDemo, adDBTimeStamp, "BETWEEN 1 AND 5", "BETWEEN 1 AND 5", "BETWEEN 1 AND 5"},
    {kSqlite, kDemo, adDBTimeStamp, "date('now')", "= 'date(''now'')'", "date('now')"},
    // Other engines: a bare date in a criteria cell in the pattern, the rest as typed.
    {kOther, kDemo, adDBTimeStamp, "2021-07-03", "= '03/07/2021 12:00:00 am'", "2021-07-03"},
    {kOther, kDemo, adDBTimeStamp, "> 2022-01-01", "> 2022-01-01", "> 2022-01-01"},
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << '"' << c.typed << "\" / " << c.pattern; }

class CellDates : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellDates, AreWrittenForTheEngine)
{
    const CellCase& c = GetParam();
    const ConditionSettings s = settings(c.engine, c.pattern, "'");
    const TypedCriterion criteria = NormaliseTypedCriterion(QString::fromUtf8(c.typed), s, c.type);
    EXPECT_TRUE(criteria.changesCell());
    EXPECT_EQ(criteria.text, QString::fromUtf8(c.criteria));
    const TypedSetValue set = NormaliseTypedSetValue(QString::fromUtf8(c.typed), s, c.type);
    EXPECT_FALSE(set.refused);
    EXPECT_EQ(set.text, QString::fromUtf8(c.set));
}

INSTANTIATE_TEST_SUITE_P(Cases, CellDates, ::testing::ValuesIn(kCells));

}  // namespace
