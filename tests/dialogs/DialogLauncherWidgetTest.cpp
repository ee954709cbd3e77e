// The launcher as the designer's windows use it: the real dialogs shown modally (driven from
// inside their modal loop), what each leaves in the exchange variables and the model, and the
// scripted launcher that other windows' tests put in its place.
#include "DialogDriving.h"

#include "core/DesignerInstance.h"
#include "designer/sqlgen/ClauseTexts.h"
#include "dialogs/DialogLauncher.h"
#include "dialogs/calcfields/frmCalcFields.h"
#include "dialogs/calcupdate/frmCalcUpdate.h"
#include "dialogs/criteriabuilder/frmCriteriaBuilder.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/TextBox.h"

#include <QPushButton>
#include <memory>

using namespace tvl;
using namespace tvl::dialogs;
using namespace dialogtest;

namespace {

// Converts a UTF-8 literal to a QString for comparison.
QString q(const char* t) { return QString::fromUtf8(t); }

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Disabled first, so the tests can see whether saving a field enables the edit button.
        designer.cmdEditCalcField->setEnabled(false);
        // Two existing calculated fields, each with its alias row, fix the column order of the
        // SELECT list.
        model.calc = {{q("Orders.Amount*2"), q("Double"), q("YES")}, {q("Orders.Freight+1"), q("Freight1"), q("YES")}};
        model.alias = {{q("Orders.Amount*2"), q("Double"), q("rsCalcFields")},
                       {q("Orders.Freight+1"), q("Freight1"), q("rsCalcFields")}};
        model.install();
    }
    void TearDown() override { resetDesignerGlobalDeclarations(); }

    // Builds a SELECT list from one selected field plus the calculated fields read back from the
    // model, so their stored order becomes visible.
    QString selectList() const
    {
        sqlgen::SelectInput in;
        in.tableListCount = 1;
        in.selectedFields = {q("Orders.OrderID")};
        in.calcFields = tvl::ReadCalcFields(G().rsCalcFields()).value();
        return sqlgen::SelectClauseText(in);
    }

    Model model;
    FakeDesigner designer;
    RealDialogLauncher real;
};

TEST_F(LauncherTest, ANewFieldIsWrittenAndShowsInTheSelectList)
{
    bool gridShown = false;
    // The drive is registered before the modal call and runs inside the dialog's modal loop.
    whenShown<frmCalcFields>([&](frmCalcFields* d) {
        // The criteria grid is shown while the dialog is open and hidden again afterwards.
        gridShown = designer.dgrSQL->isVisible();
        doubleClick(d->lstCalcFields, q("Amount"));
        doubleClick(d->lstOperators, q("/"));
        QTest::keyClicks(d->txtCriteria, q("3"));
        QTest::keyClicks(d->txtAlias, q("Third"));
        d->cmdOK->click();
    });
    // Dialogs() is the real launcher here, because no override is in place.
    EXPECT_EQ(Dialogs().ShowCalcFields(designer.window.get()), DialogOutcome::Accepted);
    EXPECT_TRUE(gridShown);
    EXPECT_FALSE(designer.dgrSQL->isVisible());
    EXPECT_TRUE(designer.cmdEditCalcField->isEnabled());
    EXPECT_TRUE(G().gCalcEditOK);
    // The accepted expression, built from the qualified field, "/" and "3", is left in
    // gCalcExpression.
    EXPECT_EQ(G().gCalcExpression, q("Orders.Amount/3"));
    EXPECT_EQ(
        selectList(),
        q("SELECT Orders.OrderID, Orders.Amount*2 AS Double, Orders.Freight+1 AS Freight1, Orders.Amount/3 AS Third"));
    // The new field's alias row is appended and tagged rsCalcFields.
    EXPECT_EQ(rowsOf(G().rsAlias()).back(), QStringList({q("Orders.Amount/3"), q("Third"), q("rsCalcFields")}));
}

// An edited field is stored as the last calculated field: its column moves to the end.
TEST_F(LauncherTest, AnEditedFieldMovesToTheLastColumn)
{
    G().gCalcEditExpression = q("Orders.Amount*2");
    G().gCalcEditAlias = q("Double");
    // Edit inputs set before the launch open the dialog in edit mode on Double.
    G().gCalcEditOutput = 1;
    whenShown<frmCalcFields>([](frmCalcFields* d) {
        // Only the expression changes; the alias stays Double because it is locked.
        d->txtCriteria->setText(q("Orders.Amount*4"));
        d->cmdOK->click();
    });
    EXPECT_EQ(real.ShowCalcFields(designer.window.get()), DialogOutcome::Accepted);
    EXPECT_EQ(selectList(), q("SELECT Orders.OrderID, Orders.Freight+1 AS Freight1, Orders.Amount*4 AS Double"));
    // Still two alias rows, so the edited field replaced its row rather than adding one.
    EXPECT_EQ(rowsOf(G().rsAlias()).size(), 2u);
    EXPECT_TRUE(G().gCalcEditOK);
    EXPECT_TRUE(G().gCalcEditExpression.isEmpty());
    EXPECT_TRUE(G().gCalcEditAlias.isEmpty());
}

// The close box acts as Cancel: the edit inputs are cleared, so the next opening is one for a
// new field.
TEST_F(LauncherTest, TheCloseBoxOfAnEditLeavesTheNextOpeningNew)
{
    G().gCalcEditExpression = q("Orders.Amount*2");
    G().gCalcEditAlias = q("Double");
    // Preset to true, so the test can show that the close box resets it.
    G().gCalcEditOK = true;
    whenShown<frmCalcFields>([](frmCalcFields* d) { d->close(); });
    // A null owner is accepted.
    EXPECT_EQ(real.ShowCalcFields(nullptr), DialogOutcome::Cancelled);
    EXPECT_FALSE(G().gCalcEditOK);
    EXPECT_TRUE(G().gCalcEditExpression.isEmpty());
    EXPECT_TRUE(G().gCalcEditAlias.isEmpty());

    bool opensNew = false;
    whenShown<frmCalcFields>([&](frmCalcFields* d) {
        // Read inside the modal loop: empty text and an enabled alias mean a new-field opening.
        opensNew = d->txtCriteria->text().isEmpty() && d->txtAlias->isEnabled();
        d->cmdCancel->click();
    });
    EXPECT_EQ(real.ShowCalcFields(nullptr), DialogOutcome::Cancelled);
    EXPECT_TRUE(opensNew);
    // Still two calculated fields, so nothing was saved by either opening.
    EXPECT_EQ(rowsOf(G().rsCalcFields()).size(), 2u);
}

// gCalcEditOK is True only when the field was saved: a refused alias followed by Cancel leaves
// it False.
TEST_F(LauncherTest, ARefusedOkFollowedByCancelSavesNothing)
{
    ScriptedBoxes boxes;
    whenShown<frmCalcFields>([](frmCalcFields* d) {
        d->txtCriteria->setText(q("Orders.Freight*3"));
        // Freight1 is the second field's alias, so this OK is refused.
        d->txtAlias->setText(q("Freight1"));
        d->cmdOK->click();
        EXPECT_TRUE(d->isVisible());
        d->cmdCancel->click();
    });
    EXPECT_EQ(real.ShowCalcFields(nullptr), DialogOutcome::Cancelled);
    // One box for the refusal, and none for the Cancel that follows it.
    EXPECT_EQ(boxes.boxes.asked().size(), 1u);
    EXPECT_FALSE(G().gCalcEditOK);
    EXPECT_EQ(rowsOf(G().rsCalcFields()).size(), 2u);
    // The edit button stays as SetUp left it, because nothing was saved.
    EXPECT_FALSE(designer.cmdEditCalcField->isEnabled());
}

// Cancel and an empty OK are told apart: Cancel leaves the SET value as the opener set it.
TEST_F(LauncherTest, SetValueCancelKeepsTheCellAndAnEmptyOkEmptiesIt)
{
    G().gCalcExpression = q("42");
    whenShown<frmCalcUpdate>([](frmCalcUpdate* d) {
        d->txtCriteria->setText(q("43"));
        d->cmdCancel->click();
    });
    // Cancel leaves the opener's "42" even though the box was changed to "43".
    EXPECT_EQ(real.ShowCalcUpdate(nullptr, 550), DialogOutcome::Cancelled);
    EXPECT_EQ(G().gCalcExpression, q("42"));

    whenShown<frmCalcUpdate>([](frmCalcUpdate* d) { d->close(); });
    EXPECT_EQ(real.ShowCalcUpdate(nullptr, 550), DialogOutcome::Cancelled);
    EXPECT_EQ(G().gCalcExpression, q("42"));

    // Clear followed by OK is accepted and empties the value, unlike Cancel.
    whenShown<frmCalcUpdate>([](frmCalcUpdate* d) {
        d->cmdClear->click();
        d->cmdOK->click();
    });
    EXPECT_EQ(real.ShowCalcUpdate(nullptr, 550), DialogOutcome::Accepted);
    EXPECT_EQ(G().gCalcExpression, QString());
}

TEST_F(LauncherTest, TheKeypadReportsAChangeOnlyForAChangedOk)
{
    struct Case {
        const char* name;
        std::function<void(frmCriteriaBuilder*)> drive;
        DialogOutcome outcome;
        bool changed;
        const char* text;
    } cases[] = {
        {"changed OK",
         [](frmCriteriaBuilder* d) {
             // The key at index 5 appends "5", as the expected "> 55" shows.
             d->insertKeys.at(5)->click();
             d->cmdCriteriaOK->click();
         },
         DialogOutcome::Accepted, true, "> 55"},
        {"changed and changed back",
         [](frmCriteriaBuilder* d) {
             d->insertKeys.at(5)->click();
             // Restoring the opening text makes the OK report no change.
             d->txtCriteria->setText(q("> 5"));
             d->cmdCriteriaOK->click();
         },
         DialogOutcome::Accepted, false, "> 5"},
        {"Cancel after a change",
         [](frmCriteriaBuilder* d) {
             d->insertKeys.at(5)->click();
             d->cmdCriteriaCancel->click();
         },
         DialogOutcome::Cancelled, false, "> 5"},
        {"close box", [](frmCriteriaBuilder* d) { d->close(); }, DialogOutcome::Cancelled, false, "> 5"},
    };
    for (const Case& c : cases) {
        // gCriteriaChanged is preset to true on each pass, so a false outcome shows the launcher
        // cleared it, for Cancel as well.
        G().gCriteriaText = q("> 5");
        G().gCriteriaChanged = true;
        whenShown<frmCriteriaBuilder>(c.drive);
        EXPECT_EQ(real.ShowCriteriaBuilder(nullptr), c.outcome) << c.name;
        EXPECT_EQ(G().gCriteriaChanged, c.changed) << c.name;
        EXPECT_EQ(G().gCriteriaText, q(c.text)) << c.name;
    }
}

TEST_F(LauncherTest, AScriptedLauncherAnswersThroughTheSameExchange)
{
    ScriptedDialogLauncher scripted;
    // While the guard lives, Dialogs() returns the scripted launcher.
    DialogLauncherOverride guard(scripted);
    ASSERT_EQ(&Dialogs(), &scripted);
    scripted.answerCalcFields(
        ScriptedDialogLauncher::CalcField{q("Orders.Freight*2"), q("Freight1"), true});  // refused
    // The last field of CalcField is the show flag; false is stored as "No", as the row below
    // shows.
    scripted.answerCalcFields(ScriptedDialogLauncher::CalcField{q("Orders.Freight*2"), q("Freight2"), false});
    // The leading blank is dropped on storing, giving "7", as the real dialog's OK does.
    scripted.answerCalcUpdate(q(" 7"));
    scripted.answerCriteriaBuilder(q("< 3"));

    EXPECT_EQ(Dialogs().ShowCalcFields(designer.window.get()), DialogOutcome::Cancelled);
    EXPECT_EQ(Dialogs().ShowCalcFields(designer.window.get()), DialogOutcome::Accepted);
    EXPECT_EQ(rowsOf(G().rsCalcFields()).back(), QStringList({q("Orders.Freight*2"), q("Freight2"), q("No")}));
    EXPECT_TRUE(designer.cmdEditCalcField->isEnabled());
    G().gCalcExpression = q("1");
    EXPECT_EQ(Dialogs().ShowCalcUpdate(nullptr, 550), DialogOutcome::Accepted);
    EXPECT_EQ(G().gCalcExpression, q("7"));
    // With no scripted answer left, the call is cancelled and the value is kept.
    EXPECT_EQ(Dialogs().ShowCalcUpdate(nullptr, 550), DialogOutcome::Cancelled);  // queue empty
    EXPECT_EQ(G().gCalcExpression, q("7"));
    G().gCriteriaText = q("> 5");
    EXPECT_EQ(Dialogs().ShowCriteriaBuilder(nullptr), DialogOutcome::Accepted);
    EXPECT_TRUE(G().gCriteriaChanged);
    EXPECT_EQ(G().gCriteriaText, q("< 3"));

    // Five calls in all: two calculated fields, two SET values and one keypad.
    ASSERT_EQ(scripted.calls().size(), 5u);
    EXPECT_EQ(scripted.calls()[0].kind, ScriptedDialogLauncher::Call::CalcFields);
    EXPECT_EQ(scripted.calls()[0].owner, designer.window.get());
    // The first SET-value call recorded the cell text and column size it was given.
    EXPECT_EQ(scripted.calls()[2].text, q("1"));
    EXPECT_EQ(scripted.calls()[2].maxLength, 550);
    // The keypad call recorded its opening text.
    EXPECT_EQ(scripted.calls()[4].text, q("> 5"));
}

TEST(DialogLauncher, EachThreadStartsWithTheRealDialogs)
{
    // With no override in place, each thread's launcher is the real one.
    EXPECT_NE(dynamic_cast<RealDialogLauncher*>(&Dialogs()), nullptr);
}

}  // namespace
