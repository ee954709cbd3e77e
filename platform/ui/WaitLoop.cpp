/*
 * Waits in a nested event loop that a timer wakes to test the verdict again. The loop ends through
 * quit(), called from the timer, from cancel() or from the guard's destroyed signal. While the
 * loop runs, loop_ and timer_ point at its stack objects, so cancel() and setInterval() reach the
 * wait under way.
 */
#include "platform/ui/WaitLoop.h"

#include <QEventLoop>
#include <QTimer>

namespace tvl::ui {

WaitLoop::WaitLoop(QObject* guard, int intervalMs) : guard_(guard), hadGuard_(guard != nullptr), intervalMs_(intervalMs)
{}

WaitOutcome WaitLoop::run(const std::function<bool()>& done, const std::function<void()>& onTick)
{
    // A cancel() made before run() starts is forgotten here.
    cancelled_ = false;
    auto verdict = [&]() -> std::optional<WaitOutcome> {
        if (!guardAlive()) return WaitOutcome::WindowGone;
        if (cancelled_) return WaitOutcome::Cancelled;
        if (done()) return WaitOutcome::Done;
        return std::nullopt;
    };
    // A verdict already known returns without entering the event loop.
    if (auto v = verdict()) return *v;

    QEventLoop loop;
    QTimer timer;
    timer.setInterval(intervalMs_);
    WaitOutcome outcome = WaitOutcome::Done;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (auto v = verdict()) {
            outcome = *v;
            loop.quit();
            return;
        }
        if (onTick) onTick();
    });
    QMetaObject::Connection gone;
    if (guard_)
        gone = QObject::connect(guard_.data(), &QObject::destroyed, &loop, [&] {
            outcome = WaitOutcome::WindowGone;
            loop.quit();
        });
    loop_ = &loop;
    timer_ = &timer;
    running_ = true;
    timer.start();
    loop.exec();
    running_ = false;
    loop_ = nullptr;
    timer_ = nullptr;
    QObject::disconnect(gone);
    // cancel() quits the loop without setting outcome, which is left at Done, so it is turned into
    // Cancelled here.
    if (cancelled_ && outcome == WaitOutcome::Done) outcome = WaitOutcome::Cancelled;
    return outcome;
}

void WaitLoop::setInterval(int intervalMs)
{
    intervalMs_ = intervalMs;
    if (timer_) timer_->setInterval(intervalMs);
}

void WaitLoop::cancel()
{
    cancelled_ = true;
    if (loop_) loop_->quit();
}

}  // namespace tvl::ui
