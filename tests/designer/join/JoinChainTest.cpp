// The join text of FROM from join rows, for the worked shapes: one join, a join with an AND
// condition, a full outer join with a changed operator; the row one Add Join writes; the field
// pair a locked table pair preselects.
#include "designer/join/JoinChain.h"

#include <gtest/gtest.h>

using tvl::join::JoinChainText;
using tvl::join::JoinRow;

namespace {

// Row fields in order: the from-table, the join word, the to-table with "ON", the left field, the
// operator and the right field. This row alone renders as one bracketed join.
const JoinRow kCustomersOrders{"Customers", "INNER JOIN",       "Orders ON", "Customers.CustomerID",
                               "=",         "Orders.CustomerID"};
const JoinRow kCustomersOrdersLeft{"Customers", "LEFT OUTER JOIN",  "Orders ON", "Customers.CustomerID",
                                   "=",         "Orders.CustomerID"};
// A later join row leaves the from-table empty. The chain wraps everything before it in a new
// bracket level and continues with " INNER JOIN …", which leaves two blanks after the inner
// closing bracket.
const JoinRow kOrdersDetails{"", "INNER JOIN", "[Order Details] ON", "Orders.OrderID", "=", "[Order Details].OrderID"};
// An AND row has no table and no join word. It extends the current bracket with "AND left op
// right" instead of opening a new level.
const JoinRow kOrdersDetailsAnd{"", "", "AND", "Orders.OrderDate", "<=", "[Order Details].ShipDate"};
// The ">" operator is carried into the text as written, independent of the FULL OUTER JOIN word.
const JoinRow kDetailsProducts{"",  "FULL OUTER JOIN",   "Products ON", "[Order Details].ProductID",
                               ">", "Products.ProductID"};

struct Case {
    const char* name;
    std::vector<JoinRow> rows;
    const char* text;
};

class JoinChain : public ::testing::TestWithParam<Case> {};

TEST_P(JoinChain, TextFollowsTheRows) { EXPECT_EQ(JoinChainText(GetParam().rows), QString::fromUtf8(GetParam().text)); }

// The lambda makes each case's name the test name, so a failure names the join shape.
INSTANTIATE_TEST_SUITE_P(
    Examples, JoinChain,
    ::testing::Values(
        Case{"NoJoins", {}, ""},
        Case{
            "OneJoin", {kCustomersOrders}, "(Customers INNER JOIN Orders ON Customers.CustomerID = Orders.CustomerID)"},
        Case{"ThreeTablesWithAnd",
             {kCustomersOrdersLeft, kOrdersDetails, kOrdersDetailsAnd},
             "((Customers LEFT OUTER JOIN Orders ON Customers.CustomerID = Orders.CustomerID)  INNER JOIN [Order "
             "Details] ON Orders.OrderID = [Order Details].OrderID AND Orders.OrderDate <= [Order Details].ShipDate)"},
        Case{"FourTablesFullOuter",
             {kCustomersOrdersLeft, kOrdersDetails, kOrdersDetailsAnd, kDetailsProducts},
             "(((Customers LEFT OUTER JOIN Orders ON Customers.CustomerID = Orders.CustomerID)  INNER JOIN [Order "
             "Details] ON Orders.OrderID = [Order Details].OrderID AND Orders.OrderDate <= [Order Details].ShipDate)  "
             "FULL OUTER JOIN Products ON [Order Details].ProductID > Products.ProductID)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using tvl::join::MakeJoinRow;
using tvl::join::MatchFieldPair;
using tvl::join::NewJoinCondition;

struct RowCase {
    const char* name;
    NewJoinCondition in;
    JoinRow row;
};

class NewJoinRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(NewJoinRow, HoldsWhatTheConditionWrites) { EXPECT_EQ(MakeJoinRow(GetParam().in), GetParam().row); }

// By these cases the symbol picks the join word: "=" gives INNER JOIN, "<>" FULL OUTER JOIN, ">="
// LEFT OUTER JOIN, and "?" none. The row's operator is "=" in each case. The first flag fills the
// from-table, the second makes an AND row, and the third turns "a.b" into "a.b a".
INSTANTIATE_TEST_SUITE_P(
    Conditions, NewJoinRow,
    ::testing::Values(
        RowCase{"FirstJoin",
                {"Customers", "Orders", "Customers.CustomerID", "Orders.CustomerID", "=", true, false, false},
                kCustomersOrders},
        RowCase{"LaterJoinHasNoFromTable",
                {"[Order Details]", "Products", "[Order Details].ProductID", "Products.ProductID", "<>", false, false,
                 false},
                {"", "FULL OUTER JOIN", "Products ON", "[Order Details].ProductID", "=", "Products.ProductID"}},
        RowCase{"AndRow",
                {"Orders", "[Order Details]", "Orders.OrderDate", "[Order Details].ShipDate", "=", false, true, false},
                {"", "", "AND", "Orders.OrderDate", "=", "[Order Details].ShipDate"}},
        RowCase{"UnknownSymbolGivesNoWord",
                {"A", "B", "A.x", "B.x", "?", true, false, false},
                {"A", "", "B ON", "A.x", "=", "B.x"}},
        RowCase{"QualifiedTables",
                {"a.b", "c.d", "a.x", "c.y", ">=", true, false, true},
                {"a.b a", "LEFT OUTER JOIN", "c.d c ON", "a.x", "=", "c.y"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MatchCase {
    const char* name;
    QStringList from;
    const char* toTable;
    QStringList to;
    std::pair<int, int> match;
};

class FieldPair : public ::testing::TestWithParam<MatchCase> {};

// Returns the from-list index and the to-list index of the first from-field, in from-list order,
// whose name also occurs in the to-list under the to-table as written, or {-1,-1} otherwise. For
// example, A.ID at 0 matches B.ID at 1 even though B.Name comes first.
TEST_P(FieldPair, FirstSharedNameInFromOrder)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(MatchFieldPair(c.from, QString::fromUtf8(c.toTable), c.to), c.match);
}

// Matching is case-sensitive (ID vs Id fails). With to-table "s.t", the field "y.ID" never matches
// "x.ID".
INSTANTIATE_TEST_SUITE_P(
    Lists, FieldPair,
    ::testing::Values(MatchCase{"FromListFirst", {"A.ID", "A.Name"}, "B", {"B.Name", "B.ID"}, {0, 1}},
                      MatchCase{"CaseCounts", {"A.ID"}, "B", {"B.Id"}, {-1, -1}},
                      MatchCase{"QuotedNames",
                                {"[Order Lines].[Unit Price]"},
                                "[Price List]",
                                {"[Price List].Code", "[Price List].[Unit Price]"},
                                {0, 1}},
                      MatchCase{"AliasedFieldsNeverMatch", {"x.ID"}, "s.t", {"y.ID"}, {-1, -1}},
                      MatchCase{"NoFields", {}, "B", {"B.ID"}, {-1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
