#include "core/widgets/DesignerWindow.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace tvl {

QWidget* DesignerWindow()
{
    // Widgets exist only under a QApplication, on its thread.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(kDesignerWindowName)) return w;
    return nullptr;
}

Status NoDesignerWindow(const QString& source)
{
    return Status(424, source, QStringLiteral("Object required: the designer window is not open"));
}

}  // namespace tvl
