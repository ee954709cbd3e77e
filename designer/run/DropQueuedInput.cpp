/*
 * DropQueuedInput installs an application-wide event filter for one processEvents pass, so events
 * already queued are delivered and input aimed at the window is filtered. InputDrop's filter
 * discards input for any widget in the window and for its native window. The one exception is
 * mouse events on the offered button while it is visible and enabled. The filter is removed in
 * InputDrop's destructor as DropQueuedInput returns.
 */
#include "designer/run/DropQueuedInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tvl::run {

namespace {

// Only these types are filtered; a close request or a paint event passes.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease: return true;
    default: return false;
    }
}

// Only mouse events reach the offered button; a key or wheel event on it is still dropped.
bool isMouse(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// Discards the input that reaches the window (its native window, or any widget in it), but the
// mouse's on the offered button.
class InputDrop : public QObject {
public:
    InputDrop(QWidget& window, QWidget* offered) : window_(&window), offered_(offered)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputDrop() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputDrop(const InputDrop&) = delete;
    InputDrop& operator=(const InputDrop&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // window_ becomes null if the window is deleted during the pass, and then every event
        // passes.
        if (!window_ || !isInput(event->type())) return false;
        if (receiver->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(receiver);
            // Input for a widget in another window passes.
            return widget->window() == window_ && !(isMouse(event->type()) && widget == offeredNow());
        }
        if (!receiver->isWindowType() || receiver != window_->windowHandle()) return false;
        // The window system hands the click to the native window, which passes it to the widget under it.
        if (QWidget* offered = offeredNow(); offered && isMouse(event->type())) {
            // The global position is mapped into the window, and childAt finds the deepest child
            // there; a child of the offered button also counts.
            const QPoint at = window_->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            QWidget* under = window_->childAt(at);
            if (under && (under == offered || offered->isAncestorOf(under))) return false;
        }
        return true;
    }

private:
    QWidget* offeredNow() const
    {
        // A hidden or disabled button is not offered, so all mouse input is dropped.
        return offered_ && offered_->isVisible() && offered_->isEnabled() ? offered_ : nullptr;
    }

    // QPointer members become null if either widget is deleted while events are processed.
    QPointer<QWidget> window_;
    QPointer<QWidget> offered_;
};

}  // namespace

void DropQueuedInput(QWidget& window, QWidget* offered)
{
    // Without an application object there is no queue to empty, and nothing happens.
    if (!QCoreApplication::instance()) return;
    const InputDrop drop(window, offered);
    // A single pass delivers what is already queued, while the filter lives until this function
    // returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace tvl::run
