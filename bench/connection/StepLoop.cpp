// The reference programs of the whole-process fetch, each in a process of its own (started, run to
// the last row, ended). Run by bench_connection: connection_step_loop <database> <statement> [mode]
//  - no mode: a plain C loop over sqlite3_step reading every column in its stored type, keeping
//    nothing;
//  - "as-recordset": reading the way the recordset's connection does (the database opened without
//    SQLite's per-call locking, each cell looked up once with sqlite3_column_value), keeping nothing;
//  - "kept": the same reading, every cell kept the way a recordset keeps it (SqliteKeptRows.h): the
//    limit of a fetch.
#include "bench/SqliteKeptRows.h"
#include "bench/SqliteStepLoop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    sqlite3* db = nullptr;
    const char* mode = argc > 3 ? argv[3] : "";
    const bool kept = std::strcmp(mode, "kept") == 0;
    const bool asRecordset = kept || std::strcmp(mode, "as-recordset") == 0;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY | (asRecordset ? SQLITE_OPEN_NOMUTEX : 0), nullptr) !=
        SQLITE_OK)
        return 1;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, argv[2], -1, &stmt, nullptr) != SQLITE_OK) return 1;
    long long checksum = 0;
    long long rows = 0;
    if (kept) {
        auto* keptRows = new tvlbench::KeptRows(stmt);  // not freed: the process ends with its rows
        rows = keptRows->fetch(stmt);
        checksum = keptRows->misfits();
    } else {
        rows = asRecordset ? stepEveryValue(stmt, checksum) : stepEveryColumn(stmt, checksum);
    }
    std::printf("%lld %lld\n", rows, checksum);
    std::fflush(stdout);
    std::_Exit(0);  // the last row is read: what follows is no part of the figure
}
