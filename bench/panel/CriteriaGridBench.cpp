// A typed cell of the criteria grid committed in the real designer window, offscreen: the cell
// normalised, the grid re-opened with every statement text rebuilt, and the window's pending
// layout and paint work done. The query: one table of 100 fields, all output, and 1,000
// criteria rows (each a different condition on one of the columns). The median of the
// repetitions is the figure to read, against the goal of 8 ms; the full rebuild alone on the same
// model is printed beside it for reference. A value typed into the UPDATE SET grid of the same
// query is measured against the goal of 16 ms (one frame).
// Run: build/bin/bench_panel_grid
#include "bench/WidgetBenchMain.h"
#include "control/Tarvellv3.h"
#include "control/clsMakeConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "designer/panel/QueryPanel.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/window/DesignerWindowHooks.h"
#include "designer/window/frmDesigner.h"
#include "platform/data/Connection.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tvl;

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 1000;

// One designer over a fresh database, shared by the benchmarks of the run.
struct WideQuery {
    QTemporaryDir dir;
    std::unique_ptr<control::Tarvellv3> ctl;
    window::frmDesigner* designer = nullptr;
    int editRow = kRows / 2;
    int editColumn = 7;

    bool open()
    {
        const QString path = dir.filePath(QStringLiteral("wide.db"));
        const ConnectionPtr c = Connection::create();
        if (!c->Open(QStringLiteral("Provider=SQLite;Mode=ReadWriteCreate;Data Source=") + path).isOk()) return false;
        QStringList columns;
        for (int i = 0; i < kColumns; ++i) columns << QStringLiteral("C%1 INTEGER").arg(i, 2, 10, QLatin1Char('0'));
        if (!c->Execute(QStringLiteral("CREATE TABLE Wide (%1)").arg(columns.join(QStringLiteral(", ")))).isOk())
            return false;
        (void)c->Close();

        resetDesignerGlobalDeclarations();
        window::InstallDesignerWindowHooks();
        ctl = std::make_unique<control::Tarvellv3>();
        ctl->InitProperties();
        clsMakeConnection::NewQueryArgs args;
        args.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + path;
        args.AutoPopulateTableCollection = true;
        args.TableQualifier = clsMakeConnection::tqNone;
        if (!G().gMakeConnection->tryNewQuery(args).isOk()) return false;
        ctl->TVLShowTarvell();
        designer = window::LoadedDesigner();
        if (!designer) return false;
        window::DesignerUi& ui = designer->ui();
        if (!ui.lstPMWTableSelection->setListIndex(0).isOk()) return false;
        ui.cmdPMWTableRight->click();
        (void)ui.TabDesigner->setTab(2);
        ui.cmdPMWFieldRightAll->click();
        (void)ui.TabDesigner->setTab(3);

        // 1,000 different conditions, spread over the columns.
        const RecordsetPtr where = G().rsWhere();
        if (where->FieldCount() != kColumns) return false;
        for (int r = 0; r < kRows; ++r)
            if (!rows::addRow(*where, {{r % kColumns, QStringLiteral("= %1").arg(r)}}).isOk()) return false;
        (void)ui.TabSQL->setTab(5);  // opens the criteria grid: every text rebuilt, the grid bound
        designer->panel().cmdEditWhere_Click();
        QCoreApplication::processEvents();
        return ui.dgrSQL->model()->recordCount() == kRows;
    }
};

WideQuery& query()
{
    static WideQuery q;
    static const bool ok = q.open();
    if (!ok) q.designer = nullptr;
    return q;
}

// A user's typed value committed into one cell (the editor's commit), and everything it sets off.
void BM_TypedCellCommitted(benchmark::State& state)
{
    WideQuery& q = query();
    if (!q.designer) {
        state.SkipWithError("the designer could not be set up");
        return;
    }
    ui::DataGrid* grid = q.designer->ui().dgrSQL;
    int n = 0;
    for (auto _ : state) {
        // Each value differs from the one before, so every statement text changes.
        const QString typed = QString::number(100000 + (n++ % 2));
        grid->setCurrentCell(q.editRow, q.editColumn);
        const QModelIndex cell = grid->model()->index(q.editRow, q.editColumn);
        if (!grid->model()->setData(cell, typed)) state.SkipWithError("the cell was not written");
        QCoreApplication::processEvents();  // the window's layout and paint of the new state
    }
    state.counters["rows"] = double(grid->model()->recordCount());
    state.counters["select_chars"] = double(q.designer->ui().txtSQL->text().size());
    state.SetLabel("goal <= 8 ms");
}
BENCHMARK(BM_TypedCellCommitted)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A typed value committed into a cell of the UPDATE SET grid (one column per field, one row) on the
// same query: the UPDATE head and text rebuilt, the grid shown again, the window's pending work done.
void BM_SetValueCommitted(benchmark::State& state)
{
    WideQuery& q = query();
    if (!q.designer) {
        state.SkipWithError("the designer could not be set up");
        return;
    }
    window::DesignerUi& ui = q.designer->ui();
    ui.optSQLCom[1]->setValue(true);
    (void)ui.TabSQLUpdate->setTab(1);
    ui::DataGrid* grid = ui.dgrEditSetUpdate;
    int n = 0;
    for (auto _ : state) {
        const QString typed = QString::number(100000 + (n++ % 2));
        grid->setCurrentCell(0, q.editColumn);
        if (!grid->model()->setData(grid->model()->index(0, q.editColumn), typed))
            state.SkipWithError("the cell was not written");
        QCoreApplication::processEvents();
    }
    (void)ui.TabSQLUpdate->setTab(0);
    ui.optSQLCom[0]->setValue(true);
    state.counters["columns"] = double(grid->ColumnCount());
    state.counters["update_chars"] = double(ui.txtSQLUpdate->text().size());
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_SetValueCommitted)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Reference: the full rebuild of every text alone, on the same model.
void BM_RebuildAllSQLAlone(benchmark::State& state)
{
    WideQuery& q = query();
    if (!q.designer) {
        state.SkipWithError("the designer could not be set up");
        return;
    }
    for (auto _ : state) {
        q.designer->runGenerator([](sqlgen::SqlViewState& v) {
            G().gLastModifiedSQL.clear();
            sqlgen::RebuildAllSQL(G(), v);
        });
    }
}
BENCHMARK(BM_RebuildAllSQLAlone)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return tvlbench::runWidgetBenchmarks(argc, argv); }
