// The dialogs' decisions without a window: insertion at the caret, the fields list, the
// calculated field's checks and the rows its save writes, and the exchange with the state.
#include "../DialogModel.h"

#include "designer/sqlgen/ClauseTexts.h"
#include "dialogs/rules/CalcFieldRules.h"
#include "dialogs/rules/CaretInsert.h"
#include "dialogs/rules/DialogExchange.h"
#include "dialogs/rules/ExpressionLists.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::dialogs;
using dialogtest::Model;
using dialogtest::Rows;

namespace {

QString q(const char* t) { return QString::fromUtf8(t); }

// ---- insertion at the caret ----

struct SpliceCase {
    // Each case gives the text, a selection as start and length, the piece typed in, the text
    // expected after, and end, the caret position just past the inserted piece.
    const char* text;
    int selStart, selLength;
    const char* piece;
    const char* expected;
    int end;
};

TEST(SpliceAtCaret, ReplacesTheSelectionOrInsertsAtTheCaret)
{
    // Worked cases: in "abc", a selection of 1,1 with "LIKE" replaces "b" to give "aLIKEc", and
    // end is 1+4 = 5. A start of 9 in a 3-character text is clipped to 3 with nothing to replace,
    // so "!" is appended and end is 4. A start of -2 is clipped to 0, and the one-character
    // selection replaces "a", so end is 1.
    const SpliceCase cases[] = {
        {"", 0, 0, "5", "5", 1},
        {"ab", 1, 0, "=", "a=b", 2},
        {"abc", 1, 1, "LIKE", "aLIKEc", 5},
        {"abc", 0, 3, "AND", "AND", 3},
        {"x", 1, 0, " ROUND()", "x ROUND()", 9},
        {"abc", 9, 4, "!", "abc!", 4},  // a stale caret is clipped, nothing is lost
        {"abc", -2, 1, "!", "!bc", 1},
    };
    for (const SpliceCase& c : cases) {
        const Spliced s = SpliceAtCaret(q(c.text), c.selStart, c.selLength, q(c.piece));
        EXPECT_EQ(s.text, q(c.expected)) << c.text << " + " << c.piece;
        EXPECT_EQ(s.end, c.end) << c.text << " + " << c.piece;
    }
}

TEST(SpliceAtCaret, KeysPressedInTurnAddNoBlanks)
{
    QString text;
    // Each key goes at the text's end with no selection, so the pieces simply join: "=", "'", "5",
    // "'" give "='5'" with no blank between them.
    for (const char* key : {"=", "'", "5", "'"}) text = SpliceAtCaret(text, int(text.size()), 0, q(key)).text;
    EXPECT_EQ(text, q("='5'"));
}

TEST(FunctionInsertion, BlankBeforeAFunctionOnlyWithoutSelection)
{
    // Without a selection a function gets a leading blank, so it does not run into the text before
    // it; when it replaces a selection it goes in as is.
    EXPECT_EQ(FunctionInsertion(q("ROUND()"), false), q(" ROUND()"));
    EXPECT_EQ(FunctionInsertion(q("ROUND()"), true), q("ROUND()"));
    // A function counts as holding parentheses only with both "(" and ")": "IIF( , , )" has both,
    // "UPPER" has neither and "LEFT(" has only the opening one.
    EXPECT_TRUE(FunctionHoldsParentheses(q("IIF( , , )")));
    EXPECT_FALSE(FunctionHoldsParentheses(q("UPPER")));
    EXPECT_FALSE(FunctionHoldsParentheses(q("LEFT(")));
    // In "a ROUND()" the ")" sits at index 8, so the caret lands between the parentheses; an empty
    // text gives 0.
    EXPECT_EQ(CaretIntoParentheses(q("a ROUND()")), 8);
    EXPECT_EQ(CaretIntoParentheses(QString()), 0);
}

// ---- the fields list ----

TEST(FieldListEntries, QueryFieldsThenAggregatesThenCalculatedFields)
{
    // Grouping rows hold field, grouping text, alias and output flag; the first row's grouping
    // text is just its field, and the Freight row has no grouping text at all.
    const std::vector<tvl::GroupByRow> group = {
        {q("Orders.Status"), q("Orders.Status"), QString(), q("YES")},  // plain: not listed
        {q("Orders.Amount"), q("SUM(Orders.Amount)"), q("SUMOFAmount"), q("YES")},
        {q("Orders.Freight"), QString(), QString(), q("NO")},  // no grouping text
    };
    // Calculated field rows hold expression, alias and output flag.
    const std::vector<tvl::CalcFieldRow> calc = {{q("Orders.Amount*2"), q("Double"), q("YES")}};
    // The query fields come first in their own order, then the aggregate grouping text, then the
    // calculated expression. The shown name drops the table before the dot and trims blanks, so "
    // Orders. Freight " shows "Freight" while full keeps the blanks. OrderID appears in two
    // tables, so each entry adds its table in parentheses.
    const QList<FieldListEntry> entries =
        FieldListEntries({q("Orders.Amount"), q("[Order Details].[Unit Price]"), q("Total"), q(" Orders. Freight "),
                          q("Orders.OrderID"), q("[Order Details].OrderID")},
                         q("]"), group, calc);
    // Joining shown and full with "|" lets one comparison check both texts and the order of the
    // entries.
    const QStringList shown = [&] {
        QStringList s;
        for (const auto& e : entries) s << e.shown + q("|") + e.full;
        return s;
    }();
    // A field part two tables share names its table, as the Query Fields list does.
    EXPECT_EQ(shown,
              QStringList({q("Amount|Orders.Amount"), q("[Unit Price]|[Order Details].[Unit Price]"), q("Total|Total"),
                           q("Freight| Orders. Freight "), q("OrderID (Orders)|Orders.OrderID"),
                           q("OrderID ([Order Details])|[Order Details].OrderID"),
                           q("SUM(Orders.Amount)|SUM(Orders.Amount)"), q("Orders.Amount*2|Orders.Amount*2")}));
}

// ---- aggregates ----

TEST(ValidateAggregates, AnAggregateNeedsAGroupingAggregateInTheExpression)
{
    // none has no grouping rows; summed has one SUM aggregate and one plain row whose grouping
    // text is its field; aliasWithoutText has an alias but no grouping text.
    const std::vector<tvl::GroupByRow> none;
    const std::vector<tvl::GroupByRow> summed = {
        {q("Orders.Amount"), q("SUM(Orders.Amount)"), q("SUMOFAmount"), q("YES")},
        {q("Orders.Freight"), q("Orders.Freight"), QString(), q("YES")},
    };
    const std::vector<tvl::GroupByRow> aliasWithoutText = {{q("x"), QString(), q("ALIAS"), q("YES")}};
    struct Case {
        const char* expression;
        const std::vector<tvl::GroupByRow>* group;
        bool valid;
    } cases[] = {
        {"Orders.Amount * 2", &none, true},
        {"sum(Orders.Amount)", &none, false},  // lower case counts
        {"SUM (Orders.Amount)", &none, true},  // a blank before the parenthesis does not
        {"COUNT DISTINCT(x)", &none, false},
        {"sum(orders.amount) / 2", &summed, true},                    // the grouping text, in any case
        {"SUM(Orders.Amount) / AVG(Orders.Freight)", &summed, true},  // then any aggregate passes
        {"AVG(Orders.Freight)", &summed, false},
        {"Orders.Freight + MAX(Orders.Freight)", &summed, false},  // a plain row gives nothing
        {"MAX(x)", &aliasWithoutText, false},                      // an aliased row without text names nothing
    };
    // Per the cases, an expression is valid when it calls no aggregate, or when it holds an
    // aggregate row's grouping text, matched in any case. For example, "AVG(Orders.Freight)" fails
    // against summed: its only aggregate text is SUM(Orders.Amount), and the plain row's
    // Orders.Freight grants nothing.
    for (const Case& c : cases) EXPECT_EQ(ValidateAggregates(q(c.expression), *c.group), c.valid) << c.expression;
}

// ---- what a save writes ----

CalcFieldModel model(const Rows& calc, const Rows& alias, const Rows& group = {})
{
    // model reads a CalcFieldModel from the three row sets; a failed read fails the test without
    // stopping it, and value() is still taken.
    auto m = ReadCalcFieldModel(dialogtest::groupBy(group), dialogtest::calcFields(calc), dialogtest::aliases(alias));
    EXPECT_TRUE(m.isOk());
    return m.value();
}

// Each case gives the starting calculated, alias and grouping rows, the expression being edited
// (empty for a new field), the entry the dialog submits as expression, alias and shown flag, the
// expected refusal, and the calculated and alias rows expected afterwards.
struct SaveCase {
    const char* name;
    Rows calc, alias, group;
    const char* editExpression;
    CalcFieldEntry entry;
    CalcFieldRefusal refusal;
    Rows calcAfter, aliasAfter;
};

class CalcFieldSaveTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(CalcFieldSaveTest, WritesTheRowsItDecided)
{
    const SaveCase& c = GetParam();
    const RecordsetPtr calc = dialogtest::calcFields(c.calc);
    const RecordsetPtr alias = dialogtest::aliases(c.alias);
    // The plan is decided on a model read from the same rows that the save is then applied to.
    const CalcFieldSave save = PlanCalcFieldSave(model(c.calc, c.alias, c.group), q(c.editExpression), c.entry);
    EXPECT_EQ(save.refusal, c.refusal) << c.name;
    const Status applied = ApplyCalcFieldSave(save, calc, alias);
    // Applying fails exactly when the plan was refused, and a refused plan writes nothing: in each
    // refused case the rows after equal the rows before.
    EXPECT_EQ(applied.isOk(), c.refusal == CalcFieldRefusal::None) << c.name;
    EXPECT_EQ(dialogtest::rowsOf(calc), c.calcAfter) << c.name;
    EXPECT_EQ(dialogtest::rowsOf(alias), c.aliasAfter) << c.name;
    // After a save, every recordset that has rows is left on its first record.
    for (const RecordsetPtr& rs : {calc, alias}) {
        if (rs->RecordCount() > 0) {
            EXPECT_EQ(rs->AbsolutePosition(), 1) << c.name;
        }
    }
}

// Three expressions shared by the cases below.
const QString E1 = q("Orders.Amount*2");
const QString E2 = q("Orders.Freight+1");
const QString E3 = q("Orders.Amount/2");

// The cases show the save rules. A shown field writes "YES" and a hidden one "No". Every alias row
// a calculated field writes carries the source "rsCalcFields". Leading blanks are dropped and
// trailing ones kept, so " Double " is stored as "Double ". The duplicate check compares trimmed
// aliases case-sensitively: "  Double" clashes with "Double", but "double" does not. It also looks
// at aggregate aliases such as SUMOFAmount. An 8001-character expression overflows its column.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcFieldSaveTest,
    ::testing::Values(
        SaveCase{"first field, shown",
                 {},
                 {},
                 {},
                 "",
                 {E1, q("Double"), true},
                 CalcFieldRefusal::None,
                 {{E1, q("Double"), q("YES")}},
                 {{E1, q("Double"), q("rsCalcFields")}}},
        SaveCase{"not shown, leading blanks dropped, trailing kept",
                 {},
                 {},
                 {},
                 "",
                 {q("  ") + E1 + q(" "), q(" Double "), false},
                 CalcFieldRefusal::None,
                 {{E1 + q(" "), q("Double "), q("No")}},
                 {{E1 + q(" "), q("Double "), q("rsCalcFields")}}},
        SaveCase{"duplicate alias refused",
                 {{E1, q("Double"), q("YES")}},
                 {{E1, q("Double"), q("rsCalcFields")}},
                 {},
                 "",
                 {E2, q("  Double"), true},
                 CalcFieldRefusal::DuplicateAlias,
                 {{E1, q("Double"), q("YES")}},
                 {{E1, q("Double"), q("rsCalcFields")}}},
        SaveCase{"alias differing in case accepted",
                 {{E1, q("Double"), q("YES")}},
                 {{E1, q("Double"), q("rsCalcFields")}},
                 {},
                 "",
                 {E2, q("double"), true},
                 CalcFieldRefusal::None,
                 {{E1, q("Double"), q("YES")}, {E2, q("double"), q("YES")}},
                 {{E1, q("Double"), q("rsCalcFields")}, {E2, q("double"), q("rsCalcFields")}}},
        SaveCase{"alias of an aggregate refused",
                 {},
                 {{q("SUM(Orders.Amount)"), q("SUMOFAmount"), q("rsGroupBy")}},
                 {{q("Orders.Amount"), q("SUM(Orders.Amount)"), q("SUMOFAmount"), q("YES")}},
                 "",
                 {E1, q("SUMOFAmount"), true},
                 CalcFieldRefusal::DuplicateAlias,
                 {},
                 {{q("SUM(Orders.Amount)"), q("SUMOFAmount"), q("rsGroupBy")}}},
        SaveCase{"unknown aggregate refused",
                 {},
                 {},
                 {},
                 "",
                 {q("MAX(Orders.Amount)"), q("Top"), true},
                 CalcFieldRefusal::UnknownAggregate,
                 {},
                 {}},
        SaveCase{"blank alias refused", {}, {}, {}, "", {E1, q("   "), true}, CalcFieldRefusal::Blank, {}, {}},
        SaveCase{
            "blank expression refused", {}, {}, {}, "", {q(" \r\n "), q("A"), true}, CalcFieldRefusal::Blank, {}, {}},
        SaveCase{"too long for its column",
                 {},
                 {},
                 {},
                 "",
                 {QString(8001, QLatin1Char('x')), q("Long"), true},
                 CalcFieldRefusal::TooLong,
                 {},
                 {}},
        // The alias rows by exact alias: a new field whose alias is contained in another alias
        // appends its own row and leaves the other row alone.
        SaveCase{"new field beside an aggregate whose alias contains it",
                 {},
                 {{q("SUM(Orders.Amount)"), q("SUMOFAmountX"), q("rsGroupBy")}},
                 {},
                 "",
                 {E1, q("Amount"), true},
                 CalcFieldRefusal::None,
                 {{E1, q("Amount"), q("YES")}},
                 {{q("SUM(Orders.Amount)"), q("SUMOFAmountX"), q("rsGroupBy")}, {E1, q("Amount"), q("rsCalcFields")}}},
        // Editing moves the field to the end of the calculated fields and rewrites its one alias
        // row, wherever it stands; no second alias row appears.
        SaveCase{"edit moves the field to the end",
                 {{E1, q("Double"), q("YES")}, {E2, q("Freight1"), q("YES")}},
                 {{E1, q("Double"), q("rsCalcFields")}, {E2, q("Freight1"), q("rsCalcFields")}},
                 {},
                 "Orders.Amount*2",
                 {E3, q("Double"), false},
                 CalcFieldRefusal::None,
                 {{E2, q("Freight1"), q("YES")}, {E3, q("Double"), q("No")}},
                 {{E3, q("Double"), q("rsCalcFields")}, {E2, q("Freight1"), q("rsCalcFields")}}},
        // An aggregate over the edited field follows it only when it is exactly that aggregate
        // over the old expression.
        SaveCase{"edit carries its aggregate over",
                 {{E1, q("Total"), q("YES")}},
                 {{E1, q("Total"), q("rsCalcFields")},
                  {q("SUM(") + E1 + q(")"), q("SUMOFTotal"), q("rsGroupBy")},
                  {q("SUM(") + E1 + q(")+1"), q("SUMOFTotalPlus"), q("rsGroupBy")},
                  {q("AVG(Orders.Freight)"), q("AVGOFTotals"), q("rsGroupBy")}},
                 {{E1, q("SUM(") + E1 + q(")"), q("SUMOFTotal"), q("YES")}},
                 "Orders.Amount*2",
                 {E3, q("Total"), true},
                 CalcFieldRefusal::None,
                 {{E3, q("Total"), q("YES")}},
                 {{E3, q("Total"), q("rsCalcFields")},
                  {q("SUM(") + E3 + q(")"), q("SUMOFTotal"), q("rsGroupBy")},
                  {q("SUM(") + E1 + q(")+1"), q("SUMOFTotalPlus"), q("rsGroupBy")},
                  {q("AVG(Orders.Freight)"), q("AVGOFTotals"), q("rsGroupBy")}}},
        SaveCase{"a new field rewrites no aggregate",
                 {},
                 {{q("SUM(") + E1 + q(")"), q("SUMOFTotal"), q("rsGroupBy")}},
                 {},
                 "",
                 {E3, q("Total"), true},
                 CalcFieldRefusal::None,
                 {{E3, q("Total"), q("YES")}},
                 {{q("SUM(") + E1 + q(")"), q("SUMOFTotal"), q("rsGroupBy")}, {E3, q("Total"), q("rsCalcFields")}}}));

TEST(CalcFieldSave, TooLongNamesTheSmallestColumnThatOverflows)
{
    // Lowering aliasFieldNameSize to 100 makes a 101-character expression overflow that column
    // before any 8000-wide one, so limit reports 100.
    CalcFieldModel m = model({}, {});
    m.aliasFieldNameSize = 100;
    const CalcFieldSave save = PlanCalcFieldSave(m, QString(), {QString(101, QLatin1Char('x')), q("A"), true});
    EXPECT_EQ(save.refusal, CalcFieldRefusal::TooLong);
    EXPECT_EQ(save.limit, 100);
}

TEST(CalcFieldSave, EditCarryingAnAggregatePastItsColumnIsRefused)
{
    // The old expression is 7990 characters, so its SUM(...) row is 7995 and fits. The new one is
    // 7997 and fits its own 8000-wide columns, but SUM( plus 7997 plus ) makes 8002, so carrying
    // the aggregate over is refused with limit 8000.
    const QString old = QString(7990, QLatin1Char('a'));
    const CalcFieldModel m =
        model({{old, q("T"), q("YES")}},
              {{old, q("T"), q("rsCalcFields")}, {q("SUM(") + old + q(")"), q("SUMOFT"), q("rsGroupBy")}});
    // The new expression fits its own columns, but SUM( ... ) around it does not.
    const CalcFieldSave save = PlanCalcFieldSave(m, old, {QString(7997, QLatin1Char('b')), q("T"), true});
    EXPECT_EQ(save.refusal, CalcFieldRefusal::TooLong);
    EXPECT_EQ(save.limit, 8000);
}

// ---- the exchange with the shared state ----

class ExchangeTest : public ::testing::Test {
protected:
    // TearDown resets the designer globals that each exchange test writes.
    void TearDown() override { resetDesignerGlobalDeclarations(); }
};

TEST_F(ExchangeTest, OkWritesTheFieldAndTheResultsAndClearsTheInputs)
{
    Model m;
    m.calc = {{E1, q("Double"), q("YES")}};
    m.alias = {{E1, q("Double"), q("rsCalcFields")}};
    m.install();
    DesignerGlobalDeclarations& g = G();
    // The three edit inputs name an existing field, so ReadCalcFieldRequest treats the request as
    // an edit of it.
    g.gCalcEditExpression = E1;
    g.gCalcEditAlias = q("Double");
    g.gCalcEditOutput = 1;
    const CalcFieldRequest r = ReadCalcFieldRequest(g);
    EXPECT_TRUE(r.isEdit());
    EXPECT_EQ(r.sources.functions, m.functions);
    // The request lists the installed model's functions and four field entries, drawn from the
    // rows Model installs by default.
    EXPECT_EQ(r.sources.fields.size(), 4);

    // On a successful commit, the leading blank of " Orders.Amount/2" is dropped in
    // gCalcExpression and gCalcEditOK is set. The edit inputs are cleared, with output 0, and the
    // edited row is replaced in place rather than added beside it.
    ASSERT_TRUE(CommitCalcField(g, {q(" ") + E3, q("Double"), true}).isOk());
    EXPECT_TRUE(g.gCalcEditOK);
    EXPECT_EQ(g.gCalcExpression, E3);
    EXPECT_TRUE(g.gCalcEditExpression.isEmpty());
    EXPECT_TRUE(g.gCalcEditAlias.isEmpty());
    EXPECT_EQ(g.gCalcEditOutput, 0);
    EXPECT_EQ(dialogtest::rowsOf(g.rsCalcFields()), Rows({{E3, q("Double"), q("YES")}}));
}

TEST_F(ExchangeTest, ARefusedSaveSetsNoResult)
{
    Model m;
    m.install();
    DesignerGlobalDeclarations& g = G();
    g.gCalcExpression = q("before");
    // With no grouping rows, SUM(Orders.Amount) fails the aggregate check, so the commit sets no
    // OK flag, keeps the previous gCalcExpression and writes no row.
    EXPECT_FALSE(CommitCalcField(g, {q("SUM(Orders.Amount)"), q("S"), true}).isOk());
    EXPECT_FALSE(g.gCalcEditOK);
    EXPECT_EQ(g.gCalcExpression, q("before"));
    EXPECT_TRUE(dialogtest::rowsOf(g.rsCalcFields()).empty());
}

TEST_F(ExchangeTest, CancelClearsTheInputs)
{
    Model().install();
    DesignerGlobalDeclarations& g = G();
    g.gCalcEditExpression = E1;
    g.gCalcEditAlias = q("Double");
    g.gCalcEditOutput = 1;
    g.gCalcEditOK = true;
    // Cancel clears gCalcEditOK even when it was set before, and empties every edit input.
    CancelCalcField(g);
    EXPECT_FALSE(g.gCalcEditOK);
    EXPECT_TRUE(g.gCalcEditExpression.isEmpty());
    EXPECT_TRUE(g.gCalcEditAlias.isEmpty());
    EXPECT_EQ(g.gCalcEditOutput, 0);
}

TEST_F(ExchangeTest, SetValueCancelKeepsTheCellAndOkMayEmptyIt)
{
    DesignerGlobalDeclarations& g = G();
    g.gCalcExpression = q("42");
    // nullopt, which Cancel gives, leaves the cell unchanged; a string drops its leading blanks
    // only; an empty string empties the cell.
    CommitCalcUpdate(g, std::nullopt);
    EXPECT_EQ(g.gCalcExpression, q("42"));
    CommitCalcUpdate(g, q("  Orders.Amount * 2 "));
    EXPECT_EQ(g.gCalcExpression, q("Orders.Amount * 2 "));
    CommitCalcUpdate(g, QString());
    EXPECT_EQ(g.gCalcExpression, QString());
}

TEST_F(ExchangeTest, CriteriaChangedOnlyByAnOkThatChangedTheText)
{
    // accepted holds the text OK returned, or nullopt for Cancel; changed is the gCriteriaChanged
    // expected afterwards.
    struct Case {
        const char* name;
        std::optional<QString> accepted;
        bool changed;
        const char* textAfter;
    } cases[] = {
        {"OK unchanged", q("> 5"), false, "> 5"},
        {"OK changed", q("> 6"), true, "> 6"},
        {"OK differing in case only", q("like 'a%'"), true, "like 'a%'"},
        {"OK emptied", QString(), true, ""},
        {"Cancel", std::nullopt, false, "> 5"},
    };
    for (const Case& c : cases) {
        DesignerGlobalDeclarations& g = G();
        g.gCriteriaText = q("> 5");
        g.gCriteriaChanged = true;  // left over from an earlier opening
        // For the case-only case the text starts as "LIKE 'a%'", so the accepted "like 'a%'"
        // differs only in capitals; it still counts as changed because the comparison is
        // case-sensitive.
        if (c.accepted && c.accepted->startsWith(q("like"))) g.gCriteriaText = q("LIKE 'a%'");
        // The current text is passed as the value before the dialog. gCriteriaChanged is rewritten
        // on every call, so the leftover true is cleared by an unchanged OK and by Cancel.
        CommitCriteria(g, g.gCriteriaText, c.accepted);
        EXPECT_EQ(g.gCriteriaChanged, c.changed) << c.name;
        EXPECT_EQ(g.gCriteriaText, q(c.textAfter)) << c.name;
    }
}

// After OK the calculated field is in the SELECT list with its alias; an edited field moves to
// the last column.
TEST_F(ExchangeTest, SavedFieldsAppearInTheSelectListAndAnEditedOneLast)
{
    Model m;
    m.install();
    DesignerGlobalDeclarations& g = G();
    // Builds the SELECT text for one table with one selected field, from the calculated and alias
    // rows currently in the shared state; both reads are assumed to succeed.
    const auto selectList = [&] {
        sqlgen::SelectInput in;
        in.tableListCount = 1;
        in.selectedFields = {q("Orders.OrderID")};
        in.calcFields = tvl::ReadCalcFields(g.rsCalcFields()).value();
        in.aliases = tvl::ReadAlias(g.rsAlias()).value();
        return sqlgen::SelectClauseText(in);
    };
    ASSERT_TRUE(CommitCalcField(g, {E1, q("Double"), true}).isOk());
    ASSERT_TRUE(CommitCalcField(g, {E2, q("Freight1"), true}).isOk());
    EXPECT_EQ(selectList(), q("SELECT Orders.OrderID, Orders.Amount*2 AS Double, Orders.Freight+1 AS Freight1"));
    // Setting the edit inputs makes the next commit an edit of E1, so E3 replaces it and its
    // column moves to the end.
    g.gCalcEditExpression = E1;
    g.gCalcEditAlias = q("Double");
    ASSERT_TRUE(CommitCalcField(g, {E3, q("Double"), true}).isOk());
    EXPECT_EQ(selectList(), q("SELECT Orders.OrderID, Orders.Freight+1 AS Freight1, Orders.Amount/2 AS Double"));
    // A field saved as not shown adds a row but no column to the SELECT list.
    ASSERT_TRUE(CommitCalcField(g, {E1, q("Hidden"), false}).isOk());
    EXPECT_EQ(selectList(), q("SELECT Orders.OrderID, Orders.Freight+1 AS Freight1, Orders.Amount/2 AS Double"));
}

}  // namespace
