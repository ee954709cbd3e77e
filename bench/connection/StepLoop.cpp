// The reference program of the whole-process fetch: a plain C loop over sqlite3_step reading every
// column in its stored type, keeping nothing, in a process of its own (started, run to the last
// row, ended). Run by bench_connection: connection_step_loop <database> <statement> [as-recordset]
// "as-recordset" reads the way the recordset's connection does: the database opened without
// SQLite's per-call locking, each cell looked up once (sqlite3_column_value) and read from there.
#include "bench/SqliteStepLoop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    sqlite3* db = nullptr;
    const bool asRecordset = argc > 3 && std::strcmp(argv[3], "as-recordset") == 0;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY | (asRecordset ? SQLITE_OPEN_NOMUTEX : 0), nullptr) !=
        SQLITE_OK)
        return 1;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, argv[2], -1, &stmt, nullptr) != SQLITE_OK) return 1;
    long long checksum = 0;
    const long long rows = asRecordset ? stepEveryValue(stmt, checksum) : stepEveryColumn(stmt, checksum);
    std::printf("%lld %lld\n", rows, checksum);
    std::fflush(stdout);
    std::_Exit(0);  // the last row is read: what follows is no part of the figure
}
