// A typed criteria cell: every outcome (kept as typed, bare value, empty, refused), the first
// operator in list order deciding, the date pattern, quoted values, lists and subqueries, and
// the statement separator refused in every engine's reading.
#include "designer/panel/rules/TypedCriterion.h"
#include "platform/data/DataTypes.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::panel;

namespace {

constexpr auto A = TypedOutcome::Accepted;
constexpr auto N = TypedOutcome::BareValue;
constexpr auto E = TypedOutcome::Empty;
constexpr auto R = TypedOutcome::Refused;
constexpr auto S = TypedOutcome::Separator;
constexpr auto C = TypedOutcome::Comment;
constexpr auto V = TypedOutcome::ValueRefused;

struct Case {
    const char* typed;
    TypedOutcome outcome;
    const char* cell;  // the cell's text afterwards (A, N)
    const char* dateDelimiter = "'";
};

const Case kCases[] = {
    // Bare values.
    {"5", N, "= 5"},
    {"  5", N, "= 5"},
    {"-1.5e3", N, "= -1.5e3"},
    {"2004", N, "= 2004"},  // a number before it could be a date
    {"abc", N, "= 'abc'"},
    {"   ", N, "= ''"},
    {"31 December 2004", N, "= '2004-12-31 12:00:00 am'"},
    {"12/31/2004 10:30 pm", N, "= '2004-12-31 10:30:00 pm'"},
    {"2004-12-31", N, "= #2004-12-31 12:00:00 am#", "#"},
    // Apostrophes: a value becomes one literal; a literal typed whole stays that literal.
    {"O'Brien", N, "= 'O''Brien'"},
    {"  O'Brien ", N, "= 'O''Brien '"},
    {"'abc'", N, "= 'abc'"},
    {"'it''s'", N, "= 'it''s'"},
    {"'a' 'b'", N, "= '''a'' ''b'''"},
    {"'a=b'", N, "= 'a=b'"},
    {"O'Brien; DROP TABLE Orders", N, "= 'O''Brien; DROP TABLE Orders'"},
    // Conditions kept as typed.
    {"= 5", A, "= 5"},
    {">= 5", A, ">= 5"},
    {"<= 5", A, "<= 5"},
    {"<> 5", A, "<> 5"},
    {"<5", A, "<5"},
    {"  >= 5", A, ">= 5"},
    {"like 'a%'", A, "like 'a%'"},
    {"LIKE 'a=b%'", A, "LIKE 'a=b%'"},  // an operator inside the pattern is part of the value
    {"NOT LIKE 'a%'", A, "NOT LIKE 'a%'"},
    {"NOT BETWEEN 1 AND 5", A, "NOT BETWEEN 1 AND 5"},
    {"IS NULL", A, "IS NULL"},
    {"IS NOT NULL", A, "IS NOT NULL"},
    {"BETWEEN 1 AND 5", A, "BETWEEN 1 AND 5"},
    {"= 'x' ", A, "= 'x' "},  // trailing blanks stay
    // Lists, subqueries and groups of conditions.
    {"IN (1, 2)", A, "IN (1, 2)"},
    {"in ('a','b')", A, "in ('a','b')"},
    {"NOT IN (1,2)", A, "NOT IN (1,2)"},
    {"EXISTS (SELECT 1 FROM Orders WHERE ShipVia = 1)", A, "EXISTS (SELECT 1 FROM Orders WHERE ShipVia = 1)"},
    {"not exists (SELECT 1 FROM t)", A, "not exists (SELECT 1 FROM t)"},
    {"(> 5 OR < 2)", A, "(> 5 OR < 2)"},
    {"India", N, "= 'India'"},  // a word that begins with IN is a value
    // Refused: an operator after the start.
    {"x = 5", R, ""},
    {"SUM(x) > 5", R, ""},
    {"a<b", R, ""},
    {"qty <> 5", R, ""},
    {"Unlikely", R, ""},  // LIKE inside the word
    // Operators inside a quoted text, a quoted name or a comment are not the cell's operator.
    {"= \"a<b\"", A, "= \"a<b\""},
    {"<> \"x>y\" AND <> 'Madrid'", A, "<> \"x>y\" AND <> 'Madrid'"},
    {"= [a<b] OR = `c>=d`", A, "= [a<b] OR = `c>=d`"},
    {"\"a=b\"", N, "= \"a=b\""},  // one quoted name, as typed
    // A chain that begins with BETWEEN, LIKE or a NULL test and compares again later.
    {"LIKE \"%=%\"", A, "LIKE \"%=%\""},
    {"IS NULL OR = 1/2/2022", A, "IS NULL OR = '2022-01-02 12:00:00 am'"},
    {"IS NOT NULL AND <> 5", A, "IS NOT NULL AND <> 5"},
    {"LIKE 'a%' OR = 'abc'", A, "LIKE 'a%' OR = 'abc'"},
    {"BETWEEN 1 AND 5 OR = 1000", A, "BETWEEN 1 AND 5 OR = 1000"},
    // A condition after AND or OR that begins with an operand: an expression over fields.
    {"= 5 AND x = 3", R, ""},
    {"BETWEEN 1 AND 5 AND 7", R, ""},
    {"NOTHING = 5", R, ""},
    {"NOT abc", N, "= 'NOT abc'"},
    // A comment would take in the closing parenthesis and every later condition.
    {"= 'Madrid' -- the capital", C, ""},
    {"= 5 /* five */ OR = 6", C, ""},
    {"= 5 # five", C, ""},  // where # opens one
    {"= '-- not a comment'", A, "= '-- not a comment'"},
    // Numbers as the user writes them, never a parameter or a row value.
    {"$5", N, "= 5"},
    {"> $100", A, "> 100"},
    {"< 1,000 OR > 1,000.5", A, "< 1000 OR > 1000.5"},
    {"IN (1, $2)", A, "IN (1, 2)"},
    {"= $abc", V, ""},
    {"= ? OR = 1", V, ""},
    {"= :a", V, ""},
    {"= '$abc'", A, "= '$abc'"},
    {"LIKE $5", V, ""},
    // Dates that name no day, in every position.
    {"29/02/2023", V, ""},
    {"> 02/29/2023", V, ""},
    {"IS NULL OR = 31/04/2022", V, ""},
    {"BETWEEN 2022-01-01 AND 2023-02-29", V, ""},
    {"IN (2022-01-01, 2023-02-29)", V, ""},
    // Empty.
    {"", E, ""},
    // Statement separators and texts left open.
    {"= 5; DROP TABLE Orders", S, ""},
    {"= 5;", S, ""},
    {"IN (1); DELETE FROM Orders", S, ""},
    {"EXISTS (SELECT 1 FROM t; DROP TABLE t)", S, ""},
    {"= 5 -- ;", S, ""},
    {"= 'a\\'' ; x'", S, ""},  // one literal, unless backslashes escape: then the ';' is outside
    {"= 'abc", S, ""},
    {"= 5 /* comment", S, ""},
    {"= [Order Details", S, ""},
    {"= 'a;b'", A, "= 'a;b'"},
    {"= [a;b]", S, ""},  // brackets quote nothing where double quotes are the name quotes
    {"= \"a;b\"", A, "= \"a;b\""},
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class TypedCriterionTable : public ::testing::TestWithParam<Case> {};

TEST_P(TypedCriterionTable, OutcomeAndCell)
{
    const Case& c = GetParam();
    ConditionSettings s;
    s.dateDelimiter = QString::fromLatin1(c.dateDelimiter);
    s.dateFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss am/pm");
    const TypedCriterion t = NormaliseTypedCriterion(QString::fromUtf8(c.typed), s);
    EXPECT_EQ(int(t.outcome), int(c.outcome)) << c.typed;
    EXPECT_EQ(t.text, QString::fromUtf8(c.cell)) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedCriterionTable, ::testing::ValuesIn(kCases));

// The column decides what a currency value, a grouped number or a date is: on a text column the
// text typed, on a numeric column the number meant or a refusal.
TEST(TypedCriterionColumns, ValuesFollowTheColumn)
{
    struct ColumnCase {
        const char* typed;
        long type;
        const char* cell;  // nullptr: refused with a reason
        const char* reason = "";
    };
    const ColumnCase cases[] = {
        {"$5", adVarWChar, "= '$5'"},
        {"= $5", adVarWChar, "= '$5'"},
        {"> $100", adCurrency, "> 100"},
        {"1,000", adVarWChar, "= '1,000'"},
        {"= 1,000", adVarWChar, "= '1,000'"},
        {"< 1,000", adCurrency, "< 1000"},
        {"1,000.5", adDouble, "= 1000.5"},
        {"= 1,00", adInteger, nullptr, "1,00 is not a number"},
        {"1,00", adInteger, nullptr, "1,00 is not a number"},
        {"= 1,00", adVarWChar, "= '1,00'"},
        {"29/02/2023", adVarWChar, "= '29/02/2023'"},
        {"> 29/02/2023", adDBTimeStamp, nullptr, "29/02/2023 is not a date"},
        {"= '2023-02-29'", adDBDate, nullptr, "2023-02-29 is not a date"},
        {"= '2023-02-29'", adVarWChar, "= '2023-02-29'"},
        {"BETWEEN 1 AND 31/04/2022", adInteger, nullptr, "31/04/2022 is not a date"},
        // Plain numbers on a text column are the text typed, alone and in every value.
        {"007", adVarWChar, "= '007'"},
        {"= 007", adVarWChar, "= '007'"},
        {"IN (007, 1e5) OR BETWEEN +5 AND 9", adVarWChar, "IN ('007', '1e5') OR BETWEEN '+5' AND '9'"},
        {"007", adInteger, "= 007"},
        // Grouped numbers in lists: one number where the list puts a blank after its commas,
        // refused where the commas could stand either way; a list of plain items stays.
        {"IN (1,000, 2,000)", adInteger, "IN (1000, 2000)"},
        {"NOT IN ($1,000.50, 7)", adNumeric, "NOT IN (1000.50, 7)"},
        {"IN (1,000, 2,000)", adVarWChar, "IN ('1,000', '2,000')"},
        {"NOT IN (1,000)", adInteger, nullptr, "1,000 in a list could be one number or several items"},
        {"IN (100,200,300)", adInteger, nullptr, "100,200,300 in a list could be one number"},
        {"IN (1,2, 3)", adInteger, nullptr, "1,2 is not a number"},
        {"IN (1,2,3)", adInteger, "IN (1,2,3)"},
        {"IN (2020,2021)", adInteger, "IN (2020,2021)"},
        // Numbers grouped in another style.
        {"1 000", adInteger, nullptr, "1 000 is not a number as the display settings write one"},
        {"= 1.000,50", adNumeric, nullptr, "1.000,50 is not a number as the display settings write one"},
        {"1 000", adVarWChar, "= '1 000'"},
        // A date with a time on a DATE column, a date on a numeric column, and an impossible day
        // quoted or not, alone or after an operator, decided alike.
        {"= 1/2/2022 10:30", adDBDate, nullptr, "1/2/2022 10:30 holds a time of day"},
        {"'2022-01-02 10:30'", adDBDate, nullptr, "2022-01-02 10:30 holds a time of day"},
        {"= 1/2/2022 10:30", adDBTimeStamp, "= '2022-01-02 10:30:00'"},
        {"= 2022-01-02 10:00:00.5", adDBTimeStamp, "= '2022-01-02 10:00:00.500'"},
        {"1/2/2022", adNumeric, nullptr, "1/2/2022 is a date, but the column holds numbers"},
        {"= 1/2/2022", adNumeric, nullptr, "1/2/2022 is a date, but the column holds numbers"},
        {"> 2022-01-01 AND < 2023-01-01", adInteger, nullptr, "2022-01-01 is a date, but the column holds numbers"},
        {"3.5.7", adDouble, nullptr, "3.5.7 is a date, but the column holds numbers"},
        {"1/2/2022", 0, "= '2022-01-02 00:00:00'"},
        {"= 1/2/2022", 0, "= '2022-01-02 00:00:00'"},
        {"'2023-02-29'", adDBDate, nullptr, "2023-02-29 is not a date"},
        {"'2023-02-29'", 0, nullptr, "2023-02-29 is not a date"},
        {"= '2023-02-29'", 0, nullptr, "2023-02-29 is not a date"},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ConditionSettings s;
        s.engine = SqlEngine::SQLite;
        const TypedCriterion t = NormaliseTypedCriterion(QString::fromUtf8(c.typed), s, c.type);
        if (c.cell) {
            EXPECT_TRUE(t.changesCell()) << t.prompt.toStdString();
            EXPECT_EQ(t.text, QString::fromUtf8(c.cell));
        } else {
            EXPECT_EQ(t.outcome, TypedOutcome::ValueRefused);
            EXPECT_TRUE(t.prompt.startsWith(QStringLiteral("The criterion was not changed: ")));
            EXPECT_TRUE(t.prompt.contains(QString::fromUtf8(c.reason))) << t.prompt.toStdString();
        }
    }
}

TEST(TypedCriterionText, NotWellFormedIsRefused)
{
    const TypedCriterion t = NormaliseTypedCriterion(QStringLiteral("= 'a") + QChar(0xdc00) + u'\'', {});
    EXPECT_EQ(t.outcome, TypedOutcome::ValueRefused);
    EXPECT_TRUE(t.prompt.contains(QStringLiteral("not valid text"))) << t.prompt.toStdString();
}

TEST(TypedCriterionText, CommentIsRefusedWithItsReason)
{
    const TypedCriterion t = NormaliseTypedCriterion(QStringLiteral("= 'Madrid' -- the capital"), {});
    EXPECT_EQ(t.outcome, TypedOutcome::Comment);
    EXPECT_EQ(t.prompt, CriterionCommentRefusalPrompt());
}

}  // namespace
