#pragma once
// Values through the SQLite ODBC driver, read as SQLite stores them. The driver holds every value
// as text: an integer as its digits, a floating-point number as SQLite writes it to 15 significant
// digits ("0.3", "3.0", "1.0e+308", "Inf"), a blob as a literal (X'00FF'). Its typed conversions
// change values (3.5 in an INTEGER column becomes 3, 'abc' in a BOOLEAN column False), so each value
// is read as that text and classified by the storage class SQLite keeps it in, given the column's
// affinity (sqlite/SqliteTypes.h); the row writer then takes it as it takes the native provider's.
//  - X'hex' is a blob. (A text of that very form reads as a blob too: the driver writes both alike.)
//  - In a column of TEXT affinity any other value is a text: SQLite stores numbers there as text.
//  - Elsewhere a text as SQLite writes an integer (-?[1-9][0-9]* or 0, within 64 bits) is that
//    integer, one as it writes a floating-point number (digits, a point and digits, an optional
//    exponent; Inf, -Inf) that double, any other text a text. In a column of BLOB affinity (no
//    declared type, an expression) a text that reads so exactly is taken for the number.
// A double keeps the 15 significant digits the driver gives; the library's further digits are not
// reachable through it.
#include "OdbcBlockFetch.h"
#include "platform/data/Recordset.h"
#include "platform/data/sqlite/SqliteTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace tvl::odbc {

// The cell of a value given as the driver's text. A blob's bytes are decoded into scratch, which
// must live until the cell is written.
Recordset::RowWriter::Cell sqliteStoredCell(std::string_view text, sqlite::Affinity affinity, std::string& scratch);

// The field type of a result column (1-based) of a described statement (an SQLHSTMT) on the
// driver's connection (an SQLHDBC), from the declared type the driver names: a column of no table
// (an expression) and one declared without a type are Variant, their values of any class. (The
// driver names both, and a column declared "varchar", alike: the table's own declaration decides.)
int sqliteFieldType(void* dbc, void* stmt, int column);

// The affinity of each field of a described statement, by the declared type the driver names;
// a Variant field has BLOB affinity.
std::vector<sqlite::Affinity> sqliteAffinities(void* stmt, const Recordset::RowWriter& writer);

// The rows of an executed statement, each value read as the driver's text and classified (above),
// into writer, up to maxRecords (0: all); 'cancelled' once calls.cancel is set, fetchFailed() when
// a fetch fails.
Status fetchStoredText(void* stmt, Recordset::RowWriter& writer, const std::vector<sqlite::Affinity>& affinities,
                       long maxRecords, const FetchCalls& calls, const QString& source,
                       const std::function<Status()>& fetchFailed);

}  // namespace tvl::odbc
