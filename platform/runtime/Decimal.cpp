#include "platform/runtime/Decimal.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

namespace tvl {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

// Only spaces and tabs count as blanks here.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

void registerOnce()
{
    // A function-local static is initialized once, even when threads race, so the converters are
    // registered once.
    static const bool registered = [] {
        QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.text; });
        QMetaType::registerConverter<Decimal, double>([](const Decimal& d) { return d.toDouble(); });
        QMetaType::registerConverter<Decimal, qlonglong>(&Decimal::toLongLong);
        QMetaType::registerConverter<Decimal, int>(&Decimal::toInt);
        return true;
    }();
    (void)registered;
}

}  // namespace

// For " +007.50 " the blanks and plus sign are dropped and the whole part "007" becomes "7",
// giving "7.50" with length 4; "-.5" gives "-0.5". Any valid result has at least one character, so
// 0 can mean failure, and nothing is written when it does not fit.
size_t Decimal::canonicalInto(std::string_view text, char* out, size_t capacity)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) return 0;
    if (point != std::string_view::npos && fraction.empty()) return 0;  // "12." is no engine's text
    if (!allDigits(whole) || !allDigits(fraction)) return 0;
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    if (whole.empty()) whole = "0";
    const size_t length =
        (negative ? 1 : 0) + whole.size() + (point != std::string_view::npos ? 1 + fraction.size() : 0);
    if (length > capacity) return 0;
    char* at = out;
    if (negative) *at++ = '-';
    at = std::copy(whole.begin(), whole.end(), at);
    if (point != std::string_view::npos) {
        *at++ = '.';
        std::copy(fraction.begin(), fraction.end(), at);
    }
    return length;
}

std::optional<Decimal> Decimal::fromText(std::string_view text)
{
    // The result can be longer than the input by the "0" written before a bare fraction such as
    // ".5", so the buffer leaves room beyond the input.
    std::string out(text.size() + 2, '\0');
    const size_t length = canonicalInto(text, out.data(), out.size());
    if (length == 0) return std::nullopt;
    return Decimal{QString::fromLatin1(out.data(), qsizetype(length))};
}

std::optional<Decimal> Decimal::fromText(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    if (latin.size() != text.size()) return std::nullopt;
    return fromText(std::string_view(latin.constData(), size_t(latin.size())));
}

namespace {

// The separator at the start of a text: '.', ',', a blank, an apostrophe, a no-break space or a
// narrow no-break space (UTF-8); its length in bytes, 0 for none.
size_t separatorAt(std::string_view text)
{
    if (text.empty()) return 0;
    if (text[0] == '.' || text[0] == ',' || text[0] == ' ' || text[0] == '\'') return 1;
    if (text.substr(0, 2) == "\xc2\xa0") return 2;
    if (text.substr(0, 3) == "\xe2\x80\xaf") return 3;
    return 0;
}

// Whether the characters outside the digits of a money text leave it one amount, and whether they
// make it negative: at most one minus sign, or parentheses around it.
bool moneySign(std::string_view before, std::string_view after, bool* negative)
{
    // "(1.00)" and "5-" are negative and "-$5" is too; "(-5)", "--5" and "(5" are refused. Only
    // '-', '(' and ')' are counted, so any other text outside the digits, such as a currency sign
    // or code, passes.
    const auto count = [](std::string_view part, char ch) { return std::count(part.begin(), part.end(), ch); };
    const auto minus = count(before, '-') + count(after, '-');
    const bool open = count(before, '(') == 1, close = count(after, ')') == 1;
    if (minus > 1 || open != close || count(before, ')') || count(after, '(') || (open && minus)) return false;
    *negative = minus == 1 || open;
    return true;
}

}  // namespace

bool Decimal::moneyAmount(std::string_view text, std::string& canonical)
{
    canonical.clear();
    const size_t first = text.find_first_of("0123456789"), last = text.find_last_of("0123456789");
    if (first == std::string_view::npos) return false;
    bool negative = false;
    if (!moneySign(text.substr(0, first), text.substr(last + 1), &negative)) return false;
    // The digits in groups and the separators between them.
    std::vector<std::string_view> groups, separators;
    std::string_view body = text.substr(first, last - first + 1);
    // The body starts and ends with a digit and alternates digit runs with single separators; a
    // separator must be followed by a digit, so "1,,2" fails.
    while (!body.empty()) {
        size_t digits = 0;
        while (digits < body.size() && isDigit(body[digits])) ++digits;
        groups.push_back(body.substr(0, digits));
        body.remove_prefix(digits);
        if (body.empty()) break;
        const size_t separator = separatorAt(body);
        if (separator == 0 || separator == body.size() || !isDigit(body[separator])) return false;
        separators.push_back(body.substr(0, separator));
        body.remove_prefix(separator);
    }
    // "1.234,56" has two kinds of separator, so the last, ",", is the point and the amount is
    // 1234.56. "$1,000" has one separator with three digits after it, so the point stays at
    // separators.size() (none) and it is 1000; in "1,5 kr" one digit follows it, so it reads 1.5.
    // "1,234,567" has one kind throughout and no point.
    size_t point = separators.size();  // where the decimal separator is, if anywhere
    if (!separators.empty() && (separators.back() == "." || separators.back() == ",")) {
        const bool otherBefore = std::any_of(separators.begin(), separators.end() - 1,
                                             [&](std::string_view s) { return s != separators.back(); });
        if (otherBefore || (separators.size() == 1 && groups.back().size() != 3)) point = separators.size() - 1;
    }
    // Every separator before the point must equal the first, so "1,234 567" is refused.
    for (size_t i = 1; i < point; ++i)
        if (separators[i] != separators[0]) return false;
    std::string written = negative ? "-" : "";
    for (size_t i = 0; i < groups.size(); ++i) {
        // The point goes before the group that follows the point's separator; when there is no
        // point, i never reaches point + 1.
        if (i == point + 1) written += '.';
        written.append(groups[i]);
    }
    canonical.resize(written.size() + 2);
    // Passing the digits through canonicalInto drops leading zeros the same way as fromText does
    // ("007,50" becomes "7.50").
    canonical.resize(canonicalInto(written, canonical.data(), canonical.size()));
    return !canonical.empty();
}

double Decimal::toDouble() const
{
    const QByteArray latin = text.toLatin1();
    double v = 0;
    // On failure from_chars leaves v alone, so the result is then 0.
    std::from_chars(latin.constData(), latin.constData() + latin.size(), v);  // the same in every locale
    return v;
}

qlonglong Decimal::toLongLong(bool* ok) const
{
    const QByteArray latin = text.toLatin1();
    const qsizetype point = latin.indexOf('.');
    const QByteArray whole = point < 0 ? latin : latin.left(point);
    *ok = point < 0 || latin.mid(point + 1).count('0') == latin.size() - point - 1;
    qlonglong v = 0;
    if (*ok) {
        const auto [end, ec] = std::from_chars(whole.constData(), whole.constData() + whole.size(), v);
        *ok = ec == std::errc() && end == whole.constData() + whole.size();
    }
    return *ok ? v : 0;
}

int Decimal::toInt(bool* ok) const
{
    const qlonglong v = toLongLong(ok);
    *ok = *ok && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    return *ok ? int(v) : 0;
}

int Decimal::significantDigits() const
{
    // For "-0.0120" the digits are "00120"; trimming zeros at both ends leaves "12", so 2. "1200"
    // also gives 2, and "0.00" gives 0.
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char('.'));
    qsizetype first = 0, last = digits.size();
    while (first < last && digits[first] == u'0') ++first;
    while (last > first && digits[last - 1] == u'0') --last;
    return int(last - first);
}

QVariant DecimalValue(const Decimal& value)
{
    registerOnce();
    return QVariant::fromValue(value);
}

// The exact metatype must match, so a text or double that could convert to a Decimal is not one.
bool IsDecimal(const QVariant& value) { return value.metaType() == QMetaType::fromType<Decimal>(); }

Decimal DecimalOf(const QVariant& value) { return value.value<Decimal>(); }

}  // namespace tvl
