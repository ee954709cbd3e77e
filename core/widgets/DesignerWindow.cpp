#include "core/widgets/DesignerWindow.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace tvl {

QWidget* DesignerWindow()
{
    if (!QApplication::instance() || QThread::currentThread() != QApplication::instance()->thread()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(kDesignerWindowName)) return w;
    return nullptr;
}

Status NoDesignerWindow(const QString& source)
{
    return Status(424, source, QStringLiteral("Object required: the designer window is not open"));
}

}  // namespace tvl
