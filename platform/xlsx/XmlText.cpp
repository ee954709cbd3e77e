#include "platform/xlsx/XmlText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tvl::xlsx {

namespace {

bool isHex(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

void appendEscape(std::string& out, unsigned code)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "_x%04X_", code & 0xFFFF);
    out += buf;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Characters that stand for themselves in both element content and attribute values: ASCII but
// for the controls, the markup characters and the underscore (which may need escaping, see below).
constexpr auto kPlainAscii = [] {
    std::array<bool, 128> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[size_t(c)] = true;
    for (char c : {'&', '<', '>', '"', '_'}) plain[size_t(c)] = false;
    return plain;
}();

char16_t unitAt(QStringView text, qsizetype i) { return text[i].unicode(); }
char16_t unitAt(QLatin1StringView text, qsizetype i) { return char16_t(uchar(text.data()[i])); }

// "_xHHHH_" starts at position i.
template <class View>
bool looksEscaped(View text, qsizetype i)
{
    if (i + 7 > text.size() || unitAt(text, i + 1) != u'x' || unitAt(text, i + 6) != u'_') return false;
    for (qsizetype k = i + 2; k < i + 6; ++k)
        if (!isHex(QChar(unitAt(text, k)))) return false;
    return true;
}

// Appends the character at i, which is not plain ASCII; i moves past a surrogate pair's second
// half.
template <class View>
void appendSpecial(std::string& out, View text, qsizetype& i, bool attribute)
{
    const qsizetype n = text.size();
    const char16_t c = unitAt(text, i);
    switch (c) {
    case u'&': out += "&amp;"; return;
    case u'<': out += "&lt;"; return;
    case u'>': out += "&gt;"; return;
    case u'"': out += attribute ? "&quot;" : "\""; return;
    case u'\r':
        // A reader turns a carriage return in element content into a line feed.
        if (!attribute) {
            appendEscape(out, c);
            return;
        }
        [[fallthrough]];
    case u'\t':
    case u'\n':
        if (attribute) {
            out += "&#";
            out += std::to_string(int(c));
            out += ';';
        } else {
            out += char(c);
        }
        return;
    case u'_':
        if (looksEscaped(text, i))
            appendEscape(out, u'_');
        else
            out += '_';
        return;
    default: break;
    }
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
        appendEscape(out, c);
    } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(unitAt(text, i + 1))) {
        appendUtf8(out, QChar::surrogateToUcs4(c, unitAt(text, i + 1)));
        ++i;
    } else if (QChar::isSurrogate(c)) {
        appendEscape(out, c);
    } else {
        appendUtf8(out, c);
    }
}

template <class View>
void appendText(std::string& out, View text, bool attribute)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Runs of characters that stand for themselves go in at once.
        qsizetype end = i;
        while (end < n && unitAt(text, end) < 0x80 && kPlainAscii[unitAt(text, end)]) ++end;
        if (end > i) {
            const size_t at = out.size();
            out.resize(at + size_t(end - i));
            char* to = out.data() + at;
            for (qsizetype k = i; k < end; ++k) *to++ = char(unitAt(text, k));
            i = end;
            if (i == n) break;
        }
        appendSpecial(out, text, i, attribute);
        ++i;
    }
}

}  // namespace

void appendXmlText(std::string& out, QStringView text, bool attribute) { appendText(out, text, attribute); }

void appendXmlText(std::string& out, QLatin1StringView text, bool attribute) { appendText(out, text, attribute); }

void appendSheetPartStart(std::string& out, const char* root, bool relationships)
{
    out += kXmlDeclaration;
    out += '<';
    out += root;
    out += " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    if (relationships) out += " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
}

void appendXmlNumber(std::string& out, double v)
{
    // An integer is written digit by digit where that is the shortest text: below 100,000 and
    // wherever the last digit is not 0 (the exponent form would be longer). It is the text the
    // general form below gives, at a fraction of its cost.
    if (std::abs(v) < 9007199254740992.0 && v == double(qint64(v))) {
        const auto whole = qint64(v);
        if (whole % 10 != 0 || (whole < 100000 && whole > -100000)) {
            char digits[24];
            out.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
            return;
        }
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    for (char* p = buf; p != r.ptr; ++p)
        if (*p == 'e') *p = 'E';  // 1E+20, as spreadsheets write exponents
    out.append(buf, r.ptr);
}

}  // namespace tvl::xlsx
