#pragma once
// Where the values of a moment lie in the order of a column's index, for a date or time literal
// (DateComparisonText.h). An index orders texts by their characters, so a moment's values lie
// by the time they are written in: the moment itself, or that time shifted by their offset from
// UTC (at most 14:59 either way, as SQLite's julianday() reads them; a text of 2022-01-01 24:30 is
// 2022-01-02 00:30), after a blank, a T or several. The bounds are built from the literal's
// numbers, never cut from its text.
#include "designer/sqlgen/MomentSql.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tvl::sqlgen {

// A literal's moment to the minute: its day (a julian day number; none for a time alone) and
// minute of the day, and whether it is written to a part of a millisecond (four digits of a
// second or more).
struct LiteralMoment {
    qint64 day = 0;
    int minute = 0;
    bool subMillisecond = false;
    bool operator<(const LiteralMoment& o) const { return day != o.day ? day < o.day : minute < o.minute; }
};
// The moment of a literal's text (between its quotes) of the kind: a date as IsoDateOf reads one,
// or with its offset as IsoZonedMomentOf does (its instant in UTC), a time as IsoTimeOf does.
// Nothing for another text.
std::optional<LiteralMoment> LiteralMomentOf(QStringView text, MomentKind kind);

// The texts [from, to) of the index that hold every text with a moment within a minute of the
// literal's: every text below `from` is one with no moment (compared as stored) or with one before
// it, every text from `to` on one with none or with one after it. `from` empty: no text lies below.
// Numbers (julian days) and blobs lie outside every text span.
struct TextSpan {
    QString from;
    QString to;
};
TextSpan TextSpanOf(const LiteralMoment& moment, MomentKind kind);

// A range of the column's index, [low, high) as SQL: texts between quotes, or julian day numbers
// the function computes; `low` or `high` empty where the range has no such bound. Numbers sort
// below texts, so a range holds numbers only or texts only. `items`: the literals (MomentBound::item)
// whose values it was built to hold.
struct IndexRange {
    QString low;
    QString high;
    bool numbers = false;
    std::vector<size_t> items;
};

// A literal's moment, the literal as SQL and its place among the comparison's values.
struct MomentBound {
    LiteralMoment moment;
    QString text;
    size_t item = 0;
};

// The ranges that hold every value whose moment lies from a minute of `low` to a minute of `high`
// (no bound for none): on a date column the julian day numbers, then the texts, in the index's
// order. With no lower bound one range holds both (every number lies below every text).
std::vector<IndexRange> RangesFromTo(const std::optional<MomentBound>& low, const std::optional<MomentBound>& high,
                                     const QString& function, MomentKind kind);
// The julian day numbers surely between two literals' moments, [f(low) + d, f(high) - d) (the
// function reads a number to the millisecond), on a date column where `low` is four minutes or more
// before `high` (so that the bounds increase); nothing else.
std::optional<IndexRange> DayNumbersBetween(const MomentBound& low, const MomentBound& high, const QString& function,
                                            MomentKind kind);
// The ranges of each literal's moment (RangesFromTo(b, b)), those that meet joined, in the index's order.
std::vector<IndexRange> RangesOf(std::vector<MomentBound> bounds, const QString& function, MomentKind kind);

// `field` in one range: F >= low AND F < high (a range of numbers tested from its top, so that a
// text is out at the first comparison).
QString InRangeSql(const QString& field, const IndexRange& range);
// `field` in one range where the index is to search it: first on `stored`, the field as stored
// (AsStoredSql(field)), which decides a row read in full at the cost of a plain comparison, then on
// the field, which the index searches (and which holds wherever the first does, so that the two
// mean the first).
QString SearchedRangeSql(const QString& field, const QString& stored, const IndexRange& range);
// The ranges with those of texts first: most rows hold texts, and a row in a range of texts is then
// in at once.
std::vector<IndexRange> TextsFirst(const std::vector<IndexRange>& ranges);
// `field` in one of the ranges: SearchedRangeSql of each, joined by OR, the ranges of texts first.
QString InRangesSql(const QString& field, const QString& stored, const std::vector<IndexRange>& ranges);

// The CASE that finds `field` among increasing `bounds` (SQL) by halving them, a few comparisons
// a row, and gives the SQL of the gap it lies in: leaves[k] below bounds[k], the last leaf above
// them all (so a NULL, which no comparison places, gets it: a constant there is NULL for NULL).
QString SearchSql(const QString& field, const QStringList& bounds, const QStringList& leaves);

}  // namespace tvl::sqlgen
