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
constexpr auto U = TypedOutcome::Unclosed;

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
    // IN takes a list or a subquery: before anything else the word is text.
    {"In Stock", N, "= 'In Stock'"},
    {"Not In Stock", N, "= 'Not In Stock'"},
    {"In Between", N, "= 'In Between'"},
    // Operator letters inside a word, or between words without a blank, and a group that holds no
    // condition, are text.
    {"Unlikely", N, "= 'Unlikely'"},
    {"Likewise", N, "= 'Likewise'"},
    {"E=mc2", N, "= 'E=mc2'"},
    {"x<y", N, "= 'x<y'"},
    {"(none)", N, "= '(none)'"},
    // Refused: a condition or a function call after the start.
    {"x = 5", R, ""},
    {"SUM(x) > 5", R, ""},
    {"qty <> 5", R, ""},
    {"qty <>5", R, ""},
    {"Rock LIKE 'R%'", R, ""},
    {"a BETWEEN 1 AND 2", R, ""},
    {"upper(x)", R, ""},
    {"(SELECT 1)", R, ""},
    {"(x = 5)", R, ""},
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
    // Not one closed condition: it would reach into the conditions around the cell.
    {"= 1 OR (= 2", U, ""},
    {"= 'x')", U, ""},
    {"= 5) UNION SELECT name, type FROM sqlite_master WHERE (1 = 1", U, ""},
    {"= 1 WHERE 1 = 1", U, ""},
    {"IN (1, 2", U, ""},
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
    {"= #2022-01-01", S, "", "#"},  // a date value left open takes in what follows the cell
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
        {"= 2022-01-02 10:00:00.5", adDBTimeStamp, "= '2022-01-02 10:00:00.5'"},
        {"1/2/2022", adNumeric, nullptr, "1/2/2022 is a date, but the column holds numbers"},
        {"= 1/2/2022", adNumeric, nullptr, "1/2/2022 is a date, but the column holds numbers"},
        {"> 2022-01-01 AND < 2023-01-01", adInteger, nullptr, "2022-01-01 is a date, but the column holds numbers"},
        {"3.5.7", adDouble, nullptr, "3.5.7 is a date, but the column holds numbers"},
        {"1/2/2022", 0, "= '2022-01-02 00:00:00'"},
        {"= 1/2/2022", 0, "= '2022-01-02 00:00:00'"},
        {"'2023-02-29'", adDBDate, nullptr, "2023-02-29 is not a date"},
        {"'2023-02-29'", 0, nullptr, "2023-02-29 is not a date"},
        {"= '2023-02-29'", 0, nullptr, "2023-02-29 is not a date"},
        // A date with a part missing is refused on a date column, alone or after an operator; an
        // expression stays. A quoted date in another spelling is the day the pattern reads.
        {"> 1/2024", adDBDate, nullptr, "1/2024 is not a whole date"},
        {"BETWEEN 2023-12 AND 2024-01-31", adDBTimeStamp, nullptr, "2023-12 is not a whole date"},
        {"IN (Jan 2022)", adDBDate, nullptr, "Jan 2022 is not a whole date"},
        {"> date('now', '-1 day') OR = (SELECT MAX(d) FROM t)", adDBDate,
         "> date('now', '-1 day') OR = (SELECT MAX(d) FROM t)"},
        {"= '01/02/2022'", adDBDate, "= '2022-01-02'"},
        {"IN ('01/02/2022', 'x')", adDBTimeStamp, "IN ('2022-01-02 00:00:00', 'x')"},
        {"'11/31/2022'", adDBDate, nullptr, "11/31/2022 is not a date"},
        {"= '01/02/2022'", adVarWChar, "= '01/02/2022'"},
        // Alone, a number on a text column without the blank after it, as the panel trims it.
        {"5 ", adVarWChar, "= '5'"},
        {"Between Jobs", adVarWChar, "= 'Between Jobs'"},
        {"Not Like New", adVarWChar, "= 'Not Like New'"},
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
            EXPECT_TRUE(t.prompt.startsWith(QStringLiteral("The criterion cannot run as typed: ")));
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

// A NUL character would end the text where a driver reads it: refused where it enters.
TEST(TypedCriterionText, NulIsRefusedWhereItStands)
{
    const QChar nul(0);
    const struct {
        QString typed;
        const char* where;
    } cases[] = {
        {QStringLiteral("abc") + nul + QStringLiteral("; DELETE FROM Orders"), "position 4"},
        {QStringLiteral("IN (1, 2") + nul + QStringLiteral(")"), "position 9"},
        {QStringLiteral("= '") + nul + QStringLiteral("'"), "position 4"},
    };
    for (const auto& c : cases) {
        const TypedCriterion t = NormaliseTypedCriterion(c.typed, {});
        EXPECT_EQ(t.outcome, TypedOutcome::ValueRefused);
        EXPECT_TRUE(t.prompt.contains(QStringLiteral("NUL character at ") + QString::fromUtf8(c.where)))
            << t.prompt.toStdString();
    }
}

// Each refusal names what it found and where, counted in the text as typed, blanks before it
// included.
TEST(TypedCriterionText, RefusalsNameWhatWasFoundAndWhere)
{
    const struct {
        const char* typed;
        SqlEngine engine;
        TypedOutcome outcome;
        const char* found;
    } cases[] = {
        {"= 'Madrid' -- the capital", SqlEngine::SQLite, TypedOutcome::Comment, "-- at position 12 opens a comment"},
        {"  = 5; DROP TABLE Orders", SqlEngine::SQLite, TypedOutcome::Separator,
         "the ';' at position 6 stands outside a quoted text"},
        {"= 'abc", SqlEngine::PostgreSQL, TypedOutcome::Separator, "the ' at position 3 is never closed"},
        {"= 1 OR (= 2", SqlEngine::SQLite, TypedOutcome::Unclosed, "the '(' at position 8 is never closed"},
        {"  = 'x')", SqlEngine::SQLite, TypedOutcome::Unclosed, "the ')' at position 8 closes no '('"},
        {"= 5) UNION SELECT name, type FROM sqlite_master WHERE (1 = 1", SqlEngine::SQLite, TypedOutcome::Unclosed,
         "the ')' at position 4 closes no '('"},
        {"= 1 WHERE 1 = 1", SqlEngine::PostgreSQL, TypedOutcome::Unclosed,
         "WHERE at position 5 stands outside a subquery"},
        {"= 'a\\' OR = '#1'", SqlEngine::Other, TypedOutcome::Comment,
         "# at position 14 opens a comment as some of the engines the statement may run on read it"},
        {"x = 5", SqlEngine::SQLite, TypedOutcome::Refused, "Found a condition: = at position 3."},
        {"SUM(x) > 5", SqlEngine::SQLite, TypedOutcome::Refused, "Found a condition: > at position 8."},
        {"upper(x)", SqlEngine::SQLite, TypedOutcome::Refused, "Found a function call: upper( at position 1."},
        {"= 5 AND x = 3", SqlEngine::SQLite, TypedOutcome::Refused,
         "Found x at position 9, where a condition must begin with its operator."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ConditionSettings s;
        s.engine = c.engine;
        const TypedCriterion t = NormaliseTypedCriterion(QString::fromUtf8(c.typed), s);
        EXPECT_EQ(t.outcome, c.outcome);
        EXPECT_TRUE(t.prompt.contains(QString::fromUtf8(c.found))) << t.prompt.toStdString();
    }
}

// Literals closed in the engine's own reading are taken, whatever other engines would make of them.
TEST(TypedCriterionText, ClosedLiteralsOfTheEngineAreTaken)
{
    const struct {
        const char* typed;
        SqlEngine engine;
    } cases[] = {
        {"= 'a\\' OR = '#1'", SqlEngine::SQLite},
        {"= E'a\\'b'", SqlEngine::PostgreSQL},
        {"= $q$--$q$", SqlEngine::PostgreSQL},
        {"= 'C:\\temp\\'", SqlEngine::SQLite},
    };
    for (const auto& c : cases) {
        ConditionSettings s;
        s.engine = c.engine;
        const TypedCriterion t = NormaliseTypedCriterion(QString::fromUtf8(c.typed), s);
        EXPECT_EQ(t.outcome, TypedOutcome::Accepted) << c.typed << ": " << t.prompt.toStdString();
        EXPECT_EQ(t.text, QString::fromUtf8(c.typed));
    }
}

}  // namespace
