#pragma once
// PostgreSQL's dates and times as the server writes them. Its ODBC driver reads a date, time or
// timestamp into the ODBC structure, also when asked for text, and that structure holds no
// 'infinity' or '-infinity' (they become today's date, or 9999-12-31 23:59:59), no day before
// year 1 (a date BC becomes the same day AD), no year after 9999, no 24:00:00 and no UTC offset (a
// timestamptz loses it: two instants may read alike). So a query whose result has such columns is
// run with those columns cast to text on the server:
//
//   SELECT v."1", v."2"::text, ... FROM (<the query>
//   ) AS v("1", "2", ...)
//
// The query stands whole and unchanged inside the parentheses (a line feed before the closing
// one ends a comment it may end with); its columns are renamed by position, so names it repeats
// or leaves out stand as well, and the rows keep its order. Only a query that can stand there is
// run so: one that begins with SELECT, VALUES, TABLE, WITH (without a data-modifying statement
// in it: PostgreSQL takes those only at the top) or a parenthesis; another runs as it is, its
// dates as the driver reads them.
//
// Each text is then read by the server's forms (Moment.h's ReadMoment): the ISO date and time
// of DateStyle ISO, with its fraction, its offset (+02, +05:30, +00:53:28), " BC", a year of five
// digits or more, 24:00:00, infinity and -infinity.
#include "platform/data/Recordset.h"
#include "platform/data/odbc/OdbcTypes.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

namespace tvl::odbc {

// The statement that reads the query's rows with the columns of class MomentText cast to text, or
// an empty string when the query has none or cannot stand inside another (see above).
QString momentTextQuery(const QString& sql, const std::vector<ValueClass>& classes);

// Prepares the statement (an SQLHSTMT prepared from sql) again as momentTextQuery(sql, classes) where
// it has columns to read so; where the query cannot be read so, those columns are read as the
// driver gives them (their class becomes Date). `call` makes the driver's call (so that a cancel
// reaches it). False when the driver refused the statement.
bool prepareMomentText(void* stmt, const QString& sql, std::vector<ValueClass>& classes,
                       const std::function<short(const std::function<short()>&)>& call);

// A date or time column's value as the server's text, into column c of the row being written: the
// common forms as the row writer reads them, the others as the moment they write; a text that
// writes no moment is kept as it is.
void writeMomentText(Recordset::RowWriter& writer, int c, QStringView text);

}  // namespace tvl::odbc
