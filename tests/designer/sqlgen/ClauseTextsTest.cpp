// FROM, SELECT list, GROUP BY and ORDER BY from tiny models.
#include "designer/sqlgen/ClauseTexts.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::sqlgen;

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

// Reads the name count before the move, because the move leaves `names` empty; the table-list
// count and the selected tables therefore always agree.
FromInput tables(QStringList names)
{
    FromInput in;
    in.tableListCount = int(names.size());
    in.selectedTables = std::move(names);
    return in;
}

TEST(FromClause, WithoutJoins)
{
    EXPECT_EQ(FromClauseText(tables({s("Customers"), s("Orders")})), s("FROM Customers, Orders"));

    // With qualified names, a name holding a dot gains an alias made by dropping its last dotted
    // part, inside the brackets if it has them: "customers.txt" gives "customers" and "[order
    // data.csv]" gives "[order data]", while "Products" has no dot and stays bare.
    FromInput q = tables({s("customers.txt"), s("[order data.csv]"), s("Products")});
    q.qualifiedTableNames = true;
    EXPECT_EQ(FromClauseText(q), s("FROM customers.txt customers, [order data.csv] [order data], Products"));

    FromInput cat = tables({s("cat.dbo.sales.txt")});
    cat.qualifiedTableNames = true;
    EXPECT_EQ(FromClauseText(cat), s("FROM cat.dbo.sales.txt cat.dbo.sales"));

    // Without qualified names the dotted and bracketed names are written exactly as given.
    EXPECT_EQ(FromClauseText(tables({s("dbo.Orders")})), s("FROM dbo.Orders"));
    EXPECT_EQ(FromClauseText(tables({s("[Order Details]")})), s("FROM [Order Details]"));
}

TEST(FromClause, EmptyWhenNoTableIsLeft)
{
    // An empty table list gives an empty text, not a bare "FROM ".
    EXPECT_EQ(FromClauseText(tables({})), QString());  // not the old tables
    FromInput host = tables({});
    host.allowTableSelection = false;  // the host chose the tables: the list does not count
    EXPECT_EQ(FromClauseText(host), s("FROM "));
}

// The join chain replaces the tables it uses; the rest follow it. Here a dotted name gains the
// text before its first dot as alias ("dbo.Products dbo", "cat.dbo.sales.txt cat"), unlike the
// qualified-name case above.
TEST(FromClause, WithTheJoinChain)
{
    FromInput in = tables({s("A"), s("B"), s("dbo.Products"), s("a")});
    in.hasJoins = true;
    in.joinChain = s("(A INNER JOIN B ON A.ID = B.ID)");
    in.joinTablesUsed = {s("A"), s("B")};
    // "a" still follows the chain, so matching against the tables the joins use is case-sensitive:
    // only "A" and "B" are left out.
    EXPECT_EQ(FromClauseText(in), s("FROM (A INNER JOIN B ON A.ID = B.ID), dbo.Products dbo, a"));
    in.selectedTables = {s("A"), s("B")};
    // When every selected table is in the chain, the chain alone follows "FROM".
    EXPECT_EQ(FromClauseText(in), s("FROM (A INNER JOIN B ON A.ID = B.ID)"));
    in.selectedTables = {s("cat.dbo.sales.txt")};
    EXPECT_EQ(FromClauseText(in), s("FROM (A INNER JOIN B ON A.ID = B.ID), cat.dbo.sales.txt cat"));
}

SelectInput selectModel()
{
    SelectInput in;
    in.tableListCount = 2;
    in.selectedFields = {s("Orders.OrderID"), s("Customers.City")};
    // Only the first calculated field has output "YES"; the one marked "No" is absent from the
    // expected select list.
    in.calcFields = {{s("Orders.Amount * 1.2"), s("Gross"), s("YES")}, {s("Orders.Amount * 2"), s("Double"), s("No")}};
    in.distinct = true;
    return in;
}

std::vector<GroupByRow> groupedRows()
{
    return {{s("Customers.City"), s("Customers.City"), s(""), s("YES"), false},
            {s("Orders.Amount"), s("SUM(Orders.Amount)"), s("TotalAmount"), s("Yes"), false},
            {s("Orders.Region"), s("Orders.Region"), s(""), s("NO"), false}};
}

TEST(SelectList, UngroupedWithDistinctAndCalculatedFields)
{
    EXPECT_EQ(SelectClauseText(selectModel()),
              s("SELECT DISTINCT Orders.OrderID, Customers.City, Orders.Amount * 1.2 AS Gross"));
    SelectInput none;
    none.tableListCount = 1;
    EXPECT_EQ(SelectClauseText(none), s("SELECT "));
    none.distinct = true;
    EXPECT_EQ(SelectClauseText(none), s("SELECT DISTINCT "));
    none.tableListCount = 0;
    EXPECT_EQ(SelectClauseText(none), QString());
}

TEST(SelectList, GroupedWithAliases)
{
    // Grouping changes the source of the list: the expected text has no DISTINCT and no selected
    // plain fields, only shown grouping rows (their expression plus alias when one is set) and
    // then the shown calculated fields.
    SelectInput in = selectModel();
    in.groupBy = groupedRows();
    in.calcFields = {{s("COUNT(Orders.OrderID)"), s("OrderCount"), s("YES")},
                     {s("Orders.Amount * 1.2"), s("Gross"), s("YES")},
                     {s("max(Orders.Amount) * 2"), s("Peak"), s("Yes")}};
    // The shown calculated field without an aggregate is output and grouped on; "Yes" is not shown.
    EXPECT_EQ(SelectClauseText(in), s("SELECT Customers.City, SUM(Orders.Amount) AS TotalAmount, COUNT(Orders.OrderID) "
                                      "AS OrderCount, Orders.Amount * 1.2 AS Gross"));
    // Grouped on: the grouping rows whose expression has no aggregate, "NO" rows included
    // (Orders.Region), then shown calculated fields without an aggregate. SUM, COUNT and the
    // unshown max field stay out.
    EXPECT_EQ(GroupByClauseText(in.groupBy, in.calcFields),
              s("GROUP BY Customers.City, Orders.Region, Orders.Amount * 1.2"));
    // Without grouping rows nothing is grouped on.
    EXPECT_EQ(GroupByClauseText({}, in.calcFields), QString());
}

// One row of the table below: a calculated field's expression and output flag, with the
// select-list tail and the GROUP BY text it must give.
struct CalcInGroupCase {
    const char* expression;
    const char* output;  // OutputYes/No
    const char* select;  // what the calculated field adds to the select list after "SELECT City, "
    const char* groupBy;
};

// A grouped query (on City) with one calculated field.
const CalcInGroupCase kCalcInGroup[] = {
    {"UPPER(Orders.ShipName)", "YES", ", UPPER(Orders.ShipName) AS X", "GROUP BY City, UPPER(Orders.ShipName)"},
    {"[Order Details].Quantity * 2", "YES", ", [Order Details].Quantity * 2 AS X",
     "GROUP BY City, [Order Details].Quantity * 2"},
    {"City", "YES", ", City AS X", "GROUP BY City"},  // grouped on already
    {"SUM(Orders.Freight) / 2", "YES", ", SUM(Orders.Freight) / 2 AS X", "GROUP BY City"},
    {"Orders.Freight * 2", "No", "", "GROUP BY City"},  // not shown: not grouped on
    // Constants are shown as they are: never grouped on.
    {"1", "YES", ", 1 AS X", "GROUP BY City"},
    {"-(2.5 * 4)", "YES", ", -(2.5 * 4) AS X", "GROUP BY City"},
    {"'Total' || ' ' || 'sales'", "YES", ", 'Total' || ' ' || 'sales' AS X", "GROUP BY City"},
    {"NULL", "YES", ", NULL AS X", "GROUP BY City"},
    {"X'00' /* a blob */", "YES", ", X'00' /* a blob */ AS X", "GROUP BY City"},
    {"'it''s' || Orders.ShipName", "YES", ", 'it''s' || Orders.ShipName AS X",
     "GROUP BY City, 'it''s' || Orders.ShipName"},
};

TEST(SelectList, AShownCalculatedFieldOfAGroupedQueryIsGroupedOnUnlessItIsAnAggregateOrAConstant)
{
    for (const CalcInGroupCase& c : kCalcInGroup) {
        SelectInput in;
        in.tableListCount = 1;
        // A single shown grouping row on City, so every expected select text begins "SELECT City"
        // and every GROUP BY begins with City.
        in.groupBy = {{s("City"), s("City"), s(""), s("YES"), false}};
        in.calcFields = {{s(c.expression), s("X"), s(c.output)}};
        EXPECT_EQ(SelectClauseText(in), s("SELECT City") + s(c.select)) << c.expression;
        EXPECT_EQ(GroupByClauseText(in.groupBy, in.calcFields), s(c.groupBy)) << c.expression;
    }
}

// A grouping row the panel made on a calculated field shows it with its alias already: the
// calculated field is neither written nor grouped on a second time.
TEST(SelectList, ACalculatedFieldAGroupingRowShowsIsWrittenOnce)
{
    SelectInput in;
    in.tableListCount = 1;
    // The grouping row holds the calculated expression as its field, with an empty expression; the
    // alias entry ties that field to "Twice", which the select list writes after it.
    in.groupBy = {{s("Orders.Freight * 2"), s(""), s(""), s("YES"), false}};
    in.calcFields = {{s("Orders.Freight * 2"), s("Twice"), s("YES")}};
    in.aliases = {{s("Orders.Freight * 2"), s("Twice")}};
    EXPECT_EQ(SelectClauseText(in), s("SELECT Orders.Freight * 2 AS Twice"));
    EXPECT_EQ(GroupByClauseText(in.groupBy, in.calcFields), s("GROUP BY Orders.Freight * 2"));
}

TEST(SelectList, GroupingRowWithoutAliasWritesTheFieldAlone)
{
    SelectInput in;
    in.tableListCount = 1;
    // An empty expression makes the select list fall back to the field; the alias map alone
    // decides whether "AS" follows.
    in.groupBy = {{s("Orders.Total"), s(""), s(""), s("YES"), false}};
    EXPECT_EQ(SelectClauseText(in), s("SELECT Orders.Total"));
    in.aliases = {{s("Orders.Total"), s("Total")}};
    EXPECT_EQ(SelectClauseText(in), s("SELECT Orders.Total AS Total"));
}

TEST(GroupBy, OnlyPlainRowsWithoutAggregateCalls)
{
    EXPECT_EQ(GroupByClauseText({}, {}), QString());
    EXPECT_EQ(GroupByClauseText({{s("Orders.Amount"), s("SUM(Orders.Amount)"), s("TotalAmount"), s("YES"), false},
                                 {s("Orders.Freight"), s("SUM(Orders.Freight)"), s("TotalFreight"), s("YES"), false}},
                                {}),
              QString());
    // The aggregate is found in lowercase too, and in the field when the expression is empty;
    // output "NO" does not keep Orders.ID out of the grouping.
    EXPECT_EQ(GroupByClauseText({{s("max(Orders.Amount)"), s(""), s(""), s("NO"), false},
                                 {s("Orders.ID"), s("Orders.ID"), s(""), s("NO"), false}},
                                {}),
              s("GROUP BY Orders.ID"));
}

std::vector<OrderByRow> orderRows()
{
    // Customers.City appears twice, in the first and fifth rows, so the cases below show when a
    // repeat is written.
    return {{s("Customers.City"), s("Customers.City ASC")},
            {s("Orders.OrderDate"), s("Orders.OrderDate DESC")},
            {s("SUM(Orders.Amount)"), s("SUM(Orders.Amount) DESC")},
            {s("Orders.Amount"), s("Orders.Amount ASC")},
            {s("Customers.City"), s("Customers.City ASC")},
            {s("COUNT(Orders.OrderID)"), s("COUNT(Orders.OrderID) DESC")}};
}

TEST(OrderBy, FourCasesOfTheWorkedExample)
{
    const std::vector<GroupByRow> groups = {{s("Customers.City"), s("Customers.City"), s(""), s("YES"), false},
                                            {s("Orders.Amount"), s("SUM(Orders.Amount)"), s("T"), s("YES"), false}};
    const std::vector<CalcFieldRow> calcs = {{s("COUNT(Orders.OrderID)"), s("C"), s("YES")}};
    // No grouping and no calculated fields: the second Customers.City ASC is dropped, giving five
    // entries.
    EXPECT_EQ(OrderByClauseText(orderRows(), {}, {}),
              s("ORDER BY Customers.City ASC, Orders.OrderDate DESC, SUM(Orders.Amount) DESC, Orders.Amount ASC, "
                "COUNT(Orders.OrderID) DESC"));
    // With the calculated field but no grouping, all six entries are written, the repeated
    // Customers.City included.
    EXPECT_EQ(OrderByClauseText(orderRows(), {}, calcs),
              s("ORDER BY Customers.City ASC, Orders.OrderDate DESC, SUM(Orders.Amount) DESC, Orders.Amount ASC, "
                "Customers.City ASC, COUNT(Orders.OrderID) DESC"));
    // With grouping rows only, just Customers.City ASC and SUM(Orders.Amount) DESC are kept;
    // OrderDate, plain Orders.Amount and the COUNT entry drop out.
    EXPECT_EQ(OrderByClauseText(orderRows(), groups, {}), s("ORDER BY Customers.City ASC, SUM(Orders.Amount) DESC"));
    // Adding the calculated field brings back Orders.Amount ASC and COUNT(Orders.OrderID) DESC,
    // which is four entries.
    EXPECT_EQ(OrderByClauseText(orderRows(), groups, calcs),
              s("ORDER BY Customers.City ASC, SUM(Orders.Amount) DESC, Orders.Amount ASC, COUNT(Orders.OrderID) DESC"));
}

// A grouped query orders by a calculated field it groups on; one it does not show stays out.
TEST(OrderBy, AGroupedQueryOrdersByACalculatedFieldItGroupsOn)
{
    const std::vector<GroupByRow> groups = {{s("City"), s("City"), s(""), s("YES"), false}};
    const std::vector<OrderByRow> order = {{s("Orders.Freight * 2"), s("Orders.Freight * 2 DESC")}};
    EXPECT_EQ(OrderByClauseText(order, groups, {{s("Orders.Freight * 2"), s("Twice"), s("YES")}}),
              s("ORDER BY Orders.Freight * 2 DESC"));
    // When the one order entry is dropped, the result is an empty text, not "ORDER BY ".
    EXPECT_EQ(OrderByClauseText(order, groups, {{s("Orders.Freight * 2"), s("Twice"), s("No")}}), QString());
}

TEST(OrderBy, RepeatsAreWholeEntries)
{
    // "T.ID ASC" sits inside "XT.ID ASC" yet is kept, so a repeat is found only by comparing whole
    // entries.
    EXPECT_EQ(OrderByClauseText({{s("XT.ID"), s("XT.ID ASC")}, {s("T.ID"), s("T.ID ASC")}}, {}, {}),
              s("ORDER BY XT.ID ASC, T.ID ASC"));
    EXPECT_EQ(OrderByClauseText({}, {}, {}), QString());
    // The only order entry is on a field the query does not group on, so nothing is left and the
    // text is empty.
    EXPECT_EQ(OrderByClauseText({{s("X"), s("X ASC")}}, {{s("Y"), s("Y"), s(""), s("YES"), false}}, {}), QString());
}

}  // namespace
