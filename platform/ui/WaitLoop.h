#pragma once
// Waiting for long work (an asynchronous query, a value search) without freezing the window and
// without a busy loop: a local event loop wakes on a timer, runs onTick (progress), and ends when
// the condition holds, when cancel() is called (the Stop button's handler runs inside the wait),
// or when the window it serves is destroyed meanwhile (the designer closed during the wait).
// Callers must then return without touching the window: WindowGone says so.
#include <QPointer>
#include <QObject>

class QEventLoop;
class QTimer;
#include <functional>
#include <optional>

namespace tvl::ui {

enum class WaitOutcome { Done, Cancelled, WindowGone };

class WaitLoop {
public:
    // guard: the window (or object) the wait serves; the wait ends when it goes away.
    explicit WaitLoop(QObject* guard = nullptr, int intervalMs = 50);
    // Runs until done() is true, cancel() is called or the guard is destroyed. onTick runs once
    // per wake-up, after done() said no.
    WaitOutcome run(const std::function<bool()>& done, const std::function<void()>& onTick = {});
    void cancel();
    // The time between two wake-ups from now on, also of a wait under way.
    void setInterval(int intervalMs);
    bool isRunning() const { return running_; }
    bool guardAlive() const { return !hadGuard_ || !guard_.isNull(); }

private:
    QPointer<QObject> guard_;
    bool hadGuard_;
    int intervalMs_;
    bool cancelled_ = false;
    bool running_ = false;
    QEventLoop* loop_ = nullptr;
    QTimer* timer_ = nullptr;  // the wake-ups of the wait under way
};

}  // namespace tvl::ui
