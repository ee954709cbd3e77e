/*
 * Runs the timer-driven wait for an asynchronously executing recordset. Each tick moves the
 * progress bar, and stopAsked switches the wait into a patience window. Also shows or hides the
 * progress frame and bar together. Opens a statement asynchronously, and again synchronously when
 * the asynchronous open is not supported.
 */
#include "designer/run/StatementWait.h"

#include "core/DesignerGlobalDeclarations.h"
#include "platform/data/DataTypes.h"
#include "platform/ui/ProgressBar.h"

#include <QGroupBox>
#include <QWidget>

namespace tvl::run {

StatementWait::StatementWait(QWidget& form, window::DesignerUi& ui, int tickMs)
    : ui_(ui), loop_(&form, tickMs), tickMs_(tickMs)
{}

ui::WaitOutcome StatementWait::run(const RecordsetPtr& rs, const std::function<void()>& onTick)
{
    // A new wait forgets any stop from the last one and restores the normal tick, which stopAsked
    // lowered.
    stopAsked_.invalidate();
    loop_.setInterval(tickMs_);
    return loop_.run([&rs] { return rs->State() != adStateExecuting; },
                     [this, &onTick] {
                         // After a stop, ticks only check patience. For example, with a 3000 ms
                         // limit, a statement still executing 3000 ms after Stop cancels the wait.
                         if (stopAsked_.isValid()) {
                             if (stopAsked_.elapsed() >= kStopPatienceMs) loop_.cancel();
                             return;
                         }
                         if (G().gShowQueryProgress) ui_.fraProgress->show();
                         ui_.prgbTVL->show();
                         // The bar goes 0, 5 and so on to 100, then 4, 9, since (100 + 5) % 101 is
                         // 4.
                         progress_ = (progress_ + kProgressStep) % 101;
                         (void)ui_.prgbTVL->setValue(progress_);
                         if (onTick) onTick();
                     });
}

void StatementWait::stopAsked()
{
    if (stopAsked_.isValid()) return;
    stopAsked_.start();
    loop_.setInterval(kStoppingTickMs);
}

void ShowProgress(window::DesignerUi& ui, bool visible)
{
    ui.fraProgress->setVisible(visible);
    ui.prgbTVL->setVisible(visible);
}

Status OpenAsyncOrWaiting(const StatementOpener& open, Recordset& rs, const QString& sql,
                          const ConnectionPtr& connection, bool& async)
{
    async = true;
    const Status opened = open(rs, sql, connection, true);
    // Any result other than kNotSupported, success or another error, is returned with async still
    // true.
    if (opened.number() != data_errors::kNotSupported) return opened;
    async = false;
    return open(rs, sql, connection, false);
}

}  // namespace tvl::run
