// The rules of the design-time connection settings: entries of the available list, the table
// types each command type lists, the table string and the timeout texts.
#include "core/DesignConnection.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

// One row of the table-entry cases: the qualifier text, plus the catalog and schema that go to
// TableEntry for a table always named Orders, with the entry expected back.
struct EntryCase {
    const char* qualifier;
    const char* catalog;
    const char* schema;
    const char* expected;  // nullptr: no entry
};

// A parameterized fixture, so FollowTheQualifier runs once for each EntryCase listed in the
// instantiation below.
class Entries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(Entries, FollowTheQualifier)
{
    const EntryCase& c = GetParam();
    const std::optional<QString> e = TableEntry(QString::fromUtf8(c.qualifier), QString::fromUtf8(c.catalog),
                                                QString::fromUtf8(c.schema), QStringLiteral("Orders"));
    // A case that expects no entry passes only when TableEntry gives an empty optional. Returning
    // here skips the text comparison.
    if (!c.expected) {
        EXPECT_FALSE(e.has_value());
        return;
    }
    // ASSERT ends the case before the optional is dereferenced if TableEntry wrongly gave nothing.
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->toStdString(), c.expected);
}

// An empty catalog or schema is left out, not written as an empty piece. For example, "Schema and
// Catalog" with catalog "" and schema "dbo" gives "dbo.Orders", and a catalog without a schema
// gives plain "Orders". Qualifier texts match with exact case, so "schema only" and an empty
// qualifier give no entry.
INSTANTIATE_TEST_SUITE_P(Cases, Entries,
                         ::testing::Values(EntryCase{"None", "sales", "dbo", "Orders"},
                                           EntryCase{"Schema Only", "sales", "dbo", "dbo.Orders"},
                                           EntryCase{"Schema Only", "sales", "", "Orders"},
                                           EntryCase{"Schema and Catalog", "sales", "dbo", "sales.dbo.Orders"},
                                           EntryCase{"Schema and Catalog", "", "dbo", "dbo.Orders"},
                                           EntryCase{"Schema and Catalog", "sales", "", "Orders"},
                                           EntryCase{"Schema and Catalog", "", "", "Orders"},
                                           EntryCase{"schema only", "sales", "dbo", nullptr},
                                           EntryCase{"", "sales", "dbo", nullptr}));

// Each of eight table types is tried under every command type. "Tables" lists TABLE, LINK and
// PASS-THROUGH, "Views" lists only VIEW, and "Both" lists either. Types compare with case, so
// "table" is listed by none, and the lowercase command type "tables" lists nothing.
TEST(CommandTypes, ListOnlyTheirTableTypesComparedExactly)
{
    const char* types[] = {"TABLE", "VIEW", "LINK", "PASS-THROUGH", "SYSTEM TABLE", "SYSTEM VIEW", "table", "ALIAS"};
    const char* tables[] = {"TABLE", "LINK", "PASS-THROUGH"};
    for (const char* t : types) {
        const QString type = QString::fromUtf8(t);
        // The expectation uses exact QString equality against the tables array, so it holds the
        // code under test to the same case-sensitive rule.
        const bool isTable =
            std::any_of(std::begin(tables), std::end(tables), [&](const char* x) { return type == x; });
        const bool isView = type == QLatin1String("VIEW");
        EXPECT_EQ(ListsTableType(QStringLiteral("Tables"), type), isTable) << t;
        EXPECT_EQ(ListsTableType(QStringLiteral("Views"), type), isView) << t;
        EXPECT_EQ(ListsTableType(QStringLiteral("Both"), type), isTable || isView) << t;
        EXPECT_FALSE(ListsTableType(QStringLiteral("tables"), type)) << t;
    }
    // IsCommandType compares with case too: "BOTH" and the empty text are refused.
    EXPECT_TRUE(IsCommandType(QStringLiteral("Views")));
    EXPECT_FALSE(IsCommandType(QStringLiteral("")));
    EXPECT_FALSE(IsCommandType(QStringLiteral("BOTH")));
}

// QualifierText maps 0, 1 and 2 to the three texts and any other value, negative ones included, to
// an empty string. QualifierValue reverses it and gives -1 for a text that differs even only in
// case.
TEST(Qualifiers, MapTextsToValuesBothWays)
{
    EXPECT_EQ(QualifierText(0), QStringLiteral("Schema and Catalog"));
    EXPECT_EQ(QualifierText(1), QStringLiteral("Schema Only"));
    EXPECT_EQ(QualifierText(2), QStringLiteral("None"));
    EXPECT_TRUE(QualifierText(3).isEmpty());
    EXPECT_TRUE(QualifierText(-1).isEmpty());
    for (int v = 0; v <= 2; ++v) EXPECT_EQ(QualifierValue(QualifierText(v)), v);
    EXPECT_EQ(QualifierValue(QStringLiteral("none")), -1);
}

// BuildTableString puts the ';' separator before every name, and gives a null QString for no
// names. SplitTableString drops the empty pieces that leading, doubled or trailing separators
// make, and keeps spaces inside a name.
TEST(TableString, BeginsWithTheSeparatorAndReadsBackWithoutEmptyPieces)
{
    EXPECT_EQ(BuildTableString({}), QString());
    EXPECT_EQ(BuildTableString({QStringLiteral("Orders"), QStringLiteral("dbo.Order Details")}),
              QStringLiteral(";Orders;dbo.Order Details"));
    EXPECT_EQ(SplitTableString(QStringLiteral(";Orders;;dbo.Customers;")),
              (QStringList{QStringLiteral("Orders"), QStringLiteral("dbo.Customers")}));
    EXPECT_TRUE(SplitTableString(QString()).isEmpty());
}

struct TimeoutCase {
    const char* text;
    int seconds;  // -1: not accepted
};

class Timeouts : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(Timeouts, AcceptNumbersOfAtLeastZeroThatFitTheProperty)
{
    const std::optional<qint32> s = TimeoutSeconds(QString::fromUtf8(GetParam().text));
    // value_or(-1) makes an unexpected empty optional fail against a non-negative expectation
    // instead of throwing.
    if (GetParam().seconds < 0)
        EXPECT_FALSE(s.has_value()) << GetParam().text;
    else
        EXPECT_EQ(s.value_or(-1), GetParam().seconds) << GetParam().text;
}

// Surrounding spaces are trimmed. "2.5" gives 2 and "3.5" gives 4, so halves go to the even
// neighbour, and "1e2" gives 100. 2147483647 is accepted, while 2147483648 and "1e12" are refused.
// "-0.4" and "-0.5" are refused even though they would round to zero.
INSTANTIATE_TEST_SUITE_P(Cases, Timeouts,
                         ::testing::Values(TimeoutCase{"60", 60}, TimeoutCase{"0", 0}, TimeoutCase{" 15 ", 15},
                                           TimeoutCase{"2.5", 2}, TimeoutCase{"3.5", 4}, TimeoutCase{"1e2", 100},
                                           TimeoutCase{"2147483647", 2147483647}, TimeoutCase{"", -1},
                                           TimeoutCase{"a", -1}, TimeoutCase{"-", -1}, TimeoutCase{"-1", -1},
                                           TimeoutCase{"-0.5", -1}, TimeoutCase{"-0.4", -1}, TimeoutCase{"1e12", -1},
                                           TimeoutCase{"2147483648", -1}));

}  // namespace
