#pragma once
// DAY, MONTH and YEAR on the SQLite provider's connections, so that the date parts the designer
// offers run there as written. Each reads a date the way SQLite's own date functions do for the
// forms a file holds: text 'YYYY-MM-DD', optionally followed by a time 'HH:MM[:SS[.fff]]' after a
// blank or a T, by a zone 'Z' or '+HH:MM' (the date is then the one in UTC) and by blanks, and a
// number as a Julian day. NULL and any other value give NULL.
struct sqlite3;

namespace tvl::sqlite {

// The SQLite result code of the registration (SQLITE_OK when all three are there).
int registerDateParts(sqlite3* db);

}  // namespace tvl::sqlite
