/*
 * Turns QVariants into order keys and compares them. OrderKeyOf picks a class and a number, moment
 * or byte form, and writes any text or digits into the caller's storage. CompareOrderKeys compares
 * by class first and then within the class. Numbers compare exactly across their three forms:
 * whole or double pairs of one form compare directly, a whole against a double by integer and
 * fractional parts, and any pair involving digits by exact decimal text, digit by digit.
 * NearestDouble maps a number to its closest double and tells whether that double is exact or
 * reads back.
 */
#include "platform/runtime/ValueOrder.h"

#include "platform/runtime/Decimal.h"

#include <QDateTime>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tvl {

namespace {

template <class T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A decimal's canonical text in parts: the digits before the point without leading zeros and after
// it without trailing zeros (both empty for zero, which has no sign).
struct DecimalParts {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
};

// For example, "-007.250" gives negative, whole "7" and fraction "25". "-0.00" ends with both
// parts empty and loses its sign, so -0 equals 0.
DecimalParts partsOf(std::string_view text)
{
    DecimalParts p;
    if (!text.empty() && text.front() == '-') {
        p.negative = true;
        text.remove_prefix(1);
    }
    // Without a point, find gives npos and substr takes all the text as the whole part.
    const size_t point = text.find('.');
    p.whole = text.substr(0, point);
    if (point != std::string_view::npos) p.fraction = text.substr(point + 1);
    while (!p.whole.empty() && p.whole.front() == '0') p.whole.remove_prefix(1);
    while (!p.fraction.empty() && p.fraction.back() == '0') p.fraction.remove_suffix(1);
    if (p.whole.empty() && p.fraction.empty()) p.negative = false;
    return p;
}

int compareMagnitudes(const DecimalParts& a, const DecimalParts& b)
{
    // With no leading zeros, more whole digits means a larger magnitude. Equal lengths compare
    // digit by digit, since ASCII digits order as their bytes.
    if (a.whole.size() != b.whole.size()) return threeWay(a.whole.size(), b.whole.size());
    if (const int c = CompareBytes(a.whole, b.whole)) return c;
    return CompareBytes(a.fraction, b.fraction);  // no trailing zeros: the longer is the more
}

int compareDecimals(std::string_view a, std::string_view b)
{
    const DecimalParts x = partsOf(a), y = partsOf(b);
    // When the signs differ the negative one is smaller; partsOf has already made zero
    // non-negative.
    if (x.negative != y.negative) return x.negative ? -1 : 1;
    const int magnitude = compareMagnitudes(x, y);
    // Of two negatives, the larger magnitude is the smaller number.
    return x.negative ? -magnitude : magnitude;
}

// The exact decimal text of a whole number or a finite double (a double is a binary fraction, so
// its decimal expansion ends: at most 1074 digits after the point).
std::string_view exactText(const OrderNumber& n, std::string& out)
{
    // Digits are already decimal text and are returned without being formatted.
    if (n.form == OrderNumber::Digits) return n.digits;
    // Room for a sign, up to 309 whole digits, a point and up to 1074 fraction digits.
    char buffer[1500];
    std::to_chars_result written{};
    if (n.form == OrderNumber::Whole) {
        written = std::to_chars(buffer, buffer + sizeof buffer, n.whole);
    } else {
        int exponent = 0;
        (void)std::frexp(n.real, &exponent);  // real = f * 2^exponent with 53 bits of f
        // A double with exponent e has no bit below 2^(e-53), and 2^-k needs exactly k decimal
        // digits, so 53 - e fraction digits suffice. For example, 0.5 has exponent 0 and is
        // printed with 53 digits, whose trailing zeros partsOf drops.
        const int fractionDigits = std::clamp(53 - exponent, 0, 1074);
        written = std::to_chars(buffer, buffer + sizeof buffer, n.real, std::chars_format::fixed, fractionDigits);
    }
    out.assign(buffer, written.ptr);
    return out;
}

// A whole number against a finite double, exactly.
int compareWholeReal(qint64 whole, double real)
{
    // 2^63 and above exceed every qint64, and anything below -2^63 is less than every qint64;
    // -2^63 itself converts exactly.
    if (real >= 9223372036854775808.0) return -1;
    if (real < -9223372036854775808.0) return 1;
    const double truncated = std::trunc(real);  // within the range of 64 bits, exactly
    const qint64 integer = qint64(truncated);
    if (whole != integer) return threeWay(whole, integer);
    const double fraction = real - truncated;  // exact
    // When the integer parts match, the fraction decides. For example, -2 against -2.5 leaves
    // fraction -0.5, so the whole number is larger and 1 is returned.
    return fraction > 0 ? -1 : (fraction < 0 ? 1 : 0);
}

// Gives +1 or -1 for an infinite double, and 0 for every finite double and for the other forms.
int infinitySign(const OrderNumber& n)
{
    if (n.form != OrderNumber::Real || !std::isinf(n.real)) return 0;
    return n.real > 0 ? 1 : -1;
}

// 5^0 through 5^22, indexed by a decimal's scale; each fits in 64 bits.
constexpr quint64 kPowersOfFive[] = {1ull,
                                     5ull,
                                     25ull,
                                     125ull,
                                     625ull,
                                     3125ull,
                                     15625ull,
                                     78125ull,
                                     390625ull,
                                     1953125ull,
                                     9765625ull,
                                     48828125ull,
                                     244140625ull,
                                     1220703125ull,
                                     6103515625ull,
                                     30517578125ull,
                                     152587890625ull,
                                     762939453125ull,
                                     3814697265625ull,
                                     19073486328125ull,
                                     95367431640625ull,
                                     476837158203125ull,
                                     2384185791015625ull};

// The number of significant digits of a decimal in parts.
size_t significantDigits(const DecimalParts& p)
{
    // Below one, the fraction's leading zeros are not significant: "0.0012" has fraction "0012"
    // and counts 2.
    if (p.whole.empty()) {
        const size_t zeros = p.fraction.find_first_not_of('0');
        return zeros == std::string_view::npos ? 0 : p.fraction.size() - zeros;
    }
    // With digits on both sides, every digit is significant. A whole number alone drops its
    // trailing zeros, so "1200" counts 2.
    if (!p.fraction.empty()) return p.whole.size() + p.fraction.size();
    return p.whole.find_last_not_of('0') + 1;
}

// The double nearest a canonical decimal text in parts.
double nearestOfParts(std::string_view text, const DecimalParts& p, bool* exact)
{
    const size_t digits = p.whole.size() + p.fraction.size(), scale = p.fraction.size();
    bool isExact = false;  // of more than 19 digits not known, and taken as not
    // Nineteen digits always fit in a quint64, and a scale of at most 22 keeps both power tables
    // in reach.
    if (digits <= 19 && scale <= 22) {
        // The value is m / 10^scale = (m / 5^scale) / 2^scale: a double exactly where 5^scale
        // divides m and the quotient has at most 53 significant bits.
        quint64 m = 0;
        for (const char ch : p.whole) m = m * 10 + quint64(ch - '0');
        for (const char ch : p.fraction) m = m * 10 + quint64(ch - '0');
        const quint64 q = m / kPowersOfFive[scale];
        // For example, "0.375" gives m = 375 and scale 3; 375 / 125 = 3 with no remainder, and 3
        // has 2 significant bits, so the double is exact. For "0.1", 1 % 5 is not 0, so it is not
        // exact.
        isExact = m % kPowersOfFive[scale] == 0 && (q == 0 || std::bit_width(q) - std::countr_zero(q) <= 53);
        // Larger values of m are not all doubles exactly, so they fall through to from_chars.
        if (m <= (quint64(1) << 53)) {
            // Both m and the power of ten are doubles exactly: their quotient is correctly rounded.
            static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            if (exact) *exact = isExact;
            const double d = double(m) / kPowersOfTen[scale];
            return p.negative ? -d : d;
        }
    }
    if (exact) *exact = isExact;
    double d = 0;
    // from_chars reads the sign from the text itself, so the result is returned without negating
    // it again.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // On a range error from_chars leaves d unchanged, so the value is chosen here from the text's
    // parts.
    if (ec == std::errc::result_out_of_range) {
        d = p.whole.empty() ? 0.0 : HUGE_VAL;  // below the precision of doubles, or beyond their range
        return p.negative ? -d : d;
    }
    return d;
}

// The double nearest a canonical decimal text.
double nearestOfDigits(std::string_view text, bool* exact, bool* roundTrip)
{
    const DecimalParts p = partsOf(text);
    const double d = nearestOfParts(text, p, exact);
    if (roundTrip)
        *roundTrip = d == 0 ? p.whole.empty() && p.fraction.empty() : std::isnormal(d) && significantDigits(p) <= 15;
    return d;
}

}  // namespace

int CompareBytes(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    // memcmp is reached only when both texts have at least one byte.
    if (common) {
        // memcmp orders by unsigned bytes. When the common part is equal, the shorter text comes
        // first.
        const int c = std::memcmp(a.data(), b.data(), common);
        if (c) return c < 0 ? -1 : 1;
    }
    return threeWay(a.size(), b.size());
}

int CompareNumbers(const OrderNumber& a, const OrderNumber& b)
{
    const int infA = infinitySign(a), infB = infinitySign(b);
    // Any infinity decides at once: -1, 0 and +1 stand for -inf, finite and +inf, so two equal
    // infinities compare equal.
    if (infA || infB) return threeWay(infA, infB);
    // Whole-with-whole or double-with-double compare natively, where -0.0 equals 0.0.
    if (a.form == b.form && a.form != OrderNumber::Digits)
        return a.form == OrderNumber::Whole ? threeWay(a.whole, b.whole) : threeWay(a.real, b.real);
    if (a.form == OrderNumber::Digits && b.form == OrderNumber::Digits)
        return a.digits == b.digits ? 0 : compareDecimals(a.digits, b.digits);
    if (a.form == OrderNumber::Whole && b.form == OrderNumber::Real) return compareWholeReal(a.whole, b.real);
    // With the arguments swapped, the result's sign is flipped.
    if (a.form == OrderNumber::Real && b.form == OrderNumber::Whole) return -compareWholeReal(b.whole, a.real);
    std::string x, y;
    // Every remaining pair involves digits: both sides become exact decimal text and are compared
    // digit by digit.
    return compareDecimals(exactText(a, x), exactText(b, y));
}

double NearestDouble(const OrderNumber& number, bool* exact, bool* roundTrip)
{
    if (roundTrip) *roundTrip = false;  // whole numbers and doubles: told by `exact` alone
    switch (number.form) {
    case OrderNumber::Whole: {
        const double d = double(number.whole);
        // A qint64 near its maximum rounds to 2^63, which is no qint64, so the range test must
        // come before the cast back.
        if (exact) *exact = d < 9223372036854775808.0 && qint64(d) == number.whole;
        return d;
    }
    case OrderNumber::Real:
        if (exact) *exact = true;
        return number.real;
    case OrderNumber::Digits: break;
    }
    return nearestOfDigits(number.digits, exact, roundTrip);
}

void FoldText(std::string_view utf8, std::string& out)
{
    const bool ascii =
        std::none_of(utf8.begin(), utf8.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
    // Any byte of 0x80 or more marks non-ASCII text, which Qt decodes and fully case-folds. Pure
    // ASCII only lowers A-Z, byte for byte.
    if (!ascii) {
        out = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toCaseFolded().toStdString();
        return;
    }
    out.resize(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char ch = utf8[i];
        out[i] = (ch >= 'A' && ch <= 'Z') ? char(ch + 32) : ch;
    }
}

int CompareOrderKeys(const OrderKey& a, const OrderKey& b)
{
    // The class decides first, in the enum's order.
    if (a.cls != b.cls) return threeWay(a.cls, b.cls);
    switch (a.cls) {
    case OrderClass::Null:
    case OrderClass::NotANumber: return 0;
    case OrderClass::Number: return CompareNumbers(a.number, b.number);
    case OrderClass::Moment:
        // Two counted moments compare by their microseconds. When either is held as a Moment, the
        // other is converted and CompareMoments decides.
        if (!a.moment && !b.moment) return threeWay(a.micros, b.micros);
        return CompareMoments(a.moment ? *a.moment : MomentOfMicros(a.micros),
                              b.moment ? *b.moment : MomentOfMicros(b.micros));
    case OrderClass::Text:
    case OrderClass::Binary: return CompareBytes(a.bytes, b.bytes);
    }
    return 0;
}

namespace {

OrderKey momentKey(const QDate& day, const QTime& time)
{
    Moment m{QDateTime(day, time)};
    // A moment whose instant fits the microsecond count becomes a counted key; otherwise the
    // Moment itself is kept.
    if (const std::optional<qint64> us = MomentInstant(m)) return OrderKey::ofMicros(*us);
    OrderKey key;  // a day beyond a count's range (PostgreSQL's dates reach year 5874897)
    key.cls = OrderClass::Moment;
    key.moment = std::move(m);
    return key;
}

// The key of a value that is no Decimal, no Moment and not Null, by its type.
OrderKey keyByType(const QVariant& value, std::string& storage)
{
    switch (value.typeId()) {
    // False and True are the whole numbers 0 and 1, so they sort among the numbers.
    case QMetaType::Bool: return OrderKey::ofNumber(OrderNumber::ofWhole(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return OrderKey::ofNumber(OrderNumber::ofWhole(value.toLongLong()));
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong u = value.toULongLong();
        // An unsigned value above the qint64 range is kept as decimal digits in storage, so it
        // still compares exactly.
        if (u <= qulonglong(std::numeric_limits<qint64>::max()))
            return OrderKey::ofNumber(OrderNumber::ofWhole(qint64(u)));
        storage = std::to_string(u);
        return OrderKey::ofNumber(OrderNumber::ofDigits(storage));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isnan(d)) return OrderKey::notANumber();
        return OrderKey::ofNumber(OrderNumber::ofReal(d));
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // An invalid date-time has a Null key.
        if (!dt.isValid()) return {};
        return momentKey(dt.date(), dt.time());
    }
    case QMetaType::QDate: return value.toDate().isValid() ? momentKey(value.toDate(), QTime(0, 0)) : OrderKey{};
    case QMetaType::QTime:
        // A time alone is placed on the day 1899-12-30, so all such times share one day and order
        // by time of day.
        return value.toTime().isValid() ? momentKey(QDate(1899, 12, 30), value.toTime()) : OrderKey{};
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        storage.assign(bytes.constData(), size_t(bytes.size()));
        return OrderKey::ofBytes(OrderClass::Binary, storage);
    }
    default: break;
    }
    // Any other type is ordered by its text, case-folded into storage.
    const QByteArray utf8 = value.toString().toUtf8();
    FoldText(std::string_view(utf8.constData(), size_t(utf8.size())), storage);
    return OrderKey::ofBytes(OrderClass::Text, storage);
}

}  // namespace

OrderKey OrderKeyOf(const QVariant& value, std::string& storage)
{
    // Invalid and null variants are Null, the first class.
    if (!value.isValid() || value.isNull()) return {};
    if (IsDecimal(value)) {
        // The Decimal's text is copied into storage, because the key only views its digits.
        storage = DecimalOf(value).text.toStdString();
        return OrderKey::ofNumber(OrderNumber::ofDigits(storage));
    }
    if (IsMoment(value)) {
        OrderKey key;
        key.cls = OrderClass::Moment;
        key.moment = MomentOf(value);
        return key;
    }
    return keyByType(value, storage);
}

int CompareValues(const QVariant& a, const QVariant& b)
{
    std::string x, y;
    // Each key views its own storage string, and both strings live until the comparison ends.
    return CompareOrderKeys(OrderKeyOf(a, x), OrderKeyOf(b, y));
}

}  // namespace tvl
