#include "platform/runtime/CellText.h"

#include "platform/runtime/Convert.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tvl {

namespace {

// The shortest digits that read back as the value, and the power of ten of the first of them:
// 10116.99 is "1011699" and 4.
struct Digits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

template <class T>
Digits shortestDigits(T value)
{
    std::array<char, 64> buffer{};
    // The scientific form in the fewest digits that read back as the same value: "1.011699e+04".
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    Digits d;
    const std::string text(buffer.data(), ec == std::errc() ? end : buffer.data());
    size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        d.negative = true;
        ++at;
    }
    const size_t e = text.find('e', at);
    for (size_t i = at; i < e && i < text.size(); ++i)
        if (text[i] != '.') d.digits += text[i];
    if (e != std::string::npos) d.exponent = std::atoi(text.c_str() + e + 1);
    return d;
}

// The digits laid out: in full from 1e-6 up to below 1e21, with an exponent outside.
QString layOut(const Digits& d)
{
    const int count = int(d.digits.size());
    const int point = d.exponent + 1;  // digits before the decimal point
    std::string out = d.negative ? "-" : "";
    if (point >= count && point <= 21) {
        out += d.digits + std::string(size_t(point - count), '0');
    } else if (point > 0 && point <= 21) {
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

template <class T>
QString fractionText(T value)
{
    // As the number's own conversions write and read them.
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    if (value == 0) return QStringLiteral("0");  // -0 too: it reads back as the same value
    return layOut(shortestDigits(value));
}

}  // namespace

QString NumberText(const QVariant& number)
{
    switch (number.typeId()) {
    case QMetaType::Double: return fractionText(number.toDouble());
    case QMetaType::Float: return fractionText(number.toFloat());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt: return QString::number(number.toULongLong());
    default: return IsNumberType(number) ? QString::number(number.toLongLong()) : QString();
    }
}

QVariant CellShown(const QVariant& value)
{
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (IsNumberType(value)) return NumberText(value);
    return value;
}

QVariant CellEdited(const QVariant& value) { return value.isNull() ? QVariant(QString()) : CellShown(value); }

bool CellAlignsRight(const QVariant& value)
{
    if (IsNumberType(value)) return true;
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return true;
    default: return false;
    }
}

}  // namespace tvl
