// Prints the figures of a very large catalog (5,000 tables of 20 columns, written by the sample
// database tool's --many-tables variant) beside their goals:
//  - NewQuery filling the table and field catalogs, against one sqlite3 query (C API, fresh
//    connection) listing every column of every table; goal: at most 1.5 times the query;
//  - the designer window (offscreen): showing it, moving every table to the selection, and
//    leaving the table tab with 5,000 tables selected; goal: leaving under 300 ms;
//  - the peak memory of the whole run; goal: under 120 MB.
// The database is generated on first use in the work folder (default /tmp/tvl-bench-scale).
// Run by hand: bench_scale [work folder] [runs, default 7]. Medians of the runs are printed, wall
// time and, since other work on the machine stretches wall time, the thread's CPU time too.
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
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <vector>

using namespace tvl;
using namespace tvlbench;

namespace {

constexpr int kTables = 5000;

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void makeDatabase(const QString& path)
{
    if (QFileInfo::exists(path)) return;
    std::printf("generating %s ...\n", qPrintable(path));
    const QString tmp = path + QStringLiteral(".tmp");
    QFile::remove(tmp);
    if (QProcess::execute(QStringLiteral(TVL_SAMPLEDB_TOOL),
                          {QStringLiteral("--many-tables"), QString::number(kTables), tmp}) != 0) {
        std::fprintf(stderr, "the sample database tool failed\n");
        std::exit(1);
    }
    QFile::rename(tmp, path);
}

// One query listing every column of every table, every value read, on a fresh connection (so
// the schema is parsed once, as it is for a new connection of the designer).
double referenceQueryMs(const QString& path, long& rows, double& cpuMs)
{
    const double cpu0 = threadCpuMs();
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::exit(1);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT m.name, p.* FROM sqlite_schema AS m JOIN pragma_table_info(m.name) AS p "
                       "WHERE m.type IN ('table','view')",
                       -1, &st, nullptr);
    rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0, n = sqlite3_column_count(st); c < n; ++c)
            if (const unsigned char* v = sqlite3_column_text(st, c)) bytes += strlen(reinterpret_cast<const char*>(v));
        ++rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    const double ms = msSince(t);
    cpuMs = threadCpuMs() - cpu0;
    if (bytes == 0) std::exit(1);
    return ms;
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

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/tvl-bench-scale");
    QDir().mkpath(folder);
    const int kRuns = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    const QString path = folder + QStringLiteral("/many-tables.db");
    makeDatabase(path);
    window::InstallDesignerWindowHooks();

    // NewQuery against the reference query, alternated so both see the same machine load.
    std::vector<double> reference, fill, referenceCpu, fillCpu;
    long refRows = 0;
    int tables = 0, fields = 0;
    for (int i = 0; i < kRuns; ++i) {
        double cpu = 0;
        reference.push_back(referenceQueryMs(path, refRows, cpu));
        referenceCpu.push_back(cpu);
        auto ctl = newControl();
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuMs();
        newQuery(*ctl, path);
        fill.push_back(msSince(t));
        fillCpu.push_back(threadCpuMs() - cpu0);
        tables = G().gTables()->Count();
        fields = G().gFields()->Count();
        ctl.reset();
        flushDeletes();
    }
    const double ref = median(reference), nq = median(fill);
    const double refCpu = median(referenceCpu), nqCpu = median(fillCpu);
    std::printf("NewQuery, %d tables and %d fields in the catalogs: %.0f ms; one sqlite3 query of all %ld columns: "
                "%.0f ms; ratio %.2f (goal <= 1.5); CPU time %.0f ms / %.0f ms, ratio %.2f\n",
                tables, fields, nq, refRows, ref, nq / ref, nqCpu, refCpu, nqCpu / refCpu);

    // The designer window: show, move every table right, leave the table tab.
    std::vector<double> show, moveAll, leave, leaveCpu;
    int fieldEntries = 0;
    for (int i = 0; i < kRuns; ++i) {
        auto ctl = newControl();
        newQuery(*ctl, path);
        QElapsedTimer t;
        t.start();
        ctl->TVLShowTarvell();
        show.push_back(msSince(t));
        window::frmDesigner* f = window::LoadedDesigner();
        if (!f) return 1;
        window::DesignerUi& ui = f->ui();
        t.restart();
        ui.cmdPMWTableRightAll->click();
        moveAll.push_back(msSince(t));
        if (ui.lstPMWTableTo->ListCount() != kTables) return 1;
        t.restart();
        const double cpu0 = threadCpuMs();
        (void)ui.TabDesigner->setTab(1);
        leave.push_back(msSince(t));
        leaveCpu.push_back(threadCpuMs() - cpu0);
        fieldEntries = ui.lstPMWFieldFrom->ListCount();
        G().gSilentUnload = true;
        f->Unload();
        flushDeletes();
        ctl.reset();
        flushDeletes();
    }
    std::printf("designer: show %.0f ms; move all %d tables right %.0f ms; leave the table tab (%d fields listed) "
                "%.0f ms (goal < 300 ms; CPU time %.0f ms)\n",
                median(show), kTables, median(moveAll), fieldEntries, median(leave), median(leaveCpu));
    std::printf("peak memory: %.1f MB (goal < 120 MB)\n", statusKb("VmHWM:") / 1024.0);
    return 0;
}
