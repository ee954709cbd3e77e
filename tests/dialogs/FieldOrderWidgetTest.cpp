// The field list editor driven by its controls offscreen in each mode: load, selection, moves
// and OK, the output flag, Delete (button, key, popup menu) and Edit, with the model rows and
// the SELECT, GROUP BY and ORDER BY texts afterwards; and the editor opened through the
// launchers with its effects on the designer window.
#include "DialogDriving.h"
#include "Screenshots.h"

#include "dialogs/DialogLauncher.h"
#include "dialogs/calcfields/frmCalcFields.h"
#include "dialogs/fieldorder/frmFieldOrder.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/WindowLock.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <memory>

using namespace tvl;
using namespace tvl::dialogs;
using namespace dialogtest;

namespace {

// Shorthand that turns UTF-8 literals into QString.
QString q(const char* t) { return QString::fromUtf8(t); }

// Reads the list box's lines in display order through ListCount and List.
QStringList linesOf(ui::ListBox* list)
{
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i) out << list->List(i);
    return out;
}

// A grouped query: a plain grouping row, an aggregate, a calculated field built on the
// aggregate, and ordering on all three.
Model groupedModel()
{
    Model m;
    // CustomerID and MAX are output (YES) and SUM is not (NO). The tests below rely on these flags
    // when they check which aliases reach the SELECT text.
    m.group = {row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"}),
               row({"Orders.Amount", "SUM(Orders.Amount)", "SUMOFAmount", "NO"}),
               row({"Orders.Freight", "MAX(Orders.Freight)", "MAXOFFreight", "YES"})};
    // Two ordering rows name the aggregate's text, so deleting SUM(Orders.Amount) must take both
    // of them with it.
    m.order = {row({"Orders.CustomerID", "Orders.CustomerID ASC", nullptr}),
               row({"SUM(Orders.Amount)", "SUM(Orders.Amount) DESC", nullptr}),
               row({"SUM(Orders.Amount)*2", "SUM(Orders.Amount)*2 ASC", nullptr})};
    // The calculated field's expression contains the aggregate, which ties it to the SUM grouping
    // row.
    m.calc = {row({"SUM(Orders.Amount)*2", "Twice", "YES"})};
    // The third column records which recordset each alias belongs to.
    m.alias = {row({"SUM(Orders.Amount)", "SUMOFAmount", "rsGroupBy"}),
               row({"MAX(Orders.Freight)", "MAXOFFreight", "rsGroupBy"}),
               row({"SUM(Orders.Amount)*2", "Twice", "rsCalcFields"})};
    return m;
}

class FieldOrderTest : public ::testing::Test {
protected:
    // Every test starts from the grouped model; tests that need other rows install their own model
    // over it.
    void SetUp() override { groupedModel().install(); }
    // Releases any window lock a test left behind, such as the launcher test's locked designer.
    // Then it resets the shared state so the next test starts clean.
    void TearDown() override
    {
        (void)ui::LockWindow(nullptr, false);
        resetDesignerGlobalDeclarations();
    }

    // Shows the dialog non-modally, so the test can drive its controls while it stays open. The
    // dialog is destroyed when the returned pointer leaves scope.
    std::unique_ptr<frmFieldOrder> open(FieldListMode mode)
    {
        auto d = std::make_unique<frmFieldOrder>(mode);
        showNonModal(d.get());
        return d;
    }

    // Stands in for the designer window: the dialogs enable or disable its buttons and show or
    // hide its dgrSQL grid.
    FakeDesigner designer;
};

// ---- load ----

TEST_F(FieldOrderTest, EachModeLoadsItsListCaptionAndControls)
{
    // The first line is chosen on load, so the expected Output state and alias come from the first
    // row. In Group mode that row is CustomerID (YES, null alias). In Calc mode it is
    // SUM(Orders.Amount)*2 (YES, alias Twice). Order mode disables Output.
    const struct {
        FieldListMode mode;
        const char* caption;
        QStringList lines;
        bool outputEnabled, outputChecked, editEnabled, menuOutputEnabled;
        const char* alias;
    } cases[] = {
        {FieldListMode::Group,
         "Edit GROUP Fields",
         {q("Orders.CustomerID"), q("SUM(Orders.Amount)"), q("MAX(Orders.Freight)")},
         true,
         true,
         false,
         true,
         ""},
        {FieldListMode::Order,
         "Edit ORDER Fields",
         {q("Orders.CustomerID ASC"), q("SUM(Orders.Amount) DESC"), q("SUM(Orders.Amount)*2 ASC")},
         false,
         false,
         false,
         false,
         ""},
        {FieldListMode::Calc, "Edit Calculated Fields", {q("SUM(Orders.Amount)*2")}, true, true, true, true, "Twice"},
    };
    // Each case opens a fresh dialog on the same installed model.
    for (const auto& c : cases) {
        auto d = open(c.mode);
        const std::string name = q(c.caption).toStdString();
        EXPECT_EQ(d->windowTitle(), q(c.caption)) << name;
        EXPECT_EQ(linesOf(d->lstFields), c.lines) << name;
        EXPECT_EQ(d->lstFields->ListIndex(), 0) << name;
        EXPECT_EQ(d->lstFields->toolTip(), c.lines.front()) << name;
        EXPECT_EQ(d->chkOutput->isEnabled(), c.outputEnabled) << name;
        EXPECT_EQ(d->chkOutput->Value() == ui::vbChecked, c.outputChecked) << name;
        EXPECT_EQ(d->mnuOutput->isChecked(), c.outputChecked) << name;
        EXPECT_EQ(d->cmdEdit->isEnabled(), c.editEnabled) << name;
        EXPECT_EQ(d->mnuEdit->isEnabled(), c.editEnabled) << name;
        EXPECT_EQ(d->mnuOutput->isEnabled(), c.menuOutputEnabled) << name;
        EXPECT_TRUE(d->mnuDelete->isEnabled()) << name;
        EXPECT_TRUE(d->cmdDelete->isEnabled()) << name;
        EXPECT_FALSE(d->cmdUpDown[0]->isEnabled()) << name;
        // Down is enabled only when a line follows the first. With Calc mode's single line it is
        // disabled as well.
        EXPECT_EQ(d->cmdUpDown[1]->isEnabled(), c.lines.size() > 1) << name;
        EXPECT_EQ(d->txtAlias->Text(), q(c.alias)) << name;
        EXPECT_EQ(d->cmdDelete->toolTip(), q("Delete Field")) << name;
        // The Edit button's tooltip is the same in every mode, even where the button is disabled.
        EXPECT_EQ(d->cmdEdit->toolTip(), q("Edit Calculated Fields")) << name;
        EXPECT_EQ(d->fraOrder->title(), q("Fields")) << name;
        EXPECT_EQ(d->fraMove->title(), q("Order")) << name;
        EXPECT_EQ(d->Frame1->title(), q("Options")) << name;
        EXPECT_EQ(d->lblAlias->text(), q("Alias :")) << name;
        EXPECT_EQ(d->chkOutput->text(), q("Output")) << name;
        // The alias list is kept hidden in every mode.
        EXPECT_FALSE(d->lstAlias->isVisible()) << name;
    }
}

// An empty list: nothing chosen, Output off, and in Calc mode Edit still opens the editor.
TEST_F(FieldOrderTest, AnEmptyListLeavesOnlyEditInCalcMode)
{
    // Replaces the grouped model with four empty recordsets.
    Model().install();
    auto d = open(FieldListMode::Calc);
    EXPECT_EQ(d->lstFields->ListCount(), 0);
    EXPECT_EQ(d->lstFields->ListIndex(), -1);
    EXPECT_FALSE(d->chkOutput->isEnabled());
    EXPECT_EQ(d->chkOutput->Value(), ui::vbUnchecked);
    EXPECT_FALSE(d->cmdDelete->isEnabled());
    EXPECT_FALSE(d->cmdUpDown[0]->isEnabled());
    EXPECT_FALSE(d->cmdUpDown[1]->isEnabled());
    EXPECT_TRUE(d->cmdEdit->isEnabled());
    // A right-click on an empty list must not open the popup menu.
    QTest::mouseClick(d->lstFields->viewport(), Qt::RightButton);
    EXPECT_FALSE(d->mnuOptions->isVisible());
}

// Cases go from the last line to the first. The last line allows only up, the middle line both
// directions, and the first line only down.
TEST_F(FieldOrderTest, TheMoveButtonsFollowTheChosenLine)
{
    auto d = open(FieldListMode::Group);
    const struct {
        int line;
        bool up, down;
    } cases[] = {{2, true, false}, {1, true, true}, {0, false, true}};
    for (const auto& c : cases) {
        clickRow(d->lstFields, c.line);
        EXPECT_EQ(d->cmdUpDown[0]->isEnabled(), c.up) << c.line;
        EXPECT_EQ(d->cmdUpDown[1]->isEnabled(), c.down) << c.line;
        EXPECT_EQ(d->lstFields->toolTip(), d->lstFields->List(c.line)) << c.line;
    }
    EXPECT_EQ(d->txtAlias->Text(), QString());
    clickRow(d->lstFields, 1);
    EXPECT_EQ(d->txtAlias->Text(), q("SUMOFAmount"));
}

// ---- output flag ----

TEST_F(FieldOrderTest, TheOutputFlagIsWrittenAtOnceByTheBoxAndTheMenu)
{
    auto d = open(FieldListMode::Group);
    clickRow(d->lstFields, 1);
    EXPECT_EQ(d->chkOutput->Value(), ui::vbUnchecked);
    // The click writes YES into column 3 (OutputYes/No) of row 1 at once, without OK.
    QTest::mouseClick(d->chkOutput, Qt::LeftButton);
    EXPECT_EQ(rowsOf(G().rsGroupBy())[1][3], q("YES"));
    EXPECT_TRUE(d->mnuOutput->isChecked());
    // The SELECT text now includes SUM's alias alongside the calculated field Twice.
    EXPECT_EQ(clauseTexts().select,
              q("SELECT Orders.CustomerID, SUM(Orders.Amount) AS SUMOFAmount, MAX(Orders.Freight) AS MAXOFFreight, "
                "SUM(Orders.Amount)*2 AS Twice"));
    clickRow(d->lstFields, 2);
    // The menu item toggles MAX's flag, clears the box, and stores NO.
    d->mnuOutput->trigger();
    EXPECT_EQ(d->chkOutput->Value(), ui::vbUnchecked);
    EXPECT_EQ(rowsOf(G().rsGroupBy())[2][3], q("NO"));
    // Choosing lines writes nothing.
    clickRow(d->lstFields, 0);
    // Across the whole recordset, only the two flags changed and the row order is untouched.
    EXPECT_EQ(rowsOf(G().rsGroupBy()), Rows({row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"}),
                                             row({"Orders.Amount", "SUM(Orders.Amount)", "SUMOFAmount", "YES"}),
                                             row({"Orders.Freight", "MAX(Orders.Freight)", "MAXOFFreight", "NO"})}));
    // With MAX now NO, its alias drops out of the SELECT text.
    EXPECT_EQ(clauseTexts().select,
              q("SELECT Orders.CustomerID, SUM(Orders.Amount) AS SUMOFAmount, SUM(Orders.Amount)*2 AS Twice"));
}

// ---- moves, OK and the close box ----

TEST_F(FieldOrderTest, MovesReachTheModelOnlyThroughOk)
{
    // Runs once closed by the close box and once by OK, each on a freshly installed model.
    for (bool ok : {false, true}) {
        groupedModel().install();
        auto d = open(FieldListMode::Group);
        clickRow(d->lstFields, 0);
        d->cmdUpDown[1]->click();
        // Two moves take CustomerID from first to last, and the chosen index follows it to 2.
        d->cmdUpDown[1]->click();
        EXPECT_EQ(linesOf(d->lstFields),
                  QStringList({q("SUM(Orders.Amount)"), q("MAX(Orders.Freight)"), q("Orders.CustomerID")}));
        EXPECT_EQ(d->lstFields->ListIndex(), 2);
        EXPECT_TRUE(d->cmdUpDown[0]->isEnabled());
        EXPECT_FALSE(d->cmdUpDown[1]->isEnabled());
        d->cmdUpDown[0]->click();
        clickRow(d->lstFields, 2);
        QTest::mouseClick(d->chkOutput, Qt::LeftButton);  // MAX(Orders.Freight) off: stands either way
        if (ok)
            d->cmdOK->click();
        else
            d->close();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->accepted(), ok);
        const QStringList sum = row({"Orders.Amount", "SUM(Orders.Amount)", "SUMOFAmount", "NO"});
        const QStringList customer = row({"Orders.CustomerID", "Orders.CustomerID", nullptr, "YES"});
        const QStringList max = row({"Orders.Freight", "MAX(Orders.Freight)", "MAXOFFreight", "NO"});
        // OK writes the rows in the list's order, while the close box leaves the stored order. In
        // both runs MAX's flag is NO, because the box wrote it at once.
        EXPECT_EQ(rowsOf(G().rsGroupBy()), ok ? Rows({sum, customer, max}) : Rows({customer, sum, max})) << ok;
        // Neither SUM nor MAX is output in either run, so both SELECT texts match.
        EXPECT_EQ(clauseTexts().select, q("SELECT Orders.CustomerID, SUM(Orders.Amount)*2 AS Twice")) << ok;
        // Only the plain grouping row appears in GROUP BY; the aggregates are not grouped on.
        EXPECT_EQ(clauseTexts().groupBy, q("GROUP BY Orders.CustomerID")) << ok;
    }
}

// Two calculated fields with one expression keep their aliases and flags through moves and OK.
TEST_F(FieldOrderTest, CalculatedFieldsWithOneExpressionStayApart)
{
    // Rows 0 and 1 share one expression and differ only in alias and flag.
    Model m;
    m.calc = {row({"Orders.Amount*2", "A1", "YES"}), row({"Orders.Amount*2", "A2", "NO"}),
              row({"Orders.Freight", "A3", "YES"})};
    m.install();
    auto d = open(FieldListMode::Calc);
    // The hidden alias list runs parallel to the field list, so rows are told apart by position,
    // not by expression.
    EXPECT_EQ(linesOf(d->lstAlias), QStringList({q("A1"), q("A2"), q("A3")}));
    clickRow(d->lstFields, 1);
    EXPECT_EQ(d->txtAlias->Text(), QString());  // no alias rows in this model
    EXPECT_EQ(d->chkOutput->Value(), ui::vbUnchecked);
    // The alias list moves in step with the field list, and its chosen index follows.
    d->cmdUpDown[0]->click();
    EXPECT_EQ(linesOf(d->lstAlias), QStringList({q("A2"), q("A1"), q("A3")}));
    EXPECT_EQ(d->lstAlias->ListIndex(), 0);
    d->cmdOK->click();
    // OK writes the rows in their new order, and each keeps its own alias and flag.
    EXPECT_EQ(rowsOf(G().rsCalcFields()),
              Rows({row({"Orders.Amount*2", "A2", "NO"}), row({"Orders.Amount*2", "A1", "YES"}),
                    row({"Orders.Freight", "A3", "YES"})}));
    // A2 is stored as NO, so only A1 and A3 reach the SELECT text.
    EXPECT_EQ(clauseTexts().select, q("SELECT Orders.OrderID, Orders.Amount*2 AS A1, Orders.Freight AS A3"));
}

// ---- Delete ----

struct DeleteWay {
    // Appears in failure messages to show which way of asking failed.
    const char* name;
    std::function<void(frmFieldOrder*)> press;
};

// The three ways of asking for a delete, which every Delete test runs in turn.
const DeleteWay kDeleteWays[] = {
    {"button", [](frmFieldOrder* d) { d->cmdDelete->click(); }},
    {"Delete key", [](frmFieldOrder* d) { QTest::keyClick(d->lstFields, Qt::Key_Delete); }},
    {"popup menu",
     [](frmFieldOrder* d) {
         // Opens the popup at a point inside the list. The menu is then hidden before Delete is
         // triggered, so no popup stays up. A failed ASSERT here returns only from this lambda.
         QTest::mouseClick(d->lstFields->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
         ASSERT_TRUE(d->mnuOptions->isVisible());
         d->mnuOptions->hide();
         d->mnuDelete->trigger();
     }},
};

TEST_F(FieldOrderTest, NoDeletesNothingAndKeepsTheLine)
{
    for (const DeleteWay& way : kDeleteWays) {
        auto d = open(FieldListMode::Group);
        clickRow(d->lstFields, 1);
        // Answers each message box from the queued answers and records what was asked.
        ScriptedBoxes boxes;
        boxes.boxes.answer(ui::vbNo);
        way.press(d.get());
        // Each way must put exactly one question.
        ASSERT_EQ(boxes.boxes.asked().size(), 1u) << way.name;
        EXPECT_EQ(boxes.boxes.asked()[0].prompt, q("Are you sure you want to Delete selected Field ?")) << way.name;
        EXPECT_EQ(boxes.boxes.asked()[0].style, 292) << way.name;
        // The title is the designer caption that install set.
        EXPECT_EQ(boxes.boxes.asked()[0].title, q("Query Designer")) << way.name;
        EXPECT_EQ(d->lstFields->ListIndex(), 1) << way.name;
        EXPECT_TRUE(d->cmdUpDown[0]->isEnabled() && d->cmdUpDown[1]->isEnabled()) << way.name;
        EXPECT_TRUE(d->isVisible()) << way.name;
        // No leaves all three grouping rows.
        EXPECT_EQ(rowsOf(G().rsGroupBy()).size(), 3u) << way.name;
    }
}

// Yes deletes the aggregate with its alias, the calculated field built on it and their
// ordering; the line that moved into its place is chosen; every way of asking does the same.
TEST_F(FieldOrderTest, YesDeletesWithWhatDependsOnTheEntry)
{
    // Reinstalls for each way, because Yes removes rows.
    for (const DeleteWay& way : kDeleteWays) {
        groupedModel().install();
        // Enabled first, so the test can see the delete disable it once the last calculated field
        // is gone.
        designer.cmdEditCalcField->setEnabled(true);
        auto d = open(FieldListMode::Group);
        clickRow(d->lstFields, 1);
        ScriptedBoxes boxes;
        boxes.boxes.answer(ui::vbYes);
        way.press(d.get());
        // MAX moves into index 1 and is chosen, showing its own alias and flag.
        EXPECT_EQ(linesOf(d->lstFields), QStringList({q("Orders.CustomerID"), q("MAX(Orders.Freight)")})) << way.name;
        EXPECT_EQ(d->lstFields->ListIndex(), 1) << way.name;
        EXPECT_EQ(d->txtAlias->Text(), q("MAXOFFreight")) << way.name;
        EXPECT_TRUE(d->chkOutput->isEnabled()) << way.name;
        EXPECT_EQ(d->chkOutput->Value(), ui::vbChecked) << way.name;
        EXPECT_TRUE(d->cmdDelete->isEnabled()) << way.name;
        // The calculated field built on SUM goes with SUM, which leaves no calculated fields at
        // all.
        EXPECT_FALSE(designer.cmdEditCalcField->isEnabled()) << way.name;
        // Both ordering rows that named SUM are gone.
        EXPECT_EQ(rowsOf(G().rsOrderBy()), Rows({row({"Orders.CustomerID", "Orders.CustomerID ASC", nullptr})}))
            << way.name;
        EXPECT_EQ(rowsOf(G().rsCalcFields()), Rows()) << way.name;
        // SUM's and Twice's alias rows are removed; MAX's stays.
        EXPECT_EQ(rowsOf(G().rsAlias()), Rows({row({"MAX(Orders.Freight)", "MAXOFFreight", "rsGroupBy"})})) << way.name;
        const ClauseTexts t = clauseTexts();
        EXPECT_EQ(t.select, q("SELECT Orders.CustomerID, MAX(Orders.Freight) AS MAXOFFreight")) << way.name;
        EXPECT_EQ(t.groupBy, q("GROUP BY Orders.CustomerID")) << way.name;
        EXPECT_EQ(t.orderBy, q("ORDER BY Orders.CustomerID ASC")) << way.name;
    }
}

TEST_F(FieldOrderTest, DeletingTheLastLineChoosesTheNewLastAndTheOnlyOneCloses)
{
    auto d = open(FieldListMode::Order);
    ScriptedBoxes boxes;
    // One Yes is queued for each of the three deletes.
    for (int i = 0; i < 3; ++i) boxes.boxes.answer(ui::vbYes);
    clickRow(d->lstFields, 2);
    d->cmdDelete->click();
    // Deleting the last line chooses the new last line, so Down turns off.
    EXPECT_EQ(d->lstFields->ListIndex(), 1);
    EXPECT_FALSE(d->cmdUpDown[1]->isEnabled());
    d->cmdDelete->click();
    EXPECT_EQ(d->lstFields->ListIndex(), 0);
    // The designer's Edit Order button stays enabled while any ordering entry remains.
    EXPECT_TRUE(designer.cmdEditOrder->isEnabled());
    // Deleting the only line closes the dialog and disables the designer's Edit Order button.
    d->cmdDelete->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(designer.cmdEditOrder->isEnabled());
    EXPECT_EQ(rowsOf(G().rsOrderBy()), Rows());
    EXPECT_EQ(clauseTexts().orderBy, QString());
    EXPECT_EQ(rowsOf(G().rsGroupBy()).size(), 3u);  // an ordering entry takes nothing else
}

// Each mode has its own caption in the language file; the question comes from it too, under the
// designer's own title.
TEST_F(FieldOrderTest, TheLanguageFileGivesEachModeItsCaptionAndTheQuestion)
{
    // A Message row found by form and procedure supplies the delete question. Its Title_Local is
    // not used, as the title check below shows.
    LanguageRow question;
    question.Type = q("Message");
    question.Form = q("frmFieldOrder");
    question.Procedure = q("cmdDelete_Click");
    question.Title_Local = q("Löschen");
    question.P1_Local = q("Feld wirklich löschen?");
    // Form captions are told apart by Index: 0 for Group and 1 for Order.
    LanguageRow group = localCaption("frmFieldOrder", "Form", " Gruppenfelder");
    group.Index = q("0");
    LanguageRow order = localCaption("frmFieldOrder", "Form", " Sortierfelder");
    order.Index = q("1");
    QTemporaryDir dir;
    useLanguageFile(dir, {question, group, order});

    EXPECT_EQ(open(FieldListMode::Group)->windowTitle(), q(" Gruppenfelder"));
    // No row has Calc's index, so Calc keeps its built-in caption.
    EXPECT_EQ(open(FieldListMode::Calc)->windowTitle(), q("Edit Calculated Fields"));
    auto d = open(FieldListMode::Order);
    EXPECT_EQ(d->windowTitle(), q(" Sortierfelder"));
    ScriptedBoxes boxes;
    boxes.boxes.answer(ui::vbNo);
    d->cmdDelete->click();
    ASSERT_EQ(boxes.boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.boxes.asked()[0].prompt, q("Feld wirklich löschen?"));
    // The title stays the designer caption, not the row's Title_Local.
    EXPECT_EQ(boxes.boxes.asked()[0].title, q("Query Designer"));
}

// ---- Edit ----

// Moves not yet written by OK survive an edit and a delete: the edited field, which the editor
// stores as the last row, comes last and is chosen; OK then writes the order the user sees.
TEST_F(FieldOrderTest, EditAndDeleteKeepTheOrderTheUserGave)
{
    Model m;
    m.calc = {row({"Orders.Amount*2", "A", "YES"}), row({"Orders.Freight+1", "B", "YES"}),
              row({"Orders.Amount/2", "C", "NO"})};
    m.alias = {row({"Orders.Amount*2", "A", "rsCalcFields"}), row({"Orders.Freight+1", "B", "rsCalcFields"}),
               row({"Orders.Amount/2", "C", "rsCalcFields"})};
    m.install();
    // While the guard lives, the editor that Edit opens is answered from the queue: first Cancel,
    // then the new expression.
    ScriptedDialogLauncher scripted;
    DialogLauncherOverride guard(scripted);
    scripted.answerCalcFields(std::nullopt);  // Cancel
    scripted.answerCalcFields(ScriptedDialogLauncher::CalcField{q("Orders.Amount*3"), {}, true});

    auto d = open(FieldListMode::Calc);
    clickRow(d->lstFields, 2);
    d->cmdUpDown[0]->click();
    // After both moves the list shows C, A, B.
    d->cmdUpDown[0]->click();  // C first
    const QStringList moved = {q("Orders.Amount/2"), q("Orders.Amount*2"), q("Orders.Freight+1")};
    ASSERT_EQ(linesOf(d->lstFields), moved);

    clickRow(d->lstFields, 1);
    d->cmdEdit->click();  // cancelled: the order and the choice stay
    EXPECT_EQ(linesOf(d->lstFields), moved);
    EXPECT_EQ(d->lstFields->ListIndex(), 1);
    d->cmdEdit->click();  // A becomes A*3, stored as the last row: last in the list, and chosen
    // A leaves its place and returns last as A*3, while the user's unsaved moves of C and B are
    // kept.
    EXPECT_EQ(linesOf(d->lstFields), QStringList({q("Orders.Amount/2"), q("Orders.Freight+1"), q("Orders.Amount*3")}));
    EXPECT_EQ(linesOf(d->lstAlias), QStringList({q("C"), q("B"), q("A")}));
    EXPECT_EQ(d->lstFields->ListIndex(), 2);
    EXPECT_EQ(d->txtAlias->Text(), q("A"));
    // Saves a picture only when the screenshot folder is set.
    if (const QString dir = tvltest::screenshotFolder(); !dir.isEmpty())
        tvltest::saveScreenshot(d.get(), dir, q("field-list-after-edit"));
    // The edit already rewrote the recordset. The moves were not written, so the stored order is
    // the original without A, with A*3 appended.
    EXPECT_EQ(rowsOf(G().rsCalcFields()),
              Rows({row({"Orders.Freight+1", "B", "YES"}), row({"Orders.Amount/2", "C", "NO"}),
                    row({"Orders.Amount*3", "A", "YES"})}));

    ScriptedBoxes boxes;
    boxes.boxes.answer(ui::vbYes);
    clickRow(d->lstFields, 1);
    // The line that moves into index 1 (A*3) becomes the chosen one.
    d->cmdDelete->click();  // B goes; C stays first
    EXPECT_EQ(linesOf(d->lstFields), QStringList({q("Orders.Amount/2"), q("Orders.Amount*3")}));
    EXPECT_EQ(linesOf(d->lstAlias), QStringList({q("C"), q("A")}));
    EXPECT_EQ(d->lstFields->ListIndex(), 1);

    // OK writes the order the user sees: C, then A*3.
    d->cmdOK->click();
    EXPECT_EQ(rowsOf(G().rsCalcFields()),
              Rows({row({"Orders.Amount/2", "C", "NO"}), row({"Orders.Amount*3", "A", "YES"})}));
    // C is stored as NO, so only A's alias is output.
    EXPECT_EQ(clauseTexts().select, q("SELECT Orders.OrderID, Orders.Amount*3 AS A"));
}

TEST_F(FieldOrderTest, EditCarriesTheNewExpressionToGroupingAndOrdering)
{
    // Adds a calculated field that is not output (FreightTwice), an aggregate grouping row on it
    // with an alias, and an ordering row on that aggregate.
    Model m = groupedModel();
    m.calc.push_back(row({"Orders.Freight*2", "FreightTwice", "NO"}));
    m.group.push_back(row({"Orders.Freight*2", "SUM(Orders.Freight*2)", "SUMOFFreightTwice", "YES"}));
    m.alias.push_back(row({"Orders.Freight*2", "FreightTwice", "rsCalcFields"}));
    m.alias.push_back(row({"SUM(Orders.Freight*2)", "SUMOFFreightTwice", "rsGroupBy"}));
    m.order.push_back(row({"SUM(Orders.Freight*2)", "SUM(Orders.Freight*2) DESC", nullptr}));
    m.install();
    ScriptedDialogLauncher scripted;
    DialogLauncherOverride guard(scripted);
    scripted.answerCalcFields(std::nullopt);  // Cancel
    scripted.answerCalcFields(ScriptedDialogLauncher::CalcField{q("Orders.Freight*3"), {}, true});

    auto d = open(FieldListMode::Calc);
    clickRow(d->lstFields, 1);
    G().gCalcEditOK = true;  // an earlier new field's OK does not count
    d->cmdEdit->click();
    // After the Cancel, the grouping row still holds the old expression and the choice stays.
    EXPECT_EQ(rowsOf(G().rsGroupBy()).back(),
              row({"Orders.Freight*2", "SUM(Orders.Freight*2)", "SUMOFFreightTwice", "YES"}));
    EXPECT_EQ(d->lstFields->ListIndex(), 1);

    // The second edit goes through the popup menu rather than the button.
    QTest::mouseClick(d->lstFields->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    d->mnuOptions->hide();
    d->mnuEdit->trigger();
    // Both calls received the chosen field's text and alias, output flag 0 (its NO), and the
    // dialog as owner.
    ASSERT_EQ(scripted.calls().size(), 2u);
    for (const auto& call : scripted.calls()) {
        EXPECT_EQ(call.text, q("Orders.Freight*2"));
        EXPECT_EQ(call.alias, q("FreightTwice"));
        EXPECT_EQ(call.output, 0);
        EXPECT_EQ(call.owner, d.get());
    }
    EXPECT_EQ(linesOf(d->lstFields), QStringList({q("SUM(Orders.Amount)*2"), q("Orders.Freight*3")}));
    EXPECT_EQ(d->lstFields->ListIndex(), 1);
    EXPECT_EQ(d->txtAlias->Text(), q("FreightTwice"));
    // A completed edit clears both shared values.
    EXPECT_FALSE(G().gCalcEditOK);
    EXPECT_TRUE(G().gCalcExpression.isEmpty());
    // The grouping and ordering rows that held Orders.Freight*2 now hold Orders.Freight*3, and
    // each keeps its alias and flags.
    EXPECT_EQ(rowsOf(G().rsGroupBy()).back(),
              row({"Orders.Freight*3", "SUM(Orders.Freight*3)", "SUMOFFreightTwice", "YES"}));
    EXPECT_EQ(rowsOf(G().rsOrderBy()).back(), row({"SUM(Orders.Freight*3)", "SUM(Orders.Freight*3) DESC", nullptr}));
    const ClauseTexts t = clauseTexts();
    // The edited field, now shown, is grouped on.
    EXPECT_EQ(t.select, q("SELECT Orders.CustomerID, MAX(Orders.Freight) AS MAXOFFreight, SUM(Orders.Freight*3) AS "
                          "SUMOFFreightTwice, SUM(Orders.Amount)*2 AS Twice, Orders.Freight*3 AS FreightTwice"));
    EXPECT_EQ(t.groupBy, q("GROUP BY Orders.CustomerID, Orders.Freight*3"));
    EXPECT_EQ(t.orderBy, q("ORDER BY Orders.CustomerID ASC, SUM(Orders.Amount) DESC, SUM(Orders.Amount)*2 ASC, "
                           "SUM(Orders.Freight*3) DESC"));
}

// ---- through the launchers ----

// The real dialog inside its modal loop: the designer redraws and shows its grid while it is
// open, and is frozen with the grid hidden when the call returns; Edit opens the real
// calculated-field editor over it.
TEST_F(FieldOrderTest, TheLauncherShowsItBetweenTheDesignersFreezes)
{
    // Locks the designer window before the call, as the designer does.
    ASSERT_TRUE(ui::LockWindow(designer.window.get(), true));
    // gEditMode chooses the list's mode; the launcher records it, as the last test shows.
    G().gEditMode = q("Calc");
    bool released = false, gridShown = false;
    // Runs while the dialog is in its modal loop. It records whether the lock was released and
    // whether the grid was shown.
    whenShown<frmFieldOrder>([&](frmFieldOrder* d) {
        released = ui::lockedWindow() == nullptr;
        gridShown = designer.dgrSQL->isVisible();
        // The nested hook answers the calculated-field editor that Edit opens. In that editor the
        // alias box is disabled and only the expression changes.
        whenShown<frmCalcFields>([](frmCalcFields* calc) {
            EXPECT_EQ(calc->txtCriteria->text(), q("SUM(Orders.Amount)*2"));
            EXPECT_FALSE(calc->txtAlias->isEnabled());
            calc->txtCriteria->setText(q("SUM(Orders.Amount)*3"));
            calc->cmdOK->click();
        });
        d->cmdEdit->click();
        // The edited expression replaces the only line in place.
        EXPECT_EQ(d->lstFields->List(0), q("SUM(Orders.Amount)*3"));
        d->cmdOK->click();
    });
    EXPECT_EQ(Dialogs().ShowFieldOrder(designer.window.get()), DialogOutcome::Accepted);
    EXPECT_TRUE(released);
    EXPECT_TRUE(gridShown);
    // On return, the lock is back on the designer window and the grid is hidden.
    EXPECT_EQ(ui::lockedWindow(), designer.window.get());
    EXPECT_FALSE(designer.dgrSQL->isVisible());
    EXPECT_EQ(rowsOf(G().rsCalcFields()), Rows({row({"SUM(Orders.Amount)*3", "Twice", "YES"})}));
    // The ordering row on the calculated field follows the new expression.
    EXPECT_EQ(rowsOf(G().rsOrderBy()).back(), row({"SUM(Orders.Amount)*3", "SUM(Orders.Amount)*3 ASC", nullptr}));

    // The close box gives Cancelled, even with no owner window.
    whenShown<frmFieldOrder>([](frmFieldOrder* d) { d->close(); });
    EXPECT_EQ(Dialogs().ShowFieldOrder(nullptr), DialogOutcome::Cancelled);
}

TEST_F(FieldOrderTest, AScriptedAnswerWorksOnTheListAndClosesAsTheDialogDoes)
{
    ScriptedDialogLauncher scripted;
    DialogLauncherOverride guard(scripted);
    // Each queued answer works on a FieldListEditor in place of the real dialog. The first deletes
    // the only calculated field and cancels, yet the delete stands, as a Yes in the dialog would.
    scripted.answerFieldOrder([](FieldListEditor& e) {
        EXPECT_EQ(e.count(), 1);
        EXPECT_TRUE(e.Delete(0).isOk());
        return DialogOutcome::Cancelled;
    });
    // The second swaps the first two ordering entries and writes them with Accept.
    scripted.answerFieldOrder([](FieldListEditor& e) {
        EXPECT_TRUE(e.Move(0, 1));
        EXPECT_TRUE(e.Accept().isOk());
        return DialogOutcome::Accepted;
    });
    G().gEditMode = q("Calc");
    EXPECT_EQ(Dialogs().ShowFieldOrder(designer.window.get()), DialogOutcome::Cancelled);
    // With no calculated field left, the designer disables its calculated-field button, while the
    // Group button stays enabled.
    EXPECT_FALSE(designer.cmdEditCalcField->isEnabled());
    EXPECT_TRUE(designer.cmdEditGroup->isEnabled());
    // The lock is restored after a scripted answer just as after the real dialog.
    EXPECT_EQ(ui::lockedWindow(), designer.window.get());
    EXPECT_EQ(rowsOf(G().rsOrderBy()).size(), 2u);  // SUM(Orders.Amount)*2 ASC went with the field

    G().gEditMode = q("Order");
    EXPECT_EQ(Dialogs().ShowFieldOrder(designer.window.get()), DialogOutcome::Accepted);
    // Accept wrote the swapped order.
    EXPECT_EQ(clauseTexts().orderBy, q("ORDER BY SUM(Orders.Amount) DESC, Orders.CustomerID ASC"));
    ASSERT_EQ(scripted.calls().size(), 2u);
    EXPECT_EQ(scripted.calls()[0].kind, ScriptedDialogLauncher::Call::FieldOrder);
    // Each recorded call holds the edit mode text it was opened with.
    EXPECT_EQ(scripted.calls()[0].text, q("Calc"));
    EXPECT_EQ(scripted.calls()[1].text, q("Order"));
    EXPECT_TRUE(designer.cmdEditOrder->isEnabled());
}

}  // namespace
