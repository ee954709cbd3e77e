// Prints the time of writing query results as a workbook, data report and pivot report, in cells
// per second, with the peak memory the write added, beside a reference: the same rows written as
// CSV text through the same recordset reads.
//
//   bench_xlsx [rows]        (default 65535, the most rows the data report is offered for)
//
// Goal: at least 1,000,000 cells per second for the data report of 65,535 rows x 10 fields.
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
#include <random>

using namespace tvl;
using namespace tvlbench;

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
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
    long peakBytes;
    qint64 fileBytes;
};

template <class F>
Run measure(const QString& file, F&& write)
{
    const long before = statusKb("VmRSS:") * 1024;
    resetPeakMemory();
    const auto t0 = std::chrono::steady_clock::now();
    write();
    const double s = seconds(t0);
    return {s, statusKb("VmHWM:") * 1024 - before, QFileInfo(file).size()};
}

}  // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 65535;
    const double cells = double(rows) * 10;
    std::printf("rows: %d, fields: 10 (integer, 3 text, small int, 2 double, boolean, date, memo with Nulls)\n", rows);
    const RecordsetPtr rs = makeResults(rows);
    std::printf("results in memory: %.1f MB\n", rs->StorageBytes() / 1e6);

    QTemporaryDir dir;
    const QString csv = dir.filePath("rows.csv");
    const Run reference = measure(csv, [&] { writeCsv(*rs, csv); });
    std::printf("reference, CSV text:  %.3f s, %.0f cells/s, %.1f MB file\n", reference.seconds,
                cells / reference.seconds, reference.fileBytes / 1e6);

    const struct {
        const char* name;
        xlsx::ReportKind kind;
    } reports[] = {{"data report ", xlsx::ReportKind::Data}, {"pivot report", xlsx::ReportKind::Pivot}};
    for (const auto& report : reports) {
        const QString file = dir.filePath(QStringLiteral("report.xlsx"));
        Status written;
        const Run run = measure(file, [&] { written = xlsx::WriteWorkbook(report.kind, *rs, file); });
        if (written.failed()) {
            std::printf("%s: failed: %s\n", report.name, qPrintable(written.description()));
            return 1;
        }
        std::printf("%s:         %.3f s, %.0f cells/s (goal >= 1000000), %.2fx the CSV time, peak memory +%.1f MB, "
                    "%.1f MB file\n",
                    report.name, run.seconds, cells / run.seconds, run.seconds / reference.seconds, run.peakBytes / 1e6,
                    run.fileBytes / 1e6);
    }
    return 0;
}
