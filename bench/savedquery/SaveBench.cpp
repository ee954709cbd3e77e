// Saving the large query model (30 tables, 300 fields, 100 criteria rows; bench/LargeModel.h)
// with a catalog of its 300 fields and a sealed connection: the snapshot of the shared state
// and the whole archive write (members in the private folder, pack, rename). The median of the
// repetitions is the figure to read (goal: under 50 ms).
#include "bench/LargeModel.h"
#include "platform/protect/Protect.h"
#include "savedquery/format/QuerySnapshot.h"

#include <QTemporaryDir>

using namespace tvl;
using namespace tvl::savedquery;
using tvl::sqlgen::SqlViewState;
using sqlgentest::table;

namespace {

QueryValues formValues(const SqlViewState& v)
{
    QueryValues f;
    f.Distinct = 1;
    f.DeleteTable = v.cmbDelTableListIndex;
    f.AppendTable = v.cmbAppendTableListIndex;
    f.MakeTable = v.txtMakeTable;
    f.SQLCom = indexOf(v.optSQLCom);
    for (int t = 30; t < 40; ++t) f.UnselTables << QStringLiteral("Other%1").arg(t);
    return f;
}

void fillCatalog()
{
    RecordsetPtr list = table({"FieldName", "FieldType", "TableName", "TableandFieldNames"});
    for (const QString& f : *G().gQueryFields()) {
        const int dot = f.lastIndexOf(QLatin1Char('.'));
        (void)sqlgen::AppendRow(*list, {f.mid(dot + 1), QStringLiteral("200"), f.left(dot), f});
    }
    G().rsFieldList = list;
    G().gConnectionTimeout = 15;
    G().gCommandTimeout = 30;
    G().gUserId = QStringLiteral("admin");
    G().gPassword = QStringLiteral("secret");
}

void BM_SaveLargeModel(benchmark::State& state)
{
    QTemporaryDir keys, folder;
    protect::SetKeyFileLocation(keys.path() + QStringLiteral("/protect.key"));
    SqlViewState v;
    benchmodel::buildLargeModel(v);
    fillCatalog();
    const QueryValues form = formValues(v);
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
