#pragma once
// Lenient "reads as a number" and "reads as a date or time" tests, as the designer uses them to
// decide how a typed value goes into SQL (bare number, delimited date, or quoted text).
//
// Numbers (English conventions): blanks around the text, one sign, a currency symbol "$" before
// or after the sign, digits with "," thousands separators in the whole part, one decimal point,
// an exponent (e or E, optionally signed). "" and Null are not numbers; neither is a sign alone.
// Nothing but digits, "+", "-", ",", ".", "$", "e" and blanks can pass, so a text that reads as a
// number is harmless when written into SQL without delimiters.
//
// Dates and times: ISO (2004-12-31, 2004/12/31, 2004.12.31), numeric dates in month/day/year
// order and, when that is not a valid date, day/month/year (separators / - .), or in the one
// order a reader asks for (DateOrder), dates with English
// month names or their 3-letter forms (31 December 2004, Dec 31, 2004, 31-Dec-04), an optional
// leading day name, each optionally followed by a time; a time alone (10:30, 10:30:15 pm, 10 pm);
// seconds may carry a fraction, kept to the millisecond (10:00:00.5).
// Two-digit years 00..29 are 2000..2029, 30..99 are 1930..1999. A time alone is given on day
// zero, 30 December 1899. A bare number ("2004") is never a date.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace tvl {

std::optional<double> ToNumber(const QString& text);
bool IsNumeric(const QString& text);

// The number forms a user types, in the display conventions above: the currency sign, the group
// separator and the decimal point.
inline constexpr char16_t kCurrencySign = u'$';
inline constexpr char16_t kGroupSeparator = u',';
inline constexpr char16_t kDecimalPoint = u'.';

// A value typed where the designer writes SQL, read as a number: the one rule that decides
// whether a value is a number and how it is written (blanks around it aside).
//   Plain       SQL's own notation: an optional sign, ASCII digits with at most one decimal
//               point, an optional exponent ("5", "-1.5e3", ".5"); written as typed
//   Display     the same with a currency sign (before or after the sign) or group separators
//               between groups of three digits ("$5", "-$1,000.50", "1,000"); written as the
//               number without them (sql: "5", "-1000.50", "1000")
//   Misgrouped  it reads as a number only with group separators between other than three digits
//               ("1,00", "12,3456"): no number the user can have meant for sure
//   None        anything else
struct TypedNumber {
    enum class Kind { None, Plain, Display, Misgrouped };
    Kind kind = Kind::None;
    QString sql;  // Plain and Display: the number in SQL's notation
    bool isNumber() const { return kind == Kind::Plain || kind == Kind::Display; }
};
TypedNumber ReadTypedNumber(const QString& text);
// Null is not numeric; a value of a number type is, and so are a Boolean and a text that reads
// as a number.
bool IsNumeric(const QVariant& value);
// Whether a value's type is a number, by its type alone: the integer types of every width (the
// character-sized ones among them), Double and Float. A Boolean, a text and a date are not.
bool IsNumberType(const QVariant& value);

// A number as a 32-bit whole number: rounded to the nearest whole number, a half going to the
// even neighbour. Nothing when the number is not finite or the rounded number does not fit.
std::optional<qint32> RoundToLong(double number);
// A text as a 32-bit whole number: a number as ToNumber reads it, rounded by RoundToLong.
std::optional<qint32> ToLong(const QString& text);

// The order of day and month in a numeric date that does not begin with its year.
enum class DateOrder { MonthFirst, DayFirst };

std::optional<QDateTime> ToDate(const QString& text);
// The same, a numeric date read in the given order only: under MonthFirst 13/01/2022 is no date.
std::optional<QDateTime> ToDate(const QString& text, DateOrder order);
bool IsDate(const QString& text);
// A text shaped as a date that names no day in either order of day and month (29/02/2023,
// 31/04/2022, 2023-02-29, 30 February 2022), a time after it or not: three numbers joined by one
// of / - . (the year first or last), or a day, a month name and a year.
bool IsImpossibleDate(const QString& text);
// A month name (or its first three letters) with one number beside it and nothing else: a date
// without its day or its year (Jan 2022, 2022 January, Dec 31).
bool IsPartialNamedDate(const QString& text);
bool IsDate(const QVariant& value);  // Null is not a date; QDate/QDateTime values are

// The day a time-only value is counted from.
inline QDate ZeroDate() { return QDate(1899, 12, 30); }

}  // namespace tvl
