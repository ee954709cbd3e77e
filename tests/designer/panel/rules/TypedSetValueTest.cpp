// An UPDATE SET value: refused exactly where a criteria cell is refused for a second statement
// or a text left open, otherwise the value without a leading "=" (dates: DateLiteralTest).
#include "designer/panel/rules/TypedCriterion.h"
#include "designer/panel/rules/TypedSetValue.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::panel;

namespace {

struct Case {
    const char* typed;
    bool refused;
    const char* stored;  // the SET cell afterwards
};

const Case kCases[] = {
    {"'x'; DROP TABLE Customers", true, ""},
    {"= 'x'; DROP TABLE Customers", true, ""},
    {"5;", true, ""},
    {"'abc", true, ""},
    {"5 /* comment", true, ""},
    {"5 -- ;", true, ""},
    {"[Order Details", true, ""},
    {"'a\\'' ; x'", true, ""},  // one literal, unless backslashes escape: then the ';' is outside
    {"[a;b]", true, ""},
    {"'a;b'", false, "'a;b'"},
    {"\"a;b\"", false, "\"a;b\""},
    {"= 'Closed'", false, "'Closed'"},
    {"Freight=Freight*2", false, "Freight=Freight*2"},
    {"UPPER(ShipCity)", false, "UPPER(ShipCity)"},
    {"", false, ""},
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class SetValueTable : public ::testing::TestWithParam<Case> {};

TEST_P(SetValueTable, RefusedLikeACriteriaCellOrStored)
{
    const Case& c = GetParam();
    const TypedSetValue v = NormaliseTypedSetValue(QString::fromUtf8(c.typed), ConditionSettings{}, 0);
    EXPECT_EQ(v.refused, c.refused);
    EXPECT_EQ(v.text, QString::fromUtf8(c.stored));
    if (c.refused) {
        EXPECT_EQ(v.prompt, SeparatorRefusalPrompt());
    }
    // The same check as the criteria grid's.
    EXPECT_EQ(v.refused, !IsSingleStatementFragment(QString::fromUtf8(c.typed)));
}

INSTANTIATE_TEST_SUITE_P(Cases, SetValueTable, ::testing::ValuesIn(kCases));

}  // namespace

// A comment would take in the assignments after it on the SET list's one line: refused with its
// reason in every engine's reading, but not inside a literal, a quoted name or a date-delimited
// value.
TEST(SetValueComment, IsRefusedWithItsReason)
{
    struct CommentCase {
        const char* typed;
        bool refused;
        const char* dateDelimiter = "'";
    };
    const CommentCase cases[] = {
        {"NULL -- cleared", true},    {"NULL--", true},           {"5 /* five */", true},
        {"5 # five", true},  // a comment where # opens one
        {"#2021-07-03#", false, "#"}, {"#2021-07-03", true, "#"}, {"'-- not a comment'", false},
        {"\"a--b\"", false},          {"10 - -5", false},         {"NULL", false},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ConditionSettings s;
        s.dateDelimiter = QString::fromUtf8(c.dateDelimiter);
        const TypedSetValue v = NormaliseTypedSetValue(QString::fromUtf8(c.typed), s, 0);
        EXPECT_EQ(v.refused, c.refused);
        if (c.refused) {
            EXPECT_EQ(v.prompt, CommentRefusalPrompt());
        } else {
            EXPECT_EQ(v.text, QString::fromUtf8(c.typed));
        }
    }
}
