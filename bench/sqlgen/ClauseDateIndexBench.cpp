// Date criteria on SQLite as the clause writer writes them (CriteriaClauseText, a DATETIME
// column), run on the 1,000,000-row table of tvl_sampledb --large-rows beside the plain ISO
// comparison of the same literals ("Created >= '2024-08-01 00:00:00'") in the same process, for
// every operator: with an index on Created (goal: at most 2x, the plan naming the index where the
// comparison has one to search) and without it (NOT INDEXED: goal at most 1.2x). Twice: on the
// table as it is (ISO texts) and on a copy whose Created holds the same moments in the forms
// SQLite reads (ISO, with a T, without seconds, .000, six digits, Z, +02:00, julian days), where
// the plain comparison misses rows and the written one finds them all. Each statement is prepared,
// stepped to its last row and finalised; the median of the repetitions, wall and the thread's CPU
// time, the two in turn in each. For = with the index, the least statement that finds every
// equal row is timed as well: the two places of the index a moment may lie in (its texts, its day
// numbers) and one reading of julianday() a row there, nothing of the exact test; it shows how
// much of the figure any statement that keeps the meaning pays.
// Run: build-bench/bin/bench_clause_date_index [work folder] [repetitions, 15 by default]
#include "bench/BenchFigures.h"
#include "core/CriterionReading.h"
#include "designer/sqlgen/CriteriaText.h"
#include "designer/sqlgen/MomentBounds.h"
#include "platform/data/DataTypes.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
    "> '2024-08-01 12:00:00'",
    "< '2000-02-01 00:00:00'",
    "<= '2000-02-01 12:00:00'",
    "= '2024-08-01 00:00:00'",
    "= '2024-08-01 10:30:00.123456'",
    "<> '2024-08-01 00:00:00'",
    "BETWEEN '2024-08-01 00:00:00' AND '2024-08-07 00:00:00'",
    "NOT BETWEEN '2000-02-01 00:00:00' AND '2024-08-07 00:00:00'",
    "IN ('2024-08-01 00:00:00', '2024-07-15 00:00:00')",
    "IN (%1)",
    "NOT IN (%1)",
};

// The copy of BigTable with Created in the forms SQLite reads, one after another by ID.
const char* const kMixedTable[] = {
    "DROP TABLE IF EXISTS Mixed",
    "CREATE TABLE Mixed (ID INTEGER PRIMARY KEY, Name VARCHAR(40), Created DATETIME)",
    "INSERT INTO Mixed SELECT ID, Name, CASE ID % 8 WHEN 0 THEN Created WHEN 1 THEN replace(Created, ' ', 'T') "
    "WHEN 2 THEN substr(Created, 1, 16) WHEN 3 THEN Created || '.000' WHEN 4 THEN Created || '.123456' "
    "WHEN 5 THEN Created || 'Z' WHEN 6 THEN datetime(Created, '+2 hours') || '+02:00' ELSE julianday(Created) END "
    "FROM BigTable",
    "CREATE INDEX Mixed_Created ON Mixed (Created)",
};

struct Run {
    long rows = 0;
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

// The least statement for = e: both places of the index a moment may lie in, one julianday() a row
// there, nothing of the exact test. Empty for another criterion.
QByteArray leastStatement(const QString& from, const QString& cell)
{
    using namespace sqlgen;
    if (!cell.startsWith(QLatin1String("= '"))) return {};
    const QString e = cell.mid(2);
    const std::optional<LiteralMoment> moment = LiteralMomentOf(QStringView(e).mid(1, e.size() - 2), MomentKind::Date);
    if (!moment) return {};
    const MomentBound bound{*moment, e, 0};
    // The test in each range, so that the index's search decides a row before the table's is read.
    const QString field = QStringLiteral("Created");
    const QString stored = AsStoredSql(field);
    QStringList each;
    for (const IndexRange& r : RangesFromTo(bound, bound, QStringLiteral("julianday"), MomentKind::Date))
        each << SearchedRangeSql(field, stored, r) + QStringLiteral(" AND julianday(Created) = julianday(%1)").arg(e);
    return (from + QStringLiteral("WHERE ") + each.join(QStringLiteral(" OR "))).toUtf8();
}

// One criterion on one table, with and without the index: its figures beside the plain
// comparison's and whether they meet the goals.
void measure(sqlite3* db, const char* table, const char* typed, int repetitions)
{
    QString cell = QString::fromUtf8(typed);
    cell.replace(QStringLiteral("%1"), QLatin1String(kDates10));
    const CriterionSyntax sqlite{SqlEngine::SQLite, QStringLiteral("'")};
    const CriteriaGrid side{{QStringLiteral("Created")}, {{cell}}};
    const QString where = sqlgen::CriteriaClauseText(side, {}, QStringLiteral("WHERE "), sqlite,
                                                     [](const QString&) { return long(adDBTimeStamp); });
    if (where.isEmpty()) std::exit(1);
    // A negation keeps almost every row: no range serves it.
    const bool searched = !cell.startsWith(QLatin1String("NOT")) && !cell.startsWith(QLatin1String("<>"));
    for (const bool indexed : {true, false}) {
        const QString from = QStringLiteral("SELECT ID, Name, Created FROM %1 %2")
                                 .arg(QLatin1String(table), indexed ? QString() : QStringLiteral("NOT INDEXED "));
        const QByteArray designer = (from + where).toUtf8();
        const QByteArray plain = (from + QStringLiteral("WHERE Created ") + cell).toUtf8();
        const Run a = run(db, designer);
        const Run b = run(db, plain);
        const QByteArray least = indexed ? leastStatement(from, cell) : QByteArray();
        std::vector<std::function<void()>> works{[&] { run(db, plain); }, [&] { run(db, designer); }};
        if (!least.isEmpty()) works.push_back([&] { run(db, least); });
        const std::vector<tvlbench::WallAndCpu> f = tvlbench::medianOfRuns(repetitions, works);
        const double wallRatio = f[1].wallMs / std::max(f[0].wallMs, 1e-6);
        const double cpuRatio = f[1].cpuMs / std::max(f[0].cpuMs, 1e-6);
        const double goal = indexed ? 2.0 : 1.2;
        std::printf("%-6s %-58.58s %-5s %8ld %8ld %10.3f %10.3f %10.3f %10.3f %6.2fx %6.2fx %s\n", table, typed,
                    indexed ? "yes" : "none", a.rows, b.rows, f[1].wallMs, f[1].cpuMs, f[0].wallMs, f[0].cpuMs,
                    wallRatio, cpuRatio, cpuRatio <= goal ? "met" : "MISSED");
        if (indexed && searched && !plan(db, designer).contains(QStringLiteral("USING INDEX")))
            std::printf("       the index is not searched: %s\n", plan(db, designer).toUtf8().constData());
        if (!least.isEmpty())
            std::printf("       the least statement that keeps every equal row: %.3f ms wall, %.3f ms CPU, %.2fx, "
                        "%.2fx\n",
                        f[2].wallMs, f[2].cpuMs, f[2].wallMs / std::max(f[0].wallMs, 1e-6),
                        f[2].cpuMs / std::max(f[0].cpuMs, 1e-6));
    }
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
    sqlite3_stmt* st = nullptr;
    const bool mixed = sqlite3_prepare_v2(db, "SELECT 1 FROM Mixed LIMIT 1", -1, &st, nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    if (!mixed)
        for (const char* sql : kMixedTable) run(db, sql);
    run(db, "ANALYZE");

    std::printf("Rows of the written criterion and of the plain one; the written one's time (ms) beside the plain "
                "one's; goal on CPU: 2x with the index, 1.2x without.\n");
    std::printf("%-6s %-58s %-5s %8s %8s %10s %10s %10s %10s %7s %7s %s\n", "table", "criterion", "index", "rows",
                "plain", "wall", "CPU", "plain wall", "plain CPU", "wall x", "CPU x", "goal");
    for (const char* table : {"BigTable", "Mixed"})
        for (const char* typed : kCells) measure(db, table, typed, repetitions);
    sqlite3_close(db);
    return 0;
}
