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
// The driver writes a floating-point number to 15 significant digits only (0.30000000000000004 as
// "0.3"), so a query is run inside another that writes each value of storage class real to 18
// significant digits itself, which read back as the same double (so on a million generated doubles
// of every exponent and the edges of the range; the library's own printf misses the last digit of
// 17 on some above 1e105); the infinities stay "Inf" and "-Inf", and minus zero is "0.0", as SQLite
// writes it everywhere:
//
//   WITH tvl_rows("1", "2", ...) AS (<the query>
//   ) SELECT CASE WHEN typeof("1") = 'real' THEN printf('%!.18g', "1") ELSE "1" END, ... FROM tvl_rows
//
// The query stands whole and unchanged inside the parentheses (a line feed before the closing one
// ends a comment it may end with); its columns are renamed by position, so names it repeats or
// leaves out stand as well, and the rows keep its order. Other values pass unchanged, in their own
// storage class, and so does every value of a column of TEXT affinity, which holds no real. The name of the rows is one the query's text does not hold. Only a query that
// can stand there is run so: one that begins with SELECT or VALUES, or with WITH and then a SELECT;
// another (a PRAGMA, an INSERT ... RETURNING, a WITH before a change) runs as it is, its reals to
// 15 digits. So does one that calls random() or randomblob(): SQLite may evaluate a column of the
// inner query once for each time the outer one names it, which would give its class and its value
// from two different draws.
//
// The field types and affinities are those of the query itself, described before it is run so.
#include "OdbcBlockFetch.h"
#include "platform/data/Recordset.h"
#include "platform/data/sqlite/SqliteTypes.h"

#include <QString>
#include <functional>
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
std::vector<sqlite::Affinity> sqliteAffinities(void* stmt, const std::vector<FieldInfo>& fields);

// The statement that reads the query's rows with every real to 18 significant digits, given the
// affinity of each of its columns (a column of TEXT affinity holds no real and passes as it is),
// or an empty string when none of them can hold a real or the query cannot stand inside another
// (see above).
QString storedTextQuery(const QString& sql, const std::vector<sqlite::Affinity>& affinities);

// Prepares the statement (an SQLHSTMT prepared from sql, its columns of those affinities) again
// as storedTextQuery(sql, affinities) where the query can be read so; else leaves it as it is.
// `call` makes the driver's call (so that a cancel reaches it). False when the driver refused the
// statement.
bool prepareStoredText(void* stmt, const QString& sql, const std::vector<sqlite::Affinity>& affinities,
                       const std::function<short(const std::function<short()>&)>& call);

// The rows of an executed statement, each value read as the driver's text and classified (above),
// into writer, up to maxRecords (0: all); 'cancelled' once calls.cancel is set, fetchFailed() when
// a fetch fails.
Status fetchStoredText(void* stmt, Recordset::RowWriter& writer, const std::vector<sqlite::Affinity>& affinities,
                       long maxRecords, const FetchCalls& calls, const QString& source,
                       const std::function<Status()>& fetchFailed);

}  // namespace tvl::odbc
