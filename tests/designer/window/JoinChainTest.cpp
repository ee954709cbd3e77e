// The join text of FROM from join rows, for the worked shapes: one join, a join with an AND
// condition, a full outer join with a changed operator.
#include "designer/window/JoinChain.h"

#include <gtest/gtest.h>

using tvl::window::JoinChainText;
using tvl::window::JoinRow;

namespace {

// Each join row holds six cells in the order the expected text uses them: first table, join words,
// joined table with ON, left field, operator, right field.
const JoinRow kCustomersOrders{"Customers", "INNER JOIN", "Orders ON", "Customers.CustomerID", "=", "Orders.CustomerID"};
const JoinRow kCustomersOrdersLeft{"Customers", "LEFT OUTER JOIN", "Orders ON", "Customers.CustomerID", "=",
                                   "Orders.CustomerID"};
// An empty first cell continues the chain: the text so far gets another pair of parentheses around
// it, then two blanks and this join, as in ThreeTablesWithAnd.
const JoinRow kOrdersDetails{"", "INNER JOIN", "[Order Details] ON", "Orders.OrderID", "=", "[Order Details].OrderID"};
// With no join words and AND in the third cell, this row adds a condition inside the preceding
// join's parentheses rather than opening a new join.
const JoinRow kOrdersDetailsAnd{"", "", "AND", "Orders.OrderDate", "<=", "[Order Details].ShipDate"};
const JoinRow kDetailsProducts{"", "FULL OUTER JOIN", "Products ON", "[Order Details].ProductID", ">",
                               "Products.ProductID"};

// The name becomes the test's suffix through the lambda at the end, so each name must be unique
// and valid as a test name.
struct Case {
    const char* name;
    std::vector<JoinRow> rows;
    const char* text;
};

class JoinChain : public ::testing::TestWithParam<Case> {};

TEST_P(JoinChain, TextFollowsTheRows) { EXPECT_EQ(JoinChainText(GetParam().rows), QString::fromUtf8(GetParam().text)); }

// An empty row list must give an empty string, not empty parentheses.
INSTANTIATE_TEST_SUITE_P(
    Examples, JoinChain,
    ::testing::Values(
        Case{"NoJoins", {}, ""},
        Case{"OneJoin", {kCustomersOrders}, "(Customers INNER JOIN Orders ON Customers.CustomerID = Orders.CustomerID)"},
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
