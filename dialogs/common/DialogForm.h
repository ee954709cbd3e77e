#pragma once
// What every model dialog does to its window and controls: a fixed frame without minimise and
// maximise boxes, controls named and placed in twips, captions from the string table by tag,
// and the controls of the designer window that a dialog shows or enables (those the window
// handed over, core/widgets/DesignerWindow.h).
#include "platform/ui/PlacedControl.h"

#include <QFlags>
#include <QString>
#include <utility>

class QDialog;
class QObject;
class QWidget;

namespace tvl::dialogs {

// A fixed-size dialog frame (close box kept, no minimise or maximise box) of the given client
// size, centred on its owner when it has one.
void SetFixedDialogFrame(QDialog* dialog, int widthTwips, int heightTwips);

// ui::makePlacedControl for a control that is no array member.
template <class T, class... Args>
T* PlaceControl(QWidget* parent, const char* name, int left, int top, int width, int height, Args&&... args)
{
    return ui::makePlacedControl<T>(parent, name, -1, left, top, width, height, std::forward<Args>(args)...);
}

// A control's Tag: the string-table id of its caption.
void SetTag(QObject* control, int tag);

// The kinds of control a dialog's load gives their caption by tag.
enum class TagKind {
    Labels = 1,
    Frames = 2,
    CommandButtons = 4,
    CheckBoxes = 8,
    OptionButtons = 16,
};
Q_DECLARE_FLAGS(TagKinds, TagKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TagKinds)

// For every number from 101 to 231, each control of the given kinds whose Tag is that number
// gets string LoadResString(number + gLanguageOffset) as its caption. The window's own tag is
// never applied.
void ApplyTagCaptions(QWidget* form, TagKinds kinds);

// The designer window's criteria grid `dgrSQL` shown or hidden; nothing without a designer.
void SetDesignerCriteriaGridVisible(bool visible);
// The designer window's `cmdEditCalcField` enabled as gAllowCalcFieldOption says.
void EnableDesignerCalcFieldEditing();
// Freezes (true) or releases (false) the redrawing of the designer window; nothing without one.
void LockDesignerWindow(bool lock);

}  // namespace tvl::dialogs
