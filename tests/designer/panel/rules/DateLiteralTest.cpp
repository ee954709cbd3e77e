// Dates as they go into SQL from each place a user gives one: the Build Query panel's values, a
// typed criteria cell (also the keypad's text) and an UPDATE SET value. On SQLite and PostgreSQL
// an ISO 8601 literal in 24-hour form whatever the date pattern (the control's default and the
// demonstration's day-first pattern among them); on other engines the pattern and the delimiters.
// Only on a date field (or one the catalog does not know): a text field keeps the text typed, a
// numeric field the number. Day and month are read in the pattern's order, never the other way.
#include "designer/panel/rules/CriterionCondition.h"
#include "designer/panel/rules/TypedCriterion.h"
#include "designer/panel/rules/TypedSetValue.h"
#include "platform/data/DataTypes.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace tvl;
using namespace tvl::panel;

namespace {

constexpr long kUnknown = 0;
constexpr auto kSqlite = SqlEngine::SQLite;
constexpr auto kPostgres = SqlEngine::PostgreSQL;
constexpr auto kOther = SqlEngine::Other;
const char* const kControl = "yyyy-mm-dd h:mm:ss am/pm";  // the control's default pattern
const char* const kDemo = "dd/mm/yyyy h:mm:ss am/pm";     // the demonstration's
const char* const kDialog = "mm/dd/yyyy h:mm:ss am/pm";   // the connection dialog's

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
    const char* expected;  // nullptr: refused, the order of the pattern named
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
    {kSqlite, kControl, adDBTimeStamp, "<", "7/3/2021 2:05:09 pm", "", "< '2021-07-03 14:05:09'"},
    {kPostgres, kControl, adDate, ">=", "3 July 2021 12:30 am", "", ">= '2021-07-03 00:30:00'"},
    // A date column takes the date alone at midnight (a time of day on it is refused, TypedCriterionTest).
    {kPostgres, kDemo, adDBDate, "=", "2021-07-03", "", "= '2021-07-03'"},
    {kPostgres, kControl, adDBTimeStamp, "NOT BETWEEN", "Jul 1, 2021", "2021-07-31 6:00 pm",
     "NOT BETWEEN '2021-07-01 00:00:00' AND '2021-07-31 18:00:00'"},
    // A time column, and fields of unknown type (calculated fields, aliases).
    {kPostgres, kControl, adDBTime, "=", "2:05 pm", "", "= '14:05:00'"},
    {kSqlite, kDemo, kUnknown, "=", "2021-07-03", "", "= '2021-07-03 00:00:00'"},
    {kSqlite, kDemo, kUnknown, "=", "2004", "", "= 2004"},
    // The delimiter setting does not apply: only an apostrophe makes a literal there.
    {kSqlite, kControl, adDBTimeStamp, "=", "2021-07-03", "", "= '2021-07-03 00:00:00'", "#"},
    // What is not a date is written as before where a text can stand (a date field refuses it:
    // CriterionConditionTest).
    {kSqlite, kDemo, kUnknown, "=", "tomorrow", "", "= 'tomorrow'"},
    {kSqlite, kDemo, adVarChar, "=", "2021-07-03", "", "= '2021-07-03'"},
    {kPostgres, kDialog, adVarWChar, "BETWEEN", "13/01/2022", "3.5.7", "BETWEEN '13/01/2022' AND '3.5.7'"},
    // Day and month in the pattern's order; a year first is always year-month-day.
    {kSqlite, kDemo, adDBTimeStamp, "<", "7/3/2021 2:05:09 pm", "", "< '2021-03-07 14:05:09'"},
    {kSqlite, kDemo, adDBDate, "BETWEEN", "01/02/2022", "15/01/2024", "BETWEEN '2022-02-01' AND '2024-01-15'"},
    {kPostgres, kDialog, adDBTimeStamp, ">", "12/01/2022", "", "> '2022-12-01 00:00:00'"},
    {kPostgres, kControl, adDBTimeStamp, ">", "12/01/2022", "", "> '2022-12-01 00:00:00'"},
    {kSqlite, kDemo, adDBDate, "=", "2022-01-12", "", "= '2022-01-12'"},
    {kPostgres, kDialog, adDBTimeStamp, ">", "13/01/2022", "", nullptr},
    {kSqlite, kControl, adDBDate, "BETWEEN", "2022-01-01", "31/01/2022", nullptr},
    {kSqlite, kDemo, kUnknown, "=", "01/13/2022", "", nullptr},
    {kOther, kDemo, adDBTimeStamp, "=", "01/13/2022", "", nullptr},
    {kOther, kDemo, kUnknown, "=", "01/13/2022", "", nullptr, "#"},
    {kPostgres, kDemo, adDBTimeStamp, "CONTAINS", "2021-07", "", "LIKE '%2021-07%'"},
    // Other engines: the date pattern between the delimiters, as before.
    {kOther, kDemo, adDBTimeStamp, "=", "2021-07-03", "", "= '03/07/2021 12:00:00 am'"},
    {kOther, kControl, adDBTimeStamp, ">", "2022-01-01", "", "> #2022-01-01 12:00:00 am#", "#"},
    {kOther, kDemo, kUnknown, "=", "2021-07-03", "", "= #03/07/2021 12:00:00 am#", "#"},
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
    if (c.expected) {
        EXPECT_TRUE(got->refusal.isEmpty()) << got->refusal.toStdString();
    } else {
        const bool dayFirst = QString::fromUtf8(c.pattern).startsWith(QLatin1String("dd/"));
        EXPECT_TRUE(got->refusal.contains(dayFirst ? "read day/month/year" : "read month/day/year"))
            << got->refusal.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelDates, ::testing::ValuesIn(kPanel));

// ---- a typed criteria cell, and an UPDATE SET value ----

struct CellCase {
    SqlEngine engine;
    const char* pattern;
    long type;
    const char* typed;
    const char* criteria;  // the criteria cell afterwards; nullptr: refused (ValueRefused)
    const char* set;       // the SET cell afterwards; nullptr: refused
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
    {kPostgres, kDemo, adDBDate, "not between 7/1/2021 and 'x' ", "not between '2021-01-07' and 'x' ",
     "not between 7/1/2021 and 'x' "},
    {kSqlite, kControl, adDBTimeStamp, "= 2021-07-03", "= '2021-07-03 00:00:00'", "'2021-07-03 00:00:00'"},
    // Every value of a chain, a list or a group of conditions.
    {kSqlite, kControl, adDBTimeStamp, "> 2022-01-01 AND < 2023-01-01",
     "> '2022-01-01 00:00:00' AND < '2023-01-01 00:00:00'", "> 2022-01-01 AND < 2023-01-01"},
    {kPostgres, kDemo, adDBTimeStamp, "< 01/08/2021 or >= 1/6/2024 10:30 pm",
     "< '2021-08-01 00:00:00' or >= '2024-06-01 22:30:00'", "< 01/08/2021 or >= 1/6/2024 10:30 pm"},
    {kSqlite, kDialog, adDBTimeStamp, "IN (2021-07-03, 07/04/2021)",
     "IN ('2021-07-03 00:00:00', '2021-07-04 00:00:00')", "IN (2021-07-03, 07/04/2021)"},
    {kPostgres, kControl, adDBDate, "NOT IN(2021-07-03,'x', date('now'))", "NOT IN('2021-07-03','x', date('now'))",
     "NOT IN(2021-07-03,'x', date('now'))"},
    {kSqlite, kControl, adDBDate, "(> 2021-07-03 AND <= 2021-07-09) OR = 2021-08-01",
     "(> '2021-07-03' AND <= '2021-07-09') OR = '2021-08-01'", "(> 2021-07-03 AND <= 2021-07-09) OR = 2021-08-01"},
    // A subquery compares other columns: it stays as typed.
    {kSqlite, kControl, adDBDate, "IN (SELECT d FROM t WHERE d > 2021-07-03)",
     "IN (SELECT d FROM t WHERE d > 2021-07-03)", "IN (SELECT d FROM t WHERE d > 2021-07-03)"},
    {kSqlite, kControl, adDBDate, "= (SELECT MAX(d) FROM t WHERE d < 2021-07-03) OR = 2021-07-04",
     "= (SELECT MAX(d) FROM t WHERE d < 2021-07-03) OR = '2021-07-04'",
     "(SELECT MAX(d) FROM t WHERE d < 2021-07-03) OR = 2021-07-04"},
    // The user's own literal, numbers and expressions stay.
    {kSqlite, kDemo, adDBTimeStamp, "> '2022-01-01'", "> '2022-01-01'", "> '2022-01-01'"},
    {kSqlite, kDemo, adDBTimeStamp, "'2022-01-01'", "= '2022-01-01'", "'2022-01-01'"},
    {kSqlite, kDemo, adInteger, "> 2004", "> 2004", "> 2004"},
    {kSqlite, kDemo, kUnknown, "BETWEEN 1 AND 5", "BETWEEN 1 AND 5", "BETWEEN 1 AND 5"},
    {kSqlite, kDemo, adDBTimeStamp, "= date('now')", "= date('now')", "date('now')"},
    // A text field keeps the text typed, a numeric field the number.
    {kSqlite, kControl, adVarWChar, "3.5.7", "= '3.5.7'", "'3.5.7'"},
    {kPostgres, kControl, adLongVarChar, "2022-01-01", "= '2022-01-01'", "'2022-01-01'"},
    {kSqlite, kDemo, adVarChar, "10:30", "= '10:30'", "'10:30'"},
    {kSqlite, kDialog, adVarChar, "> 13/01/2022 AND < 3.5.7", "> '13/01/2022' AND < '3.5.7'",
     "> 13/01/2022 AND < 3.5.7"},
    {kPostgres, kDemo, adVarChar, "IN (01/02/2022, x)", "IN ('01/02/2022', x)", "IN (01/02/2022, x)"},
    // Day and month in the pattern's order; a value that is a date only the other way is refused.
    {kSqlite, kDemo, adDBTimeStamp, "01/02/2022", "= '2022-02-01 00:00:00'", "'2022-02-01 00:00:00'"},
    {kSqlite, kDialog, adDBTimeStamp, "01/02/2022", "= '2022-01-02 00:00:00'", "'2022-01-02 00:00:00'"},
    {kSqlite, kControl, adDBTimeStamp, "01/02/2022", "= '2022-01-02 00:00:00'", "'2022-01-02 00:00:00'"},
    {kPostgres, kDialog, adDBDate, "13/01/2022", nullptr, nullptr},
    {kPostgres, kControl, adDBDate, "> 2022-01-01 AND < 13/01/2022", nullptr, "> 2022-01-01 AND < 13/01/2022"},
    {kSqlite, kDemo, adDBTimeStamp, "IN (01/13/2022)", nullptr, "IN (01/13/2022)"},
    {kSqlite, kDemo, kUnknown, "01/13/2022", nullptr, nullptr},
    {kOther, kDemo, adDBDate, "01/13/2022", nullptr, nullptr},
    // Other engines: a date on a date field or an unknown field in the pattern.
    {kOther, kDemo, adDBTimeStamp, "2021-07-03", "= '03/07/2021 12:00:00 am'", "'03/07/2021 12:00:00 am'"},
    {kOther, kDemo, adDBTimeStamp, "> 2022-01-01", "> '01/01/2022 12:00:00 am'", "> 2022-01-01"},
    {kOther, kDemo, kUnknown, "> 2022-01-01", "> '01/01/2022 12:00:00 am'", "> 2022-01-01"},
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << '"' << c.typed << "\" / " << c.pattern; }

class CellDates : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellDates, AreWrittenForTheEngine)
{
    const CellCase& c = GetParam();
    const ConditionSettings s = settings(c.engine, c.pattern, "'");
    const char* order =
        QString::fromUtf8(c.pattern).startsWith(QLatin1String("dd/")) ? "read day/month/year" : "read month/day/year";
    const TypedCriterion criteria = NormaliseTypedCriterion(QString::fromUtf8(c.typed), s, c.type);
    EXPECT_EQ(criteria.changesCell(), c.criteria != nullptr);
    EXPECT_EQ(criteria.text, QString::fromUtf8(c.criteria));
    if (!c.criteria) {
        EXPECT_EQ(criteria.outcome, TypedOutcome::ValueRefused);
        EXPECT_TRUE(criteria.prompt.startsWith("The criterion cannot run as typed: ")) << criteria.prompt.toStdString();
        EXPECT_TRUE(criteria.prompt.contains(order)) << criteria.prompt.toStdString();
    }
    const TypedSetValue set = NormaliseTypedSetValue(QString::fromUtf8(c.typed), s, c.type);
    EXPECT_EQ(set.refused, c.set == nullptr);
    EXPECT_EQ(set.text, QString::fromUtf8(c.set));
    if (!c.set) {
        EXPECT_TRUE(set.prompt.contains(order)) << set.prompt.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CellDates, ::testing::ValuesIn(kCells));

// ---- a fraction of a second ----

// The digits typed after the seconds are the value: every one on SQLite, which compares the text
// written; up to six on PostgreSQL, which keeps microseconds (zeros beyond them are the same
// value); none in another engine's date format. A digit that would be lost refuses the value, in
// the panel's box, a typed cell alone or after an operator and a SET value alike.
struct FractionCase {
    SqlEngine engine;
    long type;
    const char* typed;
    const char* literal;  // nullptr: refused, the reason holding `reason`
    const char* reason = "";
};

const FractionCase kFractions[] = {
    {kSqlite, adDBTimeStamp, "1/2/2022 10:30:00.123456", "'2022-01-02 10:30:00.123456'"},
    {kPostgres, adDBTimeStamp, "1/2/2022 10:30:00.123456", "'2022-01-02 10:30:00.123456'"},
    {kSqlite, adDBTimeStamp, "2022-01-02 10:30:00.000001", "'2022-01-02 10:30:00.000001'"},
    {kPostgres, adDBTimeStamp, "2022-01-02 10:30:00.000001", "'2022-01-02 10:30:00.000001'"},
    {kPostgres, adDBTimeStamp, "2022-01-02 10:30:00.123", "'2022-01-02 10:30:00.123'"},
    {kSqlite, adDBTimeStamp, "2022-01-02 10:30:00.1234567", "'2022-01-02 10:30:00.1234567'"},
    {kPostgres, adDBTimeStamp, "2022-01-02 10:30:00.1234567", nullptr, "than PostgreSQL keeps: it keeps microseconds"},
    {kPostgres, adDBTimeStamp, "2022-01-02 10:30:00.1234560", "'2022-01-02 10:30:00.123456'"},
    {kSqlite, adDBTimeStamp, "1/2/2022 10:30:00.5 pm", "'2022-01-02 22:30:00.5'"},
    {kPostgres, adDBTime, "12:34:56.789123", "'12:34:56.789123'"},
    {kSqlite, adDBTime, "12:34:56.789123", "'12:34:56.789123'"},
    {kSqlite, kUnknown, "2022-01-02 00:00:00.000001", "'2022-01-02 00:00:00.000001'"},
    {kSqlite, adDBDate, "2022-01-02 00:00:00.000001", nullptr, "holds a time of day"},
    {kPostgres, adDBDate, "2022-01-02 00:00:00.000", "'2022-01-02'"},
    {kOther, adDBTimeStamp, "2022-01-02 10:30:00.5", nullptr, "does not write: the database would compare"},
    {kOther, adDBTimeStamp, "2022-01-02 10:30:00.000", "'2022-01-02 10:30:00 am'"},
};

TEST(SecondFractions, KeepEveryDigitTheEngineKeeps)
{
    for (const FractionCase& c : kFractions) {
        SCOPED_TRACE(std::string(c.typed) + " on engine " + std::to_string(int(c.engine)));
        const ConditionSettings s = settings(c.engine, kControl, "'");
        const QString typed = QString::fromUtf8(c.typed);
        const QString literal = QString::fromUtf8(c.literal);
        auto expectRefused = [&c](const QString& prompt) {
            EXPECT_TRUE(prompt.contains(QString::fromUtf8(c.reason))) << prompt.toStdString();
        };
        const std::optional<CriterionCondition> panel =
            BuildCriterionCondition(QStringLiteral("="), typed, {}, c.type, s);
        ASSERT_TRUE(panel.has_value());
        EXPECT_EQ(panel->text, c.literal ? QStringLiteral("= ") + literal : QString());
        if (!c.literal) expectRefused(panel->refusal);
        for (const QString& cell : {typed, QStringLiteral("> ") + typed}) {
            const TypedCriterion t = NormaliseTypedCriterion(cell, s, c.type);
            const QString written = (cell == typed ? QStringLiteral("= ") : QStringLiteral("> ")) + literal;
            EXPECT_EQ(t.text, c.literal ? written : QString()) << cell.toStdString();
            if (!c.literal) expectRefused(t.prompt);
        }
        const TypedSetValue set = NormaliseTypedSetValue(typed, s, c.type);
        EXPECT_EQ(set.refused, c.literal == nullptr);
        if (c.literal) EXPECT_EQ(set.text, literal);
        if (!c.literal) expectRefused(set.prompt);
    }
}

// A moment typed between apostrophes stays as typed where the engine reads it as that moment: no
// more digits of a second than an engine reading ISO dates keeps, an offset from UTC only where the
// engine's date function reads it (SQLite's julianday); another engine reads its own literal.
TEST(QuotedMoments, StandWhereTheEngineReadsThemAsTyped)
{
    const std::tuple<SqlEngine, const char*, const char*> cases[] = {
        {kPostgres, "= '2022-01-02 10:30:00.1234567'", "than PostgreSQL keeps"},
        {kPostgres, "= '2022-01-02 10:30:00.1234560'", nullptr},
        {kSqlite, "= '2022-01-02 10:30:00.1234567'", nullptr},
        {kOther, "= '2022-01-02 10:30:00.1234567'", nullptr},
        {kSqlite, "= '2022-01-02 10:00:00+02:00'", nullptr},
        {kSqlite, "< '2022-01-02T10:00:00.123456Z'", nullptr},
        {kPostgres, "= '2022-01-02 10:00:00+02:00'", "offset from UTC"},
    };
    for (const auto& [engine, typed, reason] : cases) {
        SCOPED_TRACE(typed);
        const TypedCriterion t =
            NormaliseTypedCriterion(QString::fromUtf8(typed), settings(engine, kControl, "'"), adDBTimeStamp);
        EXPECT_EQ(t.outcome == TypedOutcome::ValueRefused, reason != nullptr) << t.prompt.toStdString();
        if (reason) EXPECT_TRUE(t.prompt.contains(QString::fromUtf8(reason))) << t.prompt.toStdString();
    }
}

}  // namespace
