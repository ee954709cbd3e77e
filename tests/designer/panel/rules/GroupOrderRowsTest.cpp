// Grouping and ordering rows: alias stems made identifiers, the rows for each kind of line and
// entry, refused duplicates, the output question, and the rows written into the model.
#include "tests/designer/sqlgen/ModelFixture.h"

#include "designer/panel/rules/GroupOrderRows.h"
#include "platform/data/RecordsetRows.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::panel;
using sqlgentest::s;

namespace {

// Quote pair handed to FieldAliasStem and ResolveGroupLine; the cases show bracketed names losing
// their brackets, so "[Unit Price]" gives "UnitPrice".
const QuoteChars kBrackets{s("["), s("]")};

TEST(GroupOrderRows, AliasStemsAreIdentifiers)
{
    // Each pair is a line's text and the stem expected from it. Blanks, dots, hyphens and
    // punctuation go; "Q1.Total]" keeps only "Total"; letters outside ASCII and underscores stay;
    // "[ ]" leaves an empty stem.
    const std::pair<const char*, const char*> cases[] = {
        {"Freight", "Freight"},
        {"[Unit Price]", "UnitPrice"},
        {"[Net Unit Price]", "NetUnitPrice"},
        {"Total.", "Total"},
        {"[Item No.]", "ItemNo"},
        {"Q1.Total]", "Total"},
        {"[Unit-Price]", "UnitPrice"},
        {"[a;b(c)'d\"e,f+g*h/i:j]", "abcdefghij"},
        {"Müller_Ä1", "Müller_Ä1"},
        {"[ ]", ""},
    };
    // The line text goes into the failure message so a failing pair names itself.
    for (const auto& [line, stem] : cases) EXPECT_EQ(FieldAliasStem(s(line), kBrackets), s(stem)) << line;
    // IdentifierStem takes no quote pair; the blank between the words is dropped.
    EXPECT_EQ(IdentifierStem(s("Freight Total")), s("FreightTotal"));
}

// One line of the grouping list, the entry chosen for it, and the row PlanGroupRow should return.
struct GroupCase {
    const char* name;
    // In these fixtures positions 0 to 3 are the kFields entries in order, 4 is the all-rows line
    // "*", and 5 is the calculated field.
    int position;
    const char* text;
    const char* entry;
    const char* fieldName;
    const char* groupBy;     // nullptr: not set
    const char* fieldAlias;  // nullptr: not set
    // True for each aggregate case, false for both GROUP BY cases.
    bool aliasRow;
};

// Orders.Total and Invoices.Total share the stem "Total", which the duplicate test relies on.
const QStringList kFields = {s("Orders.Total"), s("Invoices.Total"), s("[Order Details].[Net Unit Price]"),
                             s("Orders.Freight")};
// The calculated field's alias "Line Amount" is the line text; its expression becomes the row's
// FieldName.
const std::vector<tvl::CalcFieldRow> kCalcs = {{s("Orders.Qty * Orders.Price"), s("Line Amount"), s("YES")}};

// An aggregate's alias is entry, "OF" and stem: SUM on "Total" gives "SUMOFTotal", and COUNT of
// "*" gives "COUNTOFAllRows". GROUP BY on a plain field sets GroupBy to the field, but on a
// calculated field leaves GroupBy and FieldAlias null.
const GroupCase kGroups[] = {
    {"GROUP BY on a field", 3, "Freight", "GROUP BY", "Orders.Freight", "Orders.Freight", nullptr, false},
    {"SUM on a field", 0, "Total", "SUM", "Orders.Total", "SUM(Orders.Total)", "SUMOFTotal", true},
    {"AVG on a quoted field", 2, "[Net Unit Price]", "AVG", "[Order Details].[Net Unit Price]",
     "AVG([Order Details].[Net Unit Price])", "AVGOFNetUnitPrice", true},
    {"COUNT of all rows", 4, "*", "COUNT", "*", "COUNT(*)", "COUNTOFAllRows", true},
    {"GROUP BY on a calculated field", 5, "Line Amount", "GROUP BY", "Orders.Qty * Orders.Price", nullptr, nullptr,
     false},
    {"MAX on a calculated field", 5, "Line Amount", "MAX", "Orders.Qty * Orders.Price",
     "MAX(Orders.Qty * Orders.Price)", "MAXOFLineAmount", true},
};

TEST(GroupOrderRows, GroupRowForEachKindOfLine)
{
    for (const GroupCase& c : kGroups) {
        SCOPED_TRACE(c.name);
        const ChosenLine line = ResolveGroupLine(c.position, s(c.text), kFields, kCalcs, kBrackets);
        // No existing rows are passed, so no case here can be refused as a duplicate.
        const std::optional<GroupRowPlan> plan = PlanGroupRow(line, s(c.entry), {});
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->FieldName, s(c.fieldName));
        // isNull is checked apart from the value because a null QString and an empty one compare
        // equal.
        EXPECT_EQ(plan->GroupBy.isNull(), c.groupBy == nullptr);
        EXPECT_EQ(plan->GroupBy, c.groupBy ? s(c.groupBy) : QString());
        EXPECT_EQ(plan->FieldAlias.isNull(), c.fieldAlias == nullptr);
        EXPECT_EQ(plan->FieldAlias, c.fieldAlias ? s(c.fieldAlias) : QString());
        EXPECT_EQ(plan->aliasRow, c.aliasRow);
    }
}

TEST(GroupOrderRows, DuplicatesAreRefused)
{
    // Resolves a line by position and text, then plans its row against the rows already present.
    auto plan = [](int position, const char* text, const char* entry, const std::vector<tvl::GroupByRow>& rows) {
        return PlanGroupRow(ResolveGroupLine(position, s(text), kFields, kCalcs, kBrackets), s(entry), rows);
    };
    const std::vector<tvl::GroupByRow> sumTotal = {
        {s("Orders.Total"), s("SUM(Orders.Total)"), s("SUMOFTotal"), s("YES")}};
    // Position 1 is Invoices.Total, whose SUM would also be named "SUMOFTotal", a name sumTotal
    // already holds.
    EXPECT_FALSE(plan(1, "Total", "SUM", sumTotal)) << "same output name from another table's Total";
    EXPECT_TRUE(plan(0, "Total", "AVG", sumTotal)) << "another aggregate of the same field";
    const std::vector<tvl::GroupByRow> count = {{s("*"), s("COUNT(*)"), s("COUNTOFAllRows"), s("YES")}};
    EXPECT_FALSE(plan(4, "*", "COUNT", count));
    const std::vector<tvl::GroupByRow> grouped = {{s("Orders.Freight"), s("Orders.Freight"), QString(), s("YES")}};
    EXPECT_FALSE(plan(3, "Freight", "GROUP BY", grouped));
    // Matches what a GROUP BY on the calculated field produces: null GroupBy and null alias.
    const std::vector<tvl::GroupByRow> calcGrouped = {{s("Orders.Qty * Orders.Price"), QString(), QString(), s("NO")}};
    EXPECT_TRUE(plan(5, "Line Amount", "SUM", calcGrouped)) << "SUM after GROUP BY on a calculated field";
    const std::vector<tvl::GroupByRow> calcSum = {
        {s("Orders.Qty * Orders.Price"), s("SUM(Orders.Qty * Orders.Price)"), s("SUMOFLineAmount"), s("YES")}};
    // Any existing row of the expression blocks a GROUP BY, while the SUM above was allowed after
    // a GROUP BY.
    EXPECT_FALSE(plan(5, "Line Amount", "GROUP BY", calcSum)) << "GROUP BY after any row of the same expression";
    EXPECT_FALSE(plan(5, "Line Amount", "SUM", calcSum));
    // Position 6 lies past every line these fixtures define.
    EXPECT_FALSE(plan(6, "Nothing", "SUM", {})) << "a line that stands for nothing";
    // Grouping by "*" is refused even with no rows present.
    EXPECT_FALSE(plan(4, "*", "GROUP BY", {}));
}

TEST(GroupOrderRows, OutputQuestion)
{
    // The entry and field are joined as entry(field) between the two prompt parts.
    EXPECT_EQ(
        GroupOutputQuestion(s("SUM"), s("Freight"), false, s("Do you want to include"), s(" as an Output Field ?")),
        s("Do you want to include SUM(Freight) as an Output Field ?"));
    // With true, a single blank separates the expression from P2 here and in the next case, where
    // P2 already begins with one.
    EXPECT_EQ(GroupOutputQuestion(s("GROUP BY"), s("Freight"), true, s("P1"), s("P2")), s("P1 GROUP BY(Freight) P2"));
    // The default language file's P2 brings its own blank.
    EXPECT_EQ(GroupOutputQuestion(s("COUNT"), s("ShipCountry"), true, s("Do you want to include"),
                                  s(" as an Output Field ?")),
              s("Do you want to include COUNT(ShipCountry) as an Output Field ?"));
}

// A hidden SUM or AVG of a text field is no total: such a row is not added. Any other hidden row is.
TEST(GroupOrderRows, HiddenRowsOfTextTotalsAreNotAdded)
{
    // Per these cases only SUM and AVG on adVarWChar, adLongVarChar or adChar are not added; a
    // type of 0 and a timestamp are.
    const struct {
        const char* entry;
        long fieldType;
        bool added;
    } cases[] = {
        {"SUM", adVarWChar, false}, {"AVG", adLongVarChar, false}, {"SUM", adChar, false},
        {"SUM", adDouble, true},    {"AVG", adCurrency, true},     {"SUM", adNumeric, true},
        {"SUM", 0, true},           {"SUM", adDBTimeStamp, true},  {"COUNT", adVarWChar, true},
        {"MIN", adVarWChar, true},  {"MAX", adVarWChar, true},     {"GROUP BY", adVarWChar, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddsHiddenGroupRow(s(c.entry), c.fieldType), c.added) << c.entry << " of type " << c.fieldType;
}

TEST(GroupOrderRows, OrderRows)
{
    const std::vector<tvl::AliasRow> aliases = {{s("SUM(Orders.Total)"), s("SUMOFTotal")}};
    // A plain line resolves to its field in kFields; OrderBy is the field, a blank and the
    // direction.
    auto plan = PlanOrderRow(3, s("Freight"), s("ASC"), kFields, aliases);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->FieldName, s("Orders.Freight"));
    EXPECT_EQ(plan->OrderBy, s("Orders.Freight ASC"));
    // Text matching an alias resolves to the aggregate expression that alias names.
    plan = PlanOrderRow(4, s("SUMOFTotal"), s("DESC"), kFields, aliases);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->FieldName, s("SUM(Orders.Total)"));
    EXPECT_EQ(plan->OrderBy, s("SUM(Orders.Total) DESC"));
    EXPECT_FALSE(PlanOrderRow(5, s("Unknown"), s("ASC"), kFields, aliases)) << "no empty ordering row";
}

TEST(GroupOrderRows, RowsAreWrittenIntoTheModel)
{
    // A fresh designer, so the counts below see only the rows this test writes.
    sqlgentest::freshDesigner();
    const ChosenLine line = ResolveGroupLine(0, s("Total"), kFields, kCalcs, kBrackets);
    // The last argument decides OutputYesNo: false is read back as "NO" and true as "YES".
    ASSERT_TRUE(AddGroupRow(G(), *PlanGroupRow(line, s("SUM"), {}), false).isOk());
    const ChosenLine freight = ResolveGroupLine(3, s("Freight"), kFields, kCalcs, kBrackets);
    ASSERT_TRUE(AddGroupRow(G(), *PlanGroupRow(freight, s("GROUP BY"), {}), true).isOk());
    const auto groups = tvl::ReadGroupBy(G().rsGroupBy());
    ASSERT_TRUE(groups.isOk());
    ASSERT_EQ(groups.value().size(), 2u);
    EXPECT_EQ(groups.value()[0].GroupBy, s("SUM(Orders.Total)"));
    EXPECT_EQ(groups.value()[0].FieldAlias, s("SUMOFTotal"));
    EXPECT_EQ(groups.value()[0].OutputYesNo, s("NO"));
    // The GROUP BY row stores its alias as null, read back through fieldAliasNull.
    EXPECT_TRUE(groups.value()[1].fieldAliasNull);
    EXPECT_EQ(groups.value()[1].OutputYesNo, s("YES"));
    const auto aliases = tvl::ReadAlias(G().rsAlias());
    // Only the SUM row adds an alias row.
    ASSERT_EQ(aliases.value().size(), 1u);
    EXPECT_EQ(aliases.value()[0].FieldName, s("SUM(Orders.Total)"));
    EXPECT_EQ(aliases.value()[0].Alias, s("SUMOFTotal"));
    // The alias row's third column names the recordset it came from.
    EXPECT_EQ(rows::valueAt(*G().rsAlias(), 0, 2).value().toString(), s("rsGroupBy"));

    ASSERT_TRUE(AddOrderRow(G(), {s("Orders.Freight"), s("Orders.Freight DESC")}).isOk());
    const auto orders = tvl::ReadOrderBy(G().rsOrderBy());
    ASSERT_EQ(orders.value().size(), 1u);
    EXPECT_EQ(orders.value()[0].OrderBy, s("Orders.Freight DESC"));
}

}  // namespace
