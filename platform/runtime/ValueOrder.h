#pragma once
// The one order of values by what they are: a recordset sorts, filters and finds its cells by it,
// and the workbook export writes rows in the order it gives.
//
// Values fall into classes, ordered as SQLite orders a column of mixed values (Null, numbers, text,
// binary), with NaN and moments placed between them:
//   Null < numbers < NaN < moments < texts < binary values.
// - Numbers compare by value across whole numbers, doubles and exact decimals, every digit counted
//   (9007199254740993 is more than 9007199254740992.0; a decimal of 400 digits is beyond every
//   finite double and below infinity); -0 equals 0.
// - NaN is one value after every number (+Infinity included), equal only to itself.
// - Moments (dates, times, Moment.h) compare by CompareMoments: by instant where one has a UTC
//   offset, else by wall-clock reading.
// - Texts compare by their case-folded UTF-8 (FoldText): without regard to case.
// - Binary values compare by their bytes.
#include "platform/runtime/Moment.h"

#include <QVariant>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace tvl {

// The classes, in their order.
enum class OrderClass : quint8 { Null, Number, NotANumber, Moment, Text, Binary };

// A number as it is held: a whole number, a double (not NaN) or an exact decimal's canonical text
// (Decimal.h: [-]digits[.digits], any number of digits).
struct OrderNumber {
    enum Form : quint8 { Whole, Real, Digits };
    Form form = Whole;
    qint64 whole = 0;
    double real = 0;
    std::string_view digits;

    static OrderNumber ofWhole(qint64 v) { return {Whole, v, 0, {}}; }
    static OrderNumber ofReal(double v) { return {Real, 0, v, {}}; }
    static OrderNumber ofDigits(std::string_view canonical) { return {Digits, 0, 0, canonical}; }
};

// <0, 0 or >0 as a is less than, equal to or more than b, exactly.
int CompareNumbers(const OrderNumber& a, const OrderNumber& b);

// The double nearest a number: rounding is monotonic, so of two numbers whose nearest doubles
// differ, the one with the smaller double is the smaller. Beyond the doubles' range it is
// +-infinity, below their precision +-0. `exact` tells whether the double is the number itself;
// `roundTrip` whether the number is a decimal of at most 15 significant digits within the range of
// normal doubles, which reads back from its double: two such decimals with one nearest double are
// one number.
double NearestDouble(const OrderNumber& number, bool* exact = nullptr, bool* roundTrip = nullptr);

// Case-folded UTF-8: the form in which texts are compared (ASCII letters lowered in place of a
// full fold, which is the same for them).
void FoldText(std::string_view utf8, std::string& out);

// <0, 0 or >0 as bytes compare (unsigned, a shorter text before a longer one it begins).
int CompareBytes(std::string_view a, std::string_view b);

// What a value is ordered by. A Moment value (Moment.h) is kept whole and compared by
// CompareMoments; other moments (a QDateTime, QDate or QTime, a stored date) by their wall-clock
// microseconds (MomentMicros), the same order, or as a Moment where a day is beyond that count.
struct OrderKey {
    OrderClass cls = OrderClass::Null;
    OrderNumber number;            // Number
    qint64 micros = 0;             // Moment without `moment`
    std::optional<Moment> moment;  // Moment held as a Moment value
    std::string_view bytes;        // Text: case-folded UTF-8; Binary: the bytes

    static OrderKey ofNumber(const OrderNumber& n) { return {OrderClass::Number, n, 0, std::nullopt, {}}; }
    // A double: NaN is NotANumber.
    static OrderKey ofDouble(double v)
    {
        return std::isnan(v) ? OrderKey::notANumber() : ofNumber(OrderNumber::ofReal(v));
    }
    static OrderKey notANumber() { return {OrderClass::NotANumber, {}, 0, std::nullopt, {}}; }
    static OrderKey ofMicros(qint64 us) { return {OrderClass::Moment, {}, us, std::nullopt, {}}; }
    // Text (already case-folded) or Binary.
    static OrderKey ofBytes(OrderClass cls, std::string_view bytes) { return {cls, {}, 0, std::nullopt, bytes}; }
};

// <0, 0 or >0 by the order above.
int CompareOrderKeys(const OrderKey& a, const OrderKey& b);

// The key of a value: integers, doubles, Booleans (False 0, True 1) and Decimals are numbers,
// QDateTime, QDate, QTime and Moment moments, QByteArray binary, any other value its text. The
// key's text or digits are kept in `storage`, and valid while it is not changed.
OrderKey OrderKeyOf(const QVariant& value, std::string& storage);

// The order of two values: CompareOrderKeys of their keys.
int CompareValues(const QVariant& a, const QVariant& b);

}  // namespace tvl
