#pragma once
// The tokens of a criterion's reading as the clause writer walks them (CriteriaText.cpp,
// DateComparisonText.cpp): found by position, and copied with each comment a blank.
#include "core/CriterionReading.h"

#include <algorithm>
#include <iterator>

namespace tvl::sqlgen::detail {

using TokenIt = std::vector<dialect::Token>::const_iterator;

// The first token that begins at or after `at` (the tokens stand in text order): a value's tokens
// are found without walking the cell's, so a list of many items is read once.
inline TokenIt tokenAt(const CriterionReading& reading, qsizetype at)
{
    return std::lower_bound(reading.tokens.begin(), reading.tokens.end(), at,
                            [](const dialect::Token& t, qsizetype p) { return t.start < p; });
}

// The tokens walked forward: the first token that begins at or after a position, found from where
// the last search ended, so the values of a list, asked in text order, cost one pass over its
// tokens. A position before the last one is searched anew.
class TokenCursor {
public:
    explicit TokenCursor(const CriterionReading& reading) : reading_(reading), at_(reading.tokens.begin()) {}
    TokenIt at(qsizetype position)
    {
        if (at_ != reading_.tokens.begin() && std::prev(at_)->start >= position) at_ = tokenAt(reading_, position);
        while (at_ != reading_.tokens.end() && at_->start < position) ++at_;
        return at_;
    }
    TokenIt end() const { return reading_.tokens.end(); }

private:
    const CriterionReading& reading_;
    TokenIt at_;
};

inline bool blank(const dialect::Token& t)
{
    return t.kind == dialect::TokenKind::Space || t.kind == dialect::TokenKind::Comment;
}

// The cell's text in [from, to) with each comment a blank, as the written cell has it, added to
// `out`.
inline void appendStored(QString& out, const CriterionReading& reading, TokenCursor& tokens, qsizetype from,
                         qsizetype to)
{
    qsizetype at = from;
    for (TokenIt t = tokens.at(from); t != tokens.end() && t->start < to; ++t) {
        if (t->kind != dialect::TokenKind::Comment) continue;
        out += QStringView(reading.text).mid(at, t->start - at);
        out += u' ';
        at = t->start + t->length;
    }
    out += QStringView(reading.text).mid(at, to - at);
}

// What goes before a text inserted at `at`: a blank right after a word ("OR=5", "BETWEEN" and a
// character no word holds), so the two never run into one another; nothing elsewhere.
inline QString leadAt(const QString& text, qsizetype at)
{
    const char16_t before = at > 0 ? text.at(at - 1).unicode() : u' ';
    const bool apart = before == u' ' || before == u'(' || (before >= 0x09 && before <= 0x0d);
    return apart ? QString() : QStringLiteral(" ");
}

}  // namespace tvl::sqlgen::detail
