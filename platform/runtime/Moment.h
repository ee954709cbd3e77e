#pragma once
// A date and time that a QDateTime or a QTime does not hold as the engine stored it: one with
// microseconds (PostgreSQL's timestamps: 2022-01-02 10:00:00.123456), one with its UTC offset
// (2024-01-01 10:00:00+02:00), PostgreSQL's 'infinity' and '-infinity', and its time of day
// 24:00:00 (the end of a day, which it keeps apart from 00:00:00). Values without any of these stay
// QDateTime (or QTime), so most code never sees this type; a day before year 1 (Qt's negative
// years: -44 is 44 BC) or after 9999 is a QDateTime too.
//
// QVariant converts a Moment for code that reckons with Qt's types (a host included): toDateTime()
// gives the date and time to the millisecond with its offset where it has one (the same instant),
// toTime() a time's time of day, toDate() its day, each invalid (the conversion failing) where no
// such value holds it (infinity, 24:00:00, the day of a time alone); toString() the ISO 8601 text
// (isoText: 2022-01-02T10:00:00.123456, as QDateTime's conversion writes one with milliseconds).
// What a person reads is text() (CellText.h's rule).
//
// Installed with the host headers: a host that meets a Moment in a recordset's Value reads its
// members (value<tvl::Moment>()) and QVariant's conversions; the functions declared here are the
// library's own, not exported to hosts.
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace tvl {

struct Moment {
    QDateTime wall;          // the wall-clock date and time to the millisecond (no zone)
    int microseconds = 0;    // the microseconds beyond wall's milliseconds, 0 to 999
    bool timeAlone = false;  // a time value: wall's day is not shown (see endOfDay)
    bool hasOffset = false;
    int offsetSeconds = 0;  // east of UTC, where hasOffset (with seconds: an old local mean time)
    int infinity = 0;       // beyond every day: 1 'infinity', -1 '-infinity' (wall is not read)

    // The day of a time alone, and of a time of day 24:00:00 the day after it at midnight (so that
    // 24:00:00 orders after every other time).
    static QDate timeAloneDay() { return QDate(1899, 12, 30); }
    bool endOfDay() const { return timeAlone && wall.date() > timeAloneDay(); }
    // 24:00:00, as a time alone.
    static Moment endOfDayTime();

    // What a person reads: "2022-01-02 10:00:00.123456+02:00": the day (not of a time alone; a day
    // before year 1 as PostgreSQL writes it, "0044-03-15 ... BC"), the time with its seconds, the
    // fraction to the last digit that is not 0 (at least three digits), the offset (+HH:MM, and
    // :SS where it has seconds); a day at midnight without an offset as the day alone;
    // "infinity" and "-infinity".
    QString text() const;
    // The same with a T between the day and the time, the time always written, as QVariant
    // converts a QDateTime to text.
    QString isoText() const;
    // Neither infinity nor 24:00:00.
    bool finite() const;
    // The QDateTime of a date and time (with its offset where it has one: the same instant, to the
    // millisecond), the QTime of a time of day, the QDate of a day; *ok false where none holds it.
    QDateTime toDateTime(bool* ok) const;
    QTime toTime(bool* ok) const;
    QDate toDate(bool* ok) const;
    bool operator==(const Moment& other) const
    {
        return infinity == other.infinity &&
               (infinity != 0 ||
                (wall == other.wall && microseconds == other.microseconds && timeAlone == other.timeAlone &&
                 hasOffset == other.hasOffset && offsetSeconds == other.offsetSeconds));
    }
};

// The order of two moments: by instant where either has a UTC offset (a moment without one counts
// as UTC, as SQLite's date functions read it), otherwise by wall-clock reading, to the microsecond.
// Two moments at one instant are equal whatever their offsets (10:00:00+02:00 and 08:00:00Z).
// '-infinity' comes before every day and 'infinity' after; days before year 1 and after 9999 in
// their place; a time alone orders by its time of day, 24:00:00 last. A moment without an offset
// orders as its microseconds since 1970-01-01 (MomentMicros) order.
int CompareMoments(const Moment& a, const Moment& b);
// The count CompareMoments orders a moment by: its microseconds since 1970-01-01 UTC (the wall-clock
// reading less its offset; without an offset the reading itself); '-infinity' the smallest count
// and 'infinity' the largest. Of two moments that both have one, CompareMoments orders them as
// these counts; nothing for a day no count reaches (some 292,000 years either side of 1970).
std::optional<qint64> MomentInstant(const Moment& value);
// The wall-clock reading of a moment in microseconds since 1970-01-01 (its offset not applied;
// infinity the largest count, -infinity the smallest, a day beyond the counts the nearest count
// short of those), and the moment of such a reading (no offset, not a time alone).
qint64 MomentMicros(const Moment& value);
Moment MomentOfMicros(qint64 us);

QVariant MomentValue(const Moment& value);
bool IsMoment(const QVariant& value);
Moment MomentOf(const QVariant& value);

// The moment a text writes in the forms text() and isoText() write and PostgreSQL prints with its
// DateStyle ISO: a day "yyyy-mm-dd" (four digits or more) with an optional time
// "hh:mm[:ss[.ffffff]]" after a blank or a T, an optional offset (+hh, +hh:mm, +hh:mm:ss, Z) and an
// optional " BC"; a time alone (timeAlone) "hh:mm[:ss[.ffffff]]" up to 24:00:00 with an optional
// offset; "infinity", "-infinity". Nothing for another text or a day that does not exist.
std::optional<Moment> ReadMoment(QStringView text, bool timeAlone);

// A UTC offset at the end of an ISO date and time text: "Z", "+02", "+0200", "+02:00", "-05:30";
// the length of the text before it and its seconds east of UTC, or nothing.
struct OffsetSuffix {
    qsizetype at = 0;
    int seconds = 0;
};
std::optional<OffsetSuffix> TrailingOffset(QStringView text);

}  // namespace tvl

Q_DECLARE_METATYPE(tvl::Moment)
