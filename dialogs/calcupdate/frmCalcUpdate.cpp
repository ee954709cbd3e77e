/*
 * Builds the UPDATE SET value editor on ExpressionDialog and returns the accepted value through
 * result(). The constructor wires the buttons, the lists and the expression box, then Form_Load
 * fills the lists and puts the cell's current text in. Unlike the calculated-field editor, OK is
 * only ever switched on here: typing text, clicking a field or inserting a function or operator
 * enables it. AcceptExpression is the only way to a result; Cancel, the close box and Escape reach
 * cmdCancel_Click and leave it empty.
 */
#include "dialogs/calcupdate/frmCalcUpdate.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/ApplyUILanguage.h"
#include "dialogs/common/DialogForm.h"
#include "dialogs/common/DialogMessages.h"
#include "platform/runtime/Text.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/RightToLeft.h"

#include <QLabel>

namespace tvl::dialogs {

namespace {
// The criteria frame is shorter than the calculated-field editor's 2340 because it holds no check
// box or alias row; OK and Cancel sit 120 twips below it.
constexpr int kCriteriaHeight = 1560;
}  // namespace

frmCalcUpdate::frmCalcUpdate(CalcUpdateRequest request, QWidget* parent)
    : ExpressionDialog("frmCalcUpdate", QStringLiteral(" [UPDATE] SQL - [Criteria Builder]"), request.sources,
                       kCriteriaHeight, parent),
      request_(std::move(request))
{
    // Label2 stays left-aligned; this dialog does no reading-direction layout of its own besides
    // setRightToLeft.
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(cmdOK, &ui::CommandButton::Click, this, &frmCalcUpdate::cmdOK_Click);
    connect(cmdCancel, &ui::CommandButton::Click, this, &frmCalcUpdate::cmdCancel_Click);
    connect(cmdClear, &ui::CommandButton::Click, this, &frmCalcUpdate::cmdClear_Click);
    connect(txtCriteria, &ui::RichTextBox::Change, this, &frmCalcUpdate::txtCriteria_Change);
    connect(lstCalcFields, &ui::ListBox::Click, this, &frmCalcUpdate::lstCalcFields_Click);
    connect(lstCalcFields, &ui::ListBox::DblClick, this, &frmCalcUpdate::lstCalcFields_DblClick);
    Form_Load();
}

void frmCalcUpdate::Form_Load()
{
    ApplyTagCaptions(this, TagKind::Labels | TagKind::Frames | TagKind::CommandButtons | TagKind::CheckBoxes |
                               TagKind::OptionButtons);
    FillLists();
    if (!request_.value.isEmpty()) txtCriteria->setText(request_.value);
    ApplyUILanguage(this, QString());
    ui::setRightToLeft(this, G().gUITextRightToLeft);
}

void frmCalcUpdate::AcceptExpression()
{
    // Leading blanks are removed before the length check, and a maxLength of 0 or less turns the
    // check off: with maxLength 10, "  abcdefghij" trims to 10 characters and is accepted, while
    // 11 characters show the too-long message and keep the dialog open.
    const QString value = LTrim(txtCriteria->text());
    if (request_.maxLength > 0 && value.size() > request_.maxLength) {
        ShowTooLongMessage(this, QVariant(), request_.maxLength);
        return;
    }
    result_ = value;
    done(Accepted);
}

void frmCalcUpdate::cmdOK_Click() { AcceptExpression(); }

void frmCalcUpdate::cmdCancel_Click()
{
    result_.reset();
    done(Rejected);
}

void frmCalcUpdate::reject() { cmdCancel_Click(); }

void frmCalcUpdate::cmdClear_Click()
{
    txtCriteria->setText(QString());
    lstFunctions->setFocus();
}

void frmCalcUpdate::txtCriteria_Change()
{
    // An empty text never disables OK, so an emptied value can still be accepted.
    if (!txtCriteria->text().isEmpty()) cmdOK->setEnabled(true);
    ApplyCaretRule();
}

void frmCalcUpdate::lstCalcFields_Click()
{
    ShowFieldToolTip();
    cmdOK->setEnabled(true);
}

void frmCalcUpdate::lstCalcFields_DblClick() { InsertChosenField(); }

void frmCalcUpdate::AfterInsertion(bool fromFields)
{
    // Functions and operators enable OK here; a field insertion leaves it to lstCalcFields_Click,
    // which enables OK.
    if (!fromFields) cmdOK->setEnabled(true);
}

}  // namespace tvl::dialogs
