/*
 * Keeps the one frozen window in a static QPointer, which turns null when that window is
 * destroyed, so the freeze ends without a release.
 */
#include "platform/ui/WindowLock.h"

#include <QPointer>
#include <QWidget>

namespace tvl::ui {

namespace {
QPointer<QWidget>& locked()
{
    static QPointer<QWidget> w;  // user-interface thread only
    return w;
}
}  // namespace

bool LockWindow(QWidget* window, bool lock)
{
    QPointer<QWidget>& current = locked();
    if (lock) {
        if (!window) return false;
        if (current && current != window) return false;
        current = window;
        window->setUpdatesEnabled(false);
        return true;
    }
    // A release ignores its window argument and thaws whichever window is frozen.
    if (current) {
        current->setUpdatesEnabled(true);
        current->update();
    }
    current = nullptr;
    return true;
}

QWidget* lockedWindow() { return locked().data(); }

}  // namespace tvl::ui
