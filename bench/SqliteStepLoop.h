#pragma once
// The plain reference loop of the SQLite fetch figures: every row stepped, every column read in its
// stored type, nothing kept. Adds to `checksum` so that the reads are not optimised away; answers
// the rows read.
#include <sqlite3.h>

inline long long stepEveryColumn(sqlite3_stmt* stmt, long long& checksum)
{
    const int columns = sqlite3_column_count(stmt);
    long long rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: checksum += sqlite3_column_int64(stmt, c); break;
            case SQLITE_FLOAT: checksum += (long long)sqlite3_column_double(stmt, c); break;
            case SQLITE_NULL: break;
            default: checksum += sqlite3_column_bytes(stmt, c) + (sqlite3_column_text(stmt, c) ? 1 : 0); break;
            }
        }
        ++rows;
    }
    return rows;
}
