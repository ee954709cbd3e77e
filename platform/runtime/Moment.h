#pragma once
// A date and time that a QDateTime or a QTime cannot hold as the engine stored it: one with
// microseconds (PostgreSQL's timestamps: 2022-01-02 10:00:00.123456) or one with its UTC offset
// (2024-01-01 10:00:00+02:00). Values without either stay QDateTime (or QTime), so most code never
// sees this type; QVariant::toDateTime() gives the wall-clock reading to the millisecond and
// toString() the text a person reads (CellText.h's rule).
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace tvl {

struct Moment {
    QDateTime wall;          // the wall-clock date and time to the millisecond (no zone)
    int microseconds = 0;    // the microseconds beyond wall's milliseconds, 0 to 999
    bool timeAlone = false;  // a time value: wall's day is not shown
    bool hasOffset = false;
    int offsetSeconds = 0;  // east of UTC, where hasOffset

    // "2022-01-02 10:00:00.123456+02:00": the day (not of a time alone), the time with its
    // seconds, the fraction to the last digit that is not 0 (at least three digits), the offset.
    QString text() const;
    bool operator==(const Moment& other) const
    {
        return wall == other.wall && microseconds == other.microseconds && timeAlone == other.timeAlone &&
               hasOffset == other.hasOffset && offsetSeconds == other.offsetSeconds;
    }
};

// The order of two moments: by instant where either has a UTC offset (a moment without one counts
// as UTC, as SQLite's date functions read it), otherwise by wall-clock reading, to the microsecond.
// Two moments at one instant are equal whatever their offsets (10:00:00+02:00 and 08:00:00Z).
// A moment without an offset orders as its microseconds since 1970-01-01 (MomentMicros) order.
int CompareMoments(const Moment& a, const Moment& b);
// The count CompareMoments orders a moment by: its microseconds since 1970-01-01 UTC (the wall-clock
// reading less its offset; without an offset the reading itself). Of two moments that both have
// one, CompareMoments orders them as these counts; nothing for a moment no count orders so.
std::optional<qint64> MomentInstant(const Moment& value);
// The wall-clock reading of a moment in microseconds since 1970-01-01 (its offset not applied),
// and the moment of such a reading (no offset, not a time alone).
qint64 MomentMicros(const Moment& value);
Moment MomentOfMicros(qint64 us);

QVariant MomentValue(const Moment& value);
bool IsMoment(const QVariant& value);
Moment MomentOf(const QVariant& value);

// A UTC offset at the end of an ISO date and time text: "Z", "+02", "+0200", "+02:00", "-05:30";
// the length of the text before it and its seconds east of UTC, or nothing.
struct OffsetSuffix {
    qsizetype at = 0;
    int seconds = 0;
};
std::optional<OffsetSuffix> TrailingOffset(QStringView text);

}  // namespace tvl

Q_DECLARE_METATYPE(tvl::Moment)
