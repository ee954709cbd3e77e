// Prints the connection layer's figures, each beside its goal and its reference from the same run:
//  - full fetch of 1,000,000 rows x 10 mixed columns from SQLite, as a whole process (start to the
//    last row) beside a plain C loop over sqlite3_step reading every column in a program of its
//    own (and beside the limit loop: the same cells read as the recordset's connection reads them
//    and kept as a recordset keeps them, without the recordset), and within this process beside the
//    plain loop and the sqlite3 shell; peak memory against the CSV size of the data;
//  - repeated queries of 1,000 to 1,000,000 rows in one process beside the plain loop and the limit
//    loop over the same statements, CPU time beside wall time;
//  - Cancel to State 0 on a long-running asynchronous statement, and the CPU the waiting
//    thread spends;
//  - table list and all columns of 5,000 tables x 20 columns, natively and through ODBC
//    (provider calls);
//  - full fetch of 1,000,000 rows x 10 columns from SQLite through its ODBC driver beside a plain
//    ODBC loop with the same driver (SqliteOdbcFetch.h);
//  - full fetch of 1,000,000 rows x 10 columns from PostgreSQL through ODBC beside a plain ODBC
//    loop with the same driver, and its peak memory against the CSV size (PostgresFetch.h).
// The databases are generated on first use in the work folder (default /tmp/tvl-bench-connection).
// Run: bench_connection [work folder] [PostgreSQL server state folder; "" or none: a server of its own]
//      [parts to run, of: fetch process repeat cancel catalog sqliteodbc postgres; default all]
#include "PostgresFetch.h"
#include "SqliteOdbcFetch.h"
#include "bench/LargeTable.h"
#include "bench/PgServer.h"
#include "bench/SqliteKeptRows.h"
#include "platform/data/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <sys/resource.h>

using namespace tvl;

namespace {

using namespace tvlbench;

void makeCatalog(const QString& path)
{
    if (QFileInfo::exists(path)) return;
    std::printf("generating %s ...\n", qPrintable(path));
    ConnectionPtr c = openSqlite(path + QStringLiteral(".tmp"), true);
    run(c, QStringLiteral("BEGIN"));
    for (int t = 0; t < 5000; ++t) {
        QStringList cols;
        for (int k = 0; k < 20; ++k)
            cols << QStringLiteral("col_%1 %2")
                        .arg(k)
                        .arg(k % 3 == 0   ? "integer"
                             : k % 3 == 1 ? "varchar(40)"
                                          : "real");
        run(c, QStringLiteral("CREATE TABLE table_%1 (%2)").arg(t).arg(cols.join(QStringLiteral(", "))));
    }
    run(c, QStringLiteral("COMMIT"));
    (void)c->Close();
    QFile::rename(path + QStringLiteral(".tmp"), path);
}

// One run of a program from its start to the last row read: milliseconds, and the CPU time and page
// faults it took (where a fresh process's time goes: memory fresh from the system is paid in
// system time and faults).
struct ProcessRun {
    double ms = 0;
    double userMs = 0;
    double systemMs = 0;
    double faults = 0;
};

ProcessRun processRun(const QString& program, const QStringList& arguments)
{
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    p.waitForFinished(-1);
    ProcessRun run;
    run.ms = t.nsecsElapsed() / 1e6;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);  // the child is reaped: its times are counted in
    const auto ms = [](const timeval& a, const timeval& b) {
        return double(a.tv_sec - b.tv_sec) * 1e3 + double(a.tv_usec - b.tv_usec) / 1e3;
    };
    run.userMs = ms(after.ru_utime, before.ru_utime);
    run.systemMs = ms(after.ru_stime, before.ru_stime);
    run.faults = double(after.ru_minflt - before.ru_minflt);
    return run;
}

// One batch of queries: its wall time, and the CPU time of the process while it ran.
using Batch = WallAndCpu;

template <class Work>
Batch measure(const Work& work)
{
    return processTimes(work);
}

// Batches of one kind taken in turns with others: their figures, and the ratios to another
// kind's batch of the same round.
struct Series {
    std::vector<double> wall, cpu;
    void add(const Batch& b)
    {
        wall.push_back(b.wallMs);
        cpu.push_back(b.cpuMs);
    }
    // "reference: wall, CPU; medians of the round-by-round ratios wall, CPU".
    void printAgainst(const char* name, const Series& ref, const char* goal) const
    {
        std::vector<double> wallRatios, cpuRatios;
        for (size_t i = 0; i < wall.size() && i < ref.wall.size(); ++i) {
            wallRatios.push_back(wall[i] / ref.wall[i]);
            cpuRatios.push_back(cpu[i] / ref.cpu[i]);
        }
        std::printf("    %s %.0f ms wall, %.0f ms CPU; ratios wall %.2f, CPU %.2f%s\n", name, median(ref.wall),
                    median(ref.cpu), median(wallRatios), median(cpuRatios), goal);
    }
};

sqlite3* openReadOnly(const QString& db, int flags = 0)
{
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(db).constData(), &handle, SQLITE_OPEN_READONLY | flags, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "open %s failed\n", qPrintable(db));
        std::exit(1);
    }
    return handle;
}

void fullFetch(const QString& dir)
{
    const QString db = dir + QStringLiteral("/large.db");
    makeLarge(db);
    const QString sql = QStringLiteral("SELECT * FROM big");
    const QByteArray utf8 = sql.toUtf8();
    const QString csv = dir + QStringLiteral("/large.csv");
    shellMs(db, sql, csv, 1);
    const double csvMb = QFileInfo(csv).size() / 1048576.0;
    QFile::remove(csv);

    ConnectionPtr c = openSqlite(db);
    c->SetCommandTimeout(600);
    sqlite3* plain = openReadOnly(db);
    const long rssBefore = statusKb("VmRSS:");
    long peakKb = 0;
    long long checksum = 0;
    // The recordset and the plain loop take turns, so that each ratio compares figures taken under
    // the same load of the machine.
    SideBySide f;
    for (int i = 0; i < 5; ++i) {
        const Batch loop = measure([&] {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(plain, utf8.constData(), int(utf8.size()), &stmt, nullptr);
            (void)stepEveryColumn(stmt, checksum);
            sqlite3_finalize(stmt);
        });
        const Batch fetch = measure([&] {
            Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
            if (!rs || rs.value()->RecordCount() != 1000000) {
                std::fprintf(stderr, "fetch failed\n");
                std::exit(1);
            }
            peakKb = std::max(peakKb, statusKb("VmHWM:"));
        });
        f.add(fetch, loop);
    }
    sqlite3_close(plain);
    const ProcessRun shell = processRun(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), db, sql});
    const double memMb = (peakKb - rssBefore) / 1024.0;
    if (checksum == 42) std::printf(" ");  // keeps the reads
    std::printf("full fetch 1,000,000 rows x 10 columns in this process, medians of 5: recordset %.0f ms wall, %.0f ms "
                "CPU; plain sqlite3_step loop reading every column %.0f ms wall, %.0f ms CPU; ratios wall %.2f, CPU "
                "%.2f; sqlite3 shell %.0f ms wall, %.0f ms CPU (references; the goal is on the whole process below)\n",
                median(f.wall), median(f.cpu), median(f.referenceWall), median(f.referenceCpu), median(f.wallRatios),
                median(f.cpuRatios), shell.ms, shell.userMs + shell.systemMs);
    std::printf("  peak memory above the start %.0f MB, CSV of the data %.0f MB, ratio %.2f (goal <= 1.3)\n", memMb,
                csvMb, memMb / csvMb);
}

// Medians of the runs of one program, and the fetch's ratios to its run of each round.
struct ProcessRuns {
    std::vector<ProcessRun> runs;
    std::vector<double> ratios, cpuRatios;
    double medianOf(double ProcessRun::*figure) const
    {
        std::vector<double> v;
        for (const ProcessRun& r : runs) v.push_back(r.*figure);
        return median(v);
    }
    void print(const char* name) const
    {
        std::printf("  %s: %.0f ms, CPU %.0f ms user + %.0f ms system, %.0f page faults (medians)\n", name,
                    medianOf(&ProcessRun::ms), medianOf(&ProcessRun::userMs), medianOf(&ProcessRun::systemMs),
                    medianOf(&ProcessRun::faults));
    }
};

// The fetch as a program that starts, fills the recordset with every row and ends: this program
// run with --fetch-only, beside the reference programs (StepLoop.cpp), taking turns: the plain C
// loop (the goal's reference), the limit loop (reading as the recordset's connection reads and
// keeping every cell as a recordset keeps it) and the same reading keeping nothing.
void wholeProcessFetch(const QString& dir)
{
    const QString db = dir + QStringLiteral("/large.db");
    const QString sql = QStringLiteral("SELECT * FROM big");
    const QString here = QCoreApplication::applicationDirPath();
    const QString loopProgram = here + QStringLiteral("/connection_step_loop");
    ProcessRuns fetch, loop, limit, read;
    const auto cpu = [](const ProcessRun& r) { return r.userMs + r.systemMs; };
    const auto ratios = [&](ProcessRuns& ref) {
        ref.ratios.push_back(fetch.runs.back().ms / ref.runs.back().ms);
        ref.cpuRatios.push_back(cpu(fetch.runs.back()) / cpu(ref.runs.back()));
    };
    for (int i = 0; i < 5; ++i) {
        loop.runs.push_back(processRun(loopProgram, {db, sql}));
        limit.runs.push_back(processRun(loopProgram, {db, sql, QStringLiteral("kept")}));
        read.runs.push_back(processRun(loopProgram, {db, sql, QStringLiteral("as-recordset")}));
        fetch.runs.push_back(
            processRun(QCoreApplication::applicationFilePath(), {QStringLiteral("--fetch-only"), db, sql}));
        ratios(loop);
        ratios(limit);
        ratios(read);
    }
    std::printf("SQLite fetch 1,000,000 rows x 10 columns, whole process (start to last row, medians of 5): %.0f ms; "
                "plain C sqlite3_step loop reading every column, a program of its own: %.0f ms; medians of the "
                "side-by-side ratios: wall %.2f, CPU %.2f (goal <= 1.3)\n",
                fetch.medianOf(&ProcessRun::ms), loop.medianOf(&ProcessRun::ms), median(loop.ratios),
                median(loop.cpuRatios));
    std::printf("  the limit loop (reading as the recordset's connection reads, keeping every cell as a recordset "
                "keeps it): %.0f ms, medians of the ratios: wall %.2f, CPU %.2f (goal <= 1.2)\n",
                limit.medianOf(&ProcessRun::ms), median(limit.ratios), median(limit.cpuRatios));
    std::printf("  the same reading keeping nothing: %.0f ms, medians of the ratios: wall %.2f, CPU %.2f\n",
                read.medianOf(&ProcessRun::ms), median(read.ratios), median(read.cpuRatios));
    fetch.print("recordset");
    loop.print("plain loop");
    limit.print("limit loop");
    read.print("reading alone");
}

// The child of wholeProcessFetch: fills a recordset with every row and ends at once.
int fetchOnly(const QString& db, const QString& sql)
{
    ConnectionPtr c = openSqlite(db);
    c->SetCommandTimeout(600);
    Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
    if (!rs || rs.value()->RecordCount() != 1000000) return 1;
    std::fflush(stdout);
    std::_Exit(0);  // the last row is read: freeing the rows is no part of the figure
}

// Repeated queries of one size in one process, as the designer runs them one after another: the
// recordset fetch (each result let go before the next query) beside three loops over the same
// statements in this process, taking turns, five rounds:
//  - the plain sqlite3_step loop, keeping nothing (the reference of the first goal);
//  - the limit: the loop reading the way the recordset's connection reads (no per-call locking,
//    each cell looked up once) and keeping every cell the way a recordset keeps it, without the
//    recordset (SqliteKeptRows.h; the reference of the second goal);
//  - the same reading keeping nothing: what reading alone costs.
// Small queries must cost no more per row than large ones: memory that a query's rows give back
// is taken again by the next query's.
void repeatedQueries(const QString& dir)
{
    const QString db = dir + QStringLiteral("/large.db");
    ConnectionPtr c = openSqlite(db);
    c->SetCommandTimeout(600);
    sqlite3* plain = openReadOnly(db);
    sqlite3* unlocked = openReadOnly(db, SQLITE_OPEN_NOMUTEX);
    std::printf("repeated queries in one process, 10 mixed columns, medians of 5 rounds (goals: recordset CPU <= 1.3x "
                "the plain loop's and <= 1.2x the limit loop's at every size):\n");
    long long checksum = 0;
    for (const int rows : {1000, 10000, 100000, 1000000}) {
        const int queries = rows >= 1000000 ? 2 : 2000000 / rows;
        const QString sql = QStringLiteral("SELECT * FROM big WHERE id <= %1").arg(rows);
        const QByteArray utf8 = sql.toUtf8();
        const auto loopOver = [&](sqlite3* handle, auto step) {
            return measure([&] {
                for (int q = 0; q < queries; ++q) {
                    sqlite3_stmt* stmt = nullptr;
                    sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &stmt, nullptr);
                    if (step(stmt, checksum) != rows) std::exit(1);
                    sqlite3_finalize(stmt);
                }
            });
        };
        const auto keepEvery = [](sqlite3_stmt* stmt, long long& sum) {
            KeptRows kept(stmt);
            const long long n = kept.fetch(stmt);
            sum += kept.misfits();
            return n;
        };
        Series fetch, loop, limit, read;
        for (int round = 0; round < 5; ++round) {
            loop.add(loopOver(plain, stepEveryColumn));
            limit.add(loopOver(unlocked, keepEvery));
            read.add(loopOver(unlocked, stepEveryValue));
            fetch.add(measure([&] {
                for (int q = 0; q < queries; ++q) {
                    Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
                    if (!rs || rs.value()->RecordCount() != rows) {
                        std::fprintf(stderr, "fetch failed\n");
                        std::exit(1);
                    }
                }
            }));
        }
        std::printf("  %d x %d rows: recordset %.0f ms wall, %.0f ms CPU\n", queries, rows, median(fetch.wall),
                    median(fetch.cpu));
        fetch.printAgainst("plain loop", loop, " (goal: CPU <= 1.3)");
        fetch.printAgainst("limit loop, keeping the cells", limit, " (goal: CPU <= 1.2)");
        fetch.printAgainst("reading alone, keeping nothing", read, "");
    }
    sqlite3_close(plain);
    sqlite3_close(unlocked);
    if (checksum == 42) std::printf(" ");  // keeps the reads
}

void cancelLatency(const QString& dir)
{
    ConnectionPtr c = openSqlite(dir + QStringLiteral("/large.db"));
    c->SetCommandTimeout(600);
    std::vector<double> latencies;
    double waitCpu = 0, waitWall = 0;
    for (int i = 0; i < 5; ++i) {
        RecordsetPtr rs = Recordset::create();
        // A statement that runs for minutes: a sort of a self-join.
        (void)rs->Open(QStringLiteral("SELECT count(*) FROM big a JOIN big b ON a.qty = b.qty"), c, adOpenStatic,
                       adLockReadOnly, adCmdText | adAsyncExecute);
        const double cpu0 = threadCpuMs();
        QElapsedTimer wall;
        wall.start();
        // The waiting thread polls State as a UI timer would: every 10 ms.
        while (wall.elapsed() < 500) QThread::msleep(10), (void)rs->State();
        waitCpu += threadCpuMs() - cpu0;
        waitWall += wall.nsecsElapsed() / 1e6;
        QElapsedTimer t;
        t.start();
        (void)rs->Cancel();
        while (rs->State() == adStateExecuting) QThread::usleep(100);
        latencies.push_back(t.nsecsElapsed() / 1e6);
    }
    // The same polling loop with nothing running: what the polling itself costs.
    const double idle0 = threadCpuMs();
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < qint64(waitWall)) QThread::msleep(10);
    const double idleCpu = threadCpuMs() - idle0;
    std::sort(latencies.begin(), latencies.end());
    std::printf("cancel to State 0: median %.2f ms, worst %.2f ms over %zu runs (goal <= 100 ms)\n",
                latencies[latencies.size() / 2], latencies.back(), latencies.size());
    std::printf("  waiting thread: %.2f ms CPU over %.0f ms of asynchronous execution; the same 10 ms polling loop "
                "with nothing running: %.2f ms CPU\n",
                waitCpu, waitWall, idleCpu);
}

void catalog(const QString& dir)
{
    const QString db = dir + QStringLiteral("/catalog.db");
    makeCatalog(db);
    const QString shellSql =
        QStringLiteral("SELECT m.name, p.* FROM sqlite_schema AS m JOIN pragma_table_info(m.name) AS p "
                       "WHERE m.type IN ('table','view')");
    // Native and shell take turns, so that each ratio compares figures taken under the same load.
    std::vector<double> nativeWall, nativeCpu, shellWall, shellCpu, wallRatios, cpuRatios;
    long calls = 0;
    long rows = 0;
    for (int i = 0; i < 5; ++i) {
        ConnectionPtr c = openSqlite(db);
        const long calls0 = c->ProviderCalls();
        const double cpu0 = processCpuMs();
        QElapsedTimer t;
        t.start();
        Result<RecordsetPtr> tables = c->OpenSchema(adSchemaTables);
        Result<RecordsetPtr> columns = c->OpenSchema(adSchemaColumns);
        nativeWall.push_back(t.nsecsElapsed() / 1e6);
        nativeCpu.push_back(processCpuMs() - cpu0);
        calls = c->ProviderCalls() - calls0;
        rows = columns ? columns.value()->RecordCount() : -1;
        const ProcessRun shell = processRun(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), db, shellSql});
        shellWall.push_back(shell.ms);
        shellCpu.push_back(shell.userMs + shell.systemMs);
        wallRatios.push_back(nativeWall.back() / shell.ms);
        cpuRatios.push_back(nativeCpu.back() / shellCpu.back());
    }
    std::printf(
        "catalog 5,000 tables x 20 columns (%ld column rows), table list and every column, medians of 5: native "
        "%.0f ms wall, %.0f ms CPU in %ld provider calls; sqlite3 shell (the whole program) %.0f ms wall, %.0f "
        "ms CPU; ratios wall %.2f, CPU %.2f (goal <= 1.5)\n",
        rows, median(nativeWall), median(nativeCpu), calls, median(shellWall), median(shellCpu), median(wallRatios),
        median(cpuRatios));

    // Per-table look-ups as the designer makes them, all served by one bulk read.
    {
        ConnectionPtr c = openSqlite(db);
        const long calls0 = c->ProviderCalls();
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < 5000; ++k)
            (void)c->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("table_%1").arg(k)});
        std::printf("  5,000 per-table column look-ups, native: %.0f ms, %ld provider calls\n", t.nsecsElapsed() / 1e6,
                    c->ProviderCalls() - calls0);
    }

    // Through ODBC: the SQLite ODBC driver registered for this process (main).
    for (int tablesWanted : {50, 5000}) {
        ConnectionPtr c = Connection::create();
        const Status st = c->Open(QStringLiteral("Driver={TVL SQLite3};Database=%1").arg(db));
        if (st.failed()) {
            std::printf("  ODBC: %s\n", qPrintable(st.description()));
            return;
        }
        const long calls0 = c->ProviderCalls();
        QElapsedTimer t;
        t.start();
        (void)c->OpenSchema(adSchemaTables);
        for (int k = 0; k < tablesWanted; ++k)
            (void)c->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("table_%1").arg(k)});
        std::printf("  ODBC: table list + columns of %d tables: %.0f ms, %ld provider calls\n", tablesWanted,
                    t.nsecsElapsed() / 1e6, c->ProviderCalls() - calls0);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], "--fetch-only") == 0)
        return fetchOnly(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/tvl-bench-connection");
    QDir().mkpath(dir);
    registerOdbcDrivers(dir, {{QStringLiteral("TVL SQLite3"), QStringLiteral(TVL_SQLITE_ODBC_DRIVER)},
                              {QStringLiteral("TVL PostgreSQL"), QStringLiteral(TVL_PG_ODBC_DRIVER)}});
    QStringList parts;
    for (int i = 3; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
    const auto wanted = [&parts](const char* part) { return parts.isEmpty() || parts.contains(QLatin1String(part)); };
    if (wanted("fetch") || wanted("process") || wanted("repeat")) makeLarge(dir + QStringLiteral("/large.db"));
    if (wanted("fetch")) fullFetch(dir);
    if (wanted("process")) wholeProcessFetch(dir);
    if (wanted("repeat")) repeatedQueries(dir);
    if (wanted("cancel")) cancelLatency(dir);
    if (wanted("catalog")) catalog(dir);
    if (wanted("sqliteodbc")) sqliteOdbcFetch(dir, 3);
    if (wanted("postgres")) postgresFetch(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString(), 5);
    return 0;
}
