// The reference program of the whole-process fetch: a plain C loop over sqlite3_step reading every
// column in its stored type, keeping nothing, in a process of its own (started, run to the last
// row, ended). Run by bench_connection: connection_step_loop <database> <statement>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, argv[2], -1, &stmt, nullptr) != SQLITE_OK) return 1;
    const int columns = sqlite3_column_count(stmt);
    long long checksum = 0, rows = 0;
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
    std::printf("%lld %lld\n", rows, checksum);
    std::fflush(stdout);
    std::_Exit(0);  // the last row is read: what follows is no part of the figure
}
