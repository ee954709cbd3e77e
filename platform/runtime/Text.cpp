/*
 * Implements the 1-based text helpers on top of QString. Each one turns a 1-based start into
 * QString's 0-based index before it searches or slices, and turns a -1 "not found" back into 0.
 * Compare::Text becomes a case-insensitive Qt search.
 */
#include "Text.h"

#include <algorithm>

namespace tvl {

namespace {
Qt::CaseSensitivity sensitivity(Compare c) { return c == Compare::Text ? Qt::CaseInsensitive : Qt::CaseSensitive; }
}  // namespace

int InStr(int start, const QString& text, const QString& find, Compare compare)
{
    if (start < 1) start = 1;
    // Start may be one past the end, so an empty find is found at the very end: for "abc", start 4
    // returns 4 and start 5 returns 0.
    if (start > text.size() + 1) return 0;
    if (find.isEmpty()) return start;
    const qsizetype at = text.indexOf(find, start - 1, sensitivity(compare));
    return at < 0 ? 0 : int(at) + 1;
}

int InStrRev(const QString& text, const QString& find, int start, Compare compare)
{
    if (start == -1) start = int(text.size());
    if (start < 1 || start > text.size()) return 0;
    if (find.isEmpty()) return start;
    // The match must end at or before `start`.
    const qsizetype from = start - find.size();
    if (from < 0) return 0;
    const qsizetype at = text.lastIndexOf(find, from, sensitivity(compare));
    return at < 0 ? 0 : int(at) + 1;
}

QString Replace(const QString& text, const QString& find, const QString& with, int start, int count, Compare compare)
{
    if (start < 1) start = 1;
    const QString tail = text.mid(start - 1);
    if (find.isEmpty() || count == 0) return tail;
    QString out;
    qsizetype from = 0;
    int done = 0;
    // A negative count never stops the loop, so every occurrence is replaced. The search resumes
    // after each match, so inserted text is never scanned again.
    while (count < 0 || done < count) {
        const qsizetype at = tail.indexOf(find, from, sensitivity(compare));
        if (at < 0) break;
        out += QStringView(tail).mid(from, at - from);
        out += with;
        from = at + find.size();
        ++done;
    }
    out += QStringView(tail).mid(from);
    return out;
}

QString Left(const QString& text, int length) { return length <= 0 ? QString() : text.left(length); }

QString Right(const QString& text, int length) { return length <= 0 ? QString() : text.right(length); }

QString Mid(const QString& text, int start, int length)
{
    // A start below 1 or past the end gives an empty text rather than being clamped.
    if (start < 1 || start > text.size()) return {};
    return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

QString LTrim(const QString& text)
{
    qsizetype b = 0;
    while (b < text.size() && text[b] == u' ') ++b;
    return text.mid(b);
}

QString RTrim(const QString& text)
{
    qsizetype e = text.size();
    while (e > 0 && text[e - 1] == u' ') --e;
    return text.left(e);
}

QString Trim(const QString& text) { return LTrim(RTrim(text)); }

bool HasNonBlank(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
}

}  // namespace tvl
