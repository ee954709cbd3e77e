#pragma once
// An exact decimal number as the engine gave it: NUMERIC, DECIMAL and money values, which a double
// would round beyond its 15 or so digits (9007199254740993.1234, 12345678901234567890.5). The value
// is its text: an optional minus sign, the digits before the point (at least one) and, where the
// engine gave a scale, the point and every digit after it (1.2300 keeps its scale). No exponent.
//
// A QVariant holds it as its own type; QVariant::toDouble() and toString() convert it (the double
// being the nearest), and toLongLong() and toInt() a whole number within their range (a fraction or
// a number beyond it fails), so code that reckons with Qt's types goes on working, while the
// display rule (CellText.h) and the workbook show the digits as they are.
//
// Installed with the host headers: a host that meets a Decimal in a recordset's Value reads its
// text (value<tvl::Decimal>().text) and QVariant's conversions; the functions declared here are
// the library's own, not exported to hosts.
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>
#include <string_view>

namespace tvl {

struct Decimal {
    QString text;  // the canonical text described above

    // The decimal a text writes: [+-]digits[.digits] (or .digits), blanks around it allowed; a
    // leading plus sign and leading zeros are dropped, the scale kept. Nothing for any other text
    // (an exponent, a group separator, a currency sign).
    static std::optional<Decimal> fromText(std::string_view text);
    static std::optional<Decimal> fromText(const QString& text);
    static std::optional<Decimal> fromText(const char* text) { return fromText(std::string_view(text)); }
    // The same canonical text written into out (capacity bytes), for a reader that keeps bytes; its
    // length, or 0 when the text is no decimal or does not fit.
    static size_t canonicalInto(std::string_view text, char* out, size_t capacity);

    // The amount a money text writes, as an engine writes money (PostgreSQL's money by its monetary
    // locale): a currency sign or name before or after the digits, a minus sign or parentheses
    // for a negative amount, the digits in groups, and a decimal separator ('.' or ','): the last
    // separator where two kinds of separator appear, or the only one when other than three digits
    // follow it ("$1,000" is a thousand, "1,5 kr" one and a half). Groups are separated by one of
    // ',', '.', a blank, an apostrophe or a no-break space, the same throughout. The canonical
    // text of the amount goes to `canonical`; false (nothing) for a text that writes no amount so:
    // no digit, anything else between the digits, two signs, an unclosed parenthesis.
    static bool moneyAmount(std::string_view utf8, std::string& canonical);

    double toDouble() const;
    // The whole number it writes (a scale of zeros allowed: 12.00 is 12); *ok false for a fraction
    // or a number beyond the type's range.
    qlonglong toLongLong(bool* ok) const;
    int toInt(bool* ok) const;
    // The number of significant digits (leading and trailing zeros not counted; 0 for zero).
    int significantDigits() const;
    bool operator==(const Decimal& other) const { return text == other.text; }
};

// The QVariant of a decimal (the type is registered with its conversions on first use).
QVariant DecimalValue(const Decimal& value);
// Whether a QVariant holds a Decimal.
bool IsDecimal(const QVariant& value);
// The Decimal a QVariant holds; only where IsDecimal.
Decimal DecimalOf(const QVariant& value);

}  // namespace tvl

Q_DECLARE_METATYPE(tvl::Decimal)
