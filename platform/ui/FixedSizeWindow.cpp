/*
 * Fixes a window at one size: MakeFixedSizeWindow clears the maximise hint, pins minimum and
 * maximum to the size, and installs a filter that queues a return to the normal state on each
 * change into maximised or full screen, run later on the window's own event loop.
 */
#include "platform/ui/FixedSizeWindow.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tvl::ui {

namespace {

class ReturnsFromMaximised : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
                // After the change has been handled: a state set inside its own notification is
                // lost on some platforms.
                QTimer::singleShot(0, w, [window = QPointer<QWidget>(w)] {
                    if (window)
                        window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
                });
            }
        }
        // Returns false so the window itself still gets every event, this state change included.
        return false;
    }
};

}  // namespace

void MakeFixedSizeWindow(QWidget& window, const QSize& size)
{
    window.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window.setFixedSize(size);
    window.installEventFilter(new ReturnsFromMaximised(&window));
}

}  // namespace tvl::ui
