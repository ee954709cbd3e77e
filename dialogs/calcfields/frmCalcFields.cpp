/*
 * Builds the calculated-field editor on top of ExpressionDialog and decides when it may close. The
 * constructor adds the output check box and the alias box to the criteria frame and wires the
 * buttons, lists and text boxes. It then runs Form_Load, which fills the lists and presets a field
 * being edited. Every change of expression, alias or list choice goes back through applyOkRule, so
 * OK is enabled only while both texts pass HasNonBlank. cmdOK_Click hands the entry to
 * PlanCalcFieldSave and closes with a result only when no refusal comes back; Cancel, the close
 * box and Escape all end in cmdCancel_Click, which leaves result() empty.
 */
#include "dialogs/calcfields/frmCalcFields.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/ApplyUILanguage.h"
#include "dialogs/common/DialogForm.h"
#include "dialogs/common/DialogMessages.h"
#include "dialogs/common/DialogStrings.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Text.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/RightToLeft.h"
#include "platform/ui/TextBox.h"

#include <QGroupBox>
#include <QLabel>

namespace tvl::dialogs {

namespace {

// Height in twips of the criteria frame, passed to ExpressionDialog; it leaves room under the
// expression box for the check box at 1500 and the alias row at 1890, and the base puts OK and
// Cancel 120 twips below the frame.
constexpr int kCriteriaHeight = 2340;
const QString kCrLf = QStringLiteral("\r\n");
// Language-file key for this window's OK messages; index 0 holds the duplicate-alias text, index 1
// the aggregate error and index 2 the too-long text.
const QString kOkKey = QStringLiteral("cmdOK_Click");

}  // namespace

frmCalcFields::frmCalcFields(CalcFieldRequest request, QWidget* parent)
    : ExpressionDialog("frmCalcFields", QStringLiteral(" Calculated Fields"), request.sources, kCriteriaHeight, parent),
      request_(std::move(request))
{
    chkShowField = PlaceControl<ui::CheckBox>(fraCriteria, "chkShowField", 120, 1500, 3600, 300,
                                              QStringLiteral("Show in Query Results"));
    SetTag(chkShowField, 144);
    Label1 =
        PlaceControl<QLabel>(fraCriteria, "Label1", 120, 1935, 2400, 255, QStringLiteral("Calculated Field Alias:"));
    SetTag(Label1, 145);
    Label1->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    txtAlias = PlaceControl<ui::TextBox>(fraCriteria, "txtAlias", 2580, 1890, 5010, 330);
    txtAlias->setMaxLength(kAliasMaxLength);
    chkShowField->setValue(ui::vbChecked);
    // OK starts disabled and only applyOkRule turns it on, once expression and alias both have
    // non-blank text.
    cmdOK->setEnabled(false);

    connect(cmdOK, &ui::CommandButton::Click, this, &frmCalcFields::cmdOK_Click);
    connect(cmdCancel, &ui::CommandButton::Click, this, &frmCalcFields::cmdCancel_Click);
    connect(cmdClear, &ui::CommandButton::Click, this, &frmCalcFields::cmdClear_Click);
    connect(txtCriteria, &ui::RichTextBox::Change, this, &frmCalcFields::txtCriteria_Change);
    connect(txtAlias, &ui::TextBox::Change, this, &frmCalcFields::txtAlias_Change);
    connect(lstCalcFields, &ui::ListBox::Click, this, &frmCalcFields::lstCalcFields_Click);
    connect(lstCalcFields, &ui::ListBox::DblClick, this, &frmCalcFields::lstCalcFields_DblClick);
    // The handlers are connected before Form_Load, so a preset expression already goes through
    // txtCriteria_Change.
    Form_Load();
}

void frmCalcFields::Form_Load()
{
    ApplyTagCaptions(this, TagKind::Labels | TagKind::Frames | TagKind::CommandButtons | TagKind::CheckBoxes |
                               TagKind::OptionButtons);
    applyReadingDirection();
    FillLists();
    // Editing: the field's expression, alias and output flag are preset, and the alias box is
    // locked so only the expression and the output flag can change.
    if (request_.isEdit()) {
        txtCriteria->setText(request_.editExpression);
        txtAlias->setText(request_.editAlias);
        txtAlias->setEnabled(false);
        chkShowField->setValue(request_.editOutput);
    }
    ApplyUILanguage(this, QString());
    ui::setRightToLeft(this, G().gUITextRightToLeft);
}

void frmCalcFields::applyReadingDirection()
{
    const bool rtl = G().gUITextRightToLeft;
    // Right-to-left text right-aligns both labels and moves the information image from its place
    // at 7350 twips to the left edge at 180, keeping its height.
    for (QLabel* l : {Label1, Label2}) l->setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    Image1->move(ui::twipsToPixelsX(rtl ? 180 : 7350, this), Image1->y());
}

// Routing through cmdCancel_Click clears result() before the dialog closes.
void frmCalcFields::reject() { cmdCancel_Click(); }

void frmCalcFields::applyOkRule()
{
    cmdOK->setEnabled(HasNonBlank(txtCriteria->text()) && HasNonBlank(txtAlias->Text()));
}

// Any insertion, from the fields list or not, re-evaluates OK.
void frmCalcFields::AfterInsertion(bool) { applyOkRule(); }

bool frmCalcFields::ValidateAggregates() const
{
    return dialogs::ValidateAggregates(txtCriteria->text(), request_.model.groupBy);
}

bool frmCalcFields::UsesGroupAggregate() const
{
    return dialogs::UsesGroupAggregate(txtCriteria->text(), request_.model.groupBy);
}

void frmCalcFields::cmdOK_Click()
{
    const CalcFieldEntry entry{txtCriteria->text(), txtAlias->Text(), chkShowField->Value() == ui::vbChecked};
    // PlanCalcFieldSave checks the entry against the model, with the old expression telling an
    // edit from a new field; only a None refusal stores result_ and closes Accepted, and every
    // other case keeps the dialog open.
    const CalcFieldSave save = PlanCalcFieldSave(request_.model, request_.editExpression, entry);
    switch (save.refusal) {
    case CalcFieldRefusal::None:
        result_ = entry;
        done(Accepted);
        return;
    // A blank text shows no message and only re-evaluates OK.
    case CalcFieldRefusal::Blank: applyOkRule(); return;
    case CalcFieldRefusal::UnknownAggregate: showAggregateError(); return;
    case CalcFieldRefusal::DuplicateAlias:
        // Focus goes to the alias with its text selected, so a different alias can be typed
        // straight away.
        showDuplicateAlias();
        txtAlias->setFocus();
        txtAlias->selectAll();
        return;
    case CalcFieldRefusal::TooLong: ShowTooLongMessage(this, 2, save.limit); return;
    }
}

void frmCalcFields::showAggregateError()
{
    const QString expression = txtCriteria->text();
    DialogMessage m;
    // With no index 1 message in the language file, built-in English text is used; the prompt
    // reads p1, the expression and a full stop, then p2 and p3 each on its own line.
    if (!LookUpDialogMessage(objectName(), kOkKey, 1, m))
        m = {QStringLiteral("Calc Field Creation Error"), QStringLiteral("Unable to create Calculated Field : "),
             QStringLiteral("Field is using an unknown Aggregate."),
             QStringLiteral("You must first create the Aggregate using the Group function") +
                 QStringLiteral(" before using the Aggregate in a Calculated field.")};
    (void)ui::MsgBox(m.p1 + expression + QLatin1Char('.') + kCrLf + m.p2 + kCrLf + m.p3, ui::vbCritical, m.title, this);
}

void frmCalcFields::showDuplicateAlias()
{
    DialogMessage m;
    const int offset = G().gLanguageOffset;
    // Only p1 and p2 are shown, and the title is always gRunTimeControlCaption, so the fallback
    // leaves title and p3 empty; its string ids are shifted by the current language offset.
    if (!LookUpDialogMessage(objectName(), kOkKey, 0, m))
        m = {{}, LoadResString(kStrAliasExists + offset), LoadResString(kStrAliasMustBeUnique + offset), {}};
    (void)ui::MsgBox(m.p1 + kCrLf + m.p2, ui::vbExclamation, G().gRunTimeControlCaption, this);
}

void frmCalcFields::cmdCancel_Click()
{
    result_.reset();
    done(Rejected);
}

void frmCalcFields::cmdClear_Click()
{
    txtCriteria->setText(QString());
    // OK is switched off directly, and focus goes to the functions list to start a new expression.
    cmdOK->setEnabled(false);
    lstFunctions->setFocus();
}

void frmCalcFields::txtCriteria_Change()
{
    applyOkRule();
    // ApplyCaretRule runs after every change but moves the caret only once, after a function with
    // parentheses was inserted.
    ApplyCaretRule();
}

void frmCalcFields::txtAlias_Change() { applyOkRule(); }

void frmCalcFields::lstCalcFields_Click()
{
    // A single click shows the chosen field's full text as the list's tooltip.
    ShowFieldToolTip();
    applyOkRule();
}

void frmCalcFields::lstCalcFields_DblClick() { InsertChosenField(); }

}  // namespace tvl::dialogs
