#include "designer/run/DropQueuedInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tvl::run {

namespace {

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

// Discards the input that reaches the window (its native window, or any widget in it).
class InputDrop : public QObject {
public:
    explicit InputDrop(QWidget& window) : window_(&window) { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDrop() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputDrop(const InputDrop&) = delete;
    InputDrop& operator=(const InputDrop&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!window_ || !isInput(event->type())) return false;
        if (receiver->isWidgetType()) return static_cast<QWidget*>(receiver)->window() == window_;
        return receiver->isWindowType() && receiver == window_->windowHandle();
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

void DropQueuedInput(QWidget& window)
{
    if (!QCoreApplication::instance()) return;
    const InputDrop drop(window);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace tvl::run
