// Memory of the designer around large results: the real designer window (offscreen) on 1,000,000
// rows x 10 mixed columns of SQLite, with a host that keeps no results, opened, run twice and
// closed, three times over. Each figure is resident memory above the open designer's before any
// run, beside the CSV text of the rows, with CPU time beside wall time:
//  - the peak of each run and the resident memory after it (goal: the second run's peak at most
//    1.1 times the first's: the first run's rows are let go when the second starts);
//  - resident memory after closing the designer (goal: within the 64 MB of blocks the recordset
//    store keeps for the next results, of the open designer's figure).
// Run: bench_run_twice [work folder]   (default /tmp/tvl-bench-run; the database is made on first use)
#include "bench/DesignerBench.h"
#include "bench/LargeTable.h"
#include "designer/run/QueryRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <vector>

using namespace tvl;
using namespace tvlbench;

namespace {

double rssMb() { return double(statusKb("VmRSS:")) / 1024.0; }

struct Step {
    double peakMb = 0;   // above the open designer
    double afterMb = 0;  // above the open designer
    double wallMs = 0, cpuMs = 0;
};

// One press of Execute on the Build Query tab, the statement in the scratch pad.
Step execute(Designer& d, const QString& sql, double openMb)
{
    d.form->ui().TabDesigner->setTab(3);
    QApplication::processEvents();
    G().gScratchSQL = sql;
    resetPeakMemory();
    const double cpu0 = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    d.form->queryRun().cmdRunQuery_Click(0);  // the scratch pad's statement, as its Execute runs it
    Step s;
    s.wallMs = double(clock.nsecsElapsed()) / 1e6;
    s.cpuMs = processCpuMs() - cpu0;
    QApplication::processEvents();
    s.peakMb = double(statusKb("VmHWM:")) / 1024.0 - openMb;
    s.afterMb = rssMb() - openMb;
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString all = QStringLiteral("SELECT * FROM big");
    WidgetBenchApp bench(argc, argv);
    const QString db = largeDatabase(bench.dir);
    const double csvMb = double(csvBytes(db, all, bench.dir + QStringLiteral("/large.csv"))) / 1048576.0;
    std::printf("1,000,000 rows x 10 columns, CSV of the rows %.0f MB; memory is resident memory above the open "
                "designer's\n",
                csvMb);

    Designer d;
    double firstOpenMb = -1;
    std::vector<double> ratios, closedAbove;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        openDesigner(d, db);
        const double openMb = rssMb();
        if (firstOpenMb < 0) firstOpenMb = openMb;
        const Step one = execute(d, all, openMb);
        const Step two = execute(d, all, openMb);
        const long rows = G().rsQueryResults ? G().rsQueryResults->RecordCount() : -1;
        if (rows != 1000000) {
            std::fprintf(stderr, "the run gave %ld rows (%ld runs told)\n", rows, d.executed);
            return 1;
        }
        const double cpu0 = processCpuMs();
        QElapsedTimer clock;
        clock.start();
        closeDesigner(d);
        const double closeMs = double(clock.nsecsElapsed()) / 1e6;
        const double closeCpu = processCpuMs() - cpu0;
        const double closedMb = rssMb();
        ratios.push_back(two.peakMb / one.peakMb);
        closedAbove.push_back(closedMb - firstOpenMb);
        std::printf("cycle %d: designer open %.0f MB resident (%+.0f MB on the first cycle's)\n", cycle, openMb,
                    openMb - firstOpenMb);
        for (const auto& [name, s] : {std::pair{"first run ", one}, std::pair{"second run", two}})
            std::printf("  %s: %.0f ms (CPU %.0f ms); peak %+.0f MB (%.2fx the CSV), after it %+.0f MB (%.2fx)\n", name,
                        s.wallMs, s.cpuMs, s.peakMb, s.peakMb / csvMb, s.afterMb, s.afterMb / csvMb);
        std::printf("  second run's peak %.2fx the first's (goal <= 1.1)\n", two.peakMb / one.peakMb);
        std::printf("  closed: %.0f ms (CPU %.0f ms); %+.0f MB on this cycle's open designer, %+.0f MB on the "
                    "first's (goal <= 64 MB, the store's kept blocks)\n",
                    closeMs, closeCpu, closedMb - openMb, closedMb - firstOpenMb);
    }
    std::printf("Median over the cycles: second run's peak %.2fx the first's (goal <= 1.1); after closing %+.0f MB "
                "on the open designer before any run (goal <= 64 MB)\n",
                median(ratios), median(closedAbove));
    return 0;
}
