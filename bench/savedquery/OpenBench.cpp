// Opening the large query model (30 joined tables, 300 fields, 100 criteria rows, every action
// statement; bench/LargeModel.h) from its archive into a shown designer: the host's open request
// and TVLShowTarvell, which reads and checks the archive, restores the model, builds every text
// and walks the tabs once at the first show. The reference is a new, empty designer shown by the
// same host. The median of the repetitions is the figure to read (goal: at most 60 ms).
#include "bench/WidgetBenchMain.h"
#include "bench/savedquery/LargeQuery.h"

#include "control/Tarvellv3.h"
#include "control/clsMakeConnection.h"
#include "core/DesignerInstance.h"
#include "designer/window/DesignerWindowHooks.h"
#include "designer/window/frmDesigner.h"
#include "platform/protect/Protect.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"
#include "savedquery/format/QueryRestore.h"
#include "savedquery/format/SavedQueryReader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <memory>

using namespace tvl;
using namespace tvl::savedquery;

namespace {

// The large model saved as "Large Query.tvl" in a folder of its own, under a key of its own;
// the thread's state is left fresh.
struct LargeQueryFile {
    LargeQueryFile()
    {
        protect::SetKeyFileLocation(keys.path() + QStringLiteral("/protect.key"));
        sqlgen::SqlViewState v;
        benchmodel::buildLargeModel(v);
        benchmodel::designerJoins();
        benchmodel::fillCatalog();
        written = WriteQueryArchive(TakeQuerySnapshot(G(), benchmodel::formValues(v)), stem).isOk();
        resetDesignerGlobalDeclarations();
    }
    ~LargeQueryFile() { protect::SetKeyFileLocation(QString()); }
    QTemporaryDir keys, folder;
    QString stem = folder.path() + QStringLiteral("/Large Query");
    bool written = false;
};

// A host with one control, answering every box and dialog by script.
struct Host {
    Host()
    {
        window::InstallDesignerWindowHooks();
        ctl = std::make_unique<control::Tarvellv3>();
        ctl->InitProperties();
        ctl->setProperty("TVLModalForm", false);
    }
    ~Host()
    {
        closeDesigner();
        ctl.reset();
        flush();
    }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static void closeDesigner()
    {
        if (window::frmDesigner* f = window::LoadedDesigner()) {
            G().gSilentUnload = true;
            f->Unload();
        }
        flush();
    }
    std::unique_ptr<control::Tarvellv3> ctl;
    ui::ScriptedMessageBox msg;
    ui::ServiceOverride<ui::MessageBoxService> msgGuard{msg};
    ui::ScriptedFileDialog files;
    ui::ServiceOverride<ui::FileDialogService> filesGuard{files};
};

void BM_OpenLargeQuery(benchmark::State& state)
{
    const LargeQueryFile file;
    if (!file.written) {
        state.SkipWithError("the large query could not be saved");
        return;
    }
    Host host;
    for (auto _ : state) {
        (void)G().gMakeConnection->tryOpenQuery(file.stem, QString());
        host.ctl->TVLShowTarvell();
        state.PauseTiming();
        window::frmDesigner* f = window::LoadedDesigner();
        if (!f || !f->isVisible() || !host.msg.asked().empty()) {
            state.SkipWithError("the query did not open cleanly");
            break;
        }
        state.counters["tables"] = double(G().gSelectedTables()->Count());
        state.counters["fields"] = double(G().gQueryFields()->Count());
        state.counters["criteria_rows"] = double(G().rsWhere()->RecordCount());
        state.SetLabel("goal <= 60 ms");
        Host::closeDesigner();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLargeQuery)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The widget-free share of the open: reading and checking the archive and restoring the model.
void BM_ReadAndRestoreLargeQuery(benchmark::State& state)
{
    const LargeQueryFile file;
    if (!file.written) {
        state.SkipWithError("the large query could not be saved");
        return;
    }
    const QuoteChars brackets{QStringLiteral("["), QStringLiteral("]")};
    for (auto _ : state) {
        state.PauseTiming();
        resetDesignerGlobalDeclarations();
        G().gOpenQueryMode = true;
        state.ResumeTiming();
        Result<OpenedQuery> read = ReadSavedQuery(file.stem + QStringLiteral(".tvl"), brackets);
        if (!read || !read.value().partProblems().isEmpty()) {
            state.SkipWithError("the large query could not be read");
            break;
        }
        benchmark::DoNotOptimize(RestoreSavedQuery(G(), read.value()));
    }
    resetDesignerGlobalDeclarations();
}
BENCHMARK(BM_ReadAndRestoreLargeQuery)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ShowNewDesigner(benchmark::State& state)
{
    Host host;
    for (auto _ : state) {
        host.ctl->TVLShowTarvell();
        state.PauseTiming();
        if (!window::LoadedDesigner()) {
            state.SkipWithError("no designer");
            break;
        }
        Host::closeDesigner();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowNewDesigner)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return tvlbench::runWidgetBenchmarks(argc, argv); }
