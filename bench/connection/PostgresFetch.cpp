#include "PostgresFetch.h"

#include "bench/BenchFigures.h"
#include "bench/PgServer.h"
#include "platform/data/Connection.h"
#include "platform/data/odbc/PostgresCursorFetch.h"

#include <QElapsedTimer>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <sys/mman.h>
#include <vector>

using namespace tvl;
using namespace tvlbench;

namespace {

constexpr long kRows = 1000000;
const char* const kSelect = "SELECT * FROM tvl_bench_exact";

void makeTable(const PgServer& server)
{
    PlainOdbc db(server, QStringLiteral("tvltest"));
    if (db.count("SELECT count(*) FROM pg_tables WHERE tablename = 'tvl_bench_exact'") == 1 &&
        db.count("SELECT count(*) FROM tvl_bench_exact") == kRows)
        return;
    std::printf("generating the PostgreSQL table of %ld rows ...\n", kRows);
    if (!db.run("DROP TABLE IF EXISTS tvl_bench_exact") ||
        !db.run(
            "CREATE TABLE tvl_bench_exact AS SELECT i AS id, i % 977 AS qty, ((i % 10007) / 7.0)::real AS price, "
            "(i / 3.0)::double precision AS ratio, ('name ' || (i % 5003))::varchar(20) AS name, "
            "'note text number ' || i AS note, "
            "timestamp '2000-01-01' + (i % 9000) * interval '1 day' + (i % 86400) * interval '1 second' + "
            "(i % 1000000) * interval '1 microsecond' AS made, "
            "(i * 1234567.8901)::numeric(20,4) AS amount, (i % 2 = 1) AS active, "
            "('C' || lpad((i % 999999)::text, 6, '0'))::varchar(8) AS code FROM generate_series(1, 1000000) AS s(i)"))
        failPg(QStringLiteral("cannot make the PostgreSQL table"));
}

struct Figures {
    double ms = 0;
    double cpuMs = 0;   // of this process (the server's work is not in it)
    double peakMb = 0;  // above the memory before the fetch
};

// Sets the peak back to what the process holds now, once the heap has handed back what earlier
// runs freed: the figure that follows is the next fetch's own.
long memoryBeforeKb()
{
    malloc_trim(0);
    resetPeakMemory();
    return statusKb("VmRSS:");
}

// How the plain loop reads the values: each in its own type (numbers as numbers, dates and times as
// the ODBC structure, text as UTF-16) one call per value, or the same bound to arrays of 256 rows
// (one call per block of rows), or each value as text (SQL_C_CHAR), as an export reads it.
enum class Reads { Typed, TypedBlocks, Text };

// The plain loop: every column of every row read, nothing kept.
Figures plainLoop(const PgServer& server, const QString& settings, Reads reads)
{
    const bool typed = reads != Reads::Text;
    PlainOdbc c(server, QStringLiteral("tvltest"), settings);
    const long before = memoryBeforeKb();
    const double cpu0 = processCpuMs();
    QElapsedTimer t;
    t.start();
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, c.dbc, &st);
    if (!SQL_SUCCEEDED(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kSelect)), SQL_NTS)))
        failPg(QStringLiteral("the plain loop's statement failed"));
    SQLSMALLINT columns = 0;
    SQLNumResultCols(st, &columns);
    std::vector<SQLSMALLINT> types;
    for (SQLUSMALLINT k = 1; k <= SQLUSMALLINT(columns); ++k) {
        SQLSMALLINT sqlType = 0, digits = 0, nullable = 0, nameLength = 0;
        SQLULEN size = 0;
        SQLCHAR name[256];
        SQLDescribeCol(st, k, name, sizeof name, &nameLength, &sqlType, &size, &digits, &nullable);
        if (!typed) {
            types.push_back(SQL_C_CHAR);
            continue;
        }
        switch (sqlType) {
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
        case SQL_TINYINT: types.push_back(SQL_C_SBIGINT); break;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE: types.push_back(SQL_C_DOUBLE); break;
        // Exact numbers as the driver's text: a double would drop their digits beyond 15.
        case SQL_NUMERIC:
        case SQL_DECIMAL: types.push_back(SQL_C_CHAR); break;
        case SQL_BIT: types.push_back(SQL_C_BIT); break;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP: types.push_back(SQL_C_TYPE_TIMESTAMP); break;
        default: types.push_back(SQL_C_WCHAR); break;
        }
    }
    long rows = 0;
    double checksum = 0;
    union {
        SQLBIGINT i;
        double d;
        unsigned char b;
        SQL_TIMESTAMP_STRUCT ts;
        SQLWCHAR text[2048];
    } value;
    SQLLEN indicator = 0;
    if (reads == Reads::TypedBlocks) {
        constexpr SQLULEN kRowsPerBlock = 256;
        SQLULEN fetched = 0;
        SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kRowsPerBlock), 0);
        SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
        std::vector<std::vector<char>> buffers(types.size());
        std::vector<std::vector<SQLLEN>> indicators(types.size(), std::vector<SQLLEN>(kRowsPerBlock));
        for (size_t k = 0; k < types.size(); ++k) {
            const SQLLEN width = types[k] == SQL_C_WCHAR  ? 256 * sizeof(SQLWCHAR)
                                 : types[k] == SQL_C_CHAR ? 48
                                                          : SQLLEN(sizeof value.ts);
            buffers[k].resize(size_t(width) * kRowsPerBlock);
            SQLBindCol(st, SQLUSMALLINT(k + 1), types[k], buffers[k].data(), width, indicators[k].data());
        }
        while (SQL_SUCCEEDED(SQLFetch(st))) {
            for (SQLULEN r = 0; r < fetched; ++r)
                for (const std::vector<SQLLEN>& column : indicators) checksum += double(column[r]);
            rows += long(fetched);
        }
    }
    while (reads != Reads::TypedBlocks && SQL_SUCCEEDED(SQLFetch(st))) {
        for (SQLUSMALLINT k = 1; k <= SQLUSMALLINT(columns); ++k) {
            SQLGetData(st, k, types[k - 1], &value, sizeof value, &indicator);
            checksum += double(indicator);
        }
        ++rows;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    Figures f;
    f.ms = t.nsecsElapsed() / 1e6;
    f.cpuMs = processCpuMs() - cpu0;
    f.peakMb = (statusKb("VmHWM:") - before) / 1024.0;
    if (rows != kRows || checksum < 0) failPg(QStringLiteral("the plain loop read %1 rows").arg(rows));
    return f;
}

// Bytes of the CSV text of the rows (values as PostgreSQL writes them, one separator each).
qint64 csvBytes(const PgServer& server)
{
    PlainOdbc c(server, QStringLiteral("tvltest"));
    return c.count(
        "SELECT sum(octet_length(concat_ws(',', id, qty, price, ratio, name, note, made, amount, active, code)) + 1) "
        "FROM tvl_bench_exact");
}

// The recordset as the designer's query run fills it: the host's connection string as given.
Figures recordsetFetch(const PgServer& server)
{
    ConnectionPtr c = Connection::create();
    c->SetCommandTimeout(600);
    const Status st =
        c->Open(server.connectionString(QStringLiteral("tvltest")), server.settings().user, server.settings().password);
    if (st.failed()) failPg(QStringLiteral("open: ") + st.description());
    const long before = memoryBeforeKb();
    Figures f;
    {
        const double cpu0 = processCpuMs();
        QElapsedTimer t;
        t.start();
        Result<RecordsetPtr> rs = c->ExecuteQuery(QString::fromLatin1(kSelect));
        f.ms = t.nsecsElapsed() / 1e6;
        f.cpuMs = processCpuMs() - cpu0;
        f.peakMb = (statusKb("VmHWM:") - before) / 1024.0;
        if (!rs || rs.value()->RecordCount() != kRows)
            failPg(QStringLiteral("the recordset fetch failed: ") +
                   (rs ? QString::number(rs.value()->RecordCount()) : rs.status().description()));
    }
    (void)c->Close();
    return f;
}

// Milliseconds to write once to every page of `mb` megabytes of memory fresh from the system (marked
// for 2 MB pages, as the recordset's store is): what holding the rows costs before any value is
// copied, which the plain loops, keeping nothing, never pay.
double freshMemoryMs(double mb)
{
    const size_t bytes = size_t(mb * 1048576.0);
    QElapsedTimer t;
    t.start();
    void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return -1;
    madvise(at, bytes, MADV_HUGEPAGE);
    auto* p = static_cast<volatile char*>(at);
    for (size_t i = 0; i < bytes; i += 4096) p[i] = 1;
    const double ms = t.nsecsElapsed() / 1e6;
    munmap(at, bytes);
    return ms;
}

}  // namespace

void postgresFetch(const QString& stateDir, int runs)
{
    const PgServer server(QStringLiteral(TVL_PG_SERVER_SCRIPT), stateDir);
    makeTable(server);
    const QString cursorMode = QStringLiteral(";UseDeclareFetch=1;Fetch=%1").arg(odbc::kPostgresFetchRows);
    std::vector<double> fetchMs, loopMs, textLoopMs, defaultLoopMs, blockLoopMs, ratios, textRatios, blockRatios,
        fetchPeak, defaultLoopPeak, fetchCpu, loopCpu, blockLoopCpu, touchMs, floorRatios;
    const qint64 csv = csvBytes(server);
    for (int i = 0; i < runs; ++i) {  // taking turns, so that each ratio is taken under the same load
        const Figures loop = plainLoop(server, cursorMode, Reads::Typed);
        const Figures fetch = recordsetFetch(server);
        const Figures text = plainLoop(server, cursorMode, Reads::Text);
        const Figures plain = plainLoop(server, QString(), Reads::Typed);
        const Figures blocks = plainLoop(server, cursorMode, Reads::TypedBlocks);
        fetchMs.push_back(fetch.ms);
        loopMs.push_back(loop.ms);
        textLoopMs.push_back(text.ms);
        defaultLoopMs.push_back(plain.ms);
        blockLoopMs.push_back(blocks.ms);
        ratios.push_back(fetch.ms / std::min(loop.ms, plain.ms));
        textRatios.push_back(fetch.ms / text.ms);
        blockRatios.push_back(fetch.ms / blocks.ms);
        fetchCpu.push_back(fetch.cpuMs);
        loopCpu.push_back(loop.cpuMs);
        blockLoopCpu.push_back(blocks.cpuMs);
        touchMs.push_back(freshMemoryMs(fetch.peakMb));
        floorRatios.push_back(fetch.ms / (std::min(loop.ms, plain.ms) + touchMs.back()));
        fetchPeak.push_back(fetch.peakMb);
        defaultLoopPeak.push_back(plain.peakMb);
    }
    const double csvMb = double(csv) / 1048576.0;
    std::printf(
        "PostgreSQL through ODBC, fetch 1,000,000 rows x 10 columns (medians of %d): recordset %.0f ms; plain ODBC "
        "loop with the same driver reading every value in its type %.0f ms in the driver's cursor mode, %.0f ms in its "
        "default mode; median of the side-by-side ratios to the faster of the two %.2f (goal <= 1.2)\n",
        runs, median(fetchMs), median(loopMs), median(defaultLoopMs), median(ratios));
    std::printf(
        "  the same loop reading every value as text, cursor mode: %.0f ms; median of the side-by-side ratios %.2f\n",
        median(textLoopMs), median(textRatios));
    std::printf("  the typed loop with the values bound to arrays of 256 rows, cursor mode: %.0f ms; median of the "
                "side-by-side ratios %.2f\n",
                median(blockLoopMs), median(blockRatios));
    std::printf(
        "  CPU time of this process (the server's not in it): recordset %.0f ms, typed loop %.0f ms, typed loop "
        "over arrays %.0f ms\n",
        median(fetchCpu), median(loopCpu), median(blockLoopCpu));
    std::printf("  writing once to as much fresh memory as the recordset holds: %.0f ms; median of the side-by-side "
                "ratios of the recordset to the faster plain loop plus that %.2f\n",
                median(touchMs), median(floorRatios));
    std::printf("  peak memory above the start: recordset %.0f MB, CSV of the rows %.0f MB, ratio %.2f (goal <= 1.3); "
                "the plain loop in the driver's default mode %.0f MB\n",
                median(fetchPeak), csvMb, median(fetchPeak) / csvMb, median(defaultLoopPeak));
}
