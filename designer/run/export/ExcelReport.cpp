/*
 * Exports the results to a workbook. The rows are a clone of rsQueryResults carrying its sort and
 * filter. The write runs on a worker thread while a WaitLoop keeps the window responsive and
 * reports progress. A registered ActiveWork cancel or a cancelled wait sets the shared stop flag,
 * which the write callback checks. The ending decides what BuildExcelReport tells the user. A stop
 * or a vanished window ends silently.
 */
#include "designer/run/export/ExcelReport.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/UIMessage.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/run/ActiveWork.h"
#include "designer/run/export/WorkbookCopyOffer.h"
#include "designer/run/rules/ExportRules.h"
#include "platform/ui/DesktopOpener.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitLoop.h"
#include "platform/xlsx/WorkbookExport.h"

#include <atomic>
#include <thread>

namespace tvl::run {

namespace {

constexpr int kTickMs = 20;  // between two looks at the write (progress, its end)

QString statusTitle(const char* key, const char* form, const char* english)
{
    return UIMessageTitle(QString::fromLatin1(key), QString::fromLatin1(form), QString::fromLatin1(english));
}

// The rows to write: a clone of the results, showing them as the results grid does.
Result<RecordsetPtr> rowsToWrite()
{
    const RecordsetPtr results = G().rsQueryResults;
    if (!results || results->State() != adStateOpen) return NoResultsError();
    Result<RecordsetPtr> clone = results->Clone();
    if (!clone) return clone.status();
    // Sort and filter are copied so the workbook shows rows in the grid's order and selection.
    if (const QString sort = results->Sort(); !sort.isEmpty())
        if (Status s = clone.value()->SetSort(sort); s.failed()) return s;
    if (const QString filter = results->Filter(); !filter.isEmpty())
        if (Status s = clone.value()->SetFilter(filter); s.failed()) return s;
    return clone;
}

enum class Ending { Written, NotOpened, Failed, Stopped, WindowGone };

struct Written {
    Ending ending = Ending::Written;
    Status status;
    QString path;
};

// Writes the workbook on a worker thread while the window waits.
Written writeWorkbook(xlsx::ReportKind kind, QWidget* owner, const ReportProgress& progress)
{
    Result<RecordsetPtr> rows = rowsToWrite();
    if (!rows) return {Ending::Failed, rows.status(), {}};
    Result<QString> path = NextWorkbookPath(kind);
    if (!path) return {Ending::Failed, path.status(), {}};

    // Shared by the worker and the wait. The callback publishes progress and returns false once
    // stop is set, which ends the write.
    std::atomic<qint64> done{0}, total{0};
    std::atomic<bool> stop{false}, finished{false};
    Status outcome;
    const RecordsetPtr source = rows.value();
    const QString file = path.value();
    std::thread worker([&] {
        outcome = xlsx::WriteWorkbook(kind, *source, file, [&](qint64 d, qint64 t) {
            done = d;
            total = t;
            return !stop.load();
        });
        finished = true;
    });

    ui::WaitOutcome waited;
    {
        ActiveWorkScope work([&stop] { stop = true; });  // the designer is being closed
        ui::WaitLoop wait(owner, kTickMs);
        waited = wait.run([&finished] { return finished.load(); },
                          [&] {
                              // total > 0 guards the division. For example, 250 of 1000 rows shows
                              // 25.
                              if (progress.show && total > 0) progress.show(int(done * 100 / total));
                          });
        // A cancelled or window-gone wait sets stop first, so the join below does not wait for the
        // whole write.
        if (waited != ui::WaitOutcome::Done) stop = true;
        // Joining inside the scope keeps outcome, stop and the other locals alive until the worker
        // is done, and outcome is read only after it.
        worker.join();  // quick after a stop: the write looks at it every few hundred rows
    }
    // The window check comes first, so nothing after it touches a destroyed owner.
    if (waited == ui::WaitOutcome::WindowGone) return {Ending::WindowGone, outcome, file};
    if (outcome.number() == xlsx::kExportStopped) return {Ending::Stopped, outcome, file};
    if (outcome.failed()) return {Ending::Failed, outcome, file};
    // A workbook that was written but could not be opened is kept and reported as NotOpened.
    if (Status opened = ui::OpenDocument(file); opened.failed()) return {Ending::NotOpened, opened, file};
    return {Ending::Written, {}, file};
}

}  // namespace

bool StartExcelReport(long& Kind, QWidget* owner, const ReportProgress& progress)
{
    return BuildExcelReport(Kind, owner, progress);
}

bool BuildExcelReport(long& Kind, QWidget* owner, const ReportProgress& progress)
{
    // The QPointer becomes null if the owner is destroyed while the write is awaited.
    QPointer<QWidget> window(owner);
    ui::HourglassGuard hourglass;
    (void)SetStatusText(
        statusTitle(kExportStatusKey, kExportFormName, kExportStatusEnglish));  // no designer: no status
    const Written written = writeWorkbook(ReportOfKind(Kind), owner, progress);
    // owner && !window means a real owner that is now gone. A null owner never counts as gone.
    if (written.ending == Ending::WindowGone || (owner && !window)) return false;
    if (progress.hide) progress.hide();
    ui::setMousePointer(ui::vbDefault);
    switch (written.ending) {
    case Ending::Written:
        (void)SetStatusText(statusTitle(kReadyStatusKey, kDesignerObjectName, kReadyStatusEnglish));
        break;
    case Ending::NotOpened:  // the work is kept: the user learns where, and may save a copy
        OfferWorkbookCopy(written.path, written.status, owner);
        // Checked again after the offer, since the window may be gone by then.
        if (owner && !window) return false;
        (void)SetStatusText(statusTitle(kReadyStatusKey, kDesignerObjectName, kReadyStatusEnglish));
        break;
    case Ending::Failed:
        ui::MsgBox(ExportFailureText(written.status.description()), ui::vbCritical, ExportFailureTitle(), owner);
        (void)SetStatusText(statusTitle(kReadyStatusKey, kExportFormName, kReadyStatusEnglish));
        break;
    case Ending::Stopped:  // the designer is closing: nothing to tell
    case Ending::WindowGone: break;
    }
    // True when the file exists on disk, whether or not it opened.
    return written.ending == Ending::Written || written.ending == Ending::NotOpened;
}

}  // namespace tvl::run
