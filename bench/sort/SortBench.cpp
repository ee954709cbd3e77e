// Prints the time a recordset takes to sort 1,000,000 rows by one column beside std::sort of the
// same values held as plain C++ values, in the same run: medians of wall and CPU time.
//
//   bench_sort [rows]        (default 1000000)
//
// Columns: exact numbers as PostgreSQL's numeric gives them (decimals with two places, as text
// read into a NUMERIC field), doubles (a REAL column), and a mixed column as a SQLite expression
// gives it (whole numbers, doubles and texts in one Variant field).
// Goal: the numeric and the mixed column each at most 1.5x std::sort of the same values.
#include "bench/BenchFigures.h"
#include "platform/data/Recordset.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <variant>
#include <vector>

using namespace tvl;

namespace {

// A recordset of one field of this type, filled as a query fills it: each cell by the setter
// a provider calls for it.
template <class Fill>
RecordsetPtr filled(int type, int rows, const Fill& fill)
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField(QStringLiteral("v"), type);
    (void)rs->OpenEmpty();
    Recordset::RowWriter w(*rs);
    w.setLenient(true);
    for (int i = 0; i < rows; ++i) {
        fill(w, i);
        (void)w.endRow();
    }
    rs->MarkOpen(false);
    return rs;
}

template <class T, class Less>
void report(const char* what, RecordsetPtr rs, const std::vector<T>& values, const Less& less,
            const char* goal = " (goal <= 1.5x)")
{
    std::vector<T> sorting;
    const std::vector<tvlbench::WallAndCpu> runs = tvlbench::medianOfRuns(
        7, {[&] { sorting = values; }, [&] { std::sort(sorting.begin(), sorting.end(), less); },
            [&] { (void)rs->SetSort(QString()); }, [&] { (void)rs->SetSort(QStringLiteral("v")); }});
    const tvlbench::WallAndCpu reference = runs[1], sort = runs[3];
    std::printf("%-34s std::sort %7.1f ms (CPU %7.1f)   Sort %7.1f ms (CPU %7.1f)   %.2fx wall, %.2fx CPU%s\n", what,
                reference.wallMs, reference.cpuMs, sort.wallMs, sort.cpuMs, sort.wallMs / reference.wallMs,
                sort.cpuMs / reference.cpuMs, goal);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    std::printf("rows: %d\n", rows);
    std::mt19937_64 random(84);

    // Exact numbers: amounts with two places, a few repeating.
    std::vector<std::string> amounts(static_cast<size_t>(rows));
    std::vector<double> amountValues(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const qint64 cents = qint64(random() % 100000000) - 20000000;
        const qint64 whole = cents / 100, part = std::abs(cents % 100);
        amounts[size_t(i)] = (cents < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + "." +
                             (part < 10 ? "0" : "") + std::to_string(part);
        amountValues[size_t(i)] = std::stod(amounts[size_t(i)]);
    }
    RecordsetPtr numeric = filled(adNumeric, rows, [&](Recordset::RowWriter& w, int i) {
        const std::string& text = amounts[size_t(i)];
        w.setText(0, text.data(), int(text.size()));
    });
    report("numeric (exact decimals)", numeric, amountValues, std::less<double>());

    // The same with a hundred amounts repeated (ties that the decimals' nearest doubles leave open).
    for (int i = 0; i < rows; ++i) {
        const size_t from = size_t(random() % 100);
        amounts[size_t(i)] = amounts[from];
        amountValues[size_t(i)] = amountValues[from];
    }
    RecordsetPtr repeated = filled(adNumeric, rows, [&](Recordset::RowWriter& w, int i) {
        const std::string& text = amounts[size_t(i)];
        w.setText(0, text.data(), int(text.size()));
    });
    // For information: std::sort of a hundred values finds most of its comparisons equal, while
    // the recordset still reads and keys every cell.
    report("numeric, 100 values repeated", repeated, amountValues, std::less<double>(), " (no goal)");

    std::vector<double> doubles(static_cast<size_t>(rows));
    for (double& d : doubles) d = std::ldexp(double(random() % (1ull << 53)), int(random() % 80) - 60);
    RecordsetPtr real =
        filled(adDouble, rows, [&](Recordset::RowWriter& w, int i) { w.setDouble(0, doubles[size_t(i)]); });
    report("doubles", real, doubles, std::less<double>());

    // A mixed column: whole numbers, doubles and short texts, as a SQLite expression holds them.
    using Mixed = std::variant<qint64, double, std::string>;
    std::vector<Mixed> mixed(static_cast<size_t>(rows));
    for (Mixed& m : mixed) {
        const int kind = int(random() % 10);
        if (kind < 4)
            m = qint64(random() % 2000000) - 1000000;
        else if (kind < 7)
            m = double(qint64(random() % 2000000) - 1000000) / 8;
        else
            m = "item " + std::to_string(random() % 1000000);
    }
    RecordsetPtr variant = filled(adVariant, rows, [&](Recordset::RowWriter& w, int i) {
        const Mixed& m = mixed[size_t(i)];
        if (const auto* whole = std::get_if<qint64>(&m))
            w.setInt(0, *whole);
        else if (const auto* d = std::get_if<double>(&m))
            w.setDouble(0, *d);
        else
            w.setText(0, std::get<std::string>(m).data(), int(std::get<std::string>(m).size()));
    });
    // The reference orders numbers before texts, numbers by their doubles and texts by their bytes.
    const auto mixedLess = [](const Mixed& a, const Mixed& b) {
        const bool textA = a.index() == 2, textB = b.index() == 2;
        if (textA != textB) return textB;
        if (textA) return std::get<2>(a) < std::get<2>(b);
        const auto number = [](const Mixed& m) { return m.index() == 0 ? double(std::get<0>(m)) : std::get<1>(m); };
        return number(a) < number(b);
    };
    report("mixed (whole, double, text)", variant, mixed, mixedLess);
    return 0;
}
