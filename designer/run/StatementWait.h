#pragma once
// The designer's wait for a statement opened asynchronously (a query run, a value search): a
// timer-driven wait (WaitLoop) that looks at the statement every tickMs (every kStoppingTickMs once
// it was asked to stop), moves the progress bar one step per look until then (from 100 back to 0;
// the frame fraProgress is shown too while gShowQueryProgress is set) and ends when the statement
// has left State 4 (it finished, failed or was cancelled), when end() is called (the designer is
// closing), when the statement has not answered a Stop within kStopPatienceMs (its driver does not
// return: the call is left to the connection's worker, and the connection refuses other work, 3711,
// until it returns), or when the window is destroyed meanwhile. The window stays responsive: the
// Stop buttons' handlers run inside the wait.
//
// The caller registers its work (ActiveWork) with a cancel that stops the statement and calls
// end(), and after WindowGone, or a cancel for a close, returns without touching the window.
#include "designer/form/DesignerUi.h"
#include "platform/data/Recordset.h"
#include "platform/ui/WaitLoop.h"

#include <QElapsedTimer>

#include <functional>

class QWidget;

namespace tvl::run {

class StatementWait {
public:
    static constexpr int kTickMs = 10;
    static constexpr int kProgressStep = 5;  // of 100, per look
    // How long the wait goes on once the statement was asked to stop (stopAsked); a server
    // answers a cancel well within it.
    static constexpr int kStopPatienceMs = 3000;
    // Milliseconds between two looks once the statement was asked to stop: its end is seen as it
    // comes, and the bar, which the stop hid, moves no more.
    static constexpr int kStoppingTickMs = 1;

    StatementWait(QWidget& form, window::DesignerUi& ui, int tickMs = kTickMs);

    // Waits while rs is executing; onTick runs after the bar has moved on each look.
    ui::WaitOutcome run(const RecordsetPtr& rs, const std::function<void()>& onTick = {});
    // Ends the wait at once (outcome Cancelled); the statement may still be stopping.
    void end() { loop_.cancel(); }
    // The statement was asked to stop (Stop pressed): the wait ends with it, or kStopPatienceMs
    // later (outcome Cancelled) while it is still executing. Only the first ask counts.
    void stopAsked();

private:
    window::DesignerUi& ui_;
    ui::WaitLoop loop_;
    int tickMs_;
    int progress_ = 0;
    QElapsedTimer stopAsked_;  // since the first stopAsked() of the current wait; invalid: none
};

// Shows or hides the progress frame and its bar together.
void ShowProgress(window::DesignerUi& ui, bool visible);

// Opens a statement on a connection, asynchronously or not. A test puts one in place of the
// default that answers 3251 to an asynchronous open, as a provider that cannot run one would.
using StatementOpener =
    std::function<Status(Recordset& rs, const QString& sql, const ConnectionPtr& connection, bool async)>;

// Opens the statement asynchronously, or, when the provider cannot run it so (3251), while the
// caller waits; async tells afterwards which of the two it was.
Status OpenAsyncOrWaiting(const StatementOpener& open, Recordset& rs, const QString& sql,
                          const ConnectionPtr& connection, bool& async);

}  // namespace tvl::run
