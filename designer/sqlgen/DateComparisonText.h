#pragma once
// One comparison on a date or time column written by moment, where the engine keeps dates as text
// and reads them with a date function f (its row's dateValueFunction: SQLite's julianday()), and a
// column may hold them in every form f reads ('2022-01-02', '2022-01-02 10:30', '...T10:30:00',
// '...10:30:00.123456', '...10:30:00Z', '...10:30:00+02:00', julian day numbers), as text f cannot
// read ('01/02/2022') or as other numbers (Unix seconds). What it means, row by row:
//   CASE WHEN m(F) and m(e) are moments THEN m(F) <op> m(e) ELSE F <op> e END
// for =, <>, <, <=, >, >= and [NOT] BETWEEN (every value a moment, or the comparison as stored),
// and [NOT] IN item by item as = of each. A value's moment m(x) is (f(x), s(x)): the instant f
// reads, to the millisecond and with its offset taken off, then the part of a second f rounds away
// (MomentSql.h: 10:30:00.123456 is after 10:30:00.123, 10:30:00.5 is 10:30:00.500). Which values
// have one (HasMomentSql):
// - on a date column, a julian day number and a text that begins with a day that exists, with or
//   without a time; not a time alone (f would place it on 2000-01-01), 'now' (the moment the
//   statement runs), a blob, a number written as text, or a day that does not exist ('2022-02-30',
//   which f reads as 2 March): those, like every value f cannot read, compare as stored;
// - on a TIME column, a text that begins with its time ('10:30', '10:30:00.000', '10:30+02:00');
//   every other value compares as stored.
// So a row that is not NULL is either = or <> a date, a list of n items and one of n + 1 agree on
// the items they share, and what a moment means never depends on the operator or the list.
//
// How it is written, so that the column's index serves it. With date or time literals only
// (values that are moments of the column's kind: DateOperandOf, TimeOperandOf), each literal's
// moment lies in a span of texts (MomentBounds.h: the days it may be written on, an offset away)
// and, on a date column, in a range of julian day numbers; the comparison is searched there and
// an exact test decides inside, reading f(F) once a row:
//   =        F >= 'from' AND F < 'to' AND E OR F < f(e) + d AND F >= f(e) - d AND E#
//   <, <=    F < 'to' AND (F >= '' AND F < 'from' OR X)          (a text below 'from' is before e)
//   >, >=    (F >= 'from' OR F < 5373485 AND F >= f(e) - d) AND (F >= 'to' OR X)
//   BETWEEN  the same from the low bound's span to the high bound's, the texts between the spans
//            and the day numbers more than d inside both bounds kept without X; IN of up to
//            kIndexedDateItems items: as =, over the spans and ranges of its items (those that meet
//            joined), each with E or E# of the items it holds, and where they are more than two,
//            f(F) IN (f(e1), ...) before them (a row outside them is then out at one reading of f
//            where the table is read in full)
//   <>, NOT IN: NOT of = and IN. NOT BETWEEN: NOT, as typed, before a CASE that gives 1 for the
//            texts between the spans, else places F among the bounds of the ranges and spans by
//            halving them: X in a span or near a bound's day number, 1 between, 0 outside.
//            A row outside every span and range is decided there, without f (but for a list's
//            f(F) IN (...)).
// Every bound of a range or span is compared on +F, the value as stored with no affinity
// (AsStoredSql), where every number lies below every text and nothing is converted: a range is
// written +F's test AND F's test (SearchedRangeSql), the second for the index to search, so that a
// table read in full puts a row out at one comparison as cheap as the plain one, and on a column of
// text affinity (where F would compare a number bound as text) a range of numbers holds no text.
// X is CASE coalesce(M, (S)) WHEN (S) THEN (S) ELSE H <> (S) END: M the comparison of moments, S
// as stored, H whether F has a moment; M is NULL where f cannot read a side. E, for = and IN, is M
// where F has a moment and else FALSE, NULL for NULL: a value equal to a literal as stored is that
// text (on a column that compares texts by their characters, SQLite's default), so it has the
// literal's moment. E# is E where F is a number (a range of numbers holds nothing else): f(F) and
// no part of a millisecond. Each range carries its own test, so that the index's search decides a
// row before the table's row is read. A longer list is E alone. With expressions (another column,
// a subquery, date('now')) X, each expression of more than a column's name read once per row in a
// subquery that names it; IN with expressions and IN (subquery) compare each value as a row (has a
// moment, day number or itself, part of a millisecond) over a table of the items, each read once.
#include "core/CriterionReading.h"
#include "core/ValueMeaning.h"
#include "designer/sqlgen/MomentSql.h"

#include <QString>
#include <vector>

namespace tvl::sqlgen {

// The IN lists of date literals up to this many items are searched through the spans of their
// items; longer ones are read item by item through one list.
inline constexpr size_t kIndexedDateItems = 32;

// Whether a comparison has the values its operator takes: one for =, <, ..., two for BETWEEN, at
// least one for IN or a subquery. Only such a comparison is written by moment; the writer never
// reads past the values the reading found.
bool HasItsValues(const Comparison& c);

// The height the text written for `c` may give its part of the expression's tree, as the engine
// counts it: its CASEs and comparisons, and the chain of ranges an IN list of literals is searched
// through (two an item).
long WrittenHeight(const Comparison& c);

// The text that stands for the comparison `c` of the reading, from its c.fieldAt to its c.end
// (after its last value or the ')' of its list), by moment through `function` for the field written
// `name`. `operands` says what each value is (DateOperandOf, TimeOperandOf: a literal of the kind, an
// expression); an IN (subquery) has none. `c` has its values (HasItsValues).
QString DateComparisonText(const CriterionReading& reading, const Comparison& c,
                           const std::vector<DateOperand>& operands, const QString& name, const QString& function,
                           MomentKind kind = MomentKind::Date);

}  // namespace tvl::sqlgen
