#include "platform/runtime/CellText.h"

#include "platform/runtime/Convert.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace tvl {

namespace {

// The digits of a number and the power of ten of the first of them: 10116.99 is "1011699" and 4.
struct Digits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// The digits of a text in the scientific form ("-1.011699e+04"), trailing zeros dropped.
Digits digitsOf(const char* begin, const char* end)
{
    Digits d;
    const std::string text(begin, end);
    size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        d.negative = true;
        ++at;
    }
    const size_t e = text.find('e', at);
    for (size_t i = at; i < e && i < text.size(); ++i)
        if (text[i] != '.') d.digits += text[i];
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    if (e != std::string::npos) d.exponent = std::atoi(text.c_str() + e + 1);
    return d;
}

// The fewest digits that read back as the same value.
template <class T>
Digits shortestDigits(T value)
{
    std::array<char, 64> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    return digitsOf(buffer.data(), ec == std::errc() ? end : buffer.data());
}

// The value rounded to kShownDigits significant digits.
constexpr int kShownDigits = 15;

Digits shownDigits(double value)
{
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::scientific, kShownDigits - 1);
    return digitsOf(buffer.data(), ec == std::errc() ? end : buffer.data());
}

// The digits laid out: in full from 1e-6 up to below 10^maxPoint, with an exponent outside.
QString layOut(const Digits& d, int maxPoint)
{
    const int count = int(d.digits.size());
    const int point = d.exponent + 1;  // digits before the decimal point
    std::string out = d.negative ? "-" : "";
    if (point >= count && point <= maxPoint) {
        out += d.digits + std::string(size_t(point - count), '0');
    } else if (point > 0 && point <= maxPoint) {
        out += d.digits.substr(0, size_t(point)) + '.' + d.digits.substr(size_t(point));
    } else if (point > -6 && point <= 0) {
        out += "0." + std::string(size_t(-point), '0') + d.digits;
    } else {
        out += d.digits.substr(0, 1);
        if (count > 1) out += '.' + d.digits.substr(1);
        out += d.exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(d.exponent));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// A number that is not finite, and zero (either sign), as the engine writes them; nothing for any
// other value.
template <class T>
std::optional<QString> specialText(T value, ValueSpelling spelling)
{
    const bool sqlite = spelling == ValueSpelling::Sqlite;
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) {
        if (sqlite) return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    }
    if (value == 0) return std::signbit(value) && !sqlite ? QStringLiteral("-0") : QStringLiteral("0");
    return std::nullopt;
}

// The exact text: the shortest digits, written out up to below 1e21.
template <class T>
QString exactText(T value, ValueSpelling spelling)
{
    if (std::optional<QString> special = specialText(value, spelling)) return *special;
    return layOut(shortestDigits(value), 21);
}

// What a person reads: 15 significant digits at most (a float's shortest digits are fewer).
QString shownText(double value, ValueSpelling spelling)
{
    if (std::optional<QString> special = specialText(value, spelling)) return *special;
    return layOut(shownDigits(value), kShownDigits);
}

QString shownText(float value, ValueSpelling spelling)
{
    if (std::optional<QString> special = specialText(value, spelling)) return *special;
    return layOut(shortestDigits(value), kShownDigits);
}

QString integerText(const QVariant& number)
{
    switch (number.typeId()) {
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt: return QString::number(number.toULongLong());
    default: return IsNumberType(number) ? QString::number(number.toLongLong()) : QString();
    }
}

// A day year first; before year 1 its year counted back (the caller adds " BC" at the end).
QString dayText(const QDate& day)
{
    return QString::asprintf("%04d-%02d-%02d", std::abs(day.year()), day.month(), day.day());
}

QString timeText(const QTime& time, bool milliseconds)
{
    QString text = QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
    if (milliseconds) text += QString::asprintf(".%03d", time.msec());
    return text;
}

// A date and time by the parts the rule shows of it (also the editor's text: it reads back as the
// stored value). One given with its offset (a host's) shows the offset, as a Moment does.
QString momentText(const QDateTime& moment)
{
    if (!moment.isValid()) return {};
    if (moment.timeSpec() == Qt::OffsetFromUTC) {
        Moment m{QDateTime(moment.date(), moment.time()), 0, false, true, moment.offsetFromUtc()};
        return m.text();
    }
    const ShownMoment parts = ShownPartsOf(moment);
    QString text = dayText(moment.date());
    if (parts.time) text += QLatin1Char(' ') + timeText(moment.time(), parts.milliseconds);
    if (moment.date().year() < 0) text += QStringLiteral(" BC");
    return text;
}

QString momentText(const QVariant& value)
{
    if (IsMoment(value)) return MomentOf(value).text();  // microseconds, an offset, infinity as stored
    switch (value.typeId()) {
    case QMetaType::QDateTime: return momentText(value.toDateTime());
    case QMetaType::QDate:
        return value.toDate().isValid() ? momentText(QDateTime(value.toDate(), QTime(0, 0))) : QString();
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        return time.isValid() ? timeText(time, ShownPartsOf(time).milliseconds) : QString();
    }
    default: return {};
    }
}

bool isMoment(const QVariant& value)
{
    if (IsMoment(value)) return true;
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return true;
    default: return false;
    }
}

}  // namespace

QString NumberText(const QVariant& number, ValueSpelling spelling)
{
    if (IsDecimal(number)) return DecimalOf(number).text;
    switch (number.typeId()) {
    case QMetaType::Double: return exactText(number.toDouble(), spelling);
    case QMetaType::Float: return exactText(number.toFloat(), spelling);
    default: return integerText(number);
    }
}

QString ShownNumberText(const QVariant& number, ValueSpelling spelling)
{
    if (IsDecimal(number)) return DecimalOf(number).text;  // every digit and the scale, as the engine gave them
    switch (number.typeId()) {
    case QMetaType::Double: return shownText(number.toDouble(), spelling);
    case QMetaType::Float: return shownText(number.toFloat(), spelling);
    default: return integerText(number);
    }
}

QString ShownBytesText(const QByteArray& bytes, ValueSpelling spelling)
{
    if (spelling == ValueSpelling::Sqlite)
        return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex().toUpper()) + QLatin1Char('\'');
    return QStringLiteral("\\x") + QString::fromLatin1(bytes.toHex());
}

ShownMoment ShownPartsOf(const QDateTime& moment)
{
    const QTime time = moment.time();
    ShownMoment parts;
    parts.day = true;  // every day is a day, 30 December 1899 too: a time alone is a QTime
    parts.time = time != QTime(0, 0);
    parts.milliseconds = parts.time && time.msec() != 0;
    return parts;
}

ShownMoment ShownPartsOf(const QTime& time)
{
    ShownMoment parts;
    parts.time = true;
    parts.milliseconds = time.msec() != 0;
    return parts;
}

QString ShownDateText(const QVariant& moment) { return momentText(moment); }

QVariant CellShown(const QVariant& value, ValueSpelling spelling)
{
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::QByteArray) return ShownBytesText(value.toByteArray(), spelling);
    if (IsNumberType(value)) return ShownNumberText(value, spelling);
    if (isMoment(value)) return ShownDateText(value);
    return value;
}

QVariant CellEdited(const QVariant& value, ValueSpelling spelling)
{
    if (value.isNull()) return QString();
    if (IsNumberType(value)) return NumberText(value, spelling);
    if (isMoment(value)) return momentText(value);
    return CellShown(value, spelling);
}

bool CellAlignsRight(const QVariant& value) { return IsNumberType(value) || isMoment(value); }

}  // namespace tvl
