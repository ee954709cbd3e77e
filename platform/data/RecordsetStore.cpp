/*
 * Converts values to a field's cell kind and stores them column by column, with the calendar
 * arithmetic and ISO date text that conversion needs. A value passes through toFieldValue, which
 * picks a converter by the CellKind that cellKindOf gives the field's type; setValue or
 * setFromText then writes the result into the column's slots. Integers, doubles, booleans and
 * dates (as wall-clock microseconds) sit in the slot itself, while texts, binaries and decimals
 * are read back as bytes. Values a slot cannot hold go to the column's extra storage, and every
 * column keeps a bit per row for Null. Columns are made lazily and all grow to the same row
 * capacity. The field-name index is built lazily under a lock.
 */
#include "RecordsetStore.h"

#include "platform/runtime/Decimal.h"

#include "DataErrors.h"

#include <atomic>

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace tvl {
namespace detail {

namespace {
// Milliseconds in a day; the microsecond count below is 86,400,000,000.
constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kUsPerDay = kMsPerDay * 1000;
// Subtracting this from QDate::toJulianDay gives days since 1970-01-01.
constexpr qint64 kJulianDayOfEpoch = 2440588;  // 1970-01-01
// The serial day number counts from 1899-12-30, so 25569.5 is 1970-01-01 at noon.
constexpr double kDayNumberOfEpoch = 25569.0;  // 1970-01-01 counted from 1899-12-30

// The one failure every converter below returns, naming the value's text and the field.
Status wrongType(const FieldInfo& field, const QVariant& value)
{
    return errors::wrongType(QStringLiteral("Field"),
                             QStringLiteral("The value \"%1\" cannot be converted to the type of field \"%2\".")
                                 .arg(value.toString(), field.name));
}

// Bool is not among these ids, so each converter gives booleans a branch of their own.
bool isIntegerMeta(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

bool isFloatMeta(int id) { return id == QMetaType::Double || id == QMetaType::Float; }

// Civil calendar conversions, days counted from 1970-01-01 (proleptic Gregorian).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Counting January and February as months of the year before makes each year begin in March,
    // so the leap day falls last. Trace for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306,
    // doe 135080, and 4*146097+135080-719468 gives 0.
    y -= m <= 2;
    // Subtracting 399 makes the integer division round toward minus infinity for negative years,
    // e.g. y = -1 gives era -1, not 0.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // (153*mp+2)/5 gives the days before month mp of a March-based year, the 31/30 pattern folded
    // in: March gives 0, April 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // Within an era: 365 days a year, plus one every fourth year, less one each century.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01, the origin of era 0, to 1970-01-01, so the epoch
    // comes out as 0.
    return era * 146097 + qint64(doe) - 719468;
}

// The inverse of daysFromCivil; for z = 0 it gives 1970, 1, 1.
void civilFromDays(qint64 z, qint64* y, unsigned* m, unsigned* d)
{
    // Moves the origin to 0000-03-01 so the era arithmetic runs on non-negative day counts within
    // an era.
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Taking out the leap days (one per 1460 days, put back per 36524, out again at 146096) before
    // dividing by 365 gives the year of the era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp is 0 for March up to 11 for February; months 10 and 11 belong to the next civil year,
    // hence the year adjustment that follows.
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = qint64(yoe) + era * 400 + (*m <= 2);
}

// Writes exactly two digits, so v must be below 100; callers pass a century, a two-digit year, a
// month, a day or a time part.
void put2(std::string& out, unsigned v)
{
    out.push_back(char('0' + v / 10));
    out.push_back(char('0' + v % 10));
}

// Reads exactly n ASCII digits starting at `at`; on failure *v is left untouched and nothing is
// consumed.
bool digits(std::string_view s, size_t at, size_t n, unsigned* v)
{
    if (at + n > s.size()) return false;
    unsigned r = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        r = r * 10 + unsigned(s[i] - '0');
    }
    *v = r;
    return true;
}

// Tries a 64-bit integer first so that long integers keep every digit. Otherwise the text is read
// as a double and rounded to the nearest integer; under the default rounding mode ties go to even,
// so "2.5" gives 2.
std::optional<qint64> parseInteger(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = t.toLongLong(&ok);
    if (ok) return v;
    double d = t.toDouble(&ok);
    // 9.2e18 stays below the qint64 maximum (about 9.22e18), so the cast is defined.
    if (ok && std::isfinite(d) && std::fabs(d) < 9.2e18) return qint64(std::nearbyint(d));
    return std::nullopt;
}

}  // namespace

// adBigInt and any non-integer type fall to the default and always fit. adUnsignedBigInt can only
// check for a sign, since the value is already a qint64.
bool fitsIntegerType(int type, qint64 v)
{
    switch (type) {
    case adTinyInt: return v >= -128 && v <= 127;
    case adUnsignedTinyInt: return v >= 0 && v <= 255;
    case adSmallInt: return v >= -32768 && v <= 32767;
    case adUnsignedSmallInt: return v >= 0 && v <= 65535;
    case adInteger: return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
    case adUnsignedInt: return v >= 0 && v <= qint64(std::numeric_limits<quint32>::max());
    case adUnsignedBigInt: return v >= 0;
    default: return true;
    }
}

namespace {

// adUnsignedInt is wide because its maximum exceeds an int.
bool wideInteger(int type) { return type == adBigInt || type == adUnsignedInt || type == adUnsignedBigInt; }

QVariant integerValue(int type, qint64 v) { return wideInteger(type) ? QVariant(qlonglong(v)) : QVariant(int(v)); }

// The shortest text that reads back as the same double: 0.1 gives "0.1", not
// "0.10000000000000001".
QString doubleText(double d) { return QString::number(d, 'g', QLocale::FloatingPointShortest); }
}  // namespace

// Any type not listed, such as a variant type, falls to CellKind::Variant, which stores values as
// given.
CellKind cellKindOf(int type)
{
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adBigInt:
    case adUnsignedBigInt: return CellKind::Int;
    case adSingle:
    case adDouble: return CellKind::Double;
    case adCurrency:
    case adDecimal:
    case adNumeric:
    case adVarNumeric: return CellKind::Decimal;
    case adBoolean: return CellKind::Bool;
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp: return CellKind::Date;
    case adBSTR:
    case adGUID:
    case adChar:
    case adWChar:
    case adVarChar:
    case adLongVarChar:
    case adVarWChar:
    case adLongVarWChar: return CellKind::Text;
    case adBinary:
    case adVarBinary:
    case adLongVarBinary: return CellKind::Binary;
    default: return CellKind::Variant;
    }
}

bool isTextType(int type) { return cellKindOf(type) == CellKind::Text; }

// Takes the date and time as they read, ignoring the time spec: the wall clock, not the instant.
qint64 wallMsecs(const QDateTime& dt) { return wallMsecs(dt.date(), dt.time()); }

qint64 wallMsecs(const QDate& date, const QTime& time)
{
    return (date.toJulianDay() - kJulianDayOfEpoch) * kMsPerDay + time.msecsSinceStartOfDay();
}

// Rejects parts out of range, years outside 1 to 9999 included, and leaves *ms untouched on
// failure.
bool wallMsecs(int year, int month, int day, int hour, int minute, int second, int msec, qint64* ms)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // February gets its 29th day only in a leap year: 1900 no, 2000 yes.
    if (day > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    // Days since 1970-01-01 in the proleptic Gregorian calendar, counted from March (the leap day
    // last), in eras of 400 years.
    const int y = year - (month <= 2 ? 1 : 0);
    // The year is at least 1, and so y is at least 0, which is why plain division floors here,
    // unlike in daysFromCivil.
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The same March-based count as daysFromCivil, giving 0 for 1970-01-01.
    const qint64 days = qint64(era) * 146097 + dayOfEra - 719468;
    *ms = days * kMsPerDay + ((hour * 60 + minute) * 60 + second) * qint64(1000) + msec;
    return true;
}

QDateTime fromWallMsecs(qint64 ms)
{
    qint64 days = ms / kMsPerDay;
    qint64 rest = ms % kMsPerDay;
    // Floors rather than truncates: ms = -1 gives days -1 and rest 86,399,999, i.e. 1969-12-31
    // 23:59:59.999.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    return QDateTime(QDate::fromJulianDay(days + kJulianDayOfEpoch), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

// Appends microseconds since 1970 as "YYYY-MM-DDThh:mm:ss" plus a fraction when one is present.
void appendIsoDate(std::string& out, qint64 us)
{
    qint64 days = us / kUsPerDay;
    qint64 rest = us % kUsPerDay;
    // The same floor as fromWallMsecs, so times before 1970 keep a non-negative time of day.
    if (rest < 0) {
        rest += kUsPerDay;
        --days;
    }
    qint64 y;
    unsigned m, d;
    civilFromDays(days, &y, &m, &d);
    // Year -44 is written "-0044" and year 12345 "+12345".
    if (y < 0 || y > 9999) {  // ISO 8601's expanded year: a sign and at least four digits, 0 being 1 BC
        out.push_back(y < 0 ? '-' : '+');
        const std::string digits = std::to_string(y < 0 ? -y : y);
        out.append(digits.size() < 4 ? 4 - digits.size() : 0, '0');
        out += digits;
    } else {
        // Year 1970 goes out as "19" then "70".
        put2(out, unsigned(y / 100));
        put2(out, unsigned(y % 100));
    }
    out.push_back('-');
    put2(out, m);
    out.push_back('-');
    put2(out, d);
    out.push_back('T');
    // rest is below a day's microseconds, so the hours stay below 24 and fit put2.
    const unsigned secs = unsigned(rest / 1000000), usec = unsigned(rest % 1000000);
    put2(out, secs / 3600);
    out.push_back(':');
    put2(out, secs / 60 % 60);
    out.push_back(':');
    put2(out, secs % 60);
    if (usec) {  // milliseconds in three digits, microseconds in six
        char fraction[8];
        // 500,000 µs gives ".500" and 500,001 µs gives ".500001". Six digits plus the dot and NUL
        // exactly fill the buffer, since usec is below 1,000,000.
        std::snprintf(fraction, sizeof fraction, usec % 1000 ? ".%06u" : ".%03u", usec % 1000 ? usec : usec / 1000);
        out += fraction;
    }
}

namespace {

// The optional time after an ISO date at `at`: "Thh:mm[:ss[.ffffff]]" (or a blank for the T); the
// fraction's digits after the sixth are dropped.
bool parseIsoTime(std::string_view s, size_t at, unsigned* h, unsigned* mi, unsigned* sec, unsigned* usec)
{
    // Nothing after the date means midnight: the caller's parts keep their initial values.
    if (at >= s.size()) return true;
    // A 'T' or a blank, two hour digits, a colon at the third place after it, then two minute
    // digits.
    if ((s[at] != 'T' && s[at] != ' ') || !digits(s, at + 1, 2, h) || at + 3 >= s.size() || s[at + 3] != ':' ||
        !digits(s, at + 4, 2, mi))
        return false;
    // Steps past "Thh:mm"; the seconds are optional.
    at += 6;
    if (at >= s.size()) return true;
    if (s[at] != ':' || !digits(s, at + 1, 2, sec)) return false;
    at += 3;
    if (at >= s.size()) return true;
    // A dot must be followed by at least one digit.
    if (s[at] != '.' || at + 1 >= s.size()) return false;
    // The first fraction digit counts 100,000 µs: ".25" adds 250,000. After the sixth digit the
    // scale is 0, so further digits must still be digits but add nothing. *usec is added to, so
    // callers start it at 0.
    unsigned scale = 100000;
    for (++at; at < s.size(); ++at) {
        if (s[at] < '0' || s[at] > '9') return false;
        *usec += unsigned(s[at] - '0') * scale;
        scale /= 10;
    }
    return true;
}

// Whether the parts are a date and time of the proleptic Gregorian calendar, the year counted as ISO
// 8601 counts it (0 is 1 BC, a leap year).
bool validCivil(qint64 y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned sec)
{
    // February allows 29 here; the leap-year test below decides whether the 29th stands.
    static const unsigned monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || d > monthDays[mo - 1] || h > 23 || mi > 59 || sec > 59) return false;
    // The C++ remainder keeps these tests right for negative years: -4 and 0 are leap years, -100
    // is not.
    return mo != 2 || d != 29 || (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0));
}

// The month, the day and the optional time after the year, which ends at `at`.
bool parseAfterYear(std::string_view s, size_t at, qint64 y, qint64* us)
{
    // The time defaults to midnight. usec must start at 0 because parseIsoTime adds to it.
    unsigned mo, d, h = 0, mi = 0, sec = 0, usec = 0;
    // "-MM-DD" needs six characters after the year.
    if (s.size() < at + 6 || s[at] != '-' || !digits(s, at + 1, 2, &mo) || s[at + 3] != '-' ||
        !digits(s, at + 4, 2, &d))
        return false;
    // "1970-01-02T00:00:01" gives one day of microseconds plus 1,000,000.
    if (!parseIsoTime(s, at + 6, &h, &mi, &sec, &usec) || !validCivil(y, mo, d, h, mi, sec)) return false;
    *us = daysFromCivil(y, mo, d) * kUsPerDay + qint64((h * 60 + mi) * 60 + sec) * 1000000 + usec;
    return true;
}

}  // namespace

bool parseTimeOfDay(std::string_view s, qint64* us)
{
    // "hh:mm" is the shortest accepted text. The 40-character limit keeps the copy plus its
    // leading blank inside the 48-byte buffer.
    if (s.size() < 5 || s.size() > 40) return false;
    // The first byte is a blank and the rest are zero; only s.size() + 1 bytes are viewed.
    char text[48] = {' '};  // parseIsoTime reads the time after a date's blank
    std::memcpy(text + 1, s.data(), s.size());
    unsigned h = 0, mi = 0, sec = 0, usec = 0;
    // parseIsoTime does not range-check a time it reads alone, so the limits are checked here. The
    // result is placed on 1899-12-30, the day dateValue treats as a time alone.
    if (!parseIsoTime(std::string_view(text, s.size() + 1), 0, &h, &mi, &sec, &usec) || h > 23 || mi > 59 || sec > 59)
        return false;
    *us = daysFromCivil(1899, 12, 30) * kUsPerDay + qint64((h * 60 + mi) * 60 + sec) * 1000000 + usec;
    return true;
}

// Exactly four year digits, so years 0000 to 9999; anything shorter or signed fails.
bool parseIsoDate(std::string_view s, qint64* us)
{
    unsigned y;
    return digits(s, 0, 4, &y) && parseAfterYear(s, 4, y, us);
}

// Reads a signed year such as "-0044-03-15" or "+12345-01-01"; an unsigned text goes the plain
// four-digit way.
bool parseExpandedIsoDate(std::string_view s, qint64* us)
{
    if (s.empty() || (s[0] != '-' && s[0] != '+')) return parseIsoDate(s, us);
    size_t end = 1;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    unsigned y;
    // end counts the sign plus the digits, so four or five year digits pass: "-0044" gives end 5,
    // "+12345" end 6.
    if (end < 5 || end > 6 || !digits(s, 1, end - 1, &y)) return false;  // up to 99999 years either way
    return parseAfterYear(s, end, s[0] == '-' ? -qint64(y) : qint64(y), us);
}

namespace {

bool isTextMeta(int id) { return id == QMetaType::QString || id == QMetaType::QByteArray; }

Result<QVariant> toText(const FieldInfo& field, int id, const QVariant& value)
{
    if (id == QMetaType::QString) return value;
    // A boolean becomes the text "True" or "False".
    if (id == QMetaType::Bool) return QVariant(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    if (isFloatMeta(id)) return QVariant(doubleText(value.toDouble()));
    if (id == QMetaType::QDateTime) {
        std::string s;
        // The wall clock in milliseconds, scaled to microseconds, e.g. "1970-01-01T00:00:00" for
        // the epoch.
        appendIsoDate(s, wallMsecs(value.toDateTime()) * 1000);
        return QVariant(QString::fromStdString(s));
    }
    // Bytes are read as UTF-8 text.
    if (id == QMetaType::QByteArray) return QVariant(QString::fromUtf8(value.toByteArray()));
    // Any other type Qt can convert to text is accepted; only the rest fail.
    if (value.canConvert<QString>()) return QVariant(value.toString());
    return wrongType(field, value);
}

// Whatever the source, the value is reduced to a qint64, range-checked against the field's type,
// and returned as an int or a qlonglong per wideInteger.
Result<QVariant> toInteger(const FieldInfo& field, int id, const QVariant& value)
{
    std::optional<qint64> v;
    if (isIntegerMeta(id)) {
        v = value.toLongLong();
    } else if (id == QMetaType::Bool) {
        // True counts as -1.
        v = value.toBool() ? -1 : 0;
    } else if (isFloatMeta(id)) {
        const double d = value.toDouble();
        // A non-finite or out-of-range double leaves v empty, and the value fails below.
        if (std::isfinite(d) && std::fabs(d) < 9.2e18) v = qint64(std::nearbyint(d));
    } else if (isTextMeta(id) || IsDecimal(value)) {
        // Texts and exact decimals go through their text, so "42", " 42 " and "4.2e1" all give 42.
        v = parseInteger(value.toString());
    }
    // 300 into an adTinyInt field fails here, as does any text that reads as no number.
    if (!v || !fitsIntegerType(field.type, *v)) return wrongType(field, value);
    return integerValue(field.type, *v);
}

Result<QVariant> toDouble(const FieldInfo& field, int id, const QVariant& value)
{
    // Integers and exact decimals are converted to a double; a 64-bit integer beyond 2^53 loses
    // its low digits.
    if (isIntegerMeta(id) || isFloatMeta(id) || IsDecimal(value)) return QVariant(value.toDouble());
    // True becomes -1.0, as in toInteger.
    if (id == QMetaType::Bool) return QVariant(value.toBool() ? -1.0 : 0.0);
    if (isTextMeta(id)) {
        // A text that spells no finite number ('NaN', 'inf') is a text: the engine stored no number.
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d)) return QVariant(d);
    }
    return wrongType(field, value);
}

// An exact number type keeps the value's own form: a whole number, a double or an exact decimal
// (a text that writes one); another text as the number it writes.
Result<QVariant> toDecimal(const FieldInfo& field, int id, const QVariant& value)
{
    // An exact decimal is kept as it is, every digit included.
    if (IsDecimal(value)) return value;
    if (isIntegerMeta(id)) return QVariant(qlonglong(value.toLongLong()));
    if (isFloatMeta(id)) return QVariant(value.toDouble());
    if (id == QMetaType::Bool) return QVariant(value.toBool() ? -1.0 : 0.0);
    if (isTextMeta(id))
        if (std::optional<Decimal> d = Decimal::fromText(value.toString())) return DecimalValue(*d);
    return toDouble(field, id, value);
}

Result<QVariant> toBool(const FieldInfo& field, int id, const QVariant& value)
{
    if (id == QMetaType::Bool) return value;
    // Any non-zero number is True: 0.5 gives True.
    if (isIntegerMeta(id) || isFloatMeta(id)) return QVariant(value.toDouble() != 0);
    if (isTextMeta(id)) {
        const QString t = value.toString().trimmed();
        // Matching is on trimmed text and ignores case, so " TRUE " gives True.
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return QVariant(true);
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return QVariant(false);
        bool ok = false;
        // A numeric text counts as a number: "0" gives False, "2" True.
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d)) return QVariant(d != 0);  // 'NaN' is a text, not True
    }
    return wrongType(field, value);
}

// A date from text: the exact ISO form first (fast), then the forms a Moment writes (infinity, BC,
// years past 9999, 24:00:00), then Qt's ISO reading; in a time field a time alone too. A value with
// microseconds, a UTC offset or one of those forms is a Moment where a cell's count cannot hold it.
std::optional<QVariant> dateFromText(const FieldInfo& field, const QVariant& value)
{
    const QString text = value.toString().trimmed();
    // The byte parsers work on UTF-8, so the trimmed text is encoded once.
    const QByteArray utf8 = text.toUtf8();
    const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
    qint64 us;
    // A time field also takes a time alone, such as "13:45:10".
    if (parseIsoDate(bytes, &us) || (field.type == adDBTime && parseTimeOfDay(bytes, &us)))
        return dateValue(field.type, us);
    // For a text ending in a UTC offset, the part before the offset must be a plain ISO date; the
    // result keeps its offset in seconds.
    if (const std::optional<OffsetSuffix> offset = TrailingOffset(text)) {
        const QByteArray local = text.left(offset->at).toUtf8();
        if (parseIsoDate(std::string_view(local.constData(), size_t(local.size())), &us)) {
            Moment m = MomentOfMicros(us);
            m.hasOffset = true;
            m.offsetSeconds = offset->seconds;
            return MomentValue(m);
        }
    }
    // The moments kept with their value, as Moment::isoText writes and PostgreSQL prints them:
    // infinity, a day before year 1 (" BC") or after 9999, 24:00:00 and a time with its offset.
    std::optional<Moment> m = ReadMoment(text, false);
    // A time field tries ReadMoment once more with its flag set.
    if (!m && field.type == adDBTime) m = ReadMoment(text, true);
    if (m)
        return keptWithItsValue(MomentValue(*m)) ? MomentValue(*m) : dateValue(field.type, wallMicros(MomentValue(*m)));
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    // Rebuilt from its date and time alone, so a parsed offset or UTC spec is dropped and the wall
    // clock kept.
    if (dt.isValid()) return QDateTime(dt.date(), dt.time());
    return std::nullopt;
}

Result<QVariant> toDate(const FieldInfo& field, int id, const QVariant& value)
{
    // Moments pass unchanged.
    if (IsMoment(value)) return value;
    if (id == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid() && dt.timeSpec() == Qt::LocalTime) return value;  // as it stands: no rebuild
        // A UTC or offset QDateTime keeps its written date and time as a local wall clock.
        if (dt.isValid()) return QVariant(QDateTime(dt.date(), dt.time()));
    } else if (id == QMetaType::QDate) {
        const QDate d = value.toDate();
        // A date alone is taken at midnight.
        if (d.isValid()) return QVariant(QDateTime(d, QTime(0, 0)));
    } else if (id == QMetaType::QTime) {
        const QTime t = value.toTime();
        // A time alone is placed on 1899-12-30.
        if (t.isValid()) return QVariant(QDateTime(QDate(1899, 12, 30), t));
    } else if (isTextMeta(id)) {
        if (std::optional<QVariant> dt = dateFromText(field, value)) return *dt;
    } else if (isIntegerMeta(id) || isFloatMeta(id)) {
        // A number is a date as days since 1899-12-30, the fraction being the time of day.
        const double d = value.toDouble();
        // Under 3e6 days (about 8,200 years either way) keeps the millisecond count far inside
        // range. 25569.5 gives 1970-01-01 12:00; 1.0 gives 1899-12-31.
        if (std::isfinite(d) && std::fabs(d) < 3e6)
            return QVariant(fromWallMsecs(qint64(std::llround((d - kDayNumberOfEpoch) * double(kMsPerDay)))));
    }
    return wrongType(field, value);
}

Result<QVariant> toBinary(const FieldInfo& field, int id, const QVariant& value)
{
    if (id == QMetaType::QByteArray) return value;
    // A text becomes its UTF-8 bytes; other types fail.
    if (id == QMetaType::QString) return QVariant(value.toString().toUtf8());
    return wrongType(field, value);
}

}  // namespace

Result<QVariant> toFieldValue(const FieldInfo& field, CellKind kind, const QVariant& value)
{
    // Null and invalid values succeed as Null for every kind.
    if (!value.isValid() || value.isNull()) return QVariant();
    const int id = value.metaType().id();
    switch (kind) {
    case CellKind::Text: return toText(field, id, value);
    case CellKind::Int: return toInteger(field, id, value);
    case CellKind::Double: return toDouble(field, id, value);
    case CellKind::Decimal: return toDecimal(field, id, value);
    case CellKind::Bool: return toBool(field, id, value);
    case CellKind::Date: return toDate(field, id, value);
    case CellKind::Binary: return toBinary(field, id, value);
    // A Variant column keeps the value exactly as given.
    case CellKind::Variant: return value;
    }
    // Reached only for a kind value outside the enumeration.
    return wrongType(field, value);
}

// Takes the other's union and capacity and leaves it empty, so only one of the two frees the
// chunks.
void SlotArray::take(SlotArray& other)
{
    u_ = other.u_;
    capacity_ = other.capacity_;
    other.u_.one = 0;
    other.capacity_ = 0;
}

// Capacity 1 is the inline slot in u_.one; only a larger capacity owns a chunk table.
void SlotArray::release()
{
    if (capacity_ > 1) delete[] u_.chunks;
    u_.one = 0;
    capacity_ = 0;
}

// Follows the same steps as ensure without allocating, so grow can work out one capacity for every
// column. From capacity 1 and count 5 it doubles from max(2, kFirstSize) until it reaches 5, caps
// the result at kChunkSize, and beyond that rounds up to whole chunks.
qint64 SlotArray::grownCapacity(qint64 capacity, qint64 count)
{
    if (count <= capacity) return capacity;
    if (count <= 1) return 1;
    if (capacity < kChunkSize) {
        qint64 grown = std::max(capacity * 2, kFirstSize);
        while (grown < count) grown *= 2;
        capacity = std::min(grown, kChunkSize);
    }
    if (capacity < count) capacity = (count + kChunkSize - 1) / kChunkSize * kChunkSize;
    return capacity;
}

void SlotArray::ensure(qint64 count)
{
    if (count <= capacity_) return;
    // A single row lives in the inline slot and needs no allocation.
    if (count <= 1) {  // the inline slot
        capacity_ = 1;
        return;
    }
    const size_t width = size_t(startWidth());
    // Whenever count exceeds kChunkSize the first chunk is capped at exactly kChunkSize, so once
    // there are several chunks each one holds kChunkSize slots.
    if (capacity_ < kChunkSize) {  // the first chunk: double it, up to the full size
        qint64 grown = std::max(capacity_ * 2, kFirstSize);
        while (grown < count) grown *= 2;
        grown = std::min(grown, kChunkSize);
        Chunk first;
        // An existing first chunk keeps its width, which widen may already have made 8.
        first.width = capacity_ > 1 ? u_.chunks[0].width : quint8(width);
        first.data = zeroedBlock(size_t(grown) * first.width);
        // The inline value is saved before u_.chunks overwrites the union, and it is written back
        // through set only after capacity_ marks the chunked layout.
        if (capacity_ == 1) {
            const quint64 one = u_.one;
            u_.chunks = new Chunk[1];
            capacity_ = grown;  // chunkCount() is 1 from here on
            u_.chunks[0] = std::move(first);
            set(0, one);
        } else {
            // The old first chunk's slots are copied; its block is freed when first replaces it. A
            // capacity of 0 only needs the table.
            if (capacity_ > 1)
                std::memcpy(first.data.get(), u_.chunks[0].data.get(), size_t(capacity_) * first.width);
            else
                u_.chunks = new Chunk[1];
            u_.chunks[0] = std::move(first);
            capacity_ = grown;
        }
    }
    // Grows the chunk table: existing chunks are moved, not copied, and new ones start zeroed at
    // the start width.
    if (capacity_ < count) {  // whole chunks after the first: the chunk table grows with them
        const size_t have = chunkCount();
        // Rounds up to whole chunks: a count of one more than kChunkSize needs 2.
        const size_t need = size_t((count + kChunkSize - 1) / kChunkSize);
        auto* table = new Chunk[need];
        for (size_t i = 0; i < have; ++i) table[i] = std::move(u_.chunks[i]);
        for (size_t i = have; i < need; ++i) {
            table[i].width = quint8(width);
            table[i].data = zeroedBlock(size_t(kChunkSize) * width);
        }
        // The old table's chunks were moved out, so deleting it frees only the table.
        delete[] u_.chunks;
        u_.chunks = table;
        capacity_ = qint64(need) * kChunkSize;
    }
}

void BitArray::take(BitArray& other)
{
    u_ = other.u_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.u_.one = 0;
    other.size_ = 0;
    other.capacity_ = 0;
}

// The block goes back with the byte size it was taken with.
void BitArray::release()
{
    if (capacity_ > 1) StoreBlocks::give(u_.words, size_t(capacity_) * 8);
    u_.one = 0;
    size_ = 0;
    capacity_ = 0;
}

// Only grows. Words already present keep their bits; only new words get fill.
void BitArray::resize(size_t words, quint64 fill)
{
    if (qint64(words) <= size_) return;
    if (words <= 1) {  // the inline word
        // The inline word takes fill only when the array was empty.
        if (size_ == 0) u_.one = fill;
        size_ = capacity_ = 1;
        return;
    }
    if (qint64(words) > capacity_) {
        // The whole block taken is used.
        const size_t room = StoreBlocks::blockBytes(std::max(words, size_t(capacity_) + size_t(capacity_) / 2) * 8) / 8;
        auto* bigger = static_cast<quint64*>(StoreBlocks::take(room * 8, false));
        // The inline word becomes the new block's first word.
        if (capacity_ == 1)
            bigger[0] = u_.one;
        else if (capacity_ > 1)
            std::memcpy(bigger, u_.words, size_t(size_) * 8);
        // The old block is freed only after its words are copied.
        if (capacity_ > 1) StoreBlocks::give(u_.words, size_t(capacity_) * 8);
        u_.words = bigger;
        capacity_ = qint32(room);
    }
    std::fill(u_.words + size_, u_.words + words, fill);
    size_ = qint32(words);
}

// The deleter records the size so the block goes back to StoreBlocks with it.
std::unique_ptr<unsigned char[], SlotArray::FreeBlock> SlotArray::zeroedBlock(size_t bytes)
{
    FreeBlock release;
    release.bytes = bytes;
    return std::unique_ptr<unsigned char[], FreeBlock>(static_cast<unsigned char*>(StoreBlocks::take(bytes, true)),
                                                       release);
}

// Rewrites a chunk of 4-byte slots as 8-byte slots, each value passed through widened(); the
// chunk's index is taken from its place in the table.
void SlotArray::widen(Chunk& c)
{
    const size_t n = size_t(chunkSlots(size_t(&c - u_.chunks)));
    std::unique_ptr<unsigned char[], FreeBlock> wide = zeroedBlock(n * 8);
    for (size_t k = 0; k < n; ++k) {
        quint32 x;
        std::memcpy(&x, c.data.get() + k * 4, 4);
        const quint64 v = widened(x);
        std::memcpy(wide.get() + k * 8, &v, 8);
    }
    c.data = std::move(wide);
    c.width = 8;
}

qint64 SlotArray::memoryBytes() const
{
    qint64 total = 0;
    // Each chunk's slot count times its own width, so widened chunks count 8 bytes a slot.
    for (size_t i = 0; i < chunkCount(); ++i) total += chunkSlots(i) * u_.chunks[i].width;
    return total;
}

std::unique_ptr<char[], ByteArena::FreeBytes> ByteArena::block(size_t bytes)
{
    FreeBytes release;
    release.bytes = bytes;
    return std::unique_ptr<char[], FreeBytes>(static_cast<char*>(StoreBlocks::take(bytes, false)), release);
}

// Stores the bytes after their length, written as a base-128 varint (low seven bits first, the
// high bit marking more): 300 becomes 0xAC 0x02. Ten bytes cover any 64-bit length.
quint64 ByteArena::addSlow(const char* bytes, size_t length)
{
    char prefix[10];
    size_t p = 0;
    for (size_t v = length;; v >>= 7) {
        prefix[p++] = char((v & 0x7f) | (v >= 0x80 ? 0x80 : 0));
        if (v < 0x80) break;
    }
    const size_t need = p + length;
    // A lone first chunk below full size is doubled in place when the value does not fit but would
    // fit within kChunkSize. The handles stay valid, since they hold offsets, not addresses.
    if (chunks_.size() == 1 && chunks_[0].capacity < kChunkSize && chunks_[0].used + need <= kChunkSize &&
        chunks_[0].capacity - chunks_[0].used < need) {
        Chunk& first = chunks_[0];  // still small: double it, up to the full size
        size_t grown = first.capacity * 2;
        while (grown < first.used + need) grown *= 2;
        grown = std::min(grown, kChunkSize);
        std::unique_ptr<char[], FreeBytes> bytes = block(grown);
        std::memcpy(bytes.get(), first.bytes.get(), first.used);
        first.bytes = std::move(bytes);
        memory_ += qint64(grown - first.capacity);
        first.capacity = grown;
    }
    // A value is never split: a new chunk is at least as large as the value, kFirstSize for the
    // first one and kChunkSize after that.
    if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < need) {
        Chunk c;
        c.capacity = std::max(chunks_.empty() ? kFirstSize : kChunkSize, need);
        c.bytes = block(c.capacity);
        memory_ += qint64(c.capacity);
        chunks_.push_back(std::move(c));
    }
    Chunk& c = chunks_.back();
    // The chunk index goes in the high 32 bits and the offset in the low 32.
    const quint64 handle = (quint64(chunks_.size() - 1) << 32) | c.used;
    std::memcpy(c.bytes.get() + c.used, prefix, p);
    // An empty value stores only its one-byte prefix.
    if (length) std::memcpy(c.bytes.get() + c.used + p, bytes, length);
    c.used += need;
    return handle;
}

std::string_view ByteArena::get(quint64 handle) const
{
    const char* at = chunks_[size_t(handle >> 32)].bytes.get() + (handle & 0xffffffffu);
    size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = static_cast<unsigned char>(*at++);
        length |= size_t(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    // The view points into the chunk's block, so it does not survive a later addSlow that regrows
    // the first chunk.
    return {at, length};
}

}  // namespace detail

using namespace detail;

// The index is made at the first look-up; it holds field positions and reads names back through
// nameAt.
int RecordsetStore::fieldIndex(const QString& name) const
{
    if (!indexed()) indexNames();
    return byName_.find(name, [this](int i) -> const QString& { return nameAt(i); });
}

// Rechecks under the lock, so the index is updated only once when several threads call this
// together.
void RecordsetStore::indexNames() const
{
    const std::lock_guard lock(indexing_);
    const size_t from = indexed_.load(std::memory_order_relaxed);
    if (from == fields_.size()) return;  // another thread took them in meanwhile
    const auto name = [this](int i) -> const QString& { return nameAt(i); };
    // With nothing indexed the whole index is built. Otherwise only the fields added since, such
    // as those from appendDistinctFields, are added.
    if (from == 0) {
        byName_.rebuild(int(fields_.size()), name, [](int) { return true; });
    } else {
        byName_.reserve(int(fields_.size()), name);
        for (size_t i = from; i < fields_.size(); ++i) byName_.add(int(i), nameAt(int(i)), name);
    }
    // The new count is published only after the index is complete.
    indexed_.store(fields_.size(), std::memory_order_release);
}

Status RecordsetStore::appendField(const FieldInfo& field)
{
    if (!indexed()) indexNames();
    // Half again as much room at a time: a recordset of very many fields (one per field of
    // thousands of tables) does not hold twice the room it needs while it grows.
    if (fields_.size() == fields_.capacity()) reserveFields(int(fields_.size() / 2 + 8));
    // The new field's name is not in the list yet: the index compares it as given.
    const auto name = [this](int i) -> const QString& { return nameAt(i); };
    // A non-negative result is an existing field of the same name, so a duplicate is refused and
    // nothing is appended. The new field's position is fields_.size(), the place it is about to
    // take.
    if (byName_.addIfAbsent(int(fields_.size()), field.name, name) >= 0) return errors::alreadyInCollection(field.name);
    fields_.emplace_back(field);
    kinds_.push_back(cellKindOf(field.type));
    indexed_.store(fields_.size(), std::memory_order_release);
    return {};
}

// Duplicate names are skipped silently, both against existing fields and within the list, and the
// number appended is returned: {"A","B","A"} into an empty store gives 2.
int RecordsetStore::appendFields(const QStringList& names, int type, long definedSize, int attributes)
{
    if (!indexed()) indexNames();
    reserveFields(int(names.size()));
    const size_t first = fields_.size();
    const CellKind kind = cellKindOf(type);
    const auto name = [this](int i) -> const QString& { return nameAt(i); };
    for (const QString& n : names) {
        if (byName_.addIfAbsent(int(fields_.size()), n, name) >= 0) continue;
        fields_.emplace_back(n, type, definedSize, attributes);
        kinds_.push_back(kind);
    }
    indexed_.store(fields_.size(), std::memory_order_release);
    return int(fields_.size() - first);
}

// Appends with no check against the index. indexed_ stays where it was, so the next look-up adds
// these names from there.
void RecordsetStore::appendDistinctFields(const QStringList& names, int type, long definedSize, int attributes)
{
    // No room for them in the name index: it is made at the first look-up, if there is one.
    fields_.appendMany([&](std::vector<FieldInfo>& list) {
        list.reserve(list.size() + size_t(names.size()));
        for (const QString& n : names) list.emplace_back(n, type, definedSize, attributes);
    });
    const CellKind kind = cellKindOf(type);
    // kinds_ stays parallel to fields_, one kind per field.
    kinds_.resize(fields_.size(), kind);
}

void RecordsetStore::appendFieldsOf(const RecordsetStore& other, int count)
{
    // Out-of-range counts are clamped: -1 takes none, and a count too large takes all.
    count = std::clamp(count, 0, other.fieldCount());
    if (&other == this) return;  // its own fields are fields already
    // With fields already here, each goes through appendField, and a name already present is
    // dropped.
    if (!fields_.empty()) {      // names to check against those here
        reserveFields(count);
        for (int c = 0; c < count; ++c) (void)appendField(other.field(c));
        return;
    }
    // An empty store takes the other's first fields through share and copies their kinds.
    fields_.share(other.fields_, size_t(count));
    kinds_.assign(other.kinds_.begin(), other.kinds_.begin() + count);
    // The index is copied, under the other's lock, only when every field was taken and its index
    // is complete; otherwise it is built at the first look-up.
    if (count == other.fieldCount() && other.indexed()) {
        const std::lock_guard lock(other.indexing_);
        byName_ = other.byName_;
        indexed_.store(fields_.size(), std::memory_order_release);
    }
}

// Creates columns for the first count fields, sized to the present row capacity and Null in every
// row; existing columns are left as they are.
void RecordsetStore::makeColumns(size_t count)
{
    count = std::min(count, fields_.size());
    if (columns_.size() >= count) return;
    columns_.reserve(std::max(count, fields_.capacity()));
    // One bit per row: a capacity of 100 rows needs 2 words.
    const size_t words = size_t((capacity_ + 63) >> 6);
    for (size_t c = columns_.size(); c < count; ++c) {
        Column& col = columns_.emplace_back(kinds_[c]);
        // A Variant column keeps its values in the extra storage, so it gets one from the start.
        if (kinds_[c] == CellKind::Variant) col.extra = std::make_unique<ColumnExtra>();
        col.cells.ensure(capacity_);
        col.nulls.resize(words, ~quint64(0));  // Null in every row
    }
}

void RecordsetStore::reserveFields(int more)
{
    // A negative count reserves nothing more.
    const size_t room = fields_.size() + size_t(std::max(more, 0));
    fields_.reserve(room);
    kinds_.reserve(room);
    if (!columns_.empty()) columns_.reserve(room);
    // An index not built yet is built at its size when first needed.
    if (indexed()) byName_.reserve(int(room), [this](int i) -> const QString& { return nameAt(i); });
}

// Picks the starting slot width: 32-bit integers, 32-bit handles for byte kinds, a byte for
// booleans and variants, and full width for doubles and dates.
RecordsetStore::Column::Column(CellKind k)
    : cells(k == CellKind::Int                                                       ? SlotArray::Narrow::Int32
            : k == CellKind::Text || k == CellKind::Binary || k == CellKind::Decimal ? SlotArray::Narrow::Handle32
            : k == CellKind::Bool || k == CellKind::Variant                          ? SlotArray::Narrow::Byte
                                                                                     : SlotArray::Narrow::Wide)
{}

// Every column and the deleted bits share one capacity, so any row index below it is valid in all
// of them.
void RecordsetStore::grow(qint64 rows)
{
    capacity_ = SlotArray::grownCapacity(capacity_, rows);  // every column grows in the same steps
    for (Column& col : columns_) col.cells.ensure(capacity_);
    const size_t words = size_t((capacity_ + 63) >> 6);
    // Bits in a partial last word were filled when that word was made, so rows just past the old
    // capacity are already Null.
    for (Column& col : columns_) col.nulls.resize(words, ~quint64(0));  // rows not written yet are Null
    deleted_.resize(words);
}

// Readies row rows_ for writing, growing every column if that row is past the capacity.
void RecordsetStore::prepareRowAgain()
{
    const qint64 r = rows_;
    if (r >= capacity_) grow(r + 1);
    // A row never written is Null throughout already; one prepared before and not committed may
    // hold what was written into it then.
    if (r != lastPrepared_) {
        lastPrepared_ = r;
        return;
    }
    for (Column& col : columns_) {
        col.nulls.set(r);
        if (col.extra) col.extra->raw.erase(r);  // left by a row that was prepared and not committed
    }
}

// Each store takes its own block of 2^20 version numbers from one process-wide atomic counter, so
// no two stores share a number; version_ starts the block and versionEnd_ ends it.
void RecordsetStore::takeVersions()
{
    constexpr quint64 kBlock = quint64(1) << 20;
    static std::atomic<quint64> counter{0};
    version_ = counter.fetch_add(kBlock);
    versionEnd_ = version_ + kBlock;
}

// Deleting a row twice changes nothing; the count and the generation move only on the first
// delete.
void RecordsetStore::markDeleted(qint64 r)
{
    if (isDeleted(r)) return;
    deleted_.set(r);
    ++deletedCount_;
    ++deleteGeneration_;
    touch();
}

// The slot's 64 bits are the double's bits; memcpy reinterprets them without breaking aliasing
// rules.
double RecordsetStore::doubleAt(int c, qint64 r) const
{
    const quint64 bits = slot(c, r);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// A column not made yet is Null in every row already.
void RecordsetStore::setNull(int c, qint64 r)
{
    if (size_t(c) >= columns_.size()) return;  // no value written there yet
    Column& col = columns_[size_t(c)];
    col.nulls.set(r);
    if (!col.extra) return;
    // Drops the kept variant and any raw value, so a later read returns Null.
    if (kind(c) == CellKind::Variant) col.extra->variants.clear(r);
    col.extra->raw.erase(r);
}

// Relies on the column's extra storage, which makeColumns gives every Variant column. A non-null
// value also zeroes the slot and clears its Null bit through setSlot.
void RecordsetStore::setVariant(int c, qint64 r, const QVariant& v)
{
    Column& col = column(c);
    col.extra->variants.set(r, v);
    if (v.isValid() && !v.isNull())
        setSlot(c, r, 0);
    else
        setNull(c, r);
}

void RecordsetStore::setRaw(int c, qint64 r, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        setNull(c, r);
        return;
    }
    const bool bytes = v.typeId() == QMetaType::QByteArray;
    // Variant columns, and values other than bytes in a Text column, are converted and stored the
    // ordinary way; a failed conversion stores the value's text instead.
    if (kind(c) == CellKind::Variant || (kind(c) == CellKind::Text && !bytes)) {
        Result<QVariant> converted = toFieldValue(field(c), kind(c), v);
        setValue(c, r, converted ? converted.value() : QVariant(v.toString()));
        return;
    }
    // Bytes given to a Text column go into the slot too, and the raw map keeps the QByteArray so
    // value() returns it as given.
    if (kind(c) == CellKind::Text) {  // the bytes in the slot too, for a reader of the column's texts
        const QByteArray b = v.toByteArray();
        setBytes(c, r, b.constData(), size_t(b.size()));
    } else {
        // Other kinds, such as a date that is kept with its value, hold only a zero slot; the
        // value itself lives in the raw map.
        setSlot(c, r, 0);
    }
    Column& col = columns_[size_t(c)];
    if (!col.extra) col.extra = std::make_unique<ColumnExtra>();
    // value() returns this raw entry before it reads the slot.
    col.extra->raw[r] = v;
}

// A Moment gives its own microseconds, a time alone is counted on 1899-12-30, and a date alone at
// midnight.
qint64 detail::wallMicros(const QVariant& value)
{
    if (IsMoment(value)) return MomentMicros(MomentOf(value));
    if (value.typeId() == QMetaType::QTime) return wallMsecs(QDate(1899, 12, 30), value.toTime()) * 1000;
    if (value.typeId() == QMetaType::QDate) return wallMsecs(value.toDate(), QTime(0, 0)) * 1000;
    return wallMsecs(value.toDateTime()) * 1000;
}

// Offsets and infinite moments are always kept. Otherwise a year beyond ±200,000 is, well inside
// the roughly 292,000 years a 64-bit microsecond count spans.
bool detail::keptWithItsValue(const QVariant& date)
{
    // A cell counts microseconds in 64 bits: some 292,000 years either side of 1970.
    constexpr int kYearsCounted = 200000;
    const bool moment = IsMoment(date);
    if (moment && (MomentOf(date).hasOffset || !MomentOf(date).finite())) return true;
    const int year = moment ? MomentOf(date).wall.date().year() : date.toDateTime().date().year();
    return std::abs(year) > kYearsCounted;
}

QVariant detail::dateValue(int type, qint64 us)
{
    // A time field's value on the day of a time alone is a time; any other day is a day of its own.
    static const qint64 zeroDay = daysFromCivil(1899, 12, 30) * kUsPerDay;
    // Only a time field's value on 1899-12-30 counts as a time alone.
    const bool timeAlone = type == adDBTime && us >= zeroDay && us < zeroDay + kUsPerDay;
    // 1,500 µs has a sub-millisecond part and becomes a Moment; 1,000 µs does not.
    if (us % 1000 != 0) {  // microseconds: more than a QDateTime or a QTime holds
        Moment m = MomentOfMicros(us);
        m.timeAlone = timeAlone;
        return MomentValue(m);
    }
    // zeroDay plus 3,600,000,000 µs gives QTime 01:00.
    if (timeAlone) return QVariant(QTime::fromMSecsSinceStartOfDay(int((us - zeroDay) / 1000)));
    return QVariant(fromWallMsecs(us / 1000));
}

QVariant RecordsetStore::decimalAt(int c, qint64 r) const
{
    const std::string_view b = bytesAt(c, r);
    if (b.empty()) return QVariant();
    // The first byte tags the form: an integer or double tag followed by the value's 8 raw bytes,
    // or otherwise the decimal's text.
    if ((b[0] == kDecimalInt || b[0] == kDecimalDouble) && b.size() == 9) {
        if (b[0] == kDecimalDouble) {
            double v;
            std::memcpy(&v, b.data() + 1, sizeof v);
            return QVariant(v);
        }
        qint64 v;
        std::memcpy(&v, b.data() + 1, sizeof v);
        return QVariant(qlonglong(v));
    }
    return DecimalValue(Decimal{QString::fromLatin1(b.data() + 1, qsizetype(b.size() - 1))});
}

void RecordsetStore::decimalText(int c, qint64 r, std::string& out) const
{
    const std::string_view b = bytesAt(c, r);
    if (b.empty()) return;
    // Text-tagged values and any value not 9 bytes long are copied as their text, less the tag.
    if (b[0] == kDecimalText || b.size() != 9) {
        out.assign(b.data() + 1, b.size() - 1);
        return;
    }
    // Integer and double forms are written as text: a double in its shortest form, an integer in
    // decimal.
    const QVariant v = decimalAt(c, r);
    out = v.typeId() == QMetaType::Double ? doubleText(v.toDouble()).toStdString() : std::to_string(v.toLongLong());
}

// Null comes first, then a raw kept value, and only then the slot read by kind.
QVariant RecordsetStore::value(int c, qint64 r) const
{
    if (isNull(c, r)) return QVariant();
    if (const QVariant* raw = rawAt(c, r)) return *raw;
    switch (kind(c)) {
    // The field type decides between an int and a qlonglong.
    case CellKind::Int: return integerValue(field(c).type, intAt(c, r));
    case CellKind::Double: return QVariant(doubleAt(c, r));
    case CellKind::Decimal: return decimalAt(c, r);
    case CellKind::Bool: return QVariant(boolAt(c, r));
    case CellKind::Date: return dateValue(field(c).type, dateAt(c, r));
    case CellKind::Text: {
        const std::string_view b = bytesAt(c, r);
        return QVariant(QString::fromUtf8(b.data(), qsizetype(b.size())));
    }
    case CellKind::Binary: {
        const std::string_view b = bytesAt(c, r);
        return QVariant(QByteArray(b.data(), qsizetype(b.size())));
    }
    case CellKind::Variant: return variantAt(c, r);
    }
    return QVariant();
}

// Takes the value as given; range checks against the field's type belong to toInteger and
// setFromText.
void RecordsetStore::setValue(int c, qint64 r, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        setNull(c, r);
        return;
    }
    switch (kind(c)) {
    case CellKind::Int: setInt(c, r, v.toLongLong()); break;
    case CellKind::Double: setDouble(c, r, v.toDouble()); break;
    case CellKind::Decimal:
        // An exact decimal keeps its text, integers their 64-bit value, and anything else is
        // stored as a double.
        if (IsDecimal(v)) {
            const QByteArray text = DecimalOf(v).text.toLatin1();
            setDecimalText(c, r, std::string_view(text.constData(), size_t(text.size())));
        } else if (isIntegerMeta(v.metaType().id())) {
            setDecimalInt(c, r, v.toLongLong());
        } else {
            setDecimalDouble(c, r, v.toDouble());
        }
        break;
    case CellKind::Bool: setBool(c, r, v.toBool()); break;
    case CellKind::Date:
        // An offset, infinity, 24:00:00 and a year beyond the microseconds a cell counts are kept
        // with the value, beside the column's wall-clock cells.
        if (keptWithItsValue(v))
            setRaw(c, r, v);
        else
            setDate(c, r, wallMicros(v));
        break;
    case CellKind::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        setBytes(c, r, utf8.constData(), size_t(utf8.size()));
        break;
    }
    case CellKind::Binary: {
        const QByteArray bytes = v.toByteArray();
        setBytes(c, r, bytes.constData(), size_t(bytes.size()));
        break;
    }
    case CellKind::Variant: setVariant(c, r, v); break;
    }
}

// Parses straight from the bytes for the common forms and falls back to the general conversion
// through toFieldValue. Returns false, leaving the cell unchanged, only when that also fails.
bool RecordsetStore::setFromText(int c, qint64 r, std::string_view s)
{
    switch (kind(c)) {
    case CellKind::Text:
    case CellKind::Binary: setBytes(c, r, s.data(), s.size()); return true;
    case CellKind::Int: {
        qint64 v;
        // The whole text must be consumed: "12 " misses the fast path and is read, trimmed, by the
        // general one.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc() && end == s.data() + s.size() && fitsIntegerType(field(c).type, v)) {
            setInt(c, r, v);
            return true;
        }
        break;
    }
    case CellKind::Double: {
        double v;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // Non-finite results are left to the general path, which rejects "inf" and "nan".
        if (ec == std::errc() && end == s.data() + s.size() && std::isfinite(v)) {
            setDouble(c, r, v);
            return true;
        }
        break;
    }
    case CellKind::Date: {
        // Despite its name, ms receives microseconds, the unit setDate takes.
        qint64 ms;
        if (parseIsoDate(s, &ms) || (field(c).type == adDBTime && parseTimeOfDay(s, &ms))) {
            setDate(c, r, ms);
            return true;
        }
        break;
    }
    case CellKind::Decimal: {
        char canonical[64];  // longer decimals go the general way
        // A zero length means the text did not fit the buffer or was not canonical, so the general
        // path decides.
        if (const size_t length = Decimal::canonicalInto(s, canonical, sizeof canonical)) {
            setDecimalText(c, r, std::string_view(canonical, length));
            return true;
        }
        break;
    }
    // Booleans and variants always take the general path.
    case CellKind::Bool:
    case CellKind::Variant: break;
    }
    // The slower general conversion (blanks, other spellings).
    Result<QVariant> v = toFieldValue(field(c), kind(c), QVariant(QString::fromUtf8(s.data(), qsizetype(s.size()))));
    if (!v) return false;
    setValue(c, r, v.value());
    return true;
}

// An estimate: each raw entry counts as a QVariant plus 32 bytes, and each hash bucket as 8 bytes.
qint64 RecordsetStore::memoryBytes() const
{
    qint64 total = arena_.memoryBytes() + deleted_.memoryBytes();
    for (const Column& col : columns_)
        total +=
            col.cells.memoryBytes() + col.nulls.memoryBytes() +
            (col.extra ? col.extra->variants.memoryBytes() +
                             qint64(col.extra->raw.size() * (sizeof(QVariant) + 32) + col.extra->raw.bucket_count() * 8)
                       : 0);
    return total;
}

}  // namespace tvl
