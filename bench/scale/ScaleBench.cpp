// Prints the figures of very large catalogs (5,000 and 20,000 tables of 20 columns, written by the
// sample database tool's --many-tables variant) beside their goals:
//  - NewQuery filling the table and field catalogs, against one sqlite3 query (C API, fresh
//    connection) listing every column of every table; goal: at most 1.3 times the query;
//  - the designer window (offscreen): showing it, moving every table to the selection, and
//    leaving the table tab with every table selected; goal: leaving within 150 ms at 5,000
//    tables and 600 ms at 20,000, growing with the tables and no faster;
//  - the peak memory of the run; goal: at most 100 MB at 5,000 tables;
//  - what one table costs: the heap the catalogs hold after NewQuery, and what the designer adds
//    once every table is selected and the table tab left, each divided by the tables.
// Every time is printed as wall time and CPU time (user + system of the process): other work on
// the machine stretches the first, not the second. The reference query runs in the same process,
// alternated with the measured work, so both see the same load.
// Each size runs in a process of its own (the program starts itself with --tables N), so each
// has its own peak. The databases are generated on first use in the work folder (default
// /tmp/tvl-bench-scale).
// Run by hand: bench_scale [work folder] [runs, default 5] [--tables N: that size only, in this process]
#include "bench/BenchFigures.h"
#include "control/Tarvellv3.h"
#include "control/clsMakeConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "designer/form/DesignerUi.h"
#include "designer/window/DesignerWindowHooks.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TabStrip.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

using namespace tvl;
using namespace tvlbench;

namespace {

constexpr int kSizes[] = {5000, 20000};
constexpr int kColumnsPerTable = 20;

// Bytes the allocator has handed out and not had back.
double heapInUseBytes() { return double(mallinfo2().uordblks) + double(mallinfo2().hblkhd); }

// Wall and CPU time of one piece of work.
struct Timed {
    QElapsedTimer wall;
    double cpu0 = 0;
    Timed()
    {
        cpu0 = processCpuMs();
        wall.start();
    }
    double wallMs() const { return wall.nsecsElapsed() / 1e6; }
    double cpuMs() const { return processCpuMs() - cpu0; }
};

struct Series {
    std::vector<double> wall, cpu;
    void add(const Timed& t)
    {
        wall.push_back(t.wallMs());
        cpu.push_back(t.cpuMs());
    }
    double wallMedian() const { return median(wall); }
    double cpuMedian() const { return median(cpu); }
};

QString makeDatabase(const QString& folder, int tables)
{
    const QString path = QStringLiteral("%1/many-tables-%2.db").arg(folder).arg(tables);
    if (QFileInfo::exists(path)) return path;
    std::printf("generating %s ...\n", qPrintable(path));
    std::fflush(stdout);
    const QString tmp = path + QStringLiteral(".tmp");
    QFile::remove(tmp);
    if (QProcess::execute(QStringLiteral(TVL_SAMPLEDB_TOOL),
                          {QStringLiteral("--many-tables"), QString::number(tables), tmp}) != 0) {
        std::fprintf(stderr, "the sample database tool failed\n");
        std::exit(1);
    }
    QFile::rename(tmp, path);
    return path;
}

// One query listing every column of every table, every value read, on a fresh connection (so
// the schema is parsed once, as it is for a new connection of the designer).
long referenceQuery(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::exit(1);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT m.name, p.* FROM sqlite_schema AS m JOIN pragma_table_info(m.name) AS p "
                       "WHERE m.type IN ('table','view')",
                       -1, &st, nullptr);
    long rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0, n = sqlite3_column_count(st); c < n; ++c)
            if (const unsigned char* v = sqlite3_column_text(st, c)) bytes += strlen(reinterpret_cast<const char*>(v));
        ++rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (bytes == 0) std::exit(1);
    return rows;
}

// A host's start: a new control, its properties initialised, NewQuery filling the catalogs.
std::unique_ptr<control::Tarvellv3> newControl()
{
    resetDesignerGlobalDeclarations();
    auto ctl = std::make_unique<control::Tarvellv3>();
    ctl->InitProperties();
    return ctl;
}

void newQuery(control::Tarvellv3& ctl, const QString& path)
{
    QVariantMap args;
    args[QStringLiteral("ConnectionString")] = QStringLiteral("Provider=SQLite;Data Source=") + path;
    args[QStringLiteral("AutoPopulateTableCollection")] = true;
    args[QStringLiteral("TableQualifier")] = clsMakeConnection::tqNone;
    const auto maker = ctl.TVLMakeConnection();
    maker->NewQuery(args);
    if (maker->LastErrorNumber() != 0) {
        std::fprintf(stderr, "NewQuery: %s\n", qPrintable(maker->LastErrorDescription()));
        std::exit(1);
    }
}

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void printTimes(const char* what, const Series& s, const Series& ref, const char* goal)
{
    std::printf("  %s: wall %.0f ms, CPU %.0f ms; reference wall %.0f ms, CPU %.0f ms; ratio wall %.2f, CPU %.2f%s\n",
                what, s.wallMedian(), s.cpuMedian(), ref.wallMedian(), ref.cpuMedian(),
                s.wallMedian() / ref.wallMedian(), s.cpuMedian() / ref.cpuMedian(), goal);
}

// The figures of one size, in this process; each figure is the median of the runs.
int runSize(const QString& folder, int kTables, int kRuns)
{
    const QString path = makeDatabase(folder, kTables);
    window::InstallDesignerWindowHooks();
    // The reference before each measured piece, alternated so both see the same machine load.
    Series reference, fill, show, moveAll, leave;
    long refRows = 0;
    int tables = 0, fields = 0, fieldEntries = 0;
    std::vector<double> catalogBytes, designerBytes, newQueryPeak, leavePeak;
    for (int i = 0; i < kRuns; ++i) {
        {
            const Timed t;
            refRows = referenceQuery(path);
            reference.add(t);
        }
        const double heap0 = heapInUseBytes();
        resetPeakMemory();
        auto ctl = newControl();
        {
            const Timed t;
            newQuery(*ctl, path);
            fill.add(t);
        }
        newQueryPeak.push_back(statusKb("VmHWM:") / 1024.0);
        catalogBytes.push_back(heapInUseBytes() - heap0);
        tables = G().gTables()->Count();
        fields = G().gFields()->Count();

        const double heap1 = heapInUseBytes();
        {
            const Timed t;
            ctl->TVLShowTarvell();
            show.add(t);
        }
        window::frmDesigner* f = window::LoadedDesigner();
        if (!f) return 1;
        window::DesignerUi& ui = f->ui();
        {
            const Timed t;
            ui.cmdPMWTableRightAll->click();
            moveAll.add(t);
        }
        if (ui.lstPMWTableTo->ListCount() != kTables) return 1;
        resetPeakMemory();
        {
            const Timed t;
            (void)ui.TabDesigner->setTab(1);
            leave.add(t);
        }
        leavePeak.push_back(statusKb("VmHWM:") / 1024.0);
        designerBytes.push_back(heapInUseBytes() - heap1);
        fieldEntries = ui.lstPMWFieldFrom->ListCount();
        G().gSilentUnload = true;
        f->Unload();
        flushDeletes();
        ctl.reset();
        flushDeletes();
    }
    // The highest of the runs' peaks (each run's peaks are read after resetting them).
    const long peakKb = long(1024 * std::max(*std::max_element(newQueryPeak.begin(), newQueryPeak.end()),
                                             *std::max_element(leavePeak.begin(), leavePeak.end())));
    const double leaveGoal = kTables * 0.03;  // 150 ms at 5,000 tables, growing with the tables
    std::printf("%d tables (%d in the catalog, %d fields), medians of %d runs; reference: one sqlite3 query of all "
                "%ld columns\n",
                kTables, tables, fields, kRuns, refRows);
    printTimes("NewQuery", fill, reference, " (goal <= 1.3)");
    char goal[64];
    std::snprintf(goal, sizeof goal, " (goal <= %.0f ms)", leaveGoal);
    std::printf("  designer: show %.0f ms (CPU %.0f ms); move all %d tables right %.0f ms (CPU %.0f ms)\n",
                show.wallMedian(), show.cpuMedian(), kTables, moveAll.wallMedian(), moveAll.cpuMedian());
    printTimes("leave the table tab", leave, reference, goal);
    std::printf("  fields listed after leaving: %d; leaving per table: wall %.1f us, CPU %.1f us\n", fieldEntries,
                1e3 * leave.wallMedian() / kTables, 1e3 * leave.cpuMedian() / kTables);
    std::printf("  heap per table: catalogs after NewQuery %.0f bytes (%.0f per field); the designer with every "
                "table selected and the table tab left %.0f bytes more\n",
                median(catalogBytes) / kTables, median(catalogBytes) / (double(kTables) * kColumnsPerTable),
                median(designerBytes) / kTables);
    std::printf("  peak memory: %.1f MB%s; the process's peak during NewQuery %.1f MB, while leaving the table tab "
                "%.1f MB\n",
                peakKb / 1024.0, kTables == 5000 ? " (goal <= 100 MB)" : "", median(newQueryPeak), median(leavePeak));
    // One line the parent reads back: tables, leave wall and CPU, peak.
    std::printf("@figures %d %.3f %.3f %ld\n", kTables, leave.wallMedian(), leave.cpuMedian(), peakKb);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    int onlyTables = 0;
    if (const qsizetype at = args.indexOf(QStringLiteral("--tables")); at >= 0 && at + 1 < args.size()) {
        onlyTables = args.at(at + 1).toInt();
        args.remove(at, 2);
    }
    const QString folder = args.value(0, QStringLiteral("/tmp/tvl-bench-scale"));
    const int kRuns = std::max(1, args.value(1, QStringLiteral("5")).toInt());
    QDir().mkpath(folder);
    if (onlyTables > 0) {
        QApplication app(argc, argv);
        return runSize(folder, onlyTables, kRuns);
    }

    QCoreApplication app(argc, argv);
    // Each size in a process of its own; its figures are printed as they come.
    struct Figures {
        int tables;
        double leaveWall, leaveCpu;
        long peakKb;
    };
    std::vector<Figures> all;
    for (int tables : kSizes) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {folder, QString::number(kRuns), QStringLiteral("--tables"), QString::number(tables)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "the %d-table run failed\n", tables);
            return 1;
        }
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (!line.startsWith("@figures")) {
                if (!line.isEmpty()) std::printf("%s\n", line.constData());
                continue;
            }
            const QList<QByteArray> f = line.split(' ');
            if (f.size() == 5) all.push_back({f[1].toInt(), f[2].toDouble(), f[3].toDouble(), f[4].toLong()});
        }
        std::fflush(stdout);
    }
    if (all.size() == 2) {
        const Figures& a = all[0];
        const Figures& b = all[1];
        const double scale = double(b.tables) / a.tables;
        std::printf("%d against %d tables (x%.0f): leaving the table tab x%.2f wall, x%.2f CPU (linear: x%.0f); peak "
                    "memory %.1f KB more per table\n",
                    b.tables, a.tables, scale, b.leaveWall / a.leaveWall, b.leaveCpu / a.leaveCpu, scale,
                    double(b.peakKb - a.peakKb) / (b.tables - a.tables));
    }
    return 0;
}
