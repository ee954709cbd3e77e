#pragma once
// Well-formed text. A QString holds UTF-16, in which a character above U+FFFF is a pair of
// surrogates (a high one, then a low one); a surrogate on its own is no character. Converters
// treat such a lone surrogate each in their own way: one joins it with whatever follows (so a
// quote or a backslash after it vanishes), another replaces it, another drops it. A text checked
// here and converted there would not be the text that was checked, so text that is not
// well-formed is refused where it enters (a file, a stored query, a host's string) and again
// before any statement runs. Bytes read from a file are well-formed when they are valid UTF-8:
// no stray continuation byte, no sequence cut short, no overlong form, no encoded surrogate and
// nothing above U+10FFFF.
#include <QString>
#include <QStringView>

namespace tvl {

// The position (0-based, in UTF-16 units) of the first lone surrogate of text; -1 when there is
// none.
qsizetype FirstLoneSurrogate(QStringView text);
inline bool IsWellFormedText(QStringView text) { return FirstLoneSurrogate(text) < 0; }

// Why text is not well-formed, for a message ("it holds a lone surrogate, U+D800, at character
// 12"); empty when it is well-formed.
QString IllFormedTextReason(QStringView text);

// The position (0-based, in UTF-16 units) of the first character beyond U+FFFF (written as a pair
// of surrogates); -1 when there is none.
qsizetype FirstBeyondBasicPlane(QStringView text);

// The position (0-based) of the first byte of bytes that is not part of valid UTF-8; -1 when
// every byte is.
qsizetype FirstInvalidUtf8(const char* bytes, qsizetype size);

}  // namespace tvl
