// The field list editor's work on the model without a window: the order OK writes, deletes with
// what depends on them, and an edited expression carried into the grouping and ordering rows;
// each checked by the model rows and by the SELECT, GROUP BY and ORDER BY texts they give.
#include "../DialogModel.h"

#include "dialogs/rules/DialogExchange.h"
#include "dialogs/rules/FieldListEditor.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::dialogs;
using dialogtest::Model;
using dialogtest::row;
using dialogtest::Rows;

namespace {

// A nullptr becomes a null QString, so row cells given as nullptr compare equal to null cells.
QString q(const char* t) { return t ? QString::fromUtf8(t) : QString(); }

// ModelRows holds the four recordsets' rows; the brace lists below give them in the order group,
// order, calc, alias.
struct ModelRows {
    Rows group, order, calc, alias;
};

// Copies the four row sets into a Model and installs it as the shared state that FieldListEditor
// reads through G().
void install(const ModelRows& m)
{
    Model model;
    model.group = m.group;
    model.order = m.order;
    model.calc = m.calc;
    model.alias = m.alias;
    model.install();
}

// Compares each recordset the shared state now holds with the expected rows, naming the recordset
// in any failure.
void expectModel(const ModelRows& m, const std::string& name)
{
    EXPECT_EQ(dialogtest::rowsOf(G().rsGroupBy()), m.group) << name << ": rsGroupBy";
    EXPECT_EQ(dialogtest::rowsOf(G().rsOrderBy()), m.order) << name << ": rsOrderBy";
    EXPECT_EQ(dialogtest::rowsOf(G().rsCalcFields()), m.calc) << name << ": rsCalcFields";
    EXPECT_EQ(dialogtest::rowsOf(G().rsAlias()), m.alias) << name << ": rsAlias";
}

// Compares the SELECT, GROUP BY and ORDER BY texts built from the current state; an expected empty
// clause is written as "".
void expectTexts(const char* select, const char* groupBy, const char* orderBy, const std::string& name)
{
    const dialogtest::ClauseTexts t = dialogtest::clauseTexts();
    EXPECT_EQ(t.select, q(select)) << name;
    EXPECT_EQ(t.groupBy, q(groupBy)) << name;
    EXPECT_EQ(t.orderBy, q(orderBy)) << name;
}

class FieldListEditorTest : public ::testing::Test {
protected:
    // TearDown resets the designer globals so each case starts from its own installed rows.
    void TearDown() override { resetDesignerGlobalDeclarations(); }
};

// ---- modes and lines ----

TEST_F(FieldListEditorTest, EachModeListsItsRecordsetWithOwnRows)
{
    // Group rows hold field, grouping text, alias and output; order rows hold field, ordering text
    // and one more column; calc rows hold expression, alias and output; alias rows hold
    // expression, alias and source.
    install({{row({"Orders.Amount", "SUM(Orders.Amount)", "SUMOFAmount", "YES"}),
              row({"Orders.Amount*2", nullptr, nullptr, "NO"})},
             {row({"Orders.ID", "Orders.ID DESC", nullptr})},
             {row({"Orders.Amount*2", "Twice", "No"}), row({"Orders.Amount*2", "Again", "YES"})},
             {row({"SUM(Orders.Amount)", "SUMOFAmount", "rsGroupBy"}),
              row({"Orders.Amount*2", "Twice", "rsCalcFields"}), row({"Orders.Amount*2", "Again", "rsCalcFields"})}});
    // For each mode name, the lines Fill should give: their texts, aliases and output flags.
    const struct {
        const char* editMode;
        std::vector<const char*> texts, aliases;
        std::vector<bool> outputs;
    } cases[] = {
        {"Group", {"SUM(Orders.Amount)", "Orders.Amount*2"}, {"SUMOFAmount", "Twice"}, {true, false}},
        {"Order", {"Orders.ID DESC"}, {""}, {false}},
        // Two fields with one expression each show their own alias.
        {"Calc", {"Orders.Amount*2", "Orders.Amount*2"}, {"Twice", "Again"}, {false, true}},
        {"Where", {}, {}, {}},
    };
    // A grouping row with a null text shows its field and takes the alias "Twice", the first alias
    // row for that expression. "YES" reads as shown; "NO" and "No" read as hidden. Where lists
    // nothing. Right after Fill, each line's row index equals its position.
    for (const auto& c : cases) {
        FieldListEditor e(G(), FieldListModeOf(q(c.editMode)));
        ASSERT_TRUE(e.Fill().isOk()) << c.editMode;
        ASSERT_EQ(e.count(), int(c.texts.size())) << c.editMode;
        for (int i = 0; i < e.count(); ++i) {
            EXPECT_EQ(e.text(i), q(c.texts[size_t(i)])) << c.editMode << i;
            EXPECT_EQ(e.Alias(i), q(c.aliases[size_t(i)])) << c.editMode << i;
            EXPECT_EQ(e.Output(i), c.outputs[size_t(i)]) << c.editMode << i;
            EXPECT_EQ(e.lines()[size_t(i)].row, i) << c.editMode << i;
        }
    }
}

// An ordering line looks up its row's field: a direction word inside a name is no direction.
TEST_F(FieldListEditorTest, AnOrderingLineShowsTheAliasOfItsField)
{
    install({{},
             {row({"Orders.[Ship Ascent]", "Orders.[Ship Ascent] ASC", nullptr}),
              row({"SUM(Orders.Amount)", "SUM(Orders.Amount) DESC", nullptr})},
             {},
             {row({"Orders.[Ship Ascent]", "Ascent", "rsCalcFields"}),
              row({"SUM(Orders.Amount)", "SUMOFAmount", "rsGroupBy"})}});
    FieldListEditor e(G(), FieldListMode::Order);
    ASSERT_TRUE(e.Fill().isOk());
    EXPECT_EQ(e.Alias(0), q("Ascent"));
    EXPECT_EQ(e.Alias(1), q("SUMOFAmount"));
}

TEST_F(FieldListEditorTest, TheOutputFlagIsWrittenAtOnce)
{
    install({{row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"})},
             {},
             {row({"Orders.Amount*2", "Twice", "No"})},
             {}});
    FieldListEditor group(G(), FieldListMode::Group);
    ASSERT_TRUE(group.Fill().isOk());
    // SetOutput writes to the recordset at once, with no Accept: the grouping row's flag becomes
    // "NO".
    ASSERT_TRUE(group.SetOutput(0, false).isOk());
    EXPECT_EQ(dialogtest::rowsOf(G().rsGroupBy())[0][3], q("NO"));
    FieldListEditor calc(G(), FieldListMode::Calc);
    ASSERT_TRUE(calc.Fill().isOk());
    ASSERT_TRUE(calc.SetOutput(0, false).isOk());  // "No" means that already: left alone
    EXPECT_EQ(dialogtest::rowsOf(G().rsCalcFields())[0][2], q("No"));
    // Setting the flag true writes "YES" in place of "No", and the line reads as shown again.
    ASSERT_TRUE(calc.SetOutput(0, true).isOk());
    EXPECT_EQ(dialogtest::rowsOf(G().rsCalcFields())[0][2], q("YES"));
    EXPECT_TRUE(calc.Output(0));
}

// ---- OK ----

struct OrderCase {
    // Each case gives the mode, the rows before, the moves as (from, to) line pairs applied in
    // turn, the rows after Accept, and the three clause texts expected.
    const char* name;
    FieldListMode mode;
    ModelRows before;
    std::vector<std::pair<int, int>> moves;
    ModelRows after;
    const char *select, *groupBy, *orderBy;
};

TEST_F(FieldListEditorTest, OkWritesEveryLineWithItsOwnRowInListOrder)
{
    // Worked ordering case: the lines start as [first, Amount, third]. Move(2,1) gives [first,
    // third, Amount], then Move(0,2) gives [third, Amount, first], which are the rows expected. In
    // the first group case, the moved SUMOFDouble row is "NO", so the SELECT shows only SUMOFTwice
    // and CustomerID.
    const OrderCase cases[] = {
        // Two lines with one text keep their own alias and output flag.
        {"group lines with one text",
         FieldListMode::Group,
         {{row({"Orders.Amount*2", "SUM(Orders.Amount*2)", "SUMOFTwice", "YES"}),
           row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"}),
           row({"Orders.Amount*2", "SUM(Orders.Amount*2)", "SUMOFDouble", "NO"})},
          {},
          {},
          {}},
         {{2, 0}},
         {{row({"Orders.Amount*2", "SUM(Orders.Amount*2)", "SUMOFDouble", "NO"}),
           row({"Orders.Amount*2", "SUM(Orders.Amount*2)", "SUMOFTwice", "YES"}),
           row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"})},
          {},
          {},
          {}},
         "SELECT SUM(Orders.Amount*2) AS SUMOFTwice, Orders.CustomerID",
         "GROUP BY Orders.CustomerID",
         ""},
        // A row shown by its field keeps its empty grouping text.
        {"group row shown by its field",
         FieldListMode::Group,
         {{row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"}),
           row({"Orders.Amount*2", nullptr, nullptr, "YES"})},
          {},
          {},
          {row({"Orders.Amount*2", "Twice", "rsCalcFields"})}},
         {{1, 0}},
         {{row({"Orders.Amount*2", nullptr, nullptr, "YES"}),
           row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"})},
          {},
          {},
          {row({"Orders.Amount*2", "Twice", "rsCalcFields"})}},
         "SELECT Orders.Amount*2 AS Twice, Orders.CustomerID",
         "GROUP BY Orders.Amount*2, Orders.CustomerID",
         ""},
        {"calculated fields",
         FieldListMode::Calc,
         {{}, {}, {row({"Orders.Amount*2", "A1", "YES"}), row({"Orders.Freight+1", "A2", "NO"})}, {}},
         {{0, 1}},
         {{}, {}, {row({"Orders.Freight+1", "A2", "NO"}), row({"Orders.Amount*2", "A1", "YES"})}, {}},
         "SELECT Orders.OrderID, Orders.Amount*2 AS A1",
         "",
         ""},
        {"ordering rows keep every column",
         FieldListMode::Order,
         {{},
          {row({"Orders.ID", "Orders.ID ASC", "first"}), row({"Orders.Amount", "Orders.Amount DESC", nullptr}),
           row({"Orders.ID", "Orders.ID ASC", "third"})},
          {},
          {}},
         {{2, 1}, {0, 2}},
         {{},
          {row({"Orders.ID", "Orders.ID ASC", "third"}), row({"Orders.Amount", "Orders.Amount DESC", nullptr}),
           row({"Orders.ID", "Orders.ID ASC", "first"})},
          {},
          {}},
         "SELECT Orders.OrderID",
         "",
         "ORDER BY Orders.ID ASC, Orders.Amount DESC"},
    };
    for (const OrderCase& c : cases) {
        install(c.before);
        FieldListEditor e(G(), c.mode);
        ASSERT_TRUE(e.Fill().isOk()) << c.name;
        for (const auto& [from, to] : c.moves) EXPECT_TRUE(e.Move(from, to)) << c.name;
        expectModel(c.before, c.name);  // moves alone change nothing
        // Accept rewrites the recordset in line order with each line's whole row, so rows with
        // equal text keep their own alias, flag and extra column.
        ASSERT_TRUE(e.Accept().isOk()) << c.name;
        expectModel(c.after, c.name);
        expectTexts(c.select, c.groupBy, c.orderBy, c.name);
    }
}

TEST_F(FieldListEditorTest, MovesStayInsideTheList)
{
    install({{}, {}, {row({"Orders.Amount*2", "A1", "YES"})}, {}});
    FieldListEditor e(G(), FieldListMode::Calc);
    ASSERT_TRUE(e.Fill().isOk());
    // A move out of range in either direction returns false; with one line, index 1 is already
    // past the end, and Accept leaves the row as it was.
    EXPECT_FALSE(e.Move(0, -1));
    EXPECT_FALSE(e.Move(0, 1));
    ASSERT_TRUE(e.Accept().isOk());
    EXPECT_EQ(dialogtest::rowsOf(G().rsCalcFields()), Rows({row({"Orders.Amount*2", "A1", "YES"})}));
}

// ---- Delete ----

struct DeleteCase {
    // Each case gives the mode, the line deleted, the rows before and after, the modes whose lists
    // the delete left empty, and the clause texts expected.
    const char* name;
    FieldListMode mode;
    int line;
    ModelRows before, after;
    std::vector<FieldListMode> emptied;
    const char *select, *groupBy, *orderBy;
};

TEST_F(FieldListEditorTest, ADeleteTakesExactlyWhatDependsOnTheEntry)
{
    // Worked aggregate case: deleting COUNT(Orders.ID) also takes the orderings and calculated
    // field that hold it as a whole name, namely COUNT(Orders.ID) DESC, COUNT(Orders.ID)*2 ASC,
    // and TwiceID with its alias row. COUNT(Orders.IDX) and DCOUNT(Orders.ID) do not match, and
    // count(Orders.ID) stays because the match is case-sensitive. No list ends empty, so emptied
    // is {}.
    const DeleteCase cases[] = {
        {"a plain grouping entry takes nothing else",
         FieldListMode::Group,
         0,
         {{row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"}),
           row({"Orders.Amount", "SUM(Orders.Amount)", "SUMOFAmount", "YES"})},
          {row({"Orders.CustomerID", "Orders.CustomerID ASC", nullptr}),
           row({"SUM(Orders.Amount)", "SUM(Orders.Amount) DESC", nullptr})},
          {},
          {row({"SUM(Orders.Amount)", "SUMOFAmount", "rsGroupBy"})}},
         {{row({"Orders.Amount", "SUM(Orders.Amount)", "SUMOFAmount", "YES"})},
          {row({"Orders.CustomerID", "Orders.CustomerID ASC", nullptr}),
           row({"SUM(Orders.Amount)", "SUM(Orders.Amount) DESC", nullptr})},
          {},
          {row({"SUM(Orders.Amount)", "SUMOFAmount", "rsGroupBy"})}},
         {},
         "SELECT SUM(Orders.Amount) AS SUMOFAmount",
         "",
         "ORDER BY SUM(Orders.Amount) DESC"},
        // COUNT(Orders.ID) is no part of COUNT(Orders.IDX) nor of DCOUNT(Orders.ID); other
        // capitals are another text.
        {"an aggregate takes its alias, its ordering and the calculated fields built on it",
         FieldListMode::Group,
         0,
         {{row({"Orders.ID", "COUNT(Orders.ID)", "COUNTOFID", "YES"}),
           row({"Orders.IDX", "COUNT(Orders.IDX)", "COUNTOFIDX", "YES"}),
           row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"})},
          {row({"COUNT(Orders.ID)", "COUNT(Orders.ID) DESC", nullptr}),
           row({"COUNT(Orders.IDX)", "COUNT(Orders.IDX) ASC", nullptr}),
           row({"COUNT(Orders.ID)*2", "COUNT(Orders.ID)*2 ASC", nullptr}),
           row({"count(Orders.ID)", "count(Orders.ID) ASC", nullptr})},
          {row({"COUNT(Orders.ID)*2", "TwiceID", "YES"}), row({"DCOUNT(Orders.ID)", "DCount", "YES"})},
          {row({"COUNT(Orders.ID)", "COUNTOFID", "rsGroupBy"}), row({"COUNT(Orders.IDX)", "COUNTOFIDX", "rsGroupBy"}),
           row({"COUNT(Orders.ID)*2", "TwiceID", "rsCalcFields"}),
           row({"DCOUNT(Orders.ID)", "DCount", "rsCalcFields"})}},
         {{row({"Orders.IDX", "COUNT(Orders.IDX)", "COUNTOFIDX", "YES"}),
           row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"})},
          {row({"COUNT(Orders.IDX)", "COUNT(Orders.IDX) ASC", nullptr}),
           row({"count(Orders.ID)", "count(Orders.ID) ASC", nullptr})},
          {row({"DCOUNT(Orders.ID)", "DCount", "YES"})},
          {row({"COUNT(Orders.IDX)", "COUNTOFIDX", "rsGroupBy"}),
           row({"DCOUNT(Orders.ID)", "DCount", "rsCalcFields"})}},
         {},
         "SELECT COUNT(Orders.IDX) AS COUNTOFIDX, Orders.CustomerID, DCOUNT(Orders.ID) AS DCount",
         "GROUP BY Orders.CustomerID",
         "ORDER BY COUNT(Orders.IDX) ASC"},
        // The field's own alias row (not the first row of its expression), the aggregate over
        // it with the aggregate's alias row, and no ordering on the longer Orders.ID*20.
        {"a calculated field takes its alias, the grouping over it and its ordering",
         FieldListMode::Calc,
         0,
         {{row({"Orders.ID*2", "SUM(Orders.ID*2)", "SUMOFTwoID", "YES"}),
           row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"})},
          {row({"Orders.ID*20", "Orders.ID*20 DESC", nullptr}),
           row({"SUM(Orders.ID*2)", "SUM(Orders.ID*2) ASC", nullptr}), row({"Orders.ID*2", "Orders.ID*2 ASC", nullptr}),
           row({"Orders.CustomerID", "Orders.CustomerID ASC", nullptr})},
          {row({"Orders.ID*2", "TwoID", "YES"}), row({"Orders.ID*2", "AlsoTwoID", "NO"}),
           row({"Orders.ID*20", "TwentyID", "YES"})},
          {row({"Orders.ID*2", "AlsoTwoID", "rsCalcFields"}), row({"Orders.ID*2", "TwoID", "rsCalcFields"}),
           row({"Orders.ID*20", "TwentyID", "rsCalcFields"}), row({"SUM(Orders.ID*2)", "SUMOFTwoID", "rsGroupBy"})}},
         {{row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"})},
          {row({"Orders.ID*20", "Orders.ID*20 DESC", nullptr}),
           row({"Orders.CustomerID", "Orders.CustomerID ASC", nullptr})},
          {row({"Orders.ID*2", "AlsoTwoID", "NO"}), row({"Orders.ID*20", "TwentyID", "YES"})},
          {row({"Orders.ID*2", "AlsoTwoID", "rsCalcFields"}), row({"Orders.ID*20", "TwentyID", "rsCalcFields"})}},
         {},
         // The calculated field left, shown, is grouped on and may be ordered by.
         "SELECT Orders.CustomerID, Orders.ID*20 AS TwentyID",
         "GROUP BY Orders.CustomerID, Orders.ID*20",
         "ORDER BY Orders.ID*20 DESC, Orders.CustomerID ASC"},
        // A calculated field's grouping row carries no grouping text at all.
        {"a grouping row without a grouping text",
         FieldListMode::Group,
         0,
         {{row({"Orders.Amount*2", nullptr, nullptr, "YES"})},
          {},
          {row({"Orders.Amount*2", "Twice", "YES"})},
          {row({"Orders.Amount*2", "Twice", "rsCalcFields"})}},
         {{}, {}, {row({"Orders.Amount*2", "Twice", "YES"})}, {row({"Orders.Amount*2", "Twice", "rsCalcFields"})}},
         {FieldListMode::Group},
         "SELECT Orders.OrderID, Orders.Amount*2 AS Twice",
         "",
         ""},
        {"the chosen one of two equal ordering rows",
         FieldListMode::Order,
         1,
         {{},
          {row({"Orders.ID", "Orders.ID ASC", "first"}), row({"Orders.ID", "Orders.ID ASC", "second"}),
           row({"Orders.Amount", "Orders.Amount DESC", nullptr})},
          {},
          {}},
         {{},
          {row({"Orders.ID", "Orders.ID ASC", "first"}), row({"Orders.Amount", "Orders.Amount DESC", nullptr})},
          {},
          {}},
         {},
         "SELECT Orders.OrderID",
         "",
         "ORDER BY Orders.ID ASC, Orders.Amount DESC"},
        {"the last calculated field empties the lists that depended on it",
         FieldListMode::Calc,
         0,
         {{row({"Orders.Amount*2", nullptr, nullptr, "YES"})},
          {row({"Orders.Amount*2", "Orders.Amount*2 DESC", nullptr})},
          {row({"Orders.Amount*2", "Twice", "YES"})},
          {row({"Orders.Amount*2", "Twice", "rsCalcFields"})}},
         {{}, {}, {}, {}},
         {FieldListMode::Group, FieldListMode::Order, FieldListMode::Calc},
         "SELECT Orders.OrderID",
         "",
         ""},
    };
    for (const DeleteCase& c : cases) {
        install(c.before);
        FieldListEditor e(G(), c.mode);
        ASSERT_TRUE(e.Fill().isOk()) << c.name;
        // Delete returns the modes whose lists it emptied and also keeps them in emptiedLists().
        // In the last case, removing the only calculated field empties Group, Order and Calc, in
        // that order.
        Result<std::vector<FieldListMode>> emptied = e.Delete(c.line);
        ASSERT_TRUE(emptied.isOk()) << c.name;
        EXPECT_EQ(emptied.value(), c.emptied) << c.name;
        EXPECT_EQ(e.emptiedLists(), c.emptied) << c.name;
        expectModel(c.after, c.name);
        expectTexts(c.select, c.groupBy, c.orderBy, c.name);
        // The lines follow the model.
        FieldListEditor fresh(G(), c.mode);
        ASSERT_TRUE(fresh.Fill().isOk());
        ASSERT_EQ(e.count(), fresh.count()) << c.name;
        for (int i = 0; i < e.count(); ++i) EXPECT_EQ(e.text(i), fresh.text(i)) << c.name;
    }
}

// ---- Edit ----

struct EditCase {
    // Each case gives the rows before, the expression the edit commits, the rows after FinishEdit,
    // and the clause texts expected.
    const char* name;
    ModelRows before;
    const char* newExpression;  // nullptr: the editor is cancelled
    ModelRows after;
    const char *select, *groupBy, *orderBy;
};

TEST_F(FieldListEditorTest, AnEditedExpressionReachesTheRowsThatUseIt)
{
    // One calculated field, Orders.ID*2, is used by a null-text grouping row, a SUM over it and
    // two ordering rows. The lower-case "orders.id*2" grouping row and the field Orders.ID*20 must
    // come through untouched.
    const ModelRows twoId = {
        {row({"Orders.ID*2", nullptr, nullptr, "YES"}), row({"Orders.ID*2", "SUM(Orders.ID*2)", "SUMOFTwoID", "YES"}),
         row({"orders.id*2", "orders.id*2", nullptr, "YES"})},
        {row({"SUM(Orders.ID*2)", "SUM(Orders.ID*2) DESC", nullptr}),
         row({"Orders.ID*20", "Orders.ID*20 ASC", nullptr}), row({"Orders.ID*2", "Orders.ID*2 ASC", nullptr})},
        {row({"Orders.ID*2", "TwoID", "YES"}), row({"Orders.ID*20", "TwentyID", "YES"})},
        {row({"Orders.ID*2", "TwoID", "rsCalcFields"}), row({"Orders.ID*20", "TwentyID", "rsCalcFields"}),
         row({"SUM(Orders.ID*2)", "SUMOFTwoID", "rsGroupBy"})}};
    const EditCase cases[] = {
        // The grouping rows and their ordering follow; the longer expression's ordering and a
        // grouping row in other capitals stay.
        {"grouping and ordering follow the expression",
         twoId,
         "Orders.ID*3",
         {{row({"Orders.ID*3", nullptr, nullptr, "YES"}), row({"Orders.ID*3", "SUM(Orders.ID*3)", "SUMOFTwoID", "YES"}),
           row({"orders.id*2", "orders.id*2", nullptr, "YES"})},
          {row({"SUM(Orders.ID*3)", "SUM(Orders.ID*3) DESC", nullptr}),
           row({"Orders.ID*20", "Orders.ID*20 ASC", nullptr}), row({"Orders.ID*3", "Orders.ID*3 ASC", nullptr})},
          {row({"Orders.ID*20", "TwentyID", "YES"}), row({"Orders.ID*3", "TwoID", "YES"})},  // the edited one last
          {row({"Orders.ID*3", "TwoID", "rsCalcFields"}), row({"Orders.ID*20", "TwentyID", "rsCalcFields"}),
           row({"SUM(Orders.ID*3)", "SUMOFTwoID", "rsGroupBy"})}},
         // TwoID is shown by its grouping row; TwentyID, shown as well, is grouped on.
         "SELECT Orders.ID*3 AS TwoID, SUM(Orders.ID*3) AS SUMOFTwoID, orders.id*2, Orders.ID*20 AS TwentyID",
         "GROUP BY Orders.ID*3, orders.id*2, Orders.ID*20",
         "ORDER BY SUM(Orders.ID*3) DESC, Orders.ID*20 ASC, Orders.ID*3 ASC"},
        {"a cancelled edit carries nothing", twoId, nullptr, twoId,
         "SELECT Orders.ID*2 AS TwoID, SUM(Orders.ID*2) AS SUMOFTwoID, orders.id*2, Orders.ID*20 AS TwentyID",
         "GROUP BY Orders.ID*2, orders.id*2, Orders.ID*20",
         "ORDER BY SUM(Orders.ID*2) DESC, Orders.ID*20 ASC, Orders.ID*2 ASC"},
        // Only the aggregate's argument changes, though its function spells the expression.
        {"an aggregate whose name spells the expression",
         {{row({"Count", "COUNT(Count)", "COUNTOFTally", "YES"})},
          {row({"COUNT(Count)", "COUNT(Count) ASC", nullptr})},
          {row({"Count", "Tally", "NO"})},
          {row({"Count", "Tally", "rsCalcFields"}), row({"COUNT(Count)", "COUNTOFTally", "rsGroupBy"})}},
         "Orders.Count",
         {{row({"Orders.Count", "COUNT(Orders.Count)", "COUNTOFTally", "YES"})},
          {row({"COUNT(Orders.Count)", "COUNT(Orders.Count) ASC", nullptr})},
          {row({"Orders.Count", "Tally", "No"})},
          {row({"Orders.Count", "Tally", "rsCalcFields"}), row({"COUNT(Orders.Count)", "COUNTOFTally", "rsGroupBy"})}},
         "SELECT COUNT(Orders.Count) AS COUNTOFTally",
         "",
         "ORDER BY COUNT(Orders.Count) ASC"},
    };
    for (const EditCase& c : cases) {
        install(c.before);
        G().gCalcEditOK = true;  // an earlier editor run's OK does not count
        FieldListEditor e(G(), FieldListMode::Calc);
        ASSERT_TRUE(e.Fill().isOk()) << c.name;
        e.BeginEdit(0);
        EXPECT_EQ(G().gCalcEditExpression, c.before.calc[0][0]) << c.name;
        EXPECT_EQ(G().gCalcEditAlias, c.before.calc[0][1]) << c.name;
        EXPECT_EQ(G().gCalcEditOutput, c.before.calc[0][2] == q("YES") ? 1 : 0) << c.name;
        EXPECT_FALSE(G().gCalcEditOK) << c.name;
        // What the calculated-field editor leaves behind.
        if (c.newExpression)
            ASSERT_TRUE(CommitCalcField(G(), {q(c.newExpression), G().gCalcEditAlias, G().gCalcEditOutput == 1}).isOk())
                << c.name;
        else
            CancelCalcField(G());
        // FinishEdit replaces the old expression where it stands as a whole name,
        // case-sensitively. For example, "SUM(Orders.ID*2) DESC" becomes "SUM(Orders.ID*3) DESC",
        // while "Orders.ID*20 ASC" stays. It then clears gCalcEditOK and gCalcExpression.
        ASSERT_TRUE(e.FinishEdit().isOk()) << c.name;
        EXPECT_FALSE(G().gCalcEditOK) << c.name;
        EXPECT_TRUE(G().gCalcExpression.isEmpty()) << c.name;
        expectModel(c.after, c.name);
        expectTexts(c.select, c.groupBy, c.orderBy, c.name);
        // The edited field's line: where it was after a cancel, else last.
        const int edited = c.newExpression ? e.count() - 1 : 0;
        EXPECT_EQ(e.editedLine(), edited) << c.name;
        EXPECT_EQ(e.text(edited), c.newExpression ? q(c.newExpression) : c.after.calc[0][0]) << c.name;
    }
}

TEST_F(FieldListEditorTest, EditWithoutALineAsksForANewField)
{
    install({{}, {}, {}, {}});
    G().gCalcEditExpression = q("stale");
    FieldListEditor e(G(), FieldListMode::Calc);
    ASSERT_TRUE(e.Fill().isOk());
    // BeginEdit(-1) means no line is chosen: the stale edit expression is cleared, so the commit
    // adds a new field, which FinishEdit then lists as the only line.
    e.BeginEdit(-1);
    EXPECT_TRUE(G().gCalcEditExpression.isEmpty());
    ASSERT_TRUE(CommitCalcField(G(), {q("Orders.Amount*2"), q("Twice"), true}).isOk());
    ASSERT_TRUE(e.FinishEdit().isOk());
    ASSERT_EQ(e.count(), 1);
    EXPECT_EQ(e.text(0), q("Orders.Amount*2"));
}

// ---- the rules' pieces ----

TEST(FieldListRules, NamesAreFoundWhole)
{
    // Each case gives a text, a needle, and whether the needle must be found in it as a whole
    // name.
    const struct {
        const char *text, *needle;
        bool found;
    } cases[] = {
        {"COUNT(Orders.ID)*2", "COUNT(Orders.ID)", true},
        {"DCOUNT(Orders.ID)", "COUNT(Orders.ID)", false},
        {"Orders.IDX+1", "Orders.ID", false},
        {"x.Orders.ID", "Orders.ID", false},
        {"1+Orders.ID", "Orders.ID", true},
        {"DCOUNT(Orders.ID) + COUNT(Orders.ID)", "COUNT(Orders.ID)", true},
        {"Orders.ID", "", false},
    };
    // The needle counts only where the characters beside it are not name characters. "DCOUNT("
    // fails because of the leading D, "Orders.IDX" because of the trailing X, and "x.Orders.ID"
    // because of the dot before it. A later whole occurrence still counts, and an empty needle is
    // never found.
    for (const auto& c : cases)
        EXPECT_EQ(ContainsAsName(q(c.text), q(c.needle)), c.found) << c.text << " / " << c.needle;
}

TEST(FieldListRules, ModesAndCaptions)
{
    // FieldListModeOf matches mode names case-sensitively, so "group" gives None, whose caption id
    // is 0.
    EXPECT_EQ(FieldListModeOf(q("Group")), FieldListMode::Group);
    EXPECT_EQ(FieldListModeOf(q("group")), FieldListMode::None);
    // Order's caption id is 240 and Calc's mode index is 2.
    EXPECT_EQ(FieldListCaptionId(FieldListModeOf(q("Order"))), 240);
    EXPECT_EQ(FieldListModeIndex(FieldListModeOf(q("Calc"))), 2);
    EXPECT_EQ(FieldListCaptionId(FieldListMode::None), 0);
}

}  // namespace
