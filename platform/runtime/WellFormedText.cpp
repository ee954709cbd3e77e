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

namespace {

// The length of the valid UTF-8 sequence that starts s (left bytes long), 0 when none does. The
// range the second byte must fall in rules out overlong forms, encoded surrogates and code points
// above U+10FFFF.
int sequenceLength(const unsigned char* s, qsizetype left)
{
    const unsigned char b = s[0];
    if (b < 0x80) return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        low = b == 0xE0 ? 0xA0 : low;
        high = b == 0xED ? 0x9F : high;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : low;
        high = b == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (left < length || s[1] < low || s[1] > high) return 0;
    for (int k = 2; k < length; ++k)
        if (s[k] < 0x80 || s[k] > 0xBF) return 0;
    return length;
}

}  // namespace

qsizetype FirstInvalidUtf8(const char* bytes, qsizetype size)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    for (qsizetype i = 0; i < size;) {
        const int length = sequenceLength(s + i, size - i);
        if (length == 0) return i;
        i += length;
    }
    return -1;
}

}  // namespace tvl
