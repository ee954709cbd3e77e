#include "platform/xlsx/CellValue.h"

#include "platform/runtime/CellText.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Errors.h"

#include <cmath>
#include <cstdio>

namespace tvl::xlsx {

namespace {

constexpr qint64 kMsPerDay = 86400000;
// The significant digits a spreadsheet keeps of a number; a number with more is written as its text.
constexpr int kKeptDigits = 15;

const QDate kTimeOnlyDay(1899, 12, 30);
const QDate kFirstDay(1900, 1, 1);
const QDate kLeapDayGone(1900, 3, 1);
const QDate kLastDay(9999, 12, 31);

CellValue textCell(QString text)
{
    CellValue cell;
    cell.kind = CellKind::Text;
    cell.text = std::move(text);
    return cell;
}

CellValue numberCell(double v, ValueSpelling spelling = ValueSpelling::Standard)
{
    if (!std::isfinite(v)) return textCell(ShownNumberText(v, spelling));
    CellValue cell;
    cell.kind = CellKind::Number;
    cell.number = v;
    return cell;
}

// The significant digits of a whole number (trailing zeros not counted: 1000000000000000 has one).
int significantDigits(qulonglong v)
{
    while (v != 0 && v % 10 == 0) v /= 10;
    int n = 0;
    for (; v != 0; v /= 10) ++n;
    return n;
}

CellValue integerCell(qint64 v)
{
    const qulonglong magnitude = v < 0 ? qulonglong(0) - qulonglong(v) : qulonglong(v);
    if (significantDigits(magnitude) > kKeptDigits) return textCell(ShownNumberText(qlonglong(v)));
    return numberCell(double(v));
}

// An exact decimal: a number where the spreadsheet keeps every digit, else its text. A cell's
// double holds 15 digits only within the normal doubles' range: 1e400 (beyond it) and 1e-400
// (below it, where the double is 0) are written as their text.
CellValue decimalCell(const QVariant& value)
{
    const Decimal d = DecimalOf(value);
    const int digits = d.significantDigits();
    if (digits <= kKeptDigits) {
        const double v = d.toDouble();
        if (digits == 0 ? v == 0 : std::isnormal(v)) return numberCell(v);
    }
    return textCell(d.text);
}

// The style that shows the parts of the date the display rule shows: a time value (timeAlone, on
// the day of a time alone) its time only, a date its day.
DateStyle dateStyleOf(const QDateTime& dt, bool timeAlone)
{
    if (timeAlone) return ShownPartsOf(dt.time()).milliseconds ? DateStyle::TimeOnlyMilliseconds : DateStyle::TimeOnly;
    const ShownMoment shown = ShownPartsOf(dt);
    if (!shown.time) return DateStyle::DateOnly;
    return shown.milliseconds ? DateStyle::DateTimeMilliseconds : DateStyle::DateTime;
}

CellValue dateCell(const QDateTime& dt, bool timeAlone = false)
{
    // The spreadsheet counts 30 December 1899 as no day: a date on it is written as its text.
    const std::optional<double> serial =
        timeAlone || dt.date() != kTimeOnlyDay ? dateSerial(dt) : std::optional<double>();
    if (!serial) return textCell(ShownDateText(dt));
    CellValue cell;
    cell.kind = CellKind::Date;
    cell.number = *serial;
    cell.date = dt;
    cell.dateStyle = dateStyleOf(dt, timeAlone);
    return cell;
}

}  // namespace

size_t isoDateChars(QDate d, QTime t, char (&out)[32])
{
    const int year = d.year();
    if (year < 0 || year > 9999) {  // not a cell's date; written all the same
        int n = std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d", year, d.month(), d.day(), t.hour(),
                              t.minute(), t.second());
        if (t.msec() != 0) n += std::snprintf(out + n, sizeof out - size_t(n), ".%03d", t.msec());
        return size_t(n);
    }
    const auto two = [](char* at, int v) {
        at[0] = char('0' + v / 10);
        at[1] = char('0' + v % 10);
    };
    two(out, year / 100);
    two(out + 2, year % 100);
    out[4] = '-';
    two(out + 5, d.month());
    out[7] = '-';
    two(out + 8, d.day());
    out[10] = 'T';
    two(out + 11, t.hour());
    out[13] = ':';
    two(out + 14, t.minute());
    out[16] = ':';
    two(out + 17, t.second());
    if (t.msec() == 0) return 19;
    out[19] = '.';
    out[20] = char('0' + t.msec() / 100);
    two(out + 21, t.msec() % 100);
    return 23;
}

std::optional<double> dateSerial(const QDateTime& dt)
{
    const QDate day = dt.date();
    if (!day.isValid() || (day < kFirstDay && day != kTimeOnlyDay) || day > kLastDay) return std::nullopt;
    qint64 days = kTimeOnlyDay.daysTo(day);
    if (day >= kFirstDay && day < kLeapDayGone) --days;
    return double(days) + double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
}

namespace {

CellValue cellOf(const QVariant& value, ValueSpelling spelling)
{
    if (!value.isValid() || value.isNull()) return CellValue();
    if (IsDecimal(value)) return decimalCell(value);
    switch (value.typeId()) {
    case QMetaType::Bool: {
        CellValue cell;
        cell.kind = CellKind::Boolean;
        cell.number = value.toBool() ? 1 : 0;
        return cell;
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong: return integerCell(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        if (significantDigits(v) > kKeptDigits) return textCell(ShownNumberText(v));
        return numberCell(double(v));
    }
    case QMetaType::Double:
    case QMetaType::Float: return numberCell(value.toDouble(), spelling);
    case QMetaType::QDateTime: return dateCell(value.toDateTime());
    case QMetaType::QDate: return dateCell(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QTime: return dateCell(QDateTime(kTimeOnlyDay, value.toTime()), true);
    case QMetaType::QByteArray: return textCell(ShownBytesText(value.toByteArray(), spelling));
    default: return textCell(CellShown(value, spelling).toString());  // a Moment's text, too
    }
}

}  // namespace

Result<CellValue> cellValueOf(const QVariant& value, ValueSpelling spelling)
{
    CellValue cell = cellOf(value, spelling);
    if (cell.kind == CellKind::Text && cell.text.size() > kMaxCellTextLength)
        return errors::invalidCall(
            QStringLiteral("Export"),
            QStringLiteral("A value of %1 characters is longer than a cell holds (%2 characters)")
                .arg(cell.text.size())
                .arg(kMaxCellTextLength));
    return cell;
}

}  // namespace tvl::xlsx
