// An UPDATE SET value: refused exactly where a criteria cell is refused for a second statement
// or a text left open, otherwise the value without a leading "=" (dates: DateLiteralTest).
#include "designer/panel/rules/TypedCriterion.h"
#include "designer/panel/rules/TypedSetValue.h"
#include "platform/data/DataTypes.h"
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
        // The prompt names what was found and where.
        EXPECT_TRUE(v.prompt.startsWith(SeparatorRefusalPrompt() + QStringLiteral(" Found: ")))
            << v.prompt.toStdString();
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
        {"NULL -- cleared", true},
        {"NULL--", true},
        {"5 /* five */", true},
        {"5 # five", true},  // a comment where # opens one
        {"#2021-07-03#", false, "#"},
        {"'-- not a comment'", false},
        {"\"a--b\"", false},
        {"10 - -5", false},
        {"NULL", false},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ConditionSettings s;
        s.dateDelimiter = QString::fromUtf8(c.dateDelimiter);
        const TypedSetValue v = NormaliseTypedSetValue(QString::fromUtf8(c.typed), s, 0);
        EXPECT_EQ(v.refused, c.refused);
        if (c.refused) {
            EXPECT_TRUE(v.prompt.startsWith(CommentRefusalPrompt() + QStringLiteral(" Found: ")))
                << v.prompt.toStdString();
        } else {
            EXPECT_EQ(v.text, QString::fromUtf8(c.typed));
        }
    }
    // A date value left open is refused as what it is, before any comment a reading finds in it.
    ConditionSettings hash;
    hash.dateDelimiter = QStringLiteral("#");
    const TypedSetValue open = NormaliseTypedSetValue(QStringLiteral("#2021-07-03"), hash, 0);
    EXPECT_TRUE(open.refused);
    EXPECT_TRUE(open.prompt.endsWith(QStringLiteral("Found: the # at position 1 is never closed.")))
        << open.prompt.toStdString();
}

// What a SET value means for its column: a currency value or a grouped number is the number on a
// numeric column and the text on a text column; a date that names no day, a number grouped other
// than in threes, a parameter marker, a text that is not well-formed and a value that is not one
// closed value are refused with a reason.
TEST(SetValueColumns, FollowTheColumnOrAreRefusedWithAReason)
{
    struct ColumnCase {
        const char* typed;
        long type;
        const char* stored;  // nullptr: refused
        const char* reason = "";
    };
    const ColumnCase cases[] = {
        {"$5", adCurrency, "5"},
        {"= $1,000.50", adDouble, "1000.50"},
        {"$5", adVarWChar, "'$5'"},
        {"1,000", adVarWChar, "'1,000'"},
        {"1,00", adInteger, nullptr, "1,00 is not a number"},
        {"29/02/2023", adDBTimeStamp, nullptr, "29/02/2023 is not a date"},
        {"29/02/2023", adVarWChar, "'29/02/2023'"},
        {"$abc", adVarWChar, nullptr, "$abc would reach the database as a parameter"},
        {"Freight * ?", adCurrency, nullptr, "? would reach the database as a parameter"},
        {"'$abc'", adVarWChar, "'$abc'"},
        // The one value rule, as in a criteria cell.
        {"007", adVarWChar, "'007'"},
        {"= +5 ", adVarWChar, "'+5'"},
        {"007", adInteger, "007"},
        {"1 000", adInteger, nullptr, "1 000 is not a number as the display settings write one"},
        {"1/2/2022", adNumeric, nullptr, "1/2/2022 is a date, but the column holds numbers"},
        {"2022-01-01", adBigInt, nullptr, "2022-01-01 is a date, but the column holds numbers"},
        {"'2023-02-29'", adDBDate, nullptr, "2023-02-29 is not a date"},
        {"1/2/2022 10:30", adDBDate, nullptr, "holds a time of day"},
        {"2022-01-02 10:00:00.5", adDBTimeStamp, "'2022-01-02 10:00:00.5'"},
        // One closed value: what would reach into the assignments around it or the WHERE clause
        // after it is refused with the criteria cell's reason and position; a comma inside
        // parentheses, a literal or a number the rule reads stays.
        {"'x' WHERE OrderID = 10001", adVarWChar, nullptr, "Found: WHERE at position 5 stands outside a subquery."},
        {"= 'x', Freight = 0", adVarWChar, nullptr, "Found: the ',' at position 6 stands outside parentheses."},
        {"(SELECT 9 WHERE 1 IN (1", adInteger, nullptr, "Found: the '(' at position 1 is never closed."},
        {"7))", adInteger, nullptr, "Found: the ')' at position 2 closes no '('."},
        {"7, 8", adInteger, nullptr, "a comma only inside parentheses"},
        {"(SELECT MAX(Freight) FROM Orders WHERE ShipVia IN (1, 2))", adCurrency,
         "(SELECT MAX(Freight) FROM Orders WHERE ShipVia IN (1, 2))"},
        {"COALESCE(Freight, 0)", adCurrency, "COALESCE(Freight, 0)"},
        {"'a, b'", adVarWChar, "'a, b'"},
        {"1,000", adInteger, "1000"},
        {"834,86", adDouble, nullptr, "If the comma marks the decimals, write 834.86."},
        {"1/2024", adDBDate, nullptr, "1/2024 is not a whole date"},
        {"'01/02/2022'", adDBDate, "'2022-01-02'"},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ConditionSettings s;
        s.engine = SqlEngine::SQLite;
        const TypedSetValue v = NormaliseTypedSetValue(QString::fromUtf8(c.typed), s, c.type);
        EXPECT_EQ(v.refused, c.stored == nullptr);
        EXPECT_EQ(v.text, QString::fromUtf8(c.stored));
        if (!c.stored) {
            EXPECT_TRUE(v.prompt.contains(QString::fromUtf8(c.reason))) << v.prompt.toStdString();
        }
    }
    const TypedSetValue lone = NormaliseTypedSetValue(QStringLiteral("'a") + QChar(0xd800) + u'\'', {}, adVarWChar);
    EXPECT_TRUE(lone.refused);
    EXPECT_TRUE(lone.prompt.contains(QStringLiteral("not valid text"))) << lone.prompt.toStdString();
}
