/*
 * Times a recordset fetch of the large SQLite table through the "TVL SQLite3" ODBC driver against
 * plain ODBC loops that read every value as text. Each round runs the default-settings loop, the
 * StepAPI=1 loop and the recordset fetch in that order, each wrapped in processTimes for wall and
 * CPU time. Two SideBySide collectors pair the same fetch with each loop and keep per-round
 * ratios, whose medians are printed. Any failed step ends the process through fail.
 */
#include "SqliteOdbcFetch.h"

#include "bench/BenchFigures.h"
#include "bench/LargeTable.h"
#include "platform/data/Connection.h"

#include <cstdio>
#include <sql.h>
#include <sqlext.h>
#include <vector>

using namespace tvl;
using namespace tvlbench;

namespace {

const char* const kSelect = "SELECT * FROM big";
constexpr long kRows = 1000000;

// Exits with status 1 instead of returning, so a broken run never yields a figure.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "SQLite through ODBC: %s\n", what);
    std::exit(1);
}

// The plain loop: connects with the driver's settings given (after the database), runs the
// statement and reads every value of every row as text, the form the driver holds it in; nothing
// kept.
void plainLoop(const QString& db, const QString& settings)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // The ODBC 3 version has to be set on the environment before a connection handle is allocated
    // from it.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    // The settings follow the database, e.g. "Driver={TVL
    // SQLite3};Database=<db>;NoCreat=1;StepAPI=1".
    const QByteArray text = QStringLiteral("Driver={TVL SQLite3};Database=%1;%2").arg(db, settings).toUtf8();
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())),
                                        SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
        fail("the plain loop cannot connect");
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    if (!SQL_SUCCEEDED(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kSelect)), SQL_NTS)))
        fail("the plain loop's statement failed");
    SQLSMALLINT columns = 0;
    SQLNumResultCols(st, &columns);
    long rows = 0;
    SQLLEN checksum = 0;
    // Longer values are cut to this buffer, but the indicator still gives their full length, so
    // the checksum counts it.
    char value[512];
    while (SQL_SUCCEEDED(SQLFetch(st))) {
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
            SQLLEN indicator = 0;
            SQLGetData(st, c, SQL_C_CHAR, value, sizeof value, &indicator);
            // Summing the lengths makes each read's result used; a NULL adds SQL_NULL_DATA (-1).
            checksum += indicator;
        }
        ++rows;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    // Exactly kRows rows must come back, and a zero checksum means no value was read.
    if (rows != kRows || checksum == 0) fail("the plain loop read another number of rows");
}

void recordsetFetch(const QString& db)
{
    ConnectionPtr c = Connection::create();
    c->SetCommandTimeout(600);
    if (c->Open(QStringLiteral("Driver={TVL SQLite3};Database=%1").arg(db)).failed()) fail("cannot connect");
    Result<RecordsetPtr> rs = c->ExecuteQuery(QString::fromLatin1(kSelect));
    // The fetch counts only if the recordset holds every row.
    if (!rs || rs.value()->RecordCount() != kRows) fail("the fetch failed");
}

}  // namespace

void sqliteOdbcFetch(const QString& dir, int runs)
{
    const QString db = largeDatabase(dir);
    // The references: the loop with the driver's defaults, which read the whole result into memory
    // when the statement runs, and with the settings the recordset's connection gives the driver
    // (rows read from SQLite as they are fetched).
    SideBySide defaults, same;
    // The three runs take turns within a round, so each ratio compares runs under the same load.
    for (int i = 0; i < runs; ++i) {
        const WallAndCpu loop = processTimes([&] { plainLoop(db, QStringLiteral("NoCreat=1")); });
        const WallAndCpu stepLoop = processTimes([&] { plainLoop(db, QStringLiteral("NoCreat=1;StepAPI=1")); });
        const WallAndCpu fetch = processTimes([&] { recordsetFetch(db); });
        // The same fetch is paired with both loops, so defaults and same share their recordset
        // figures.
        defaults.add(fetch, loop);
        same.add(fetch, stepLoop);
    }
    std::printf("SQLite through its ODBC driver, 1,000,000 rows x 10 columns, medians of %d: recordset %.0f ms wall, "
                "%.0f ms CPU; plain ODBC loop reading every value as text %.0f ms wall, %.0f ms CPU; medians of the "
                "side-by-side ratios: wall %.2f, CPU %.2f (goal <= 1.3)\n",
                runs, median(defaults.wall), median(defaults.cpu), median(defaults.referenceWall),
                median(defaults.referenceCpu), median(defaults.wallRatios), median(defaults.cpuRatios));
    std::printf("  the same loop with the recordset's settings for the driver (StepAPI=1) %.0f ms wall, %.0f ms CPU; "
                "ratios wall %.2f, CPU %.2f\n",
                median(same.referenceWall), median(same.referenceCpu), median(same.wallRatios), median(same.cpuRatios));
}
