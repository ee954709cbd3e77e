// The calculated-field editor driven by its controls: building an expression by double-clicks,
// the OK rule, every refusal, edit mode, Cancel and the close box.
#include "DialogDriving.h"

#include "dialogs/calcfields/frmCalcFields.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/TextBox.h"

#include <QLabel>
#include <memory>

using namespace tvl;
using namespace tvl::dialogs;
using namespace dialogtest;

namespace {

// Converts a UTF-8 literal to a QString, so every expected text here, including the German ones
// near the end, is compared as Unicode.
QString q(const char* t) { return QString::fromUtf8(t); }

// Each test starts from a model with two grouping rows, one calculated field and their alias rows,
// and ends by resetting the designer globals so one test's edit inputs never reach the next.
class CalcFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first grouping row carries the aggregate SUM(Orders.Amount) under the alias
        // SUMOFAmount; that makes the aggregate known to the dialog's check and the alias taken in
        // the refusal test.
        model.group = {{q("Orders.Amount"), q("SUM(Orders.Amount)"), q("SUMOFAmount"), q("YES")},
                       {q("Orders.Freight"), q("Orders.Freight"), QString(), q("YES")}};
        // The existing calculated field with alias Double is what the duplicate-alias refusal and
        // the edit-mode test rely on.
        model.calc = {{q("Orders.Amount*2"), q("Double"), q("YES")}};
        // These two expressions are what appear after the plain fields at the end of the dialog's
        // field list.
        model.alias = {{q("SUM(Orders.Amount)"), q("SUMOFAmount"), q("rsGroupBy")},
                       {q("Orders.Amount*2"), q("Double"), q("rsCalcFields")}};
        // Installed only after all three tables are filled, because open() reads the request from
        // G().
        model.install();
    }
    void TearDown() override { resetDesignerGlobalDeclarations(); }

    // The request is read from the globals at this moment, so edit inputs must be set before the
    // call; replacing the unique_ptr deletes any dialog from an earlier open().
    frmCalcFields* open()
    {
        dialog = std::make_unique<frmCalcFields>(ReadCalcFieldRequest(G()));
        showNonModal(dialog.get());
        return dialog.get();
    }
    // Focuses first and types key by key, so the alias box reacts as it does to a user; keyClicks
    // appends to any text already there.
    void typeAlias(const char* alias)
    {
        dialog->txtAlias->setFocus();
        QTest::keyClicks(dialog->txtAlias, q(alias));
    }

    Model model;
    std::unique_ptr<frmCalcFields> dialog;
};

TEST_F(CalcFieldsTest, OpensForANewFieldWithItsListsFilled)
{
    frmCalcFields* d = open();
    EXPECT_EQ(d->windowTitle(), q(" Calculated Fields"));
    EXPECT_EQ(d->Label2->text(), q("'Double-Click' list item to select it"));
    EXPECT_EQ(d->fraFunctionType->title(), q("Function Types"));
    EXPECT_EQ(d->Label1->text(), q("Calculated Field Alias:"));
    EXPECT_EQ(d->cmdCancel->text(), q("&Cancel"));
    QStringList functions, fields, operators;
    // The lists are read row by row, so their order is checked as well as their content.
    for (int i = 0; i < d->lstFunctions->ListCount(); ++i) functions << d->lstFunctions->List(i);
    for (int i = 0; i < d->lstCalcFields->ListCount(); ++i) fields << d->lstCalcFields->List(i);
    for (int i = 0; i < d->lstOperators->ListCount(); ++i) operators << d->lstOperators->List(i);
    EXPECT_EQ(functions, model.functions);
    // Plain columns are listed without their table, followed by the aggregate and calculated
    // expressions as whole texts.
    EXPECT_EQ(fields, QStringList({q("Amount"), q("Freight"), q("[Unit Price]"), q("SUM(Orders.Amount)"),
                                   q("Orders.Amount*2")}));
    EXPECT_EQ(operators, kExpressionOperators);
    EXPECT_TRUE(d->txtCriteria->text().isEmpty());
    EXPECT_TRUE(d->txtAlias->isEnabled());
    EXPECT_EQ(d->chkShowField->Value(), ui::vbChecked);
    // OK starts disabled because both the expression and the alias are still empty.
    EXPECT_FALSE(d->cmdOK->isEnabled());
}

TEST_F(CalcFieldsTest, BuildsAnExpressionByDoubleClicks)
{
    frmCalcFields* d = open();
    // The list shows the bare name, but the double-click inserts it with its table.
    doubleClick(d->lstCalcFields, q("[Unit Price]"));  // inserted qualified
    EXPECT_EQ(d->txtCriteria->text(), q("[Order Details].[Unit Price]"));
    // The list's tool tip follows the text that was inserted last.
    EXPECT_EQ(d->lstCalcFields->toolTip(), q("[Order Details].[Unit Price]"));
    EXPECT_EQ(d->txtCriteria->SelStart(), d->txtCriteria->textLength());
    // Operators and fields go in at the caret with no blank, and the caret stays at the end.
    doubleClick(d->lstOperators, q("*"));
    doubleClick(d->lstCalcFields, q("SUM(Orders.Amount)"));
    EXPECT_EQ(d->txtCriteria->text(), q("[Order Details].[Unit Price]*SUM(Orders.Amount)"));
    EXPECT_EQ(d->txtCriteria->SelStart(), d->txtCriteria->textLength());

    // A function at the end with nothing selected: a blank before it, the caret inside.
    doubleClick(d->lstFunctions, q("ROUND()"));
    EXPECT_EQ(d->txtCriteria->text(), q("[Order Details].[Unit Price]*SUM(Orders.Amount) ROUND()"));
    // textLength - 1 puts the caret between the parentheses of ROUND(), so the next field lands
    // inside them.
    EXPECT_EQ(d->txtCriteria->SelStart(), d->txtCriteria->textLength() - 1);
    EXPECT_EQ(d->lstFunctions->toolTip(), q("ROUND()"));
    doubleClick(d->lstCalcFields, q("Orders.Amount*2"));
    // The field lands inside the parentheses because that is where the caret was left.
    EXPECT_EQ(d->txtCriteria->text(), q("[Order Details].[Unit Price]*SUM(Orders.Amount) ROUND(Orders.Amount*2)"));

    // A function over a selection replaces it without a blank; without parentheses the caret
    // goes to the start.
    select(d->txtCriteria, 0, 28);
    // 28 characters are exactly "[Order Details].[Unit Price]" (15 for the table, 1 for the dot,
    // 12 for the field), so UPPER replaces that first operand.
    doubleClick(d->lstFunctions, q("UPPER"));
    EXPECT_EQ(d->txtCriteria->text(), q("UPPER*SUM(Orders.Amount) ROUND(Orders.Amount*2)"));
    EXPECT_EQ(d->txtCriteria->SelStart(), 0);
    // One in the middle puts the caret before the last character of the whole text.
    select(d->txtCriteria, 5);
    // Caret 5 sits just after "UPPER"; nothing is selected, so the function gets a leading blank.
    doubleClick(d->lstFunctions, q("IIF( , , )"));
    EXPECT_EQ(d->txtCriteria->text(), q("UPPER IIF( , , )*SUM(Orders.Amount) ROUND(Orders.Amount*2)"));
    EXPECT_EQ(d->txtCriteria->SelStart(), d->txtCriteria->textLength() - 1);

    // The expression alone is not enough; OK waits for an alias as well.
    EXPECT_FALSE(d->cmdOK->isEnabled());
    typeAlias("Mixed");
    ASSERT_TRUE(d->cmdOK->isEnabled());
    // Unticks Show field, so the result carries show false.
    d->chkShowField->click();
    d->cmdOK->click();
    EXPECT_FALSE(d->isVisible());
    ASSERT_TRUE(d->result().has_value());
    EXPECT_EQ(d->result()->expression, q("UPPER IIF( , , )*SUM(Orders.Amount) ROUND(Orders.Amount*2)"));
    EXPECT_EQ(d->result()->alias, q("Mixed"));
    EXPECT_FALSE(d->result()->show);
}

TEST_F(CalcFieldsTest, OkNeedsAnExpressionAndAnAliasThatAreNotBlank)
{
    frmCalcFields* d = open();
    // Three blanks count as an empty expression, so OK stays disabled even once an alias is typed.
    QTest::keyClicks(d->txtCriteria, q("   "));
    typeAlias("A");
    EXPECT_FALSE(d->cmdOK->isEnabled());
    // Appending "1" gives "   1", which is no longer blank, so OK enables.
    QTest::keyClicks(d->txtCriteria, q("1"));
    EXPECT_TRUE(d->cmdOK->isEnabled());
    // An alias of blanks disables OK again, just as a blank expression does.
    d->txtAlias->setText(q("  "));
    EXPECT_FALSE(d->cmdOK->isEnabled());
    d->txtAlias->setText(q("B"));
    d->chkShowField->click();
    // Clear is checked against a non-default alias and Show field to prove it leaves both alone.
    d->cmdClear->click();  // empties the expression only
    EXPECT_TRUE(d->txtCriteria->text().isEmpty());
    EXPECT_FALSE(d->cmdOK->isEnabled());
    EXPECT_EQ(d->txtAlias->Text(), q("B"));
    EXPECT_EQ(d->chkShowField->Value(), ui::vbUnchecked);
    // The alias box holds at most 254 characters.
    EXPECT_EQ(d->txtAlias->maxLength(), 254);
}

// One refused OK: its inputs and the message box that must appear (prompt, icon style and title).
struct Refusal {
    const char* name;
    QString expression;
    const char* alias;
    QString prompt;
    int style;
    const char* title;
};

TEST_F(CalcFieldsTest, EveryRefusalShowsItsMessageAndKeepsTheDialogOpen)
{
    // max(Orders.Freight) is not a grouped aggregate; Double is an existing calculated alias;
    // SUMOFAmount is a grouping alias; 8001 characters is one over the 8000 limit.
    const Refusal cases[] = {
        {"unknown aggregate", q("max(Orders.Freight)"), "Top",
         q("Unable to create Calculated Field : max(Orders.Freight).\r\nField is using an unknown Aggregate.\r\n"
           "You must first create the Aggregate using the Group function before using the Aggregate in a "
           "Calculated field."),
         ui::vbCritical, "Calc Field Creation Error"},
        {"duplicate alias", q("Orders.Freight*2"), "Double", q("Alias already exists.\r\nAll Alias must be unique."),
         ui::vbExclamation, "Query Designer"},
        {"alias of an aggregate", q("Orders.Freight*2"), "SUMOFAmount",
         q("Alias already exists.\r\nAll Alias must be unique."), ui::vbExclamation, "Query Designer"},
        {"too long", QString(8001, QLatin1Char('x')), "Long",
         q("The text is too long.\r\nAt most 8000 characters are allowed."), ui::vbExclamation, "Query Designer"},
    };
    for (const Refusal& c : cases) {
        // A fresh ScriptedBoxes for each case, so asked() holds only that case's box; open()
        // deletes the previous case's dialog.
        ScriptedBoxes boxes;
        frmCalcFields* d = open();
        d->txtCriteria->setText(c.expression);
        typeAlias(c.alias);
        d->cmdOK->click();
        // Exactly one box per refusal, and the test stops checking that case if there is none.
        ASSERT_EQ(boxes.boxes.asked().size(), 1u) << c.name;
        const ui::MessageBoxRequest& box = boxes.boxes.asked().front();
        EXPECT_EQ(box.prompt, c.prompt) << c.name;
        EXPECT_EQ(box.style, c.style) << c.name;
        EXPECT_EQ(box.title, q(c.title)) << c.name;
        EXPECT_TRUE(d->isVisible()) << c.name;
        EXPECT_FALSE(d->result().has_value()) << c.name;
        // A refusal leaves the expression exactly as it was entered.
        EXPECT_EQ(d->txtCriteria->text(), c.expression) << c.name;
    }
}

TEST_F(CalcFieldsTest, ARefusedAliasIsSelectedForRetyping)
{
    ScriptedBoxes boxes;
    frmCalcFields* d = open();
    // Activated so that QApplication reports a focus widget after the refusal.
    d->activateWindow();
    d->txtCriteria->setText(q("Orders.Freight*2"));
    typeAlias("Double");
    d->cmdOK->click();
    EXPECT_EQ(QApplication::focusWidget(), d->txtAlias);
    // The refused alias comes back focused and fully selected, so the keys that follow replace it
    // rather than extend it.
    EXPECT_EQ(d->txtAlias->selectedText(), q("Double"));
    // Typing over the selection turns "Double" into "Freight2", which is the alias the second OK
    // reports.
    QTest::keyClicks(d->txtAlias, q("Freight2"));
    d->cmdOK->click();
    ASSERT_TRUE(d->result().has_value());
    EXPECT_EQ(d->result()->alias, q("Freight2"));
}

TEST_F(CalcFieldsTest, AnAggregateOverAGroupingAggregatePasses)
{
    frmCalcFields* d = open();
    // The lower-case sum(orders.amount) matches the grouped SUM(Orders.Amount) in spite of its
    // case, and Orders.Freight is itself a grouping row; both checks are expected to pass.
    d->txtCriteria->setText(q("sum(orders.amount) / AVG(Orders.Freight)"));
    typeAlias("Ratio");
    EXPECT_TRUE(d->UsesGroupAggregate());
    EXPECT_TRUE(d->ValidateAggregates());
    d->cmdOK->click();
    EXPECT_TRUE(d->result().has_value());
}

TEST_F(CalcFieldsTest, EditModePresetsTheFieldAndLocksItsAlias)
{
    G().gCalcEditExpression = q("Orders.Amount*2");
    G().gCalcEditAlias = q("Double");
    // An output of 0 opens the field with Show field unticked.
    G().gCalcEditOutput = 0;
    frmCalcFields* d = open();
    EXPECT_EQ(d->txtCriteria->text(), q("Orders.Amount*2"));
    EXPECT_EQ(d->txtAlias->Text(), q("Double"));
    // In edit mode the alias cannot be changed.
    EXPECT_FALSE(d->txtAlias->isEnabled());
    EXPECT_EQ(d->chkShowField->Value(), ui::vbUnchecked);
    // OK is available at once, because both texts are preset.
    EXPECT_TRUE(d->cmdOK->isEnabled());
    // Its own alias is no duplicate.
    select(d->txtCriteria, d->txtCriteria->textLength() - 1, 1);
    doubleClick(d->lstOperators, q("("));
    QTest::keyClicks(d->txtCriteria, q("3)"));
    d->cmdOK->click();
    ASSERT_TRUE(d->result().has_value());
    EXPECT_EQ(d->result()->expression, q("Orders.Amount*(3)"));
    EXPECT_EQ(d->result()->alias, q("Double"));
}

TEST_F(CalcFieldsTest, CancelAndTheCloseBoxGiveNoResult)
{
    // Runs once with Cancel and once with the close box; each pass opens a fresh dialog.
    for (bool closeBox : {false, true}) {
        frmCalcFields* d = open();
        d->txtCriteria->setText(q("Orders.Freight"));
        typeAlias("F");
        if (closeBox)
            d->close();
        else
            d->cmdCancel->click();
        EXPECT_FALSE(d->isVisible()) << closeBox;
        EXPECT_FALSE(d->result().has_value()) << closeBox;
    }
}

TEST_F(CalcFieldsTest, MessagesAndCaptionsFromTheLanguageFile)
{
    // A message row for cmdOK_Click, index 1, which the prompt below shows to be the
    // unknown-aggregate refusal.
    LanguageRow message;
    message.Type = q("Message");
    message.Form = q("frmCalcFields");
    message.Procedure = q("cmdOK_Click");
    message.Index = q("1");
    message.Title_Local = q("Fehler");
    message.P1_Local = q("Kein Feld: ");
    message.P2_Local = q("Unbekannt.");
    message.P3_Local = q("Erst gruppieren.");
    // The temporary directory holds the language file and removes it when the test ends.
    QTemporaryDir dir;
    useLanguageFile(dir, {message, localCaption("frmCalcFields", "Form", " Berechnete Felder")});

    ScriptedBoxes boxes;
    frmCalcFields* d = open();
    EXPECT_EQ(d->windowTitle(), q(" Berechnete Felder"));
    // MIN(x) uses an aggregate that was never grouped, so OK shows message 1.
    d->txtCriteria->setText(q("MIN(x)"));
    typeAlias("M");
    d->cmdOK->click();
    ASSERT_EQ(boxes.boxes.asked().size(), 1u);
    // The prompt is P1, the expression, ".\r\n", P2, "\r\n" and P3, the same layout as the English
    // refusal.
    EXPECT_EQ(boxes.boxes.asked().front().prompt, q("Kein Feld: MIN(x).\r\nUnbekannt.\r\nErst gruppieren."));
    EXPECT_EQ(boxes.boxes.asked().front().title, q("Fehler"));
}

}  // namespace
