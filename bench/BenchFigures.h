#pragma once
// Figures the benchmark programs share: the process's memory from /proc (and its peak reset), the thread's and the
// process's CPU time, and the median of repeated runs (of a piece of work: wall and CPU time).
#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace tvlbench {

// A field of /proc/self/status in kB, e.g. statusKb("VmHWM:") for the peak memory.
inline long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(strlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Sets the process's peak memory (VmHWM) back to what it holds now, so that the next peak read
// belongs to what runs after this call.
inline void resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// CPU time of this thread: on a busy machine it tells the work done apart from the waiting.
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// CPU time of the whole process, every thread (a fetch's worker too), user and system.
inline double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The middle value (the upper one of an even count); -1 when there is none.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// The median wall time and the median CPU time of this thread over repeated runs of pieces of
// work, in milliseconds, one pair for each piece. The pieces run in turn within each repetition,
// so a reference and what is measured against it meet the same state of the machine.
struct WallAndCpu {
    double wallMs;
    double cpuMs;
};

// Runs of a piece of work each beside a run of its reference: the times of both and the ratios of
// each pair, whose medians a benchmark prints.
struct SideBySide {
    std::vector<double> wall, cpu, referenceWall, referenceCpu, wallRatios, cpuRatios;
    void add(const WallAndCpu& work, const WallAndCpu& reference)
    {
        wall.push_back(work.wallMs);
        cpu.push_back(work.cpuMs);
        referenceWall.push_back(reference.wallMs);
        referenceCpu.push_back(reference.cpuMs);
        wallRatios.push_back(work.wallMs / reference.wallMs);
        cpuRatios.push_back(work.cpuMs / reference.cpuMs);
    }
};

inline std::vector<WallAndCpu> medianOfRuns(int repetitions, const std::vector<std::function<void()>>& works)
{
    std::vector<std::vector<double>> wall(works.size()), cpu(works.size());
    for (int r = 0; r < repetitions; ++r) {
        for (size_t w = 0; w < works.size(); ++w) {
            const double cpu0 = threadCpuMs();
            const auto t0 = std::chrono::steady_clock::now();
            works[w]();
            wall[w].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            cpu[w].push_back(threadCpuMs() - cpu0);
        }
    }
    std::vector<WallAndCpu> out;
    for (size_t w = 0; w < works.size(); ++w) out.push_back({median(wall[w]), median(cpu[w])});
    return out;
}

// One run of a piece of work: its wall time, and the CPU time of the whole process while it ran.
template <class Work>
WallAndCpu processTimes(const Work& work)
{
    const double cpu0 = processCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(),
            processCpuMs() - cpu0};
}

inline WallAndCpu medianOfRuns(int repetitions, const std::function<void()>& work)
{
    return medianOfRuns(repetitions, std::vector<std::function<void()>>{work}).front();
}

}  // namespace tvlbench
