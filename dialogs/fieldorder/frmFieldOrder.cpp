/*
 * Hosts the field list window over a FieldListEditor that owns the lines and does the model work.
 * The constructor builds the controls and the popup menu, then Form_Load opens the designer,
 * applies captions and language, fills the list from the editor and selects the first line.
 * lstFields_Click sets the enabled state of the move, delete, output and edit controls and the
 * alias box for the chosen line. The other handlers call one editor operation and then rewrite the
 * list from the editor's lines, reporting failed operations in a message box. Closes that pass
 * through the done override run Form_Unload once, so FieldOrderClosing balances FieldOrderOpening.
 */
#include "dialogs/fieldorder/frmFieldOrder.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/ApplyUILanguage.h"
#include "core/widgets/DesignerWindow.h"
#include "dialogs/DialogLauncher.h"
#include "dialogs/common/DialogForm.h"
#include "dialogs/common/DialogMessages.h"
#include "dialogs/common/DialogStrings.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RightToLeft.h"
#include "platform/ui/TextBox.h"
#include "resources/icons/PictureIcons.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace tvl::dialogs {

namespace {

constexpr int kWidthTwips = 7140;
constexpr int kHeightTwips = 4335;
// Side of the square picture buttons, in twips.
constexpr int kPictureButton = 555;

// index is passed through to placement: 0 and 1 for the two cmdUpDown buttons, −1 for single
// buttons. The icon is 12 pixels smaller than the placed button on each axis, so it fits inside
// the button's frame.
ui::CommandButton* pictureButton(QWidget* parent, const char* name, int index, int left, int top, const char* picture)
{
    auto* b = ui::makePlacedControl<ui::CommandButton>(parent, name, index, left, top, kPictureButton, kPictureButton,
                                                       QString());
    b->setIcon(icons::PictureIcon(QString::fromLatin1(picture)));
    b->setIconSize(QSize(b->width() - 12, b->height() - 12));
    return b;
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void setPointSize(QWidget* w, qreal size)
{
    QFont f = w->font();
    f.setPointSizeF(size);
    w->setFont(f);
}

}  // namespace

// The designer's controls are read on every call. None, or a designer without the button, gives
// nullptr.
QWidget* EditButtonOf(FieldListMode mode)
{
    const DesignerControls controls = DesignerWindowControls();
    switch (mode) {
    case FieldListMode::Group: return controls.cmdEditGroup;
    case FieldListMode::Order: return controls.cmdEditOrder;
    case FieldListMode::Calc: return controls.cmdEditCalcField;
    case FieldListMode::None: break;
    }
    return nullptr;
}

namespace {

void disableEditButton(FieldListMode mode)
{
    if (QWidget* button = EditButtonOf(mode)) button->setEnabled(false);
}

}  // namespace

void FieldOrderOpening()
{
    LockDesignerWindow(false);
    SetDesignerCriteriaGridVisible(true);
}

void FieldOrderClosing(const FieldListEditor& editor)
{
    // The lists emptied by deletes are handled first. The editor's own mode is handled only when
    // its list ended empty, and None has no button. Both steps happen before the designer is
    // locked again.
    for (FieldListMode m : editor.emptiedLists()) disableEditButton(m);
    if (editor.count() == 0 && editor.mode() != FieldListMode::None) disableEditButton(editor.mode());
    LockDesignerWindow(true);
    SetDesignerCriteriaGridVisible(false);
}

// editor_ is built from G() and the mode before any control, because mode() reads it.
frmFieldOrder::frmFieldOrder(FieldListMode mode, QWidget* parent) : QDialog(parent), editor_(G(), mode)
{
    setObjectName(QStringLiteral("frmFieldOrder"));
    setWindowTitle(QStringLiteral(" Fields"));

    fraOrder = PlaceControl<QGroupBox>(this, "fraOrder", 120, 60, 5145, 4155, QStringLiteral("Field(s)"));
    // Tagged frames, labels and buttons are the ones ApplyTagCaptions in Form_Load works over.
    SetTag(fraOrder, 148);
    lstFields = PlaceControl<ui::ListBox>(fraOrder, "lstFields", 120, 285, 4905, 3300);
    lblAlias = PlaceControl<QLabel>(fraOrder, "lblAlias", 120, 3705, 780, 300, QStringLiteral("Alias : "));
    SetTag(lblAlias, 151);
    lblAlias->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    setPointSize(lblAlias, 9);
    txtAlias = PlaceControl<ui::TextBox>(fraOrder, "txtAlias", 900, 3690, 4125, 330);
    txtAlias->setLocked(true);
    txtAlias->setFrame(false);
    txtAlias->setStyleSheet(QStringLiteral("background: palette(button);"));
    setPointSize(txtAlias, 9);

    picGroupFields = PlaceControl<QFrame>(this, "picGroupFields", 5385, 60, 1635, 4155);
    fraMove = PlaceControl<QGroupBox>(picGroupFields, "fraMove", 0, 0, 1635, 1110, QStringLiteral("Order"));
    SetTag(fraMove, 149);
    fraMove->setToolTip(QStringLiteral("Change the fields display order"));
    cmdUpDown[0] = pictureButton(fraMove, "cmdUpDown", 0, 180, 390, "move-up");
    cmdUpDown[0]->setToolTip(QStringLiteral("Move Up"));
    cmdUpDown[1] = pictureButton(fraMove, "cmdUpDown", 1, 900, 390, "move-down");
    cmdUpDown[1]->setToolTip(QStringLiteral("Move Down"));
    Frame1 = PlaceControl<QGroupBox>(picGroupFields, "Frame1", 0, 1230, 1635, 1890, QStringLiteral("Options"));
    SetTag(Frame1, 112);
    cmdDelete = pictureButton(Frame1, "cmdDelete", -1, 180, 390, "delete");
    cmdEdit = pictureButton(Frame1, "cmdEdit", -1, 900, 390, "calc-edit");
    chkOutput = PlaceControl<ui::CheckBox>(Frame1, "chkOutput", 180, 1155, 1380, 420, QStringLiteral("Output"));
    SetTag(chkOutput, 150);
    chkOutput->setToolTip(QStringLiteral("Display Field in Query Results"));
    cmdOK = PlaceControl<ui::CommandButton>(picGroupFields, "cmdOK", 0, 3690, 1635, 465, QStringLiteral("&OK"));
    SetTag(cmdOK, 231);
    cmdOK->setDefault(true);
    // All five stay disabled until lstFields_Click enables them for a chosen line.
    for (QWidget* w :
         {static_cast<QWidget*>(cmdUpDown[0]), static_cast<QWidget*>(cmdUpDown[1]), static_cast<QWidget*>(cmdDelete),
          static_cast<QWidget*>(chkOutput), static_cast<QWidget*>(cmdEdit)})
        w->setEnabled(false);

    // Invisible list kept in step with lstFields; it holds entries only in Calc mode.
    lstAlias = PlaceControl<ui::ListBox>(this, "lstAlias", 0, 0, 15, 15);
    lstAlias->hide();
    lstAlias->setEnabled(false);

    mnuOptions = new QMenu(QStringLiteral("Options"), this);
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuDelete = menuItem(mnuOptions, "mnuDelete", QStringLiteral("Delete"));
    mnuOptions->addSeparator()->setObjectName(QStringLiteral("mnuSpace1"));
    mnuOutput = menuItem(mnuOptions, "mnuOutput", QStringLiteral("Output"));
    mnuOutput->setCheckable(true);
    mnuOptions->addSeparator()->setObjectName(QStringLiteral("mnuSpace2"));
    mnuEdit = menuItem(mnuOptions, "mnuEdit", QStringLiteral("Edit"));

    SetFixedDialogFrame(this, kWidthTwips, kHeightTwips);

    connect(lstFields, &ui::ListBox::Click, this, &frmFieldOrder::lstFields_Click);
    connect(chkOutput, &ui::CheckBox::Click, this, &frmFieldOrder::chkOutput_Click);
    connect(mnuOutput, &QAction::triggered, this, &frmFieldOrder::mnuOutput_Click);
    // The menu's Delete and Edit run the same handlers as the buttons.
    connect(mnuDelete, &QAction::triggered, this, &frmFieldOrder::cmdDelete_Click);
    connect(mnuEdit, &QAction::triggered, this, &frmFieldOrder::cmdEdit_Click);
    for (int i = 0; i < 2; ++i)
        connect(cmdUpDown[size_t(i)], &ui::CommandButton::Click, this, [this, i] { cmdUpDown_Click(i); });
    connect(cmdDelete, &ui::CommandButton::Click, this, &frmFieldOrder::cmdDelete_Click);
    connect(cmdEdit, &ui::CommandButton::Click, this, &frmFieldOrder::cmdEdit_Click);
    connect(cmdOK, &ui::CommandButton::Click, this, &frmFieldOrder::cmdOK_Click);
    // Key presses arrive at the list itself, and mouse presses at its viewport, so both need the
    // filter.
    lstFields->installEventFilter(this);
    lstFields->viewport()->installEventFilter(this);
    Form_Load();
}

void frmFieldOrder::Form_Load()
{
    // The language offset is added to every string id loaded here.
    const int offset = G().gLanguageOffset;
    cmdDelete->setToolTip(LoadResString(kStrTipDeleteField + offset));
    cmdEdit->setToolTip(LoadResString(kStrTipEditField + offset));
    FieldOrderOpening();
    ApplyTagCaptions(this, TagKind::Labels | TagKind::Frames | TagKind::CommandButtons);
    // A caption id of zero or less keeps the constructor's title.
    if (const int caption = FieldListCaptionId(mode()); caption > 0) setWindowTitle(LoadResString(caption + offset));
    FillFieldList();
    if (lstFields->ListCount() > 0) selectLine(0);
    const int index = FieldListModeIndex(mode());
    ApplyUILanguage(this, index < 0 ? QVariant() : QVariant(index));
    ui::setRightToLeft(this, G().gUITextRightToLeft);
}

void frmFieldOrder::fillLines()
{
    lstFields->Clear();
    lstAlias->Clear();
    for (const FieldListLine& line : editor_.lines()) {
        lstFields->AddItem(line.text);
        if (mode() == FieldListMode::Calc) lstAlias->AddItem(line.alias);
    }
}

void frmFieldOrder::FillFieldList()
{
    // A failed fill is reported, yet showLines still shows whatever lines the editor holds.
    if (Status s = editor_.Fill(); s.failed()) reportFailure(s);
    showLines();
}

void frmFieldOrder::showLines()
{
    lstFields->Clear();
    lstAlias->Clear();
    const bool calc = mode() == FieldListMode::Calc;
    cmdEdit->setEnabled(calc);
    mnuEdit->setEnabled(calc);
    // Order mode forces the output box off and unchecked. Calc and Group enable the box; only Calc
    // also enables the menu item.
    switch (mode()) {
    case FieldListMode::Group: chkOutput->setEnabled(true); break;
    case FieldListMode::Order:
        chkOutput->setValue(ui::vbUnchecked);
        chkOutput->setEnabled(false);
        mnuOutput->setEnabled(false);
        break;
    case FieldListMode::Calc:
        chkOutput->setEnabled(true);
        mnuOutput->setEnabled(true);
        break;
    case FieldListMode::None:
        chkOutput->setEnabled(false);
        mnuOutput->setEnabled(false);
        break;
    }
    fillLines();
    // An empty list disables the output box whatever the mode set above.
    if (lstFields->ListCount() == 0) {
        chkOutput->setValue(ui::vbUnchecked);
        chkOutput->setEnabled(false);
    }
}

void frmFieldOrder::selectLine(int line)
{
    // Setting the index to its current value would not reach the click handler, so it is called
    // directly.
    if (lstFields->ListIndex() == line)
        lstFields_Click();
    else
        (void)lstFields->setListIndex(line);
}

void frmFieldOrder::lstFields_Click()
{
    const int i = lstFields->ListIndex();
    // With no selection the controls keep their state.
    if (i < 0) return;
    cmdDelete->setEnabled(true);
    if (mode() == FieldListMode::Order) {
        chkOutput->setEnabled(false);
        cmdEdit->setEnabled(false);
    } else if (mode() == FieldListMode::Calc) {
        chkOutput->setEnabled(true);
        cmdEdit->setEnabled(true);
    } else if (mode() == FieldListMode::Group) {
        // In Group mode the output box depends on the editor having lines.
        chkOutput->setEnabled(editor_.count() > 0);
    }
    if (editor_.HasOutput()) {
        const bool shown = editor_.Output(i);
        chkOutput->setValue(shown ? ui::vbChecked : ui::vbUnchecked);
        mnuOutput->setChecked(shown);
    }
    const int lines = lstFields->ListCount();
    // With 3 lines, i = 0 enables only Down, i = 2 enables only Up, and i = 1 enables both.
    cmdUpDown[0]->setEnabled(lines >= 2 && i > 0);
    cmdUpDown[1]->setEnabled(lines >= 2 && i < lines - 1);
    lstFields->setToolTip(lstFields->List(i));
    txtAlias->setText(editor_.Alias(i));
}

void frmFieldOrder::chkOutput_Click()
{
    const int i = lstFields->ListIndex();
    if (!editor_.HasOutput() || i < 0) return;
    const bool shown = chkOutput->Value() == ui::vbChecked;
    // The output is written to the model at once. On failure the menu check is left as it was.
    if (Status s = editor_.SetOutput(i, shown); s.failed()) {
        reportFailure(s);
        return;
    }
    mnuOutput->setChecked(shown);
    lstFields->setFocus();
}

void frmFieldOrder::mnuOutput_Click(bool checked) { chkOutput->setValue(checked ? ui::vbChecked : ui::vbUnchecked); }

void frmFieldOrder::cmdUpDown_Click(int Index)
{
    const int i = lstFields->ListIndex();
    // Up targets i − 1 and Down targets i + 1. When Move returns false, nothing in the window
    // changes.
    const int to = Index == 0 ? i - 1 : i + 1;
    if (i < 0 || !editor_.Move(i, to)) return;
    // Only the two swapped entries are rewritten from the editor. In Calc mode their aliases move
    // with them.
    for (int line : {i, to}) {
        lstFields->setList(line, editor_.text(line));
        if (mode() == FieldListMode::Calc) lstAlias->setList(line, editor_.lines()[size_t(line)].alias);
    }
    (void)lstFields->setListIndex(to);
    if (mode() == FieldListMode::Calc) (void)lstAlias->setListIndex(to);
    lstFields->setFocus();
}

void frmFieldOrder::cmdOK_Click()
{
    // A failed write keeps the old order; the dialog stays open so nothing is lost unseen.
    if (Status s = editor_.Accept(); s.failed()) {
        reportFailure(s);
        return;
    }
    accepted_ = true;
    done(Accepted);
}

void frmFieldOrder::cmdDelete_Click()
{
    const int index = lstFields->ListIndex();
    if (index < 0) return;
    DialogMessage m;
    // A message found for this form and handler takes precedence; otherwise the string table's
    // question is used.
    if (!LookUpDialogMessage(objectName(), QStringLiteral("cmdDelete_Click"), QVariant(), m))
        m.p1 = LoadResString(kStrDeleteFieldQuestion + G().gLanguageOffset);
    const int answer =
        ui::MsgBox(m.p1, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, G().gRunTimeControlCaption, this);
    if (answer == ui::vbYes) {
        // The move buttons are disabled before the delete, since the selection is about to change.
        cmdUpDown[0]->setEnabled(false);
        cmdUpDown[1]->setEnabled(false);
        Result<std::vector<FieldListMode>> emptied = editor_.Delete(index);
        if (emptied)
            disableEditButtons(emptied.value());
        else
            reportFailure(emptied.status());
        showLines();  // the editor's lines, in the order the user gave them
        cmdDelete->setEnabled(false);
        cmdEdit->setEnabled(false);
        chkOutput->setEnabled(false);
        txtAlias->setText(QString());
    }
    // This check runs whatever the answer. An empty list closes the window as rejected, which runs
    // the unload handling.
    if (editor_.count() == 0) {
        done(Rejected);
        return;
    }
    selectLine(std::min(index, editor_.count() - 1));
    lstFields->setFocus();
}

void frmFieldOrder::cmdEdit_Click()
{
    if (mode() != FieldListMode::Calc) return;
    const int index = lstFields->ListIndex();
    // BeginEdit must come before the calculated-field editor opens and FinishEdit after it closes.
    // The editor's own result is ignored here.
    editor_.BeginEdit(index);
    (void)Dialogs().ShowCalcFields(this);
    if (Status s = editor_.FinishEdit(); s.failed()) reportFailure(s);
    // fillLines refills the entries without resetting the mode's control states as showLines
    // would.
    fillLines();
    // The edited field is chosen where it now stands (a saved edit puts it last).
    if (const int line = editor_.editedLine(); line >= 0 && line < lstFields->ListCount()) selectLine(line);
    lstFields->setFocus();
}

void frmFieldOrder::disableEditButtons(const std::vector<FieldListMode>& lists)
{
    for (FieldListMode m : lists) disableEditButton(m);
}

void frmFieldOrder::reportFailure(const Status& s)
{
    (void)ui::MsgBox(s.description(), ui::vbCritical, G().gRunTimeControlCaption, this);
}

void frmFieldOrder::CloseDialog() { done(Rejected); }

void frmFieldOrder::Form_Unload() { FieldOrderClosing(editor_); }

void frmFieldOrder::done(int r)
{
    // The flag makes Form_Unload, and with it FieldOrderClosing, run only on the first call of
    // done.
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    QDialog::done(r);
}

bool frmFieldOrder::eventFilter(QObject* watched, QEvent* event)
{
    // The Delete key deletes the chosen entry.
    if (watched == lstFields && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (lstFields->ListIndex() >= 0) cmdDelete_Click();
        // The key is consumed even with no selection, so the list never handles Delete itself.
        return true;
    }
    // The right button opens the popup menu over the chosen entry, leaving the choice as it is.
    if (watched == lstFields->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // Empty text means no entry is chosen, so no menu opens. The press is still consumed,
        // which keeps the right button from changing the selection.
        if (!lstFields->Text().isEmpty())
            mnuOptions->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tvl::dialogs
