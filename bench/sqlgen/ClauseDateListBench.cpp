// The clause writer (CriteriaClauseText) on long IN lists written for a date column on SQLite,
// beside the same text written for an integer column, in the same run: a list of dates
// ('1950-01-01', ...: every item read through the engine's date function, the comparison falling
// back to the stored text where the function cannot read the column), of numbers (1, 2, ...: no
// dates, written as stored) and of expressions (date('now', '-1 days'), ...: each checked at run
// time). On the integer column the field is only put before the list. The goal: the date column
// within 2x of the integer column, at 32,000 items and at twice as many (the writer grows with
// its list). Wall time and the thread's CPU time are printed, the median of the repetitions (the
// two columns written in turn in each).
// Run: build/bin/bench_clause_date_list [repetitions] [items, 32000 by default]
#include "bench/BenchFigures.h"
#include "core/CriterionReading.h"
#include "designer/sqlgen/CriteriaText.h"
#include "platform/data/DataTypes.h"

#include <QDate>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace tvl;

namespace {

// An IN list of `items` items, each made by `item` from its number.
QString inList(int items, const std::function<QString(int)>& item)
{
    QString s = QStringLiteral("IN (");
    s.reserve(qsizetype(items) * 26 + 8);
    for (int i = 0; i < items; ++i) {
        if (i) s += QStringLiteral(", ");
        s += item(i);
    }
    return s + u')';
}

const struct {
    const char* name;
    std::function<QString(int)> item;
} kLists[] = {
    {"dates", [](int i) { return u'\'' + QDate(1950, 1, 1).addDays(i).toString(Qt::ISODate) + u'\''; }},
    {"numbers", [](int i) { return QString::number(i + 1); }},
    {"expressions", [](int i) { return QStringLiteral("date('now', '-%1 days')").arg(i); }},
};

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int items = argc > 2 ? std::max(1, std::atoi(argv[2])) : 32000;
    const CriterionSyntax sqlite{SqlEngine::SQLite, QStringLiteral("'")};
    std::printf("%-12s %-8s %14s %14s %14s %14s %10s %10s\n", "list", "items", "date wall", "date CPU", "integer wall",
                "integer CPU", "wall ratio", "CPU ratio");
    for (const auto& list : kLists) {
        for (const int n : {items, 2 * items}) {
            const CriteriaGrid side{{QStringLiteral("t.f")}, {{inList(n, list.item)}}};
            const auto clause = [&](long type) {
                return sqlgen::CriteriaClauseText(side, {}, QStringLiteral("WHERE "), sqlite,
                                                  [type](const QString&) { return type; });
            };
            // Numbers on a date column are refused by the value rule: nothing is written.
            if (clause(adDBDate).isEmpty()) {
                std::printf("%-12s %-8d refused on the date column\n", list.name, n);
                continue;
            }
            auto write = [&](long type) {
                return [&clause, type] {
                    if (clause(type).isEmpty()) std::abort();
                };
            };
            write(adInteger)();  // once each first: the allocator settles on texts of these sizes
            write(adDBDate)();
            const std::vector<tvlbench::WallAndCpu> figures =
                tvlbench::medianOfRuns(repetitions, {write(adInteger), write(adDBDate)});
            const tvlbench::WallAndCpu& integer = figures[0];
            const tvlbench::WallAndCpu& date = figures[1];
            std::printf("%-12s %-8d %11.1f ms %11.1f ms %11.1f ms %11.1f ms %9.2fx %9.2fx\n", list.name, n, date.wallMs,
                        date.cpuMs, integer.wallMs, integer.cpuMs, date.wallMs / std::max(integer.wallMs, 0.001),
                        date.cpuMs / std::max(integer.cpuMs, 0.001));
        }
    }
    return 0;
}
