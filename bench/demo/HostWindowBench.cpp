// The demonstration host window's path for large results: its handler of QueryExecuted binds its
// grid (dgrDemo, the demonstration program's ResultsGrid and model) to the results the control
// hands over, in the real designer (offscreen) on SQLite, for 1,000,000 rows x 10 columns and
// 100,000 rows x 42 columns. Each figure beside its goal, CPU beside wall:
//  - the handler's time: the statement text shown and the grid bound, as the window's handler does
//    (goal: at most 50 ms for the 1,000,000 rows);
//  - what the window adds to memory: the heap it holds (the bytes in use on the user-interface
//    thread's heap) and the resident memory it adds, from before the binding until its grid has
//    shown the first rows, the last rows, the middle and ten pages further (as a user scrolls),
//    against the CSV text of the rows (goal: at most 10%); and the slowest of those jumps.
// Run: bench_demo_results [work folder]   (default /tmp/tvl-bench-run; databases made on first use)
#include "bench/DesignerBench.h"
#include "bench/LargeTable.h"
#include "demo/ResultsGrid.h"
#include "designer/run/QueryRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <malloc.h>
#include <vector>

using namespace tvl;
using namespace tvlbench;

namespace {

double rssMb() { return double(statusKb("VmRSS:")) / 1024.0; }

// Bytes in use on the heap of the main thread (allocated and not freed), in MB.
double heapMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1048576.0;
}

struct HandlerFigures {
    double wallMs = 0, cpuMs = 0;  // the handler
    double heldMb = 0;             // heap the window's grid holds, bound and scrolled through
    double addedMb = 0;            // resident memory it added
    double jumpMs = 0;             // the slowest of the scroll jumps
    bool rowsRight = false;        // the last row shows the last id
};

// The window's two controls the handler writes, at their size in the window.
struct HostWindow {
    QPlainTextEdit txtSQL;
    demo::ResultsGrid dgrDemo{QStringLiteral("Query Results")};
    HostWindow()
    {
        txtSQL.resize(793, 87);
        dgrDemo.resize(793, 371);
        dgrDemo.show();
    }
};

// Shows the rows at `value` of the scroll bar at once; the time it took.
double showAt(QTableView* view, int value)
{
    QElapsedTimer t;
    t.start();
    view->verticalScrollBar()->setValue(value);
    view->viewport()->repaint();
    return double(t.nsecsElapsed()) / 1e6;
}

HandlerFigures handle(HostWindow& w, QObject* control, QString* sql, const QSharedPointer<QObject>& results,
                      long expectedRows)
{
    HandlerFigures f;
    w.dgrDemo.unbind();  // the previous results go first, so that only this binding is counted
    const double heapBefore = heapMb();
    const double before = rssMb();
    const double cpu0 = threadCpuMs();
    QElapsedTimer clock;
    clock.start();
    // The handler's steps: the statement, the grid, the two properties it reads.
    w.txtSQL.setPlainText(*sql);
    const bool bound = w.dgrDemo.bind(results).isOk();
    (void)control->property("TVLActiveConnectionString");
    (void)control->property("TVLShowQueryResults");
    f.wallMs = double(clock.nsecsElapsed()) / 1e6;
    f.cpuMs = threadCpuMs() - cpu0;
    if (!bound) return f;

    QTableView* view = w.dgrDemo.view();
    QScrollBar* bar = view->verticalScrollBar();
    view->viewport()->repaint();
    for (const int value : {bar->maximum(), bar->maximum() / 2, bar->maximum() / 2 + 10 * bar->pageStep(), 0})
        f.jumpMs = std::max(f.jumpMs, showAt(view, value));
    f.addedMb = rssMb() - before;
    f.heldMb = heapMb() - heapBefore;
    const QAbstractItemModel* m = view->model();
    f.rowsRight = m->rowCount() == expectedRows && m->index(m->rowCount() - 1, 0).data().toLongLong() == expectedRows;
    return f;
}

void measure(const char* label, const QString& db, const QString& sql, long rows, const QString& work)
{
    const double csvMb = double(csvBytes(db, sql, work + QStringLiteral("/results.csv"))) / 1048576.0;
    HostWindow window;
    Designer d;
    std::vector<HandlerFigures> runs;
    d.onExecuted = [&](QString* text, const QSharedPointer<QObject>& results) {
        runs.push_back(handle(window, d.control.get(), text, results, rows));
    };
    openDesigner(d, db);
    for (int i = 0; i < 5; ++i) {
        G().gScratchSQL = sql;
        d.form->ui().TabDesigner->setTab(3);
        d.form->queryRun().cmdRunQuery_Click(0);  // the scratch pad's statement, as its Execute runs it
    }
    closeDesigner(d);
    window.dgrDemo.unbind();

    std::vector<double> wall, cpu, held, added, jump;
    bool right = true;
    for (const HandlerFigures& f : runs) {
        wall.push_back(f.wallMs);
        cpu.push_back(f.cpuMs);
        held.push_back(f.heldMb);
        added.push_back(f.addedMb);
        jump.push_back(f.jumpMs);
        right = right && f.rowsRight;
    }
    std::printf("%s (CSV %.0f MB), medians of %zu runs:\n", label, csvMb, runs.size());
    std::printf("  the handler: %.2f ms (CPU %.2f ms)%s\n", median(wall), median(cpu),
                rows == 1000000 ? " (goal <= 50 ms)" : "");
    std::printf("  the window holds %.2f MB of heap, %.2f%% of the CSV, and adds %.1f MB resident, %.1f%% (goal <= "
                "10%%); slowest scroll jump %.0f ms%s\n",
                median(held), 100 * median(held) / csvMb, median(added), 100 * median(added) / csvMb, median(jump),
                right ? "" : "; WRONG ROWS SHOWN");
}

}  // namespace

int main(int argc, char** argv)
{
    WidgetBenchApp bench(argc, argv);
    const QString& dir = bench.dir;
    const QString large = largeDatabase(dir);
    const QString wide = dir + QStringLiteral("/wide.db");
    makeWide(wide);
    measure("1,000,000 rows x 10 columns", large, QStringLiteral("SELECT * FROM big"), 1000000, dir);
    measure("100,000 rows x 42 columns", wide, QStringLiteral("SELECT * FROM wide"), 100000, dir);
    return 0;
}
