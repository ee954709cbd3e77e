/*
 * Lays out the part shared by the expression editors and inserts chosen list items into the
 * expression. The constructor places the three lists, the criteria frame with its Clear button,
 * and OK and Cancel below a frame whose height the subclass chooses, then fixes the window size.
 * Double-clicks on functions and operators are handled here; the subclass handles field
 * double-clicks and the other handlers, and calls InsertChosenField, FillLists and ApplyCaretRule.
 * Each insertion ends in AfterInsertion, which tells the subclass whether it came from the fields
 * list. A function with parentheses sets mCaretIntoParentheses, and the next text change uses it
 * up.
 */
#include "dialogs/common/ExpressionDialog.h"

#include "dialogs/common/DialogForm.h"
#include "dialogs/rules/CaretInsert.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RichTextBox.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>

namespace tvl::dialogs {

namespace {

constexpr int kListsTop = 600;
constexpr int kListsHeight = 2430;
constexpr int kButtonWidth = 1275;
constexpr int kButtonHeight = 405;

// Each list fills its frame less 120 twips on each side, starting 270 down: the fields frame of
// 3135 gives a list 2895 wide and 2430 - 390 = 2040 high.
ui::ListBox* listIn(QGroupBox* frame, const char* name, int width)
{
    return PlaceControl<ui::ListBox>(frame, name, 120, 270, width - 240, kListsHeight - 390);
}

}  // namespace

ExpressionDialog::ExpressionDialog(const char* name, const QString& caption, ExpressionSources sources,
                                   int criteriaHeight, QWidget* parent)
    : QDialog(parent), sources_(std::move(sources))
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);

    Label2 = PlaceControl<QLabel>(this, "Label2", 120, 150, 6900, 285,
                                  QStringLiteral("'Double-Click' list item to select it"));
    SetTag(Label2, 134);
    Image1 = PlaceControl<QLabel>(this, "Image1", 7350, 60, 480, 480);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64));
    Image1->setScaledContents(true);

    fraFunctionType = PlaceControl<QGroupBox>(this, "fraFunctionType", 120, kListsTop, 2535, kListsHeight,
                                              QStringLiteral("Function Types"));
    SetTag(fraFunctionType, 135);
    lstFunctions = listIn(fraFunctionType, "lstFunctions", 2535);
    fraFields =
        PlaceControl<QGroupBox>(this, "fraFields", 2775, kListsTop, 3135, kListsHeight, QStringLiteral("Fields"));
    SetTag(fraFields, 136);
    lstCalcFields = listIn(fraFields, "lstCalcFields", 3135);
    fraOperands =
        PlaceControl<QGroupBox>(this, "fraOperands", 6030, kListsTop, 1800, kListsHeight, QStringLiteral("Operators"));
    SetTag(fraOperands, 137);
    lstOperators = listIn(fraOperands, "lstOperators", 1800);
    // Operators are added once here; FillLists refills only the functions and fields lists.
    for (const QString& op : kExpressionOperators) lstOperators->AddItem(op);

    fraCriteria = PlaceControl<QGroupBox>(this, "fraCriteria", 120, kCriteriaTopTwips, kWidthTwips - 240,
                                          criteriaHeight, QStringLiteral("Criteria"));
    SetTag(fraCriteria, 142);
    txtCriteria = PlaceControl<ui::RichTextBox>(fraCriteria, "txtCriteria", 120, 300, 6060, 1095);
    txtCriteria->setLineWrapMode(QTextEdit::WidgetWidth);
    txtCriteria->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    picClear = PlaceControl<QFrame>(fraCriteria, "picClear", 6300, 300, 1290, kButtonHeight);
    cmdClear =
        PlaceControl<ui::CommandButton>(picClear, "cmdClear", 0, 0, 1290, kButtonHeight, QStringLiteral("Clear"));
    SetTag(cmdClear, 143);

    // The buttons go 120 twips below the criteria frame and the window ends 150 below them. OK's
    // left edge is two button widths plus 240 from the right, which leaves a 120 gap before
    // Cancel, and Cancel ends 120 from the right edge.
    const int buttonsTop = kCriteriaTopTwips + criteriaHeight + 120;
    cmdOK = PlaceControl<ui::CommandButton>(this, "cmdOK", kWidthTwips - 2 * kButtonWidth - 240, buttonsTop,
                                            kButtonWidth, kButtonHeight, QStringLiteral("&OK"));
    cmdCancel = PlaceControl<ui::CommandButton>(this, "cmdCancel", kWidthTwips - kButtonWidth - 120, buttonsTop,
                                                kButtonWidth, kButtonHeight, QStringLiteral("&Cancel"));
    SetTag(cmdCancel, 230);
    SetFixedDialogFrame(this, kWidthTwips, buttonsTop + kButtonHeight + 150);

    connect(lstFunctions, &ui::ListBox::Click, this, &ExpressionDialog::lstFunctions_Click);
    connect(lstFunctions, &ui::ListBox::DblClick, this, &ExpressionDialog::lstFunctions_DblClick);
    connect(lstOperators, &ui::ListBox::DblClick, this, &ExpressionDialog::lstOperators_DblClick);
}

void ExpressionDialog::FillLists()
{
    lstFunctions->Clear();
    lstCalcFields->Clear();
    for (const QString& f : sources_.functions) lstFunctions->AddItem(f);
    for (const FieldListEntry& e : sources_.fields) lstCalcFields->AddItem(e.shown);
}

QString ExpressionDialog::FullText(int index) const
{
    // Inside the sources' range the entry's full text is used while the list shows its shown text;
    // outside that range, the list's own item at that index is used.
    if (index >= 0 && index < sources_.fields.size()) return sources_.fields.at(index).full;
    return lstCalcFields->List(index);
}

void ExpressionDialog::ShowFieldToolTip() { lstCalcFields->setToolTip(FullText(lstCalcFields->ListIndex())); }

void ExpressionDialog::lstFunctions_Click() { lstFunctions->setToolTip(lstFunctions->Text()); }

void ExpressionDialog::lstFunctions_DblClick()
{
    const QString function = lstFunctions->Text();
    // With no function chosen, nothing is inserted.
    if (lstFunctions->ListIndex() < 0) return;
    if (FunctionHoldsParentheses(function)) mCaretIntoParentheses = true;
    // FunctionInsertion is told whether text is selected; caretToEnd is false, so the caret stays
    // where setText and the caret rule leave it.
    insertPiece(FunctionInsertion(function, txtCriteria->SelLength() > 0), false);
    AfterInsertion(false);
}

void ExpressionDialog::lstOperators_DblClick()
{
    if (lstOperators->ListIndex() < 0) return;
    // Operators, like fields, put the caret at the end of the whole text after insertion.
    insertPiece(lstOperators->Text(), true);
    AfterInsertion(false);
}

void ExpressionDialog::InsertChosenField()
{
    ShowFieldToolTip();
    if (lstCalcFields->ListIndex() < 0) return;
    insertPiece(FullText(lstCalcFields->ListIndex()), true);
    AfterInsertion(true);
}

void ExpressionDialog::ApplyCaretRule()
{
    if (!mCaretIntoParentheses) return;
    // The flag is cleared first, so only the change caused by this insertion moves the caret.
    mCaretIntoParentheses = false;
    txtCriteria->setSelStart(CaretIntoParentheses(txtCriteria->text()));
}

void ExpressionDialog::insertPiece(const QString& piece, bool caretToEnd)
{
    const Spliced s = SpliceAtCaret(txtCriteria->text(), txtCriteria->SelStart(), txtCriteria->SelLength(), piece);
    // Replacing the text puts the caret at its start and runs the editor's change handling,
    // where the caret rule may move it.
    txtCriteria->setText(s.text);
    // The caret can only be moved to the end after the text is replaced; without this step it
    // stays at the start or where the caret rule put it.
    if (caretToEnd) txtCriteria->setSelStart(txtCriteria->textLength());
    txtCriteria->setFocus();
}

}  // namespace tvl::dialogs
