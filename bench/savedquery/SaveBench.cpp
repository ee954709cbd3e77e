// Saving the large query model (30 tables, 300 fields, 100 criteria rows; bench/LargeModel.h)
// with a catalog of its 300 fields and a sealed connection: the snapshot of the shared state
// and the whole archive write (members in the private folder, pack, rename). The median of the
// repetitions is the figure to read (goal: under 50 ms).
#include "bench/savedquery/LargeQuery.h"
#include "platform/protect/Protect.h"
#include "savedquery/format/QuerySnapshot.h"

#include <QTemporaryDir>

using namespace tvl;
using namespace tvl::savedquery;
using tvl::sqlgen::SqlViewState;

namespace {

void BM_SaveLargeModel(benchmark::State& state)
{
    QTemporaryDir keys, folder;
    protect::SetKeyFileLocation(keys.path() + QStringLiteral("/protect.key"));
    SqlViewState v;
    benchmodel::buildLargeModel(v);
    benchmodel::fillCatalog();
    const QueryValues form = benchmodel::formValues(v);
    const QString stem = folder.path() + QStringLiteral("/Large Query");
    qint64 bytes = 0;
    for (auto _ : state) {
        const QuerySnapshot snapshot = TakeQuerySnapshot(G(), form);
        Result<WrittenQueryArchive> written = WriteQueryArchive(snapshot, stem);
        if (!written) state.SkipWithError(written.status().description().toStdString().c_str());
        bytes = QFileInfo(stem + QStringLiteral(".tvl")).size();
    }
    state.counters["archive_bytes"] = double(bytes);
    state.counters["goal_ms"] = 50;
    protect::SetKeyFileLocation(QString());
}
BENCHMARK(BM_SaveLargeModel)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
