// Time to bind the grid to a recordset and paint its first screen, for 100,000 and 1,000,000 rows;
// the grid reads rows by position (goal: the same for both, under 50 ms; "x_smallest" is the time
// beside that of the smallest size run before it). BM_ModelBind is the
// adapter alone and BM_Clone a recordset clone for comparison (the binding reads by position and
// makes none): what is left of the difference is the view's header, which keeps one entry per row.
// Run: QT_QPA_PLATFORM=offscreen build/bin/bench_ui_grid
#include "bench/WidgetBenchMain.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

using namespace tvl;

namespace {

RecordsetPtr makeRows(long n)
{
    static std::map<long, RecordsetPtr> made;  // shared by the runs of one size
    RecordsetPtr& rs = made[n];
    if (rs) return rs;
    rs = Recordset::create();
    (void)rs->AppendField("ID", adInteger);
    (void)rs->AppendField("Name", adVarChar, 50);
    (void)rs->AppendField("Amount", adDouble);
    (void)rs->AppendField("City", adVarChar, 30);
    (void)rs->OpenEmpty();
    Recordset::RowWriter w(*rs);
    static const char* cities[] = {"Berlin", "Lisbon", "Oslo", "Quito"};
    for (long i = 0; i < n; ++i) {
        w.setInt(0, i + 1);
        w.setText(1, QStringLiteral("Customer %1").arg(i));
        w.setDouble(2, double(i % 1000) / 10.0);
        w.setText(3, QString::fromLatin1(cities[i % 4]));
        (void)w.endRow();
    }
    rs->MarkOpen(true);
    return rs;
}

void BM_BindAndFirstPaint(benchmark::State& state)
{
    const RecordsetPtr rs = makeRows(long(state.range(0)));
    tvl::ui::DataGrid grid;
    grid.resize(800, 600);
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        (void)grid.setDataSource(rs);
        const QPixmap screen = grid.grab();  // lays out and paints every visible cell
        benchmark::DoNotOptimize(screen.cacheKey());
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        (void)grid.setDataSource(nullptr);
        state.ResumeTiming();
    }
    // The latest time of each size: the smallest size's final run precedes the larger sizes.
    static std::map<long, double> lastMs;
    lastMs[long(state.range(0))] = totalMs / double(state.iterations());
    state.counters["rows"] = double(rs->RecordCount());
    state.counters["goal_ms"] = 50;
    state.counters["x_smallest"] = lastMs[long(state.range(0))] / lastMs.begin()->second;
}

// The model alone (no view): what the adapter itself costs to bind.
void BM_ModelBind(benchmark::State& state)
{
    const RecordsetPtr rs = makeRows(long(state.range(0)));
    tvl::ui::RecordsetModel model;
    for (auto _ : state) {
        (void)model.setRecordset(rs);
        benchmark::DoNotOptimize(model.data(model.index(0, 1)));
        state.PauseTiming();
        (void)model.setRecordset(nullptr);
        state.ResumeTiming();
    }
}

void BM_Clone(benchmark::State& state)
{
    const RecordsetPtr rs = makeRows(long(state.range(0)));
    for (auto _ : state) {
        auto c = rs->Clone();
        benchmark::DoNotOptimize(c.value().get());
    }
}

}  // namespace

BENCHMARK(BM_BindAndFirstPaint)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelBind)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clone)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return tvlbench::runWidgetBenchmarks(argc, argv); }
