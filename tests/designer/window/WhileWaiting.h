#pragma once
// Acting while the designer waits (a query run, a value search): the work is started, and from
// inside its wait `then` runs once `when` holds, looked at every few milliseconds. After a minute
// without `when`, giveUp runs (a press of Stop), so that a wait that never reaches the state
// cannot hang the test. Nothing is looked at once `alive` is gone.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace tvltest {

// Whether `then` ran.
inline bool whileWaiting(QObject* alive, const std::function<void()>& start, const std::function<bool()>& when,
                         const std::function<void()>& then, const std::function<void()>& giveUp)
{
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    QTimer timer;
    timer.setInterval(2);
    const QPointer<QObject> guard(alive);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (done || !guard) return;
        if (when()) {
            done = true;
            then();
        } else if (clock.elapsed() > 60000) {
            giveUp();
        }
    });
    timer.start();
    start();
    return done;
}

}  // namespace tvltest
