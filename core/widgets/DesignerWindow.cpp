#include "core/widgets/DesignerWindow.h"

#include "core/DesignerInstance.h"
#include "platform/runtime/Errors.h"

#include <QWidget>

namespace tvl {

QWidget* DesignerWindow()
{
    // The window signs itself into the thread's registry; that registry is the one designer test.
    return qobject_cast<QWidget*>(DesignerInstance());
}

Status NoDesignerWindow(const QString& source)
{
    return errors::objectRequired(source, QStringLiteral("Object required: the designer window is not open"));
}

}  // namespace tvl
