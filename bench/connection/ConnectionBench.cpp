// Prints the connection layer's figures beside the sqlite3 shell:
//  - full fetch of 1,000,000 rows x 10 mixed columns into a client-side recordset (time ratio to
//    the shell and to a plain loop over sqlite3_step reading every column in this process, peak
//    memory against the CSV size of the data);
//  - Cancel to State 0 on a long-running asynchronous statement, and the CPU the waiting
//    thread spends;
//  - table list and all columns of 5,000 tables x 20 columns, natively and through ODBC
//    (provider calls).
// The databases are generated on first use in the work folder (default /tmp/tvl-bench-connection).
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

using namespace tvl;

namespace {

long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(strlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

ConnectionPtr openSqlite(const QString& path, bool create = false)
{
    ConnectionPtr c = Connection::create();
    const Status st = c->Open(QStringLiteral("Provider=SQLite;Data Source=%1%2").arg(path, create ? QStringLiteral(";Mode=ReadWriteCreate") : QString()));
    if (st.failed()) {
        std::fprintf(stderr, "open %s: %s\n", qPrintable(path), qPrintable(st.description()));
        std::exit(1);
    }
    return c;
}

void run(const ConnectionPtr& c, const QString& sql)
{
    const Status st = c->Execute(sql);
    if (st.failed()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), qPrintable(st.description()));
        std::exit(1);
    }
}

void makeLarge(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    std::printf("generating %s ...\n", qPrintable(path));
    ConnectionPtr c = openSqlite(path + QStringLiteral(".tmp"), true);
    c->SetCommandTimeout(600);
    run(c, QStringLiteral("CREATE TABLE big (id integer PRIMARY KEY, qty integer, price real, ratio double, "
                          "name varchar(20), note text, made date, amount numeric(12,2), active boolean, code varchar(8))"));
    run(c, QStringLiteral(
               "INSERT INTO big WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 1000000) "
               "SELECT i, i % 977, (i % 10007) / 7.0, i / 3.0, 'name ' || (i % 5003), 'note text number ' || i, "
               "date('2000-01-01', '+' || (i % 9000) || ' days'), (i % 100000) / 100.0, i % 2, printf('C%06d', i % 999999) FROM s"));
    (void)c->Close();
    QFile::rename(path + QStringLiteral(".tmp"), path);
}

void makeCatalog(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    std::printf("generating %s ...\n", qPrintable(path));
    ConnectionPtr c = openSqlite(path + QStringLiteral(".tmp"), true);
    run(c, QStringLiteral("BEGIN"));
    for (int t = 0; t < 5000; ++t) {
        QStringList cols;
        for (int k = 0; k < 20; ++k)
            cols << QStringLiteral("col_%1 %2").arg(k).arg(k % 3 == 0 ? "integer" : k % 3 == 1 ? "varchar(40)" : "real");
        run(c, QStringLiteral("CREATE TABLE table_%1 (%2)").arg(t).arg(cols.join(QStringLiteral(", "))));
    }
    run(c, QStringLiteral("COMMIT"));
    (void)c->Close();
    QFile::rename(path + QStringLiteral(".tmp"), path);
}

double shellMs(const QString& db, const QString& sql, const QString& output = QStringLiteral("/dev/null"), int repeat = 3)
{
    double best = 1e18;
    for (int i = 0; i < repeat; ++i) {
        QProcess p;
        p.setStandardOutputFile(output);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), db, sql});
        p.waitForFinished(-1);
        best = std::min(best, t.nsecsElapsed() / 1e6);
        if (p.exitCode() != 0) {
            std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
            return -1;
        }
    }
    return best;
}

// The least any fetch can cost: one pass of sqlite3_step reading every column in its stored
// type, keeping nothing. Best of three, in milliseconds.
double plainLoopMs(const QString& db, const QString& sql)
{
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(db).constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "open %s: %s\n", qPrintable(db), sqlite3_errmsg(handle));
        std::exit(1);
    }
    double best = 1e18;
    long long checksum = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: checksum += sqlite3_column_int64(stmt, c); break;
                case SQLITE_FLOAT: checksum += (long long)sqlite3_column_double(stmt, c); break;
                case SQLITE_NULL: break;
                default: checksum += sqlite3_column_bytes(stmt, c) + (sqlite3_column_text(stmt, c) ? 1 : 0); break;
                }
            }
        }
        sqlite3_finalize(stmt);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    sqlite3_close(handle);
    if (checksum == 42) std::printf(" ");  // keeps the reads
    return best;
}

void fullFetch(const QString& dir)
{
    const QString db = dir + QStringLiteral("/large.db");
    makeLarge(db);
    const QString sql = QStringLiteral("SELECT * FROM big");
    const QString csv = dir + QStringLiteral("/large.csv");
    shellMs(db, sql, csv, 1);
    const double csvMb = QFileInfo(csv).size() / 1048576.0;
    QFile::remove(csv);

    ConnectionPtr c = openSqlite(db);
    c->SetCommandTimeout(600);
    const long rssBefore = statusKb("VmRSS:");
    double best = 1e18;
    long peakKb = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
        const double ms = t.nsecsElapsed() / 1e6;
        if (!rs || rs.value()->RecordCount() != 1000000) {
            std::fprintf(stderr, "fetch failed\n");
            std::exit(1);
        }
        best = std::min(best, ms);
        peakKb = std::max(peakKb, statusKb("VmHWM:"));
    }
    const double shell = shellMs(db, sql);
    const double loop = plainLoopMs(db, sql);
    const double memMb = (peakKb - rssBefore) / 1024.0;
    std::printf("full fetch 1,000,000 rows x 10 columns: recordset %.0f ms, sqlite3 shell %.0f ms, ratio %.2f (goal <= 1.5)\n",
                best, shell, best / shell);
    std::printf("  plain sqlite3_step loop reading every column, same process: %.0f ms, ratio %.2f (no goal: the "
                "floor of any fetch)\n", loop, best / loop);
    std::printf("  peak memory above the start %.0f MB, CSV of the data %.0f MB, ratio %.2f (goal <= 2.5)\n", memMb, csvMb,
                memMb / csvMb);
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
        (void)rs->Open(QStringLiteral("SELECT count(*) FROM big a JOIN big b ON a.qty = b.qty"), c, adOpenStatic, adLockReadOnly,
                 adCmdText | adAsyncExecute);
        const double cpu0 = threadCpuMs();
        QElapsedTimer wall;
        wall.start();
        // The waiting thread polls State as a UI timer would: every 10 ms.
        while (wall.elapsed() < 500)
            QThread::msleep(10), (void)rs->State();
        waitCpu += threadCpuMs() - cpu0;
        waitWall += wall.nsecsElapsed() / 1e6;
        QElapsedTimer t;
        t.start();
        (void)rs->Cancel();
        while (rs->State() == adStateExecuting)
            QThread::usleep(100);
        latencies.push_back(t.nsecsElapsed() / 1e6);
    }
    // The same polling loop with nothing running: what the polling itself costs.
    const double idle0 = threadCpuMs();
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < qint64(waitWall))
        QThread::msleep(10);
    const double idleCpu = threadCpuMs() - idle0;
    std::sort(latencies.begin(), latencies.end());
    std::printf("cancel to State 0: median %.2f ms, worst %.2f ms over %zu runs (goal <= 100 ms)\n",
                latencies[latencies.size() / 2], latencies.back(), latencies.size());
    std::printf("  waiting thread: %.2f ms CPU over %.0f ms of asynchronous execution; the same 10 ms polling loop "
                "with nothing running: %.2f ms CPU\n", waitCpu, waitWall, idleCpu);
}

void catalog(const QString& dir)
{
    const QString db = dir + QStringLiteral("/catalog.db");
    makeCatalog(db);
    double best = 1e18;
    long calls = 0;
    long rows = 0;
    for (int i = 0; i < 3; ++i) {
        ConnectionPtr c = openSqlite(db);
        const long calls0 = c->ProviderCalls();
        QElapsedTimer t;
        t.start();
        Result<RecordsetPtr> tables = c->OpenSchema(adSchemaTables);
        Result<RecordsetPtr> columns = c->OpenSchema(adSchemaColumns);
        best = std::min(best, t.nsecsElapsed() / 1e6);
        calls = c->ProviderCalls() - calls0;
        rows = columns ? columns.value()->RecordCount() : -1;
    }
    const double shell = shellMs(db, QStringLiteral("SELECT m.name, p.* FROM sqlite_schema AS m JOIN pragma_table_info(m.name) AS p "
                                                    "WHERE m.type IN ('table','view')"));
    std::printf("catalog 5,000 tables x 20 columns (%ld column rows): native %.0f ms in %ld provider calls, sqlite3 shell %.0f ms, "
                "ratio %.2f (goal <= 1.5)\n", rows, best, calls, shell, best / shell);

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

    // Through ODBC: the SQLite ODBC driver registered for this process.
    QFile ini(dir + QStringLiteral("/odbcinst.ini"));
    if (ini.open(QIODevice::WriteOnly | QIODevice::Text)) {
        ini.write("[TVL SQLite3]\nDriver=" TVL_SQLITE_ODBC_DRIVER "\n");
        ini.close();
    }
    qputenv("ODBCSYSINI", QFile::encodeName(dir));
    qputenv("ODBCINSTINI", "odbcinst.ini");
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
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/tvl-bench-connection");
    QDir().mkpath(dir);
    fullFetch(dir);
    cancelLatency(dir);
    catalog(dir);
    return 0;
}
