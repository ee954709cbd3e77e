/*
 * Writes, reads, converts and orders Moment values. Text goes out through momentText, which serves
 * both text() and isoText(); they differ in the separator and in whether a bare midnight day is
 * shortened. Text comes in through ReadMoment, which hands a date to readDayAndTime or a time to
 * readTime and then readOffset; each of these advances one shared position `at`. Ordering and
 * counts split an instant into whole days since 1970 and microseconds within the day, so distant
 * days compare without overflow. countOf joins the two into one count and keeps its extremes for
 * infinity.
 */
#include "platform/runtime/Moment.h"

#include <QtNumeric>

#include <cstdlib>
#include <limits>

namespace tvl {

namespace {

// The static's initializer runs once, even with several threads calling at once. MomentValue calls
// this before wrapping a value, so QVariant can turn that Moment into text or Qt's date types.
void registerOnce()
{
    static const bool registered = [] {
        QMetaType::registerConverter<Moment, QString>([](const Moment& m) { return m.isoText(); });
        QMetaType::registerConverter<Moment, QDateTime>(&Moment::toDateTime);
        QMetaType::registerConverter<Moment, QTime>(&Moment::toTime);
        QMetaType::registerConverter<Moment, QDate>(&Moment::toDate);
        return true;
    }();
    (void)registered;
}

// Exactly two digits at `at`, checked against the end. `at` is not moved; callers step past the
// digits themselves.
bool twoDigits(QStringView text, qsizetype at, int* value)
{
    if (at + 2 > text.size() || !text[at].isDigit() || !text[at + 1].isDigit()) return false;
    *value = text[at].digitValue() * 10 + text[at + 1].digitValue();
    return true;
}

// The sign, hours and minutes are always written; seconds only when there are any. For example,
// -19800 gives "-05:30" and 3723 gives "+01:02:03".
QString offsetText(int offsetSeconds)
{
    const int seconds = std::abs(offsetSeconds);
    QString out = QString::asprintf("%c%02d:%02d", offsetSeconds < 0 ? '-' : '+', seconds / 3600, seconds / 60 % 60);
    if (seconds % 60 != 0) out += QString::asprintf(":%02d", seconds % 60);
    return out;
}

// The text of a moment; dayAlone: a day at midnight without an offset is written as the day alone.
QString momentText(const Moment& m, QChar between, bool dayAlone)
{
    // An infinite moment is written by its sign alone; wall is never read.
    if (m.infinity != 0) return m.infinity > 0 ? QStringLiteral("infinity") : QStringLiteral("-infinity");
    const QDate day = m.wall.date();
    const QTime time = m.wall.time();
    QString out;
    if (!m.timeAlone) {
        // The year is written without its sign, padded to four digits; a year before 1 gets " BC"
        // instead, so -44 gives "0044-...".
        out = QString::asprintf("%04d-%02d-%02d", std::abs(day.year()), day.month(), day.day());
        if (dayAlone && !m.hasOffset && time == QTime(0, 0) && m.microseconds == 0)
            return day.year() < 0 ? out + QStringLiteral(" BC") : out;
        out += between;
    }
    // A time of 24:00:00 is stored as midnight of the following day, so the hour has to be written
    // as 24 by hand.
    out += QString::asprintf("%02d:%02d:%02d", m.endOfDay() ? 24 : time.hour(), time.minute(), time.second());
    // Milliseconds from wall plus the extra microseconds: 123 ms and 456 give 123456.
    const int fraction = time.msec() * 1000 + m.microseconds;
    if (fraction != 0) {
        QString digits = QString::asprintf("%06d", fraction);
        while (digits.size() > 3 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
        out += QLatin1Char('.') + digits;
    }
    if (m.hasOffset) out += offsetText(m.offsetSeconds);
    // The era comes last, after the offset, as PostgreSQL writes it.
    if (!m.timeAlone && day.year() < 0) out += QStringLiteral(" BC");
    return out;
}

// ---- reading ----

// A run of digits at `at` (at least `least`, at most `most`), its value into *value.
bool digitsAt(QStringView text, qsizetype& at, int least, int most, int* value)
{
    // Reads at most `most` digits. `at` moves only when at least `least` were found, so a failed
    // read leaves the position where it was.
    qsizetype end = at;
    qint64 v = 0;
    while (end < text.size() && end - at < most && text[end].isDigit()) v = v * 10 + text[end++].digitValue();
    if (end - at < least) return false;
    at = end;
    *value = int(v);
    return true;
}

// "hh:mm[:ss[.ffffff]]" at `at`, up to the end of its digits; 24:00:00 only where allowed.
bool readTime(QStringView text, qsizetype& at, bool endOfDayAllowed, Moment& m)
{
    int h = 0, mi = 0, s = 0;
    // Hours and minutes need exactly two digits each, joined by a colon; seconds are optional.
    if (!digitsAt(text, at, 2, 2, &h) || at >= text.size() || text[at] != u':') return false;
    ++at;
    if (!digitsAt(text, at, 2, 2, &mi)) return false;
    if (at < text.size() && text[at] == u':') {
        ++at;
        if (!digitsAt(text, at, 2, 2, &s)) return false;
    }
    int micro = 0;
    if (at < text.size() && text[at] == u'.') {
        // A dot must be followed by at least one digit. ".5" counts as 500000 microseconds, since
        // each digit's weight falls tenfold.
        const qsizetype first = ++at;
        int scale = 100000;
        while (at < text.size() && text[at].isDigit()) {
            micro += text[at++].digitValue() * scale;  // digits beyond the sixth add nothing
            scale /= 10;
        }
        if (at == first) return false;
    }
    // Hour 24 is only taken as exactly 24:00:00 and only where allowed. It is stored as midnight
    // of the day after timeAloneDay, so endOfDay() holds for a time alone.
    if (h == 24 && endOfDayAllowed && mi == 0 && s == 0 && micro == 0) {
        m.wall = QDateTime(Moment::timeAloneDay().addDays(1), QTime(0, 0));
        return true;
    }
    // QTime rejects other out-of-range values such as hour 24 or minute 60. The fraction is split:
    // 123456 gives 123 ms in wall and 456 in microseconds.
    const QTime time(h, mi, s, micro / 1000);
    if (!time.isValid()) return false;
    // setTime keeps the date the caller already put in wall.
    m.wall.setTime(time);
    m.microseconds = micro % 1000;
    return true;
}

// An offset at `at` to the end of the text: Z, +hh, +hh:mm, +hh:mm:ss, +hhmm.
bool readOffset(QStringView text, qsizetype at, Moment& m)
{
    // No text left means no offset. hasOffset is set before parsing, but on failure the caller
    // throws m away.
    if (at == text.size()) return true;
    m.hasOffset = true;
    // "Z" counts only as the whole remainder of the text.
    if (text.sliced(at) == u"Z") return true;
    if (text[at] != u'+' && text[at] != u'-') return false;
    const bool negative = text[at] == u'-';
    ++at;
    int h = 0, mi = 0, s = 0;
    if (!twoDigits(text, at, &h)) return false;
    at += 2;
    // After the hours, an optional colon then two minute digits. A seconds part must use a colon
    // and end the text.
    if (at < text.size()) {
        if (text[at] == u':') ++at;
        if (!twoDigits(text, at, &mi)) return false;
        at += 2;
        if (at < text.size()) {
            if (text[at] != u':' || !twoDigits(text, at + 1, &s) || at + 3 != text.size()) return false;
            at += 3;
        }
    }
    if (h > 15 || mi > 59 || s > 59) return false;
    // For example, "-05:30" gives -(5*60+30)*60 = -19800.
    m.offsetSeconds = (negative ? -1 : 1) * ((h * 60 + mi) * 60 + s);
    return true;
}

std::optional<Moment> readDayAndTime(QStringView text)
{
    Moment m;
    // " BC" is taken off first; the year read after it is then made negative.
    const bool bc = text.endsWith(u" BC");
    if (bc) text.chop(3);
    qsizetype at = 0;
    int year = 0, month = 0, day = 0;
    // The year takes four to seven digits. Year 0 is refused just below, since there is no year 0
    // in BC counting.
    if (!digitsAt(text, at, 4, 7, &year) || at >= text.size() || text[at] != u'-') return std::nullopt;
    ++at;
    if (!digitsAt(text, at, 2, 2, &month) || at >= text.size() || text[at] != u'-') return std::nullopt;
    ++at;
    if (!digitsAt(text, at, 2, 2, &day) || year == 0) return std::nullopt;
    const QDate date(bc ? -year : year, month, day);  // Qt's year -44 is 44 BC, as PostgreSQL's 0044 BC
    if (!date.isValid()) return std::nullopt;
    m.wall = QDateTime(date, QTime(0, 0));
    // The time follows a blank or a T. Here 24:00:00 is refused; only a time alone may hold it.
    if (at < text.size() && (text[at] == u' ' || text[at] == u'T')) {
        ++at;
        if (!readTime(text, at, false, m)) return std::nullopt;
    }
    // Whatever follows must be an offset or nothing at all, so any trailing text fails the read.
    if (!readOffset(text, at, m)) return std::nullopt;
    return m;
}

}  // namespace

bool Moment::finite() const { return infinity == 0 && wall.isValid() && !endOfDay(); }

// With an offset, the result carries it as OffsetFromUTC, so it marks the same instant; the extra
// microseconds are dropped.
QDateTime Moment::toDateTime(bool* ok) const
{
    *ok = finite() && !timeAlone;
    if (!*ok) return {};
    if (!hasOffset) return wall;
    return QDateTime(wall.date(), wall.time(), Qt::OffsetFromUTC, offsetSeconds);
}

QTime Moment::toTime(bool* ok) const
{
    *ok = finite();
    // A date with a time gives its time of day here too, since finite() does not look at
    // timeAlone.
    return *ok ? wall.time() : QTime();
}

QDate Moment::toDate(bool* ok) const
{
    *ok = finite() && !timeAlone;
    return *ok ? wall.date() : QDate();
}

// Uses the same form readTime produces for "24:00:00", so the two compare equal.
Moment Moment::endOfDayTime()
{
    Moment m;
    m.timeAlone = true;
    m.wall = QDateTime(timeAloneDay().addDays(1), QTime(0, 0));
    return m;
}

QString Moment::text() const { return momentText(*this, QLatin1Char(' '), true); }

QString Moment::isoText() const { return momentText(*this, QLatin1Char('T'), false); }

namespace {

// The Julian day number of 1970-01-01, so subtracting it counts days from 1970.
constexpr qint64 kJulianDayOfEpoch = 2440588;  // 1970-01-01
constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kUsPerDay = kMsPerDay * 1000;
constexpr qint64 kLongest = std::numeric_limits<qint64>::max();
constexpr qint64 kShortest = std::numeric_limits<qint64>::min();

// A finite moment's instant (its wall-clock reading less its offset, where it has one) as whole
// days since 1970-01-01 and the microseconds into that day, 0 to a day less one: any day Qt holds,
// without the overflow of one count.
struct DayAndMicros {
    qint64 day = 0;
    qint64 micros = 0;
    auto operator<=>(const DayAndMicros&) const = default;
};

// An invalid date counts as day 0. The offset, when applied, can push the microseconds below 0 or
// past a day.
DayAndMicros instantParts(const Moment& m, bool withOffset)
{
    const QDate date = m.wall.date();
    DayAndMicros at{date.isValid() ? date.toJulianDay() - kJulianDayOfEpoch : 0,
                    qint64(m.wall.time().msecsSinceStartOfDay()) * 1000 + m.microseconds};
    if (withOffset && m.hasOffset) at.micros -= qint64(m.offsetSeconds) * 1000000;
    // Floor division moves whole days between the two parts. Take 00:30 with +02:00: micros =
    // -5400e6, carry = -1, micros becomes 81000e6, so 22:30 on the day before.
    const qint64 carry = at.micros >= 0 ? at.micros / kUsPerDay : -((kUsPerDay - 1 - at.micros) / kUsPerDay);
    return {at.day + carry, at.micros - carry * kUsPerDay};
}

// The parts as one count, or nothing beyond a count's range (some 292,000 years either side of
// 1970); the count's two ends are kept for infinity.
std::optional<qint64> countOf(const DayAndMicros& at)
{
    qint64 us = 0;
    // Both the multiply and the add are checked for overflow. The exact ends are also refused, so
    // a finite day never takes infinity's count.
    if (qMulOverflow(at.day, kUsPerDay, &us) || qAddOverflow(us, at.micros, &us)) return std::nullopt;
    if (us == kLongest || us == kShortest) return std::nullopt;
    return us;
}

}  // namespace

qint64 MomentMicros(const Moment& value)
{
    if (value.infinity != 0) return value.infinity > 0 ? kLongest : kShortest;
    const DayAndMicros at = instantParts(value, false);
    // Beyond a count's range the nearest end, short of infinity's.
    return countOf(at).value_or(at.day < 0 ? kShortest + 1 : kLongest - 1);
}

Moment MomentOfMicros(qint64 us)
{
    // Floor division to milliseconds: us = -1 gives ms = -1, leaving 999 microseconds.
    const qint64 ms = us >= 0 ? us / 1000 : (us - 999) / 1000;
    qint64 days = ms / kMsPerDay, rest = ms % kMsPerDay;
    // The day part is also floored. ms = -1 becomes day -1 with rest 86399999, which is 1969-12-31
    // 23:59:59.999.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    return Moment{QDateTime(QDate::fromJulianDay(days + kJulianDayOfEpoch), QTime::fromMSecsSinceStartOfDay(int(rest))),
                  int(us - ms * 1000)};
}

std::optional<qint64> MomentInstant(const Moment& value)
{
    if (value.infinity != 0) return value.infinity > 0 ? kLongest : kShortest;
    return countOf(instantParts(value, true));
}

int CompareMoments(const Moment& a, const Moment& b)
{
    // A finite moment has infinity 0, so -1 < 0 < 1 orders it between the two infinities; two
    // infinities of the same sign are equal.
    if (a.infinity != 0 || b.infinity != 0) return a.infinity < b.infinity ? -1 : (b.infinity < a.infinity ? 1 : 0);
    // Each side has its own offset applied. Comparing (day, micros) pairs avoids the overflow a
    // single count would meet.
    const DayAndMicros x = instantParts(a, true), y = instantParts(b, true);
    return x < y ? -1 : (y < x ? 1 : 0);
}

QVariant MomentValue(const Moment& value)
{
    registerOnce();
    return QVariant::fromValue(value);
}

// Only an exact Moment passes; a QDateTime or a text holding a date does not.
bool IsMoment(const QVariant& value) { return value.metaType() == QMetaType::fromType<Moment>(); }

// Qt's value() gives a default Moment, with an invalid wall, for a variant that holds no Moment.
Moment MomentOf(const QVariant& value) { return value.value<Moment>(); }

std::optional<Moment> ReadMoment(QStringView text, bool timeAlone)
{
    // The infinities are matched only in lower case, after the surrounding blanks are trimmed.
    text = text.trimmed();
    if (text == u"infinity" || text == u"-infinity") {
        Moment m;
        m.infinity = text.startsWith(u'-') ? -1 : 1;
        return m;
    }
    if (!timeAlone) return readDayAndTime(text);
    Moment m;
    m.timeAlone = true;
    // A time alone is anchored at timeAloneDay. readTime only sets the time, so every such time
    // shares one day and orders by its time of day.
    m.wall = QDateTime(Moment::timeAloneDay(), QTime(0, 0));
    qsizetype at = 0;
    if (!readTime(text, at, true, m) || !readOffset(text, at, m)) return std::nullopt;
    return m;
}

std::optional<OffsetSuffix> TrailingOffset(QStringView text)
{
    // A trailing Z is taken as offset 0 without checking what stands before it.
    if (text.endsWith(u'Z')) return OffsetSuffix{text.size() - 1, 0};
    // The sign stands after the time (at least "HH:MM" before it) and is followed by HH[[:]MM].
    for (qsizetype sign = text.size() - 3; sign >= 5 && sign >= text.size() - 6; --sign) {
        if (text[sign] != u'+' && text[sign] != u'-') continue;
        int hours = 0, minutes = 0;
        const qsizetype rest = text.size() - sign - 1;
        if (!twoDigits(text, sign + 1, &hours)) return std::nullopt;
        if (rest == 4 && !twoDigits(text, sign + 3, &minutes)) return std::nullopt;
        if (rest == 5 && (text[sign + 3] != u':' || !twoDigits(text, sign + 4, &minutes))) return std::nullopt;
        if (rest != 2 && rest != 4 && rest != 5) return std::nullopt;
        // The checks for a digit before the sign and a colon before it keep a date's hyphen from
        // reading as an offset. In "2024-01-02" the '-' at 7 fails, because no colon precedes it.
        if (hours > 15 || minutes > 59 || !text[sign - 1].isDigit() || !text.first(sign).contains(u':'))
            return std::nullopt;
        const int seconds = (hours * 60 + minutes) * 60;
        return OffsetSuffix{sign, text[sign] == u'-' ? -seconds : seconds};
    }
    return std::nullopt;
}

}  // namespace tvl
