#include "platform/runtime/Decimal.h"

#include <QByteArray>

#include <charconv>
#include <string>

namespace tvl {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void registerOnce()
{
    static const bool registered = [] {
        QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.text; });
        QMetaType::registerConverter<Decimal, double>([](const Decimal& d) { return d.toDouble(); });
        return true;
    }();
    (void)registered;
}

}  // namespace

std::optional<Decimal> Decimal::fromText(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (point != std::string_view::npos && fraction.empty()) return std::nullopt;  // "12." is no engine's text
    for (const char c : whole)
        if (!isDigit(c)) return std::nullopt;
    for (const char c : fraction)
        if (!isDigit(c)) return std::nullopt;
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    std::string out = negative ? "-" : "";
    out += whole.empty() ? std::string_view("0") : whole;
    if (point != std::string_view::npos) {
        out += '.';
        out += fraction;
    }
    return Decimal{QString::fromLatin1(out.data(), qsizetype(out.size()))};
}

std::optional<Decimal> Decimal::fromText(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    if (latin.size() != text.size()) return std::nullopt;
    return fromText(std::string_view(latin.constData(), size_t(latin.size())));
}

double Decimal::toDouble() const
{
    const QByteArray latin = text.toLatin1();
    double v = 0;
    std::from_chars(latin.constData(), latin.constData() + latin.size(), v);  // the same in every locale
    return v;
}

int Decimal::significantDigits() const
{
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

bool IsDecimal(const QVariant& value) { return value.metaType() == QMetaType::fromType<Decimal>(); }

Decimal DecimalOf(const QVariant& value) { return value.value<Decimal>(); }

}  // namespace tvl
