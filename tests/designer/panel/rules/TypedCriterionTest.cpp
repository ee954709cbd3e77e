// A typed criteria cell: every outcome (kept as typed, bare value, empty, refused), the first
// operator in list order deciding, the date pattern, quoted values, lists and subqueries, and
// the statement separator refused in every engine's reading.
#include "designer/panel/rules/TypedCriterion.h"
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

}  // namespace
