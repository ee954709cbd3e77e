#pragma once
// The plain reference loops of the SQLite fetch figures: every row stepped, every column read in its
// stored type, nothing kept. Each adds to `checksum` so that the reads are not optimised away and
// answers the rows read.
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

// The same reading the way the recordset's connection reads: each cell looked up once
// (sqlite3_column_value) and read from there. Opened without SQLite's per-call locking
// (SQLITE_OPEN_NOMUTEX), it is the least the recordset's own reading costs.
inline long long stepEveryValue(sqlite3_stmt* stmt, long long& checksum)
{
    const int columns = sqlite3_column_count(stmt);
    long long rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            sqlite3_value* v = sqlite3_column_value(stmt, c);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: checksum += sqlite3_value_int64(v); break;
            case SQLITE_FLOAT: checksum += (long long)sqlite3_value_double(v); break;
            case SQLITE_NULL: break;
            default: checksum += (sqlite3_value_text(v) ? 1 : 0) + sqlite3_value_bytes(v); break;
            }
        }
        ++rows;
    }
    return rows;
}
