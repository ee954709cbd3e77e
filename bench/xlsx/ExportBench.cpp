// Prints the time of writing query results as a workbook, data report and pivot report, in cells
// per second, with the peak memory the write added, beside a reference: the same rows written as
// CSV text through the same recordset reads. Each of the three runs five times, in turns, so that
// each ratio compares figures taken under the same load of the machine; wall time and CPU time
// (user + system, of the whole process) are shown side by side, as medians of the five.
//
//   bench_xlsx [rows [folder]]   rows: default 65535, the most rows the data report is offered
//                                for; folder: where the last data.xlsx and pivot.xlsx are kept
//
// Goals: the data report at most 1.1 times and the pivot report at most 1.3 times the CSV time
// (both the median of the wall-time ratios and the ratio of the CPU medians), the pivot report's
// peak memory at most 10 MB above the memory before it; at least 1,000,000 cells per second for the
// data report of 65,535 rows x 10 fields.
#include "bench/BenchFigures.h"
#include "bench/MixedRows.h"
#include "platform/xlsx/WorkbookExport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <random>

using namespace tvl;
using namespace tvlbench;

namespace {

constexpr int kRounds = 5;

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// CPU time of this process (user + system, every thread), in seconds.
double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

RecordsetPtr makeResults(int rows)
{
    RecordsetPtr rs = Recordset::create();
    benchrows::openWithFields(*rs);
    std::mt19937 rng(42);
    for (int i = 0; i < rows; ++i) benchrows::addRow(*rs, benchrows::makeRow(i, rng));
    return rs;
}

// The reference: every value read as the export reads it and written as CSV text.
void writeCsv(const Recordset& rs, const QString& path)
{
    QFile f(path);
    (void)f.open(QIODevice::WriteOnly);
    QByteArray line;
    for (long r = 1; r <= rs.RecordCount(); ++r) {
        line.clear();
        for (int c = 0; c < rs.FieldCount(); ++c) {
            if (c) line += ',';
            line += rs.ValueAt(r, c).valueOr(QVariant()).toString().toUtf8();
        }
        line += '\n';
        f.write(line);
    }
}

struct Run {
    double seconds;
    double cpuSeconds;
    double peakMb;
    qint64 fileBytes;
};

template <class F>
Run measure(const QString& file, F&& write)
{
    // The heap hands back what earlier runs freed, so the peak that follows is this run's own.
    malloc_trim(0);
    const long before = statusKb("VmRSS:");
    resetPeakMemory();
    const double cpu0 = processCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    write();
    const double s = seconds(t0);
    const double cpu = processCpuSeconds() - cpu0;
    return {s, cpu, (statusKb("VmHWM:") - before) / 1024.0, QFileInfo(file).size()};
}

struct Series {
    std::vector<double> wall, cpu, peak, wallRatio;
    void add(const Run& run, const Run& reference)
    {
        wall.push_back(run.seconds);
        cpu.push_back(run.cpuSeconds);
        peak.push_back(run.peakMb);
        wallRatio.push_back(run.seconds / reference.seconds);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 65535;
    const double cells = double(rows) * 10;
    std::printf("rows: %d, fields: 10 (integer, 3 text, small int, 2 double, boolean, date, memo with Nulls)\n", rows);
    const RecordsetPtr rs = makeResults(rows);
    std::printf("results in memory: %.1f MB\n", rs->StorageBytes() / 1e6);

    QTemporaryDir dir;
    const QString keep = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString csv = dir.filePath("rows.csv");
    const struct {
        const char* name;
        xlsx::ReportKind kind;
        double goal;
    } reports[] = {{"data report ", xlsx::ReportKind::Data, 1.1}, {"pivot report", xlsx::ReportKind::Pivot, 1.3}};
    Series reference, written[2];
    qint64 csvBytes = 0, fileBytes[2] = {};
    for (int round = 0; round < kRounds; ++round) {
        const Run csvRun = measure(csv, [&] { writeCsv(*rs, csv); });
        reference.add(csvRun, csvRun);
        csvBytes = csvRun.fileBytes;
        for (int k = 0; k < 2; ++k) {
            const QString file = keep.isEmpty()
                                     ? dir.filePath(QStringLiteral("report.xlsx"))
                                     : keep + (k ? QStringLiteral("/pivot.xlsx") : QStringLiteral("/data.xlsx"));
            Status status;
            const Run run = measure(file, [&] { status = xlsx::WriteWorkbook(reports[k].kind, *rs, file); });
            if (status.failed()) {
                std::printf("%s: failed: %s\n", reports[k].name, qPrintable(status.description()));
                return 1;
            }
            written[k].add(run, csvRun);
            fileBytes[k] = run.fileBytes;
        }
    }

    std::printf("medians of %d, wall time and CPU time (user + system):\n", kRounds);
    const double csvWall = median(reference.wall), csvCpu = median(reference.cpu);
    std::printf("reference, CSV text: wall %.3f s, CPU %.3f s, %.0f cells/s, peak memory +%.1f MB, %.1f MB file\n",
                csvWall, csvCpu, cells / csvWall, median(reference.peak), csvBytes / 1e6);
    for (int k = 0; k < 2; ++k) {
        const Series& s = written[k];
        const double wall = median(s.wall), cpu = median(s.cpu);
        std::printf("%s:       wall %.3f s, CPU %.3f s, %.0f cells/s; %.2fx the CSV wall time (median of the "
                    "side-by-side ratios), %.2fx its CPU time (goal <= %.1f); peak memory +%.1f MB (worst %.1f); "
                    "%.1f MB file\n",
                    reports[k].name, wall, cpu, cells / wall, median(s.wallRatio), cpu / csvCpu, reports[k].goal,
                    median(s.peak), *std::max_element(s.peak.begin(), s.peak.end()), fileBytes[k] / 1e6);
    }
    std::printf("goals: the pivot report's peak memory <= +10 MB; the data report >= 1,000,000 cells/s\n");
    return 0;
}
