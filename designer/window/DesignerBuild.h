#pragma once
// The area builders of the designer window: each makes the controls of one area, names them,
// places them (twips, design.md's rule) and records them in DesignerUi.
#include "designer/form/DesignerUi.h"

#include "platform/ui/ControlArray.h"
#include "platform/ui/Twips.h"

#include <QString>
#include <QWidget>
#include <array>

namespace tvl::window {

// The window's design size in twips.
inline constexpr int kDesignWidthTwips = 10695;
inline constexpr int kDesignHeightTwips = 7995;

// TabDesigner's place on the window and the height of its tab row, in twips. Controls on a tab
// are given in the strip's coordinates (the tab row included); the builders subtract the tab row
// to place them on the page.
inline constexpr int kTabDesignerLeft = 60;
inline constexpr int kTabDesignerTop = 60;
inline constexpr int kTabDesignerWidth = 10575;
inline constexpr int kTabDesignerHeight = 7380;
inline constexpr int kTabRowTwips = 360;
// TabSQL's tab row.
inline constexpr int kTabSQLRowTwips = 330;

// Creates a control of type T on parent, named (and numbered for an array member).
template <class T, class... Args>
T* makeControl(QWidget* parent, const char* name, int index = -1, Args&&... args)
{
    T* c = new T(std::forward<Args>(args)..., parent);
    ui::setControlName(c, QString::fromLatin1(name), index);
    return c;
}

// Places a control given in the coordinates of a tab strip whose tab row is rowTwips high.
inline void placeOnTab(QWidget* w, int left, int top, int width, int height, int rowTwips = kTabRowTwips)
{
    ui::setGeometryTwips(w, left, top > rowTwips ? top - rowTwips : 0, width, height);
}

class frmDesigner;

void BuildFrame(QWidget& form, DesignerUi& ui);                      // status bar, progress, help, exit, TabDesigner
void BuildTableTab(QWidget* page, DesignerUi& ui);                   // TabDesigner tab 0
void BuildJoinTab(QWidget* page, DesignerUi& ui);                    // tab 1
void BuildFieldTab(QWidget* page, DesignerUi& ui);                   // tab 2
void BuildQueryTab(QWidget* page, DesignerUi& ui);                   // tab 3: Build Query panel and TabSQL
void BuildResultsTab(QWidget& form, QWidget* page, DesignerUi& ui);  // tab 4 and its popup menu

// A picture button (arrow, lock, help...) showing the named picture of resources/icons, with a
// tool tip.
ui::CommandButton* makePictureButton(QWidget* parent, const char* name, int index, const char* picture,
                                     const QString& toolTip);

// One of the move buttons between a tab's two lists: where it is recorded, its name and tip.
struct MoveButtonSlot {
    ui::CommandButton** slot;
    const char* name;
    const char* tip;
};
// The column of move buttons between the two lists of the Select Tables and Select Fields tabs,
// top to bottom: add the chosen item, add all, remove the chosen item, remove all. They start
// disabled; a choice in a list enables them.
void BuildMoveButtons(QWidget* page, const std::array<MoveButtonSlot, 4>& buttons);

}  // namespace tvl::window
