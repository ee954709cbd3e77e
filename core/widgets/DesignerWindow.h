#pragma once
// Finding the designer window and its controls without knowing its class: the window is the one
// registered on this thread (core/DesignerInstance.h); the controls that the helpers here and the
// model dialogs act on are the ones the window hands over from its own members
// (SetDesignerControls), so a control renamed or removed fails to compile instead of being
// quietly not found.
#include "platform/runtime/Error.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabStrip.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

namespace tvl {

// The open designer window, or nullptr when none is loaded.
QWidget* DesignerWindow();

// The error of a helper that needs the designer window when none is open.
Status NoDesignerWindow(const QString& source);

// The designer window's controls reached from outside the window. A control not handed over
// stays null, and the helpers skip it.
struct DesignerControls {
    QPointer<ui::StatusBar> stbTVL;
    QPointer<ui::TabStrip> TabDesigner;
    std::array<QPointer<QWidget>, 2> cmdExpand;  // 0 Expand Tab, 1 Shrink Tab
    QPointer<QWidget> cmdRunQuery0;              // Execute
    QPointer<QWidget> dgrSQL;                    // the criteria grid
    QPointer<QWidget> dgrJoins;
    QPointer<QWidget> dgrQueryResults;
    QPointer<QWidget> lblQueryName;
    // The edit buttons of the three model lists.
    QPointer<QWidget> cmdEditGroup;
    QPointer<QWidget> cmdEditOrder;
    QPointer<QWidget> cmdEditCalcField;
};

// Called by the designer window once it is registered (RegisterDesignerInstance) and its
// controls are built.
void SetDesignerControls(QObject* window, const DesignerControls& controls);

// The controls of the designer window open on this thread; all null when none is open or it
// handed over none.
DesignerControls DesignerWindowControls();

}  // namespace tvl
