// The query run in the real designer window (offscreen), on 1,000,000 rows x 10 mixed columns of
// SQLite, each figure beside its goal:
//  - Execute to the first rows painted on the results tab, for 100,000 and 1,000,000 rows (goal:
//    under 100 ms, independent of the row count);
//  - Execute to all rows bound with the success text, against a plain loop over sqlite3_step that
//    reads every column of the same rows in this process (goal: at most 1.3 times the loop); the
//    data layer's fetch alone is shown beside it;
//  - peak memory of one run above the memory before it, against the CSV text of the rows (goal:
//    at most 1.15 times);
//  - Stop to rest: from the Stop click to the run's return with the designer ready, during a
//    long statement before its first row and during a fetch, 20 stops each, median and worst, with
//    the process's CPU time over the same span (user + system); beside it the engine's own stop: a
//    plain sqlite3_step loop on a thread of its own, interrupted, until the thread has ended
//    (goal: worst under 100 ms on a loaded machine).
// Run: bench_run [work folder]   (default /tmp/tvl-bench-run; the database is made on first use)
#include "bench/LargeTable.h"
#include "bench/run/StopToRest.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/TabStrip.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

using namespace tvl;
using namespace tvlbench;

namespace {

// Notes when the results grid first paints rows after a click.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(ui::DataGrid* grid) : grid_(grid) {}
    void arm(const QElapsedTimer* clock)
    {
        clock_ = clock;
        painted_ = -1;
        for (int i = 0; i < grid_->Splits(); ++i) grid_->split(i)->viewport()->installEventFilter(this);
    }
    double painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && clock_ && painted_ < 0 && grid_->model()->rowCount() > 0) {
            // The paint runs right after this filter; the zero timer fires once it is done.
            painted_ = 0;
            QTimer::singleShot(0, this, [this] { painted_ = sinceMs(*clock_); });
        }
        return false;
    }

private:
    ui::DataGrid* grid_;
    const QElapsedTimer* clock_ = nullptr;
    double painted_ = -1;
};

// One Execute of the statement from the Build Query tab, the previous results let go first.
struct RunFigures {
    double firstPaintMs = -1;
    double allRowsMs = 0;
    double peakMb = 0;
    long rows = 0;
};

RunFigures executeOnce(Designer& d, const QString& sql)
{
    window::DesignerUi& ui = d.form->ui();
    (void)ui.dgrQueryResults->setDataSource(nullptr);
    G().rsQueryResults.reset();
    ui.TabDesigner->setTab(3);
    QApplication::processEvents();
    G().gScratchSQL = sql;

    FirstPaint paint(ui.dgrQueryResults);
    QElapsedTimer clock;
    resetPeakMemory();
    const long before = statusKb("VmRSS:");
    paint.arm(&clock);
    clock.start();
    d.form->queryRun().cmdRunQuery_Click(0);
    RunFigures f;
    f.allRowsMs = sinceMs(clock);
    // The paint of a run that ended before its first look shows on the next pass of the loop.
    for (int i = 0; i < 50 && paint.painted() <= 0; ++i) QApplication::processEvents();
    f.firstPaintMs = paint.painted();
    f.peakMb = (statusKb("VmHWM:") - before) / 1024.0;
    f.rows = G().rsQueryResults ? G().rsQueryResults->RecordCount() : -1;
    return f;
}

// The reference: the statement stepped by a plain loop on a thread of its own, interrupted
// `afterMs` into it; from the interrupt to the thread's end.
void plainLoopStop(const QString& db, const QString& sql, int afterMs, StopFigures& figures)
{
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(db));
        std::exit(1);
    }
    sqlite3_stmt* stmt = nullptr;
    (void)sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr);
    std::thread loop([stmt] {
        long long checksum = 0;
        (void)stepEveryColumn(stmt, checksum);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    const double cpu0 = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    sqlite3_interrupt(handle);
    loop.join();
    figures.add(sinceMs(clock), processCpuMs() - cpu0);
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
}

}  // namespace

int main(int argc, char** argv)
{
    WidgetBenchApp bench(argc, argv);
    const QString& dir = bench.dir;
    const QString db = largeDatabase(dir);
    const QString all = QStringLiteral("SELECT * FROM big");
    const QString tenth = QStringLiteral("SELECT * FROM big WHERE id <= 100000");
    const double csvMb = csvBytes(db, all, dir + QStringLiteral("/large.csv")) / 1048576.0;

    Designer d;
    openDesigner(d, db);

    // Memory first, while the process has held nothing large yet.
    const RunFigures memory = executeOnce(d, all);
    const double storeMb = G().rsQueryResults ? G().rsQueryResults->StorageBytes() / 1048576.0 : 0;
    if (memory.rows != 1000000) {
        std::fprintf(stderr, "the run gave %ld rows\n", memory.rows);
        return 1;
    }

    // The run, the plain loop and the data layer's fetch alone take turns, so that each ratio
    // compares figures taken under the same load of the machine.
    std::vector<double> paintAll, paintTenth, rowsAll, loops, layer, ratios;
    ConnectionPtr c = openSqlite(db);
    c->SetCommandTimeout(600);
    for (int i = 0; i < 5; ++i) {
        const RunFigures a = executeOnce(d, all);
        paintAll.push_back(a.firstPaintMs);
        rowsAll.push_back(a.allRowsMs);
        loops.push_back(plainLoopMs(db, all, 1));
        ratios.push_back(rowsAll.back() / loops.back());
        QElapsedTimer t;
        t.start();
        (void)c->ExecuteQuery(all);
        layer.push_back(sinceMs(t));
        paintTenth.push_back(executeOnce(d, tenth).firstPaintMs);
    }
    const double loop = *std::min_element(loops.begin(), loops.end());

    // Stops in turns with their references, each after 300 ms.
    const QString slow = QStringLiteral("SELECT count(*) FROM big a JOIN big b ON a.qty = b.qty");
    const QString endless =
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x, 'row ' || x FROM c");
    StopFigures stopExecuting, stopFetching, loopExecuting, loopFetching;
    for (int i = 0; i < 20; ++i) {
        stopToRest(d, slow, 300, stopExecuting);
        plainLoopStop(db, slow, 300, loopExecuting);
        stopToRest(d, endless, 300, stopFetching);
        plainLoopStop(db, endless, 300, loopFetching);
    }

    const double best = *std::min_element(rowsAll.begin(), rowsAll.end());
    std::printf("Execute to first rows painted: 1,000,000 rows %.0f ms, 100,000 rows %.0f ms (medians of 5; goal under "
                "100 ms, independent of the row count)\n",
                median(paintAll), median(paintTenth));
    std::printf("Execute to all rows shown: best %.0f ms, median %.0f ms; plain sqlite3_step loop best %.0f ms, median "
                "%.0f ms; ratio of the bests %.2f, median of 5 side-by-side ratios %.2f (goal <= 1.3)\n",
                best, median(rowsAll), loop, median(loops), best / loop, median(ratios));
    std::printf("  the data layer's fetch alone: best %.0f ms, ratio %.2f\n",
                *std::min_element(layer.begin(), layer.end()), *std::min_element(layer.begin(), layer.end()) / loop);
    std::printf(
        "Peak memory of a run: %.0f MB above the start (the rows alone %.0f MB), CSV of the rows %.0f MB, ratio "
        "%.2f (goal <= 1.15)\n",
        memory.peakMb, storeMb, csvMb, memory.peakMb / csvMb);
    std::printf("Stop to rest (goal: worst under 100 ms):\n");
    printStops("before the first row", stopExecuting, "the plain loop interrupted", loopExecuting);
    printStops("while fetching", stopFetching, "the plain loop interrupted", loopFetching);

    G().gSilentUnload = true;
    d.form->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
