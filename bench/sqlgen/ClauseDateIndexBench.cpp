// Date criteria on SQLite as the clause writer writes them (CriteriaClauseText, a DATETIME
// column), run on the 1,000,000-row table of tvl_sampledb --large-rows beside the plain ISO
// comparison of the same literals ("Created >= '2024-08-01 00:00:00'") in the same process: with
// an index on Created (goal: at most 2x, the plan naming the index) and without it (NOT INDEXED:
// goal at most 1.2x). Each statement is prepared, stepped to its last row and finalised; the
// median of the repetitions, wall and the thread's CPU time, the two in turn in each.
// Run: build-bench/bin/bench_clause_date_index [work folder] [repetitions, 15 by default]
#include "bench/BenchFigures.h"
#include "core/CriterionReading.h"
#include "designer/sqlgen/CriteriaText.h"
#include "platform/data/DataTypes.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

using namespace tvl;

namespace {

const char* const kDates10 = "'2024-08-01 00:00:00', '2024-07-15 00:00:00', '2023-01-02 00:00:00', "
                             "'2022-06-30 00:00:00', '2021-03-04 00:00:00', '2020-02-29 00:00:00', "
                             "'2019-11-11 00:00:00', '2018-05-05 00:00:00', '2010-10-10 00:00:00', "
                             "'2005-01-01 00:00:00'";

// The operator and values as typed after the field; the plain comparison puts the field before.
const char* const kCells[] = {
    ">= '2024-08-01 00:00:00'",
    "< '2000-02-01 00:00:00'",
    "= '2024-08-01 00:00:00'",
    "BETWEEN '2024-08-01 00:00:00' AND '2024-08-07 00:00:00'",
    "IN (%1)",
};

struct Run {
    long rows = 0;
    bool failed = false;
};

// Prepares, steps to the last row and finalises.
Run run(sqlite3* db, const QByteArray& sql)
{
    Run r;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%.300s\n", sqlite3_errmsg(db), sql.constData());
        std::exit(1);
    }
    while (sqlite3_step(st) == SQLITE_ROW) ++r.rows;
    sqlite3_finalize(st);
    return r;
}

QString plan(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db, "EXPLAIN QUERY PLAN " + sql, -1, &st, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out += (out.isEmpty() ? QString() : QStringLiteral("; ")) +
               QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + QStringLiteral("/date_index");
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    QDir().mkpath(work);
    const QString file = work + QStringLiteral("/LargeIndexed.db");
    if (!QFile::exists(file) && !QFile::copy(QStringLiteral(TVL_LARGE_DB), file)) {
        std::fprintf(stderr, "cannot copy %s\n", TVL_LARGE_DB);
        return 1;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK) return 1;
    run(db, "CREATE INDEX IF NOT EXISTS BigTable_Created ON BigTable (Created)");
    run(db, "ANALYZE");

    const CriterionSyntax sqlite{SqlEngine::SQLite, QStringLiteral("'")};
    std::printf("%-60s %-8s %8s %11s %11s %11s %11s %7s %7s\n", "criterion", "index", "rows", "wall ms", "CPU ms",
                "plain wall", "plain CPU", "wall x", "CPU x");
    for (const char* typed : kCells) {
        QString cell = QString::fromUtf8(typed);
        cell.replace(QStringLiteral("%1"), QLatin1String(kDates10));
        const CriteriaGrid side{{QStringLiteral("Created")}, {{cell}}};
        const QString where = sqlgen::CriteriaClauseText(side, {}, QStringLiteral("WHERE "), sqlite,
                                                         [](const QString&) { return long(adDBTimeStamp); });
        if (where.isEmpty()) return 1;
        for (const bool indexed : {true, false}) {
            const QString from = indexed ? QStringLiteral("SELECT ID, Name, Created FROM BigTable ")
                                         : QStringLiteral("SELECT ID, Name, Created FROM BigTable NOT INDEXED ");
            const QByteArray designer = (from + where).toUtf8();
            const QByteArray plain = (from + QStringLiteral("WHERE Created ") + cell).toUtf8();
            const Run a = run(db, designer);
            const Run b = run(db, plain);
            const std::vector<tvlbench::WallAndCpu> f =
                tvlbench::medianOfRuns(repetitions, {[&] { run(db, plain); }, [&] { run(db, designer); }});
            std::printf("%-60.60s %-8s %8ld %11.3f %11.3f %11.3f %11.3f %6.2fx %6.2fx\n", typed,
                        indexed ? "yes" : "none", a.rows, f[1].wallMs, f[1].cpuMs, f[0].wallMs, f[0].cpuMs,
                        f[1].wallMs / std::max(f[0].wallMs, 1e-6), f[1].cpuMs / std::max(f[0].cpuMs, 1e-6));
            if (a.rows < b.rows) std::printf("  fewer rows than the plain comparison: %ld < %ld\n", a.rows, b.rows);
            if (indexed) std::printf("  plan: %s\n", plan(db, designer).toUtf8().constData());
        }
    }
    sqlite3_close(db);
    return 0;
}
