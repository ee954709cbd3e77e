#pragma once
// One comparison on a date column written by date value, where the engine keeps dates as text
// (its row's dateValueFunction: SQLite's julianday) and a column may hold them in several forms
// ('2022-01-02', '2022-01-02 00:00:00', '2022-01-02T00:00:00'), as text the function cannot read
// ('01/02/2022') or as numbers (Unix seconds). What it means, row by row:
//   CASE WHEN f(F) IS NULL OR f(e) IS NULL THEN F <op> e ELSE f(F) <op> f(e) END
// (compared as stored where the function cannot read a side), so reading by date value never
// loses a row that compares equal as stored. How it is written:
// - With date literals only, >=, >, <, <= and BETWEEN: the ISO text range the bounds imply beside
//   that form, F >= '2024-08-01' AND (F >= '2024-08-01~' OR CASE ...), so the engine searches the
//   column's index and reads the function only for the rows of a bound's day. Every row the form
//   keeps lies in the range: a date in the ISO forms sorts by its day, and what the function
//   cannot read is compared as stored with a literal inside the range.
// - = and a short IN list of date literals: F IN (the ISO texts of each moment as engines write
//   them: '2022-01-02', '2022-01-02 00:00:00', '2022-01-02 00:00:00.000' and the same after a T, the literal itself among them), which the index serves item by item and a
//   scan reads with one look-up a row (for =, inside the day's range only).
//   Dates kept with a time zone, as day numbers, without seconds or with another number of digits
//   of a second are compared as stored (as the literal is typed); no row equal as stored is lost.
// - With an expression that is more than a column's name (a subquery, a function call): each
//   expression once per row, in a subquery that names it.
// - An IN list that holds expressions, and IN (subquery) on a date column: item by item, as = of
//   each, over a table of the items (VALUES or the subquery): coalesce(f(F), F) IN (SELECT
//   coalesce(f(v), v) ...), so the text keeps its depth however long the list is, each item is
//   read once, and IN (subquery) means what = (subquery) means.
// - A long IN list of date literals, <>, NOT BETWEEN: the CASE form alone (no range serves them).
#include "core/CriterionReading.h"
#include "core/ValueMeaning.h"

#include <QString>
#include <vector>

namespace tvl::sqlgen {

// The IN lists of date literals up to this many items are written with the ISO texts of each
// item; longer ones are compared through one list read by the date function.
inline constexpr size_t kIndexedDateItems = 32;

// The text that stands for the comparison `c` of the reading, from its c.fieldAt to its c.end
// (after its last value or the ')' of its list), by date value through `function` for the field written
// `name`. `operands` says what each value is (DateOperandOf); an IN (subquery) has none.
QString DateComparisonText(const CriterionReading& reading, const Comparison& c,
                           const std::vector<DateOperand>& operands, const QString& name, const QString& function);

}  // namespace tvl::sqlgen
