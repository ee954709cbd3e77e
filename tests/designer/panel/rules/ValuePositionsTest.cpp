// The values of a condition typed without its field, as the cell's column meets them: after each
// comparison of a chain, the bounds of BETWEEN, the items of IN, inside groups; never inside
// literals, subqueries, after a WHERE or in a cell with CASE.
#include "designer/panel/rules/ValuePositions.h"
#include "tests/support/StringPrinting.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tvl::panel;

namespace {

struct Case {
    const char* condition;
    const char* values;  // the values found, joined by " | "
};

const Case kCases[] = {
    {"= 5", "5"},
    {"<>5", "5"},
    {">=2022-01-01", "2022-01-01"},
    {"<= 2021-07-03 2:05 pm ", "2021-07-03 2:05 pm"},
    {"< 1 AND > 2 OR = 3", "1 | 2 | 3"},
    {"> 2022-01-01 and < 2023-01-01", "2022-01-01 | 2023-01-01"},
    {"BETWEEN 01/02/2022 AND 3 Jul 2021", "01/02/2022 | 3 Jul 2021"},
    {"NOT BETWEEN 1 AND 2 OR < 0", "1 | 2 | 0"},
    {"IN (2021-07-03, 2021-07-04)", "2021-07-03 | 2021-07-04"},
    {"not in(1,'a, b', f(2, 3))", "1 | 'a, b' | f(2, 3)"},
    {"(> 1 AND < 5) OR (= 9)", "1 | 5 | 9"},
    {"= 'a = b' AND <> [c<d]", "'a = b' | [c<d]"},
    {"= (SELECT MAX(x) FROM t WHERE y > 2) OR < 4", "(SELECT MAX(x) FROM t WHERE y > 2) | 4"},
    {"IN (SELECT x FROM t WHERE y = 1)", ""},
    {"EXISTS (SELECT 1 FROM t WHERE y = 1) AND > 3", "3"},
    {"CASE WHEN x > 1 THEN 1 END = 1", ""},
    {"LIKE 'a%' AND NOT LIKE 'b%'", ""},
    {"IS NULL OR = 2", "2"},
    {"= ", ""},
    {"> 1 -- = 2", "1"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.condition << '"'; }

class ValuePositionsTable : public ::testing::TestWithParam<Case> {};

TEST_P(ValuePositionsTable, FindsEachValueOfTheCell)
{
    const QString condition = QString::fromUtf8(GetParam().condition);
    QStringList values;
    for (const ValuePosition& p : ValuePositions(condition)) values << condition.mid(p.begin, p.end - p.begin);
    EXPECT_EQ(values.join(QStringLiteral(" | ")), QString::fromUtf8(GetParam().values));
}

INSTANTIATE_TEST_SUITE_P(Cases, ValuePositionsTable, ::testing::ValuesIn(kCases));

}  // namespace
