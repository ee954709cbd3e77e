/*
 * Shared helpers for the model dialogs: the window frame, captions by tag and the designer-window
 * controls a dialog touches. SetTag stores a number as the control's Tag property and
 * ApplyTagCaptions reads it back later, so tags must be set before a dialog's load applies
 * captions. The designer helpers do nothing when DesignerWindowControls or DesignerWindow gives no
 * widget.
 */
#include "dialogs/common/DialogForm.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/DesignerWindow.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/WindowLock.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tvl::dialogs {

namespace {

constexpr const char* kTagProperty = "Tag";
// Inclusive range of tags that name captions; a tag outside it, such as 232, is left alone.
constexpr int kFirstCaptionTag = 101;
constexpr int kLastCaptionTag = 231;

bool coveredKind(QObject* c, TagKinds kinds)
{
    // Only these five widget classes count; any other control with a tag keeps its caption.
    if (qobject_cast<QLabel*>(c)) return kinds.testFlag(TagKind::Labels);
    if (qobject_cast<QGroupBox*>(c)) return kinds.testFlag(TagKind::Frames);
    if (qobject_cast<QPushButton*>(c)) return kinds.testFlag(TagKind::CommandButtons);
    if (qobject_cast<QCheckBox*>(c)) return kinds.testFlag(TagKind::CheckBoxes);
    if (qobject_cast<QRadioButton*>(c)) return kinds.testFlag(TagKind::OptionButtons);
    return false;
}

void setCaption(QObject* c, const QString& text)
{
    if (auto* l = qobject_cast<QLabel*>(c))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(c))
        g->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->setText(text);
}

}  // namespace

void SetFixedDialogFrame(QDialog* dialog, int widthTwips, int heightTwips)
{
    // Without minimise or maximise hints only the title, system menu and close box remain; the
    // size is fixed in pixels converted from twips, and the size grip is turned off.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(ui::twipsToPixelsX(widthTwips, dialog), ui::twipsToPixelsY(heightTwips, dialog));
    dialog->setSizeGripEnabled(false);
}

void SetTag(QObject* control, int tag) { control->setProperty(kTagProperty, QString::number(tag)); }

void ApplyTagCaptions(QWidget* form, TagKinds kinds)
{
    // Each control has one tag, so one pass over the controls gives every number its captions.
    for (QObject* c : form->findChildren<QObject*>()) {
        bool ok = false;
        // Tags are stored as text, so trimming lets " 134 " count as 134, and a non-number fails
        // toInt and is skipped. findChildren also searches nested children, so controls inside
        // group boxes are covered, but the form itself never is.
        const int tag = c->property(kTagProperty).toString().trimmed().toInt(&ok);
        if (ok && tag >= kFirstCaptionTag && tag <= kLastCaptionTag && coveredKind(c, kinds))
            setCaption(c, LoadResString(tag + G().gLanguageOffset));
    }
}

void SetDesignerCriteriaGridVisible(bool visible)
{
    if (QWidget* grid = DesignerWindowControls().dgrSQL) grid->setVisible(visible);
}

void EnableDesignerCalcFieldEditing()
{
    if (QWidget* button = DesignerWindowControls().cmdEditCalcField) button->setEnabled(G().gAllowCalcFieldOption);
}

void LockDesignerWindow(bool lock)
{
    if (QWidget* designer = DesignerWindow()) (void)ui::LockWindow(designer, lock);
}

}  // namespace tvl::dialogs
