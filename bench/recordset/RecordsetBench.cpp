// Prints the time of filling, saving, opening, sorting and filtering a large recordset, and its
// memory beside the size of the same data as CSV text.
//
//   bench_recordset [rows]        (default 1000000)
//
// Goals: memory at most 2.5x the CSV size; file save and open at least 50 MB/s.
#include "bench/MixedRows.h"
#include "platform/data/Recordset.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

using namespace tvl;
using namespace benchrows;

namespace {

// Seconds on the steady clock, which wall-clock changes cannot move.
double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The second field of /proc/self/statm is the resident page count; times the page size, e.g.
// 25,000 pages of 4096 bytes give 102.4 MB. If the file cannot be read, both fields stay 0.
long rssBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Bytes of the row as a CSV line: numbers in shortest form, dates ISO, text unquoted.
size_t csvBytes(const Row& r)
{
    // Length of the shortest text that reads back as the same double, e.g. 2.5 gives "2.5", three
    // characters.
    auto num = [](double d) { return QString::number(d, 'g', QLocale::FloatingPointShortest).size(); };
    size_t n = 9 + 1;  // nine commas and the line end
    n += size_t(QString::number(r.id).size() + r.name.toUtf8().size() + r.city.size() + QString::number(r.qty).size());
    // The boolean adds 4 for True or 5 for False, and 19 is the length of a date written as
    // yyyy-MM-ddTHH:mm:ss.
    n += size_t(num(r.price) + num(r.amount) + (r.active ? 4 : 5) + 19 + r.code.size());
    // A Null memo adds nothing, its field left empty between two commas.
    n += size_t(r.notes.isNull() ? 0 : r.notes.toString().size());
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    std::printf("rows: %d, fields: 10 (integer, 3 text, small int, 2 double, boolean, date, memo with Nulls)\n", rows);

    RecordsetPtr rs = Recordset::create();
    openWithFields(*rs);

    // Generate the data first, so the fill time and memory are the recordset's alone.
    std::mt19937 rng(42);
    // The fixed seed gives the same rows on every run, so figures from different runs compare.
    std::vector<Row> data;
    // Reserved up front so the vector's growth does not remain as resident memory mixed into the
    // fill's figure.
    data.reserve(size_t(rows));
    size_t csv = 0;
    for (int i = 0; i < rows; ++i) {
        data.push_back(makeRow(i, rng));
        csv += csvBytes(data.back());
    }

    // The RSS delta also holds allocator overhead; the goal is checked against the recordset's own
    // StorageBytes count.
    const long rssBefore = rssBytes();
    auto t0 = std::chrono::steady_clock::now();
    for (const Row& r : data) addRow(*rs, r);
    const double fill = seconds(t0);
    const long rssDelta = rssBytes() - rssBefore;
    const qint64 own = rs->StorageBytes();
    std::printf("AddNew+SetValue x10+Update: %.2f s (%.0f rows/s)\n", fill, rows / fill);
    std::printf("CSV size of the data:       %.1f MB\n", csv / 1e6);
    std::printf("memory, RSS delta:          %.1f MB = %.2fx CSV\n", rssDelta / 1e6, double(rssDelta) / double(csv));
    std::printf("memory, store accounting:   %.1f MB = %.2fx CSV (goal <= 2.5x)\n", own / 1e6,
                double(own) / double(csv));
    // The generated rows are freed before the save and open, so they hold no memory during those
    // steps.
    data.clear();
    data.shrink_to_fit();

    QTemporaryDir dir;
    const QString file = dir.filePath("big.dat");
    t0 = std::chrono::steady_clock::now();
    Status saved = rs->Save(file);
    const double save = seconds(t0);
    // The rate uses the size of the saved file, so save and open are measured on the same bytes.
    const double size = double(QFileInfo(file).size());
    std::printf("Save:  %.2f s, %.1f MB, %.0f MB/s (goal >= 50) %s\n", save, size / 1e6, size / 1e6 / save,
                saved.isOk() ? "" : qPrintable(saved.description()));

    RecordsetPtr opened = Recordset::create();
    t0 = std::chrono::steady_clock::now();
    // Opened into a fresh recordset; the printed RecordCount shows how many rows came back.
    Status open = opened->OpenFile(file);
    const double load = seconds(t0);
    std::printf("Open:  %.2f s, %.0f MB/s (goal >= 50), %ld rows %s\n", load, size / 1e6 / load, opened->RecordCount(),
                open.isOk() ? "" : qPrintable(open.description()));

    t0 = std::chrono::steady_clock::now();
    (void)rs->SetSort("Name");
    std::printf("Sort on a text field (Name, mostly distinct): %.3f s\n", seconds(t0));
    t0 = std::chrono::steady_clock::now();
    (void)rs->SetSort("City DESC, Id");
    std::printf("Sort on text + integer (City DESC, Id):       %.3f s\n", seconds(t0));
    // The sort is cleared first, so the filters are timed on unsorted rows.
    t0 = std::chrono::steady_clock::now();
    (void)rs->SetSort("");
    (void)rs->SetFilter("City = 'Paris'");
    // After a filter, RecordCount gives the rows that pass it.
    std::printf("Filter City = 'Paris':                        %.3f s, %ld rows\n", seconds(t0), rs->RecordCount());
    t0 = std::chrono::steady_clock::now();
    (void)rs->SetFilter("(Name LIKE 'Customer 12*' OR Qty = 7) AND Active = True");
    std::printf("Filter with LIKE, OR, AND:                    %.3f s, %ld rows\n", seconds(t0), rs->RecordCount());
    // With the filter cleared and the cursor on the first row, Find starts from the top of all
    // rows, as the printed label says.
    t0 = std::chrono::steady_clock::now();
    (void)rs->SetFilter("");
    (void)rs->MoveFirst();
    (void)rs->Find("Code = 'ZZZZZZZZ'");
    std::printf("Find through all rows:                        %.3f s\n", seconds(t0));
    return 0;
}
