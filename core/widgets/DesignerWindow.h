#pragma once
// Finding the designer window and its controls without knowing its class: the window is the one
// registered on this thread (core/DesignerInstance.h); its controls are found by their documented
// names (platform/ui/ControlArray.h).
#include "platform/runtime/Error.h"

#include <QString>

class QWidget;

namespace tvl {

// The open designer window, or nullptr when none is loaded.
QWidget* DesignerWindow();

// The error of a helper that needs the designer window when none is open.
Status NoDesignerWindow(const QString& source);

}  // namespace tvl
