#pragma once
// Text helpers with the designer's conventions: positions are 1-based, 0 means "not found",
// and a comparison is either exact (Binary) or without regard to case (Text).
#include <QString>

namespace tvl {

enum class Compare { Binary, Text };

// Position of `find` in `text` at or after `start` (1-based); 0 when absent or start is past the end.
// An empty `find` is found at `start` (when start <= length + 1).
int InStr(int start, const QString& text, const QString& find, Compare compare = Compare::Binary);
inline int InStr(const QString& text, const QString& find, Compare compare = Compare::Binary)
{
    return InStr(1, text, find, compare);
}

// Last position of `find` in `text` that begins at or before `start` (-1: from the end); 0 when absent.
int InStrRev(const QString& text, const QString& find, int start = -1, Compare compare = Compare::Binary);

// Replaces up to `count` occurrences (-1: all) of `find`, scanning left to right from `start`.
// The result is the text FROM `start` on: the part before it is dropped.
// An empty `find` or a `count` of 0 leaves the text (from `start`) unchanged.
QString Replace(const QString& text, const QString& find, const QString& with, int start = 1, int count = -1,
                Compare compare = Compare::Binary);

QString Left(const QString& text, int length);
QString Right(const QString& text, int length);
QString Mid(const QString& text, int start, int length = -1);  // start is 1-based; -1: to the end

// The trims remove blanks (spaces) only, not tabs or line breaks.
QString LTrim(const QString& text);
QString RTrim(const QString& text);
QString Trim(const QString& text);

// Whether the text holds a character other than white space (blanks, tabs, line breaks).
bool HasNonBlank(const QString& text);

// QChar::toCaseFolded, without the table look-up for ASCII (where only A-Z change): for scans that
// fold every character of long texts.
inline QChar CaseFolded(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x80) return c.toCaseFolded();
    return u >= u'A' && u <= u'Z' ? QChar(char16_t(u + (u'a' - u'A'))) : c;
}

}  // namespace tvl
