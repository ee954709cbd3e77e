// The criteria columns, the WHERE/HAVING split, repeated rows, removed tables, Query Fields.
#include "core/AggregateFunctions.h"
#include "designer/sqlgen/CriteriaModel.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::sqlgen;

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }
GroupByRow group(const char* field, const char* groupBy, const char* alias, const char* out = "YES")
{
    return {s(field), s(groupBy), s(alias), s(out), false};
}
// Builds a CalcFieldRow from its expression, alias and output flag, in that order.
CalcFieldRow calc(const char* expr, const char* alias, const char* out = "YES") { return {s(expr), s(alias), s(out)}; }

TEST(CriteriaColumns, FieldsThenGroupAliasesThenCalculatedFields)
{
    // Columns come in three runs: every field, then each non-empty group alias (the ShipVia row
    // has none and adds nothing), then each calculated alias. The second "Same" is not repeated.
    const QStringList columns = CriteriaColumnScheme(
        {s("Orders.OrderID"), s("Orders.Freight")},
        {group("Orders.Freight", "SUM(Orders.Freight)", "SUMOFFreight"), group("Orders.ShipVia", "Orders.ShipVia", ""),
         group("Orders.Qty", "SUM(Orders.Qty)", "Same")},
        {calc("Orders.Freight*2", "Double"), calc("Orders.Qty+1", "Same")});
    EXPECT_EQ(columns,
              (QStringList{s("Orders.OrderID"), s("Orders.Freight"), s("SUMOFFreight"), s("Same"), s("Double")}));
}

TEST(CriteriaColumns, OnePassLeavesWhatTheRecordsetTakesOfTheScheme)
{
    // Names equal but for letter case, among the fields, aliases and calculated fields.
    const QStringList fields{s("T.a"), s("T.A"), s("T.b"), s("T.a")};
    const std::vector<GroupByRow> groups{group("T.b", "SUM(T.b)", "t.B"), group("T.c", "T.c", ""),
                                         group("T.d", "MAX(T.d)", "Top")};
    const std::vector<CalcFieldRow> calcs{calc("T.b*2", "TOP"), calc("T.b+1", "Twice")};
    // Names are compared ignoring case, and the first spelling wins. T.A and the second T.a fall
    // to T.a, alias t.B falls to T.b, and calculated TOP falls to group alias Top. That leaves
    // T.a, T.b, Top, Twice.
    const QStringList columns = CriteriaColumns(fields, groups, calcs);
    EXPECT_EQ(columns, (QStringList{s("T.a"), s("T.b"), s("Top"), s("Twice")}));
    // One CriteriaColumns call must equal the full scheme filtered by AcceptedColumnNames, so the
    // two paths cannot drift apart.
    EXPECT_EQ(columns, AcceptedColumnNames(CriteriaColumnScheme(fields, groups, calcs)));
}

TEST(CriteriaColumns, RemapKeepsRowsAndDropsGoneColumns)
{
    CriteriaGrid g;
    g.columns = {s("A"), s("B")};
    g.rows = {{s("= 1"), QString()}, {QString(), s("> 2")}, {s(""), s("")}};
    // Column B is gone, but all three rows survive, including the row that is now empty in every
    // remaining column.
    const CriteriaGrid r = RemapCriteria(g, {s("A")});
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0][0], s("= 1"));
    EXPECT_TRUE(r.rows[1][0].isNull());
    EXPECT_TRUE(r.rows[2][0].isNull());  // an empty text comes back as no value
}

TEST(CriteriaSides, AggregateColumnsGoToHaving)
{
    const std::vector<AliasRow> aliases = {{s("SUM(Orders.Price)"), s("SUMOFPrice")}};
    std::vector<GroupByRow> groups = {group("Orders.Price", "SUM(Orders.Price)", "SUMOFPrice")};
    // SUMOFPrice is an alias whose expression is a SUM, so its criteria belong on the HAVING side.
    EXPECT_TRUE(IsAggregateColumn(s("SUMOFPrice"), aliases, groups, {}));
    EXPECT_FALSE(IsAggregateColumn(s("Orders.Price"), aliases, groups, {}));
    // Once a group row names Orders.Price as its own GroupBy, the bare field also counts as an
    // aggregate column.
    groups.push_back(group("Orders.Price", "Orders.Price", ""));
    EXPECT_TRUE(IsAggregateColumn(s("Orders.Price"), aliases, groups, {}));

    const std::vector<AliasRow> calcAlias = {{s("SUM(Orders.Price) * 2"), s("Twice")},
                                             {s("Orders.Price * 2"), s("Plain")},
                                             {s("sum(Orders.Price)"), s("Lower")}};
    const std::vector<CalcFieldRow> calcs = {calc("SUM(Orders.Price) * 2", "Twice"), calc("Orders.Price * 2", "Plain"),
                                             calc("sum(Orders.Price)", "Lower")};
    // Calculated aliases are judged by their expressions. "Twice" wraps a SUM call, while "Plain"
    // holds no aggregate.
    EXPECT_TRUE(IsAggregateColumn(s("Twice"), calcAlias, {}, calcs));
    EXPECT_FALSE(IsAggregateColumn(s("Plain"), calcAlias, {}, calcs));
    EXPECT_TRUE(IsAggregateColumn(s("Lower"), calcAlias, {}, calcs));  // letter case does not hide an aggregate

    // A grouped calculated field (no GroupBy, no alias value) is decided by its expression alone.
    GroupByRow grouped{s("Orders.Price * 2"), QString(), QString(), s("YES"), true};
    // A grouped calculated row does not make its column an aggregate. Only an aggregate call in
    // the expression would.
    EXPECT_FALSE(IsAggregateColumn(s("Plain"), calcAlias, {grouped}, calcs));
}

TEST(CriteriaSides, EachSideDropsEmptyAndKeepsTheLastOfEqualRows)
{
    const std::vector<AliasRow> aliases = {{s("SUM(T.x)"), s("s")}};
    const std::vector<GroupByRow> groups = {group("T.x", "SUM(T.x)", "s")};
    CriteriaGrid g;
    g.columns = {s("a"), s("b"), s("s")};
    g.rows = {{s("= 1"), QString(), s("> 5")}, {QString(), s("= 2"), QString()}, {s("= 1"), QString(), s("> 9")}};
    // WHERE keeps columns a and b; s is an aggregate alias. Row 0 and row 2 both read ("= 1",
    // empty) there, so the later one stays: row 1 comes first ("= 2" in b), then row 2.
    const CriteriaGrid where = CriteriaSide(g, false, aliases, groups, {});
    ASSERT_EQ(where.columns, (QStringList{s("a"), s("b")}));
    ASSERT_EQ(where.rows.size(), 2u);
    EXPECT_EQ(where.rows[0][1], s("= 2"));
    EXPECT_EQ(where.rows[1][0], s("= 1"));
    // HAVING keeps only s. Row 1 is empty there and is dropped, leaving "> 5" then "> 9".
    const CriteriaGrid having = CriteriaSide(g, true, aliases, groups, {});
    ASSERT_EQ(having.rows.size(), 2u);
    EXPECT_EQ(having.rows[0][0], s("> 5"));
    EXPECT_EQ(having.rows[1][0], s("> 9"));
    // A side without columns has nothing to write.
    EXPECT_TRUE(CriteriaSide(g, true, {}, {}, {}).rows.empty());
}

TEST(DuplicateCriteria, PendingCommitReachesACopyOfEveryRow)
{
    CriteriaGrid g;
    g.columns = {s("F"), s("G")};
    g.rows = {{s("= 1"), QString()}, {QString(), s("= 2")}, {s("= 1"), s("")}};
    // With no pending column, nothing is appended; only equal rows are planned for deletion.
    DuplicateRemoval plain = PlanDuplicateRemoval(g, QString(), QString());
    EXPECT_TRUE(plain.appended.empty());
    EXPECT_EQ(plain.deleted, std::vector<int>{2});  // Null and "" are equal; the first stays

    g.rows = {{s("= 1"), QString()}, {QString(), s("= 2")}};
    // A pending commit of "= 1" into F appends a copy of every row with F set. Appended rows are
    // numbered after the grid's own two rows. That is why index 2 is the copy of row 0, which is
    // identical to row 0.
    DuplicateRemoval commit = PlanDuplicateRemoval(g, s("F"), s("= 1"));
    ASSERT_EQ(commit.appended.size(), 2u);
    EXPECT_EQ(commit.appended[1][0], s("= 1"));
    EXPECT_EQ(commit.appended[1][1], s("= 2"));
    EXPECT_EQ(commit.deleted, std::vector<int>{2});  // R1' equals R1
}

// One field text, paired with whether its row must be reported for the removed tables.
struct RemovedCase {
    const char* field;
    bool removed;
};

TEST(RemovedTables, OnlyWholeNamePartsAndExactStarRows)
{
    const QStringList removed = {s("Orders")};
    // A table matches only as a whole dotted name part, also inside a call or after a schema. The
    // bare "*" row counts when the flag is set.
    const std::vector<RemovedCase> groupCases = {
        {"Orders.Freight", true},
        {"SUM(Orders.Freight)", true},
        {"*", true},
        {"Customers.Qty*Customers.Price", false},  // holds "*" but is not the all-rows row
        {"OrdersArchive.ID", false},
        {"Customers.Name", false},
        {"dbo.Orders.Freight", true},
    };
    QStringList fields;
    std::vector<int> expected;
    // The expected list is the indices of the flagged cases, in order.
    for (int i = 0; i < int(groupCases.size()); ++i) {
        fields << s(groupCases[size_t(i)].field);
        if (groupCases[size_t(i)].removed) expected.push_back(i);
    }
    EXPECT_EQ(RowsOfRemovedTables(fields, removed, true), expected);
    // "Order" is a prefix of "Orders" but not a whole part, so nothing matches.
    EXPECT_EQ(RowsOfRemovedTables({s("Orders.Freight")}, {s("Order")}, true), std::vector<int>{});
    EXPECT_EQ(RowsOfRemovedTables({s("*")}, {}, true), std::vector<int>{});  // nothing removed
    // With the last argument false, the "*" row is not reported, but a field of a removed table
    // still is, even when it holds "*".
    EXPECT_EQ(RowsOfRemovedTables({s("*"), s("Orders.Qty*2")}, removed, false), std::vector<int>{1});
    // A bracketed table name matches when written with its brackets.
    EXPECT_TRUE(NamesTable(s("[Order Details].Quantity"), s("[Order Details]")));
}

TEST(QueryFields, DisplayRule)
{
    // Each pair is a stored field and the text the list shows for it. Table and schema prefixes
    // are dropped, and bracketed names keep their brackets.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Customers.CompanyName", "CompanyName"},
        {"dbo.Customers.City", "City"},
        {"Region", "Region"},
        {"[Order Details].[Unit Price]", "[Unit Price]"},
        {"[Orders].[Item No.]", "[Item No.]"},
        {"Orders.No.", "No."},
        {"[Sales].[Q1.Total]", "Total]"},
    };
    // The "]" passed in is the closing quote used to read bracketed names.
    for (const auto& [item, shown] : cases) EXPECT_EQ(QueryFieldDisplayName(s(item), s("]")), s(shown)) << item;
}

TEST(QueryFields, ListLinesByMode)
{
    const std::vector<GroupByRow> groups = {group("Orders.Freight", "SUM(Orders.Freight)", "Total Freight"),
                                            group("Orders.ShipVia", "Orders.ShipVia", "")};
    const std::vector<CalcFieldRow> calcs = {calc("SUM(Orders.Freight)", "Freight Total"),
                                             calc("Orders.Qty * Orders.Price", "Amount")};
    const QStringList fields = {s("Orders.Freight")};
    // The plain list shows field names, then non-empty group aliases, then every calculated alias,
    // including "Freight Total", whose expression is a SUM.
    EXPECT_EQ(QueryFieldsListEntries(fields, groups, calcs, s("]")),
              (QStringList{s("Freight"), s("Total Freight"), s("Freight Total"), s("Amount")}));
    // The grouped list puts "*" after the fields. It keeps only calculated aliases without an
    // aggregate, so "Freight Total" is left out.
    EXPECT_EQ(GroupQueryFieldsListEntries(fields, calcs, s("]")), (QStringList{s("Freight"), s("*"), s("Amount")}));
    // "*" appears even when there are no fields or calculated fields.
    EXPECT_EQ(GroupQueryFieldsListEntries({}, {}, s("]")), QStringList{s("*")});
    EXPECT_TRUE(QueryFieldsListEntries({}, {}, {}, s("]")).isEmpty());
}

// A field part that several fields show (in any capitals) names its table on each of them.
TEST(QueryFields, ASharedFieldPartNamesItsTable)
{
    const QStringList fields = {s("Customers.CustomerID"),
                                s("Customers.CompanyName"),
                                s("Orders.OrderID"),
                                s("Orders.customerid"),
                                s("[Order Details].OrderID"),
                                s("dbo.Shippers.Phone"),
                                s("[Order Details].[Unit Price]"),
                                s("dbo.Products.[Unit Price]")};
    const QStringList shown = {s("CustomerID (Customers)"),
                               s("CompanyName"),
                               s("OrderID (Orders)"),
                               s("customerid (Orders)"),
                               s("OrderID ([Order Details])"),
                               s("Phone"),
                               s("[Unit Price] ([Order Details])"),
                               s("[Unit Price] (dbo.Products)")};
    // CustomerID and customerid share a part, as do both OrderIDs and both [Unit Price] names.
    // Each gets the text before its last dot in parentheses. CompanyName and Phone are unique and
    // stay bare.
    EXPECT_EQ(QueryFieldLines(fields, s("]")), shown);
    // The alias "Phone" matches a field part but adds no table suffix to the field line.
    EXPECT_EQ(QueryFieldsListEntries(fields, {}, {calc("Orders.Freight*2", "Phone")}, s("]")),
              shown + QStringList{s("Phone")});  // an alias is no field: it stays as it is
    EXPECT_EQ(GroupQueryFieldsListEntries(fields, {}, s("]")), shown + QStringList{s("*")});
}

// A refill against what the list shows gives the same lines as a fresh one: an unchanged line is
// the shown text itself, a line that differs (in any part, or in capitals) is written anew.
TEST(QueryFields, ARefillKeepsTheShownLinesThatStand)
{
    const QStringList fields = {s("Customers.CustomerID"), s("Orders.CustomerID"), s("Orders.OrderID"),
                                s("Shippers.Phone"), s("[Order Details].[Unit Price]")};
    const QStringList fresh = QueryFieldLines(fields, s("]"));
    const QStringList shown = {s("CustomerID (Customers)"), s("CustomerID (orders)"), s("OrderID (Orders)"), s("Phone"),
                               s("[Unit Price]")};
    const std::vector<QStringList> refills = {
        QueryFieldLines(fields, s("]"), shown),
        QueryFieldLines(fields, s("]"), shown.mid(0, 2)),              // a shorter list shown
        QueryFieldLines(fields, s("]"), QStringList{s("x")} + shown),  // every line one place off
    };
    for (const QStringList& refill : refills) EXPECT_EQ(refill, fresh);
    const QStringList& kept = refills[0];
    // An identical shown line is reused as the same shared string, not rebuilt.
    EXPECT_TRUE(kept[0].isSharedWith(shown[0]));
    EXPECT_FALSE(kept[1].isSharedWith(shown[1]));  // "orders" against "Orders"
    EXPECT_EQ(kept[1], s("CustomerID (Orders)"));
    // Order Details is not among these fields, so OrderID appears once and needs no suffix.
    EXPECT_FALSE(kept[2].isSharedWith(shown[2]));  // "OrderID" is no longer shown twice
    EXPECT_EQ(kept[2], s("OrderID"));
    EXPECT_TRUE(kept[3].isSharedWith(shown[3]));
    EXPECT_TRUE(kept[4].isSharedWith(shown[4]));
    // The plain list passes the shown lines through to the field part and then appends calculated
    // aliases.
    EXPECT_EQ(QueryFieldsListEntries(fields, {}, {calc("Orders.Freight*2", "Twice")}, s("]"), shown),
              fresh + QStringList{s("Twice")});
}

TEST(AggregateTests, IgnoreCaseButNeedTheParenthesis)
{
    EXPECT_TRUE(HasAggregateCall(s("sum(Orders.Amount)")));
    EXPECT_TRUE(HasAggregateCall(s("MAX(Orders.Amount) * 2")));
    // HasAggregateCall needs the name directly followed by "(", so a space or an inserted DISTINCT
    // fails. IsAggregate accepts COUNT DISTINCT.
    EXPECT_FALSE(HasAggregateCall(s("SUM (x)")));
    EXPECT_FALSE(HasAggregateCall(s("COUNT DISTINCT(x)")));
    EXPECT_TRUE(IsAggregate(s("COUNT DISTINCT(x)")));
    EXPECT_TRUE(IsAggregate(s("Count(x)")));
    EXPECT_FALSE(IsAggregate(s("Orders.Qty * 2")));
}

// The aggregate table says which functions total numbers; the panel asks it.
TEST(AggregateTests, TheTableSaysWhichTotalNumbers)
{
    // Each of these names must pass, in any letter case.
    for (const char* name : {"SUM", "avg", "StDev", "VAR"}) EXPECT_TRUE(TotalsNumbers(s(name))) << name;
    // Functions that do not total numbers fail, as do "GROUP BY" and the empty text.
    for (const char* name : {"COUNT", "MIN", "max", "FIRST", "GROUP BY", ""})
        EXPECT_FALSE(TotalsNumbers(s(name))) << name;
}

}  // namespace
