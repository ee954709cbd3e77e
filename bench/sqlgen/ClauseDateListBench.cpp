// The clause writer (CriteriaClauseText) on an IN list of dates: the WHERE of one criterion
// "IN ('1950-01-01', '1950-01-02', ...)" written for a date column on SQLite, where every item is
// read through the engine's date function and the comparison falls back to the stored text where
// the function cannot read the column, beside the same text written for an integer column, where
// the field is only put before it, in the same run. The goal: the date column within 2x of the
// integer column, at 32,000 items and at twice as many (the writer grows with its list). Wall
// time and the thread's CPU time are printed, the median of the repetitions.
// Run: build/bin/bench_clause_date_list [repetitions] [items, 32000 by default]
#include "bench/BenchFigures.h"
#include "core/CriterionReading.h"
#include "designer/sqlgen/CriteriaText.h"
#include "platform/data/DataTypes.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace tvl;

namespace {

struct Figures {
    double wallMs;
    double cpuMs;
};

Figures measure(int repetitions, const std::function<void()>& work)
{
    std::vector<double> wall, cpu;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer t;
        const double cpu0 = tvlbench::threadCpuMs();
        t.start();
        work();
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(tvlbench::threadCpuMs() - cpu0);
    }
    return {tvlbench::median(wall), tvlbench::median(cpu)};
}

QString dateList(int items)
{
    QString s = QStringLiteral("IN (");
    s.reserve(qsizetype(items) * 14 + 8);
    const QDate first(1950, 1, 1);
    for (int i = 0; i < items; ++i) {
        if (i) s += QStringLiteral(", ");
        s += u'\'' + first.addDays(i).toString(Qt::ISODate) + u'\'';
    }
    return s + u')';
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int items = argc > 2 ? std::max(1, std::atoi(argv[2])) : 32000;
    const CriterionSyntax sqlite{SqlEngine::SQLite, QStringLiteral("'")};
    std::printf("%-8s %14s %14s %14s %14s %10s %10s\n", "items", "date wall", "date CPU", "integer wall", "integer CPU",
                "wall ratio", "CPU ratio");
    for (const int n : {items, 2 * items}) {
        const CriteriaGrid side{{QStringLiteral("t.f")}, {{dateList(n)}}};
        auto write = [&](long type) {
            return [&side, &sqlite, type] {
                const QString where = sqlgen::CriteriaClauseText(side, {}, QStringLiteral("WHERE "), sqlite,
                                                                 [type](const QString&) { return type; });
                if (where.isEmpty()) std::abort();
            };
        };
        const Figures integer = measure(repetitions, write(adInteger));
        const Figures date = measure(repetitions, write(adDBDate));
        std::printf("%-8d %11.1f ms %11.1f ms %11.1f ms %11.1f ms %9.2fx %9.2fx\n", n, date.wallMs, date.cpuMs,
                    integer.wallMs, integer.cpuMs, date.wallMs / std::max(integer.wallMs, 0.001),
                    date.cpuMs / std::max(integer.cpuMs, 0.001));
    }
    return 0;
}
