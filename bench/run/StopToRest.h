#pragma once
// Stop to rest in the real designer window: from the Stop click to the run's return with the
// designer ready, with the process's CPU time over the same span (user + system), set beside a
// reference stop of the same statement measured in the same run.
#include "bench/DesignerBench.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/run/QueryRun.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace tvlbench {

inline double sinceMs(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

struct StopFigures {
    std::vector<double> wallMs, cpuMs;
    void add(double wall, double cpu)
    {
        wallMs.push_back(wall);
        cpuMs.push_back(cpu);
    }
    double worst() const { return *std::max_element(wallMs.begin(), wallMs.end()); }
    double worstCpu() const { return *std::max_element(cpuMs.begin(), cpuMs.end()); }
};

// Stop pressed `afterMs` into a run of the scratch pad's `sql`; from the click to the run's return.
inline void stopToRest(Designer& d, const QString& sql, int afterMs, StopFigures& figures)
{
    tvl::G().gScratchSQL = sql;
    QElapsedTimer stopClock;
    double cpu0 = 0;
    QTimer::singleShot(afterMs, [&] {
        cpu0 = processCpuMs();
        stopClock.start();
        d.form->queryRun().cmdRunQuery_Click(1);
    });
    d.form->queryRun().cmdRunQuery_Click(0);
    figures.add(sinceMs(stopClock), processCpuMs() - cpu0);
    if (tvl::StatusShowsBusyState()) std::fprintf(stderr, "not at rest after Stop\n");
}

// "  <what>: median .. worst .. over n stops; <reference>: median .., worst .."
inline void printStops(const char* what, const StopFigures& stops, const char* reference,
                       const StopFigures& referenceStops)
{
    std::printf("  %s: median %.0f ms (CPU %.0f ms), worst %.0f ms (CPU at most %.0f ms) over %zu stops; %s: median "
                "%.1f ms (CPU %.1f ms), worst %.1f ms\n",
                what, median(stops.wallMs), median(stops.cpuMs), stops.worst(), stops.worstCpu(), stops.wallMs.size(),
                reference, median(referenceStops.wallMs), median(referenceStops.cpuMs), referenceStops.worst());
}

}  // namespace tvlbench
