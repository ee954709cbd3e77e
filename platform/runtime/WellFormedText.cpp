#include "WellFormedText.h"

namespace tvl {

qsizetype FirstLoneSurrogate(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0xD800 || u > 0xDFFF) continue;
        if (u >= 0xDC00 || i + 1 == n || !QChar::isLowSurrogate(text[i + 1].unicode())) return i;
        ++i;  // the pair's low half
    }
    return -1;
}

qsizetype FirstBeyondBasicPlane(QStringView text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) return i;
    return -1;
}

QString IllFormedTextReason(QStringView text)
{
    const qsizetype at = FirstLoneSurrogate(text);
    if (at < 0) return {};
    const QString code = QString::number(text[at].unicode(), 16).toUpper();
    return QStringLiteral("it holds a lone surrogate, U+%1, at character %2").arg(code).arg(at + 1);
}

qsizetype FirstInvalidUtf8(const char* bytes, qsizetype size)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence and the range its second byte must fall in, which rules out
        // overlong forms, encoded surrogates and code points above U+10FFFF.
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (size - i < length || s[i + 1] < low || s[i + 1] > high) return i;
        for (int k = 2; k < length; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return i;
        i += length;
    }
    return -1;
}

}  // namespace tvl
