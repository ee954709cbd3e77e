#pragma once
// The SQL that reads a value's moment on an engine that keeps dates as text and reads them with a
// date function (its row's dateValueFunction: SQLite's julianday(), which reads an ISO text with
// or without seconds, after a blank or a T, with any fraction, Z or an offset, a time alone, a
// julian day number, and gives the day number to the millisecond, an offset taken off). What a
// comparison by date value means with these pieces is stated in DateComparisonText.h.
#include <QString>

namespace tvl::sqlgen {

// What the values of a column are read as: dates and times (a DATE or DATETIME column, a field of
// unknown type compared with a date) or times of day alone (a TIME column, whose times the
// function places on 2000-01-01).
enum class MomentKind { Date, Time };

// Whether the value x (an SQL expression) is of the kind that has a moment, where the function
// reads it: for dates a number (a julian day) or a text that begins with a day that exists
// ('2022-01-02 ...'; the function would read '2022-02-30' as 2 March); for times a text that
// begins with its time ('10:30 ...'). Neither takes a time alone for a day (the function places it
// on 2000-01-01), 'now', a number written as text, a blob or a text the function cannot read.
QString HasMomentSql(const QString& x, MomentKind kind);
// HasMomentSql for an x known to be a text.
QString HasMomentTextSql(const QString& x, MomentKind kind);
// The same, and the function reads it.
QString HoldsMomentSql(const QString& x, const QString& function, MomentKind kind);

// What the function rounds away from x's second: the seconds as written less the seconds it reads
// (its millisecond, rounded half up, carried into the next minute from 59.9995), in seconds; 0
// for a value written to the millisecond or less. Two values the function reads as one millisecond
// compare by it.
QString SubMillisecondSql(const QString& x);
// SubMillisecondSql(x) = 0, for an x the function reads: x has no part the function rounds away, or
// its seconds as written are those it reads (written seconds are below 60, so a difference less 60
// is never 0).
QString NoSubMillisecondSql(const QString& x);

// The seconds of x as a value equal to it by moment holds them, for an x the function reads: as
// written where x has a part of a millisecond (SubMillisecondSql), else as read. Of two values the
// function reads as one millisecond (so as one second of the minute: an offset is whole minutes),
// the parts of a millisecond are equal exactly where these are.
QString SecondsSql(const QString& x);

// x as stored, `+x`: a value with no affinity, so that a comparison with it converts neither side
// (SQL applies a column's numeric affinity to a text at every comparison, which costs a tenth of a
// row read in full) and every number lies below every text, on a column of any declared type. A
// column's name takes the + as it is, anything else in parentheses.
QString AsStoredSql(const QString& x);

// The moment of x as a row value: (f(x), SubMillisecondSql(x)), compared in that order; the second
// is read only where the first are equal. `subMillisecond` "0" where x is a literal written to the
// millisecond.
QString MomentRowSql(const QString& x, const QString& function, const QString& subMillisecond);

}  // namespace tvl::sqlgen
