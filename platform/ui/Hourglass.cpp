#include "platform/ui/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

namespace tvl::ui {

namespace {
int current = vbDefault;
}

void setMousePointer(int pointer)
{
    const int wanted = pointer == vbHourglass ? vbHourglass : vbDefault;
    if (wanted == current) return;
    current = wanted;
    // At most one override of ours is ever on Qt's stack.
    if (wanted == vbHourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

int mousePointer() { return current; }

}  // namespace tvl::ui
