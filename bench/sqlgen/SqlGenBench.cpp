// A full rebuild of every clause and statement text for a large model: 30 joined tables of
// 10 fields, 300 output fields, 100 criteria rows over 50 columns, grouping-free with
// calculated fields and ordering, and every action statement with its head and target.
// The median of the repetitions is the figure to read (goal: at most 1 ms).
#include "bench/LargeModel.h"

#include <benchmark/benchmark.h>

using namespace tvl;
using namespace tvl::sqlgen;
using namespace sqlgentest;
using benchmodel::buildLargeModel;

namespace {

// Every rebuild after a change of the model: the texts differ and the chosen one is reported.
void BM_RebuildAllSQL_Reported(benchmark::State& state)
{
    SqlViewState v;
    buildLargeModel(v);
    v.optSQLCom = statementKindAt(static_cast<int>(state.range(0))).value_or(StatementKind::Select);
    for (auto _ : state) {
        G().gLastModifiedSQL.clear();
        RebuildAllSQL(G(), v);
        benchmark::DoNotOptimize(v.txtSQL.size());
    }
    state.counters["select_chars"] = double(v.txtSQL.size());
    state.SetLabel("goal <= 1 ms");
}
BENCHMARK(BM_RebuildAllSQL_Reported)
    ->Arg(indexOf(StatementKind::Select))
    ->Arg(indexOf(StatementKind::Update))
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A rebuild that changes nothing (no report).
void BM_RebuildAllSQL_Unchanged(benchmark::State& state)
{
    SqlViewState v;
    buildLargeModel(v);
    for (auto _ : state) {
        RebuildAllSQL(G(), v);
        benchmark::DoNotOptimize(v.txtSQL.size());
    }
    state.SetLabel("goal <= 1 ms");
}
BENCHMARK(BM_RebuildAllSQL_Unchanged)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
