#include "designer/panel/rules/ValuePositions.h"

#include "platform/data/DialectLexer.h"

namespace tvl::panel {

namespace {

using dialect::Token;
using dialect::TokenKind;

// A keyword as the engines read one: letters compared without regard to ASCII case only.
bool isKeyword(const QString& text, const Token& t, QLatin1String word)
{
    if (t.kind != TokenKind::Word || t.length != word.size()) return false;
    for (qsizetype k = 0; k < t.length; ++k) {
        const char16_t c = text.at(t.start + k).unicode();
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
        if (upper != char16_t(word.at(k).unicode())) return false;
    }
    return true;
}

bool isSymbol(const QString& text, const Token& t, char c)
{
    return t.kind == TokenKind::Symbol && text.at(t.start) == QLatin1Char(c);
}

class Scanner {
public:
    explicit Scanner(const QString& text) : text_(text)
    {
        for (const Token& t : dialect::lex(text, dialect::designerRules()).tokens)
            if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment) tokens_.push_back(t);
    }

    std::vector<ValuePosition> run()
    {
        for (const Token& t : tokens_)
            if (keyword(t, "CASE")) return {};
        for (size_t i = 0; i < tokens_.size();) i = step(i);
        return found_;
    }

private:
    bool keyword(const Token& t, const char* word) const { return isKeyword(text_, t, QLatin1String(word)); }
    bool keywordAt(size_t i, const char* word) const { return i < tokens_.size() && keyword(tokens_[i], word); }
    bool symbolAt(size_t i, char c) const { return i < tokens_.size() && isSymbol(text_, tokens_[i], c); }
    bool adjacent(size_t i) const
    {
        return i + 1 < tokens_.size() && tokens_[i + 1].start == tokens_[i].start + tokens_[i].length;
    }

    // What follows the token at i; the index of the next token to look at.
    size_t step(size_t i)
    {
        const Token& t = tokens_[i];
        if (t.depth == 0 && keyword(t, "WHERE")) return tokens_.size();
        if (opensSubquery(i)) return closing(i) + 1;
        if (const size_t length = comparisonAt(i); length > 0) return value(i + length, t.depth);
        if (keyword(t, "BETWEEN")) {
            const size_t low = value(i + 1, t.depth);
            return keywordAt(low, "AND") ? value(low + 1, t.depth) : low;
        }
        if (keyword(t, "IN") && symbolAt(i + 1, '(')) return opensSubquery(i + 1) ? closing(i + 1) + 1 : list(i + 1);
        return i + 1;
    }

    // The length in tokens of a comparison operator at i, 0 when none stands there.
    size_t comparisonAt(size_t i) const
    {
        if (symbolAt(i, '=')) return 1;
        if (symbolAt(i, '<')) return adjacent(i) && (symbolAt(i + 1, '>') || symbolAt(i + 1, '=')) ? 2 : 1;
        if (symbolAt(i, '>')) return adjacent(i) && symbolAt(i + 1, '=') ? 2 : 1;
        return 0;
    }

    bool opensSubquery(size_t i) const
    {
        return symbolAt(i, '(') &&
               (keywordAt(i + 1, "SELECT") || keywordAt(i + 1, "WITH") || keywordAt(i + 1, "VALUES"));
    }

    // The ')' that closes the '(' at i, or the last token when it stays open.
    size_t closing(size_t i) const
    {
        for (size_t j = i + 1; j < tokens_.size(); ++j)
            if (tokens_[j].depth == tokens_[i].depth && symbolAt(j, ')')) return j;
        return tokens_.size() - 1;
    }

    // A value from `from` on, at the given depth of parentheses: it ends before an AND, an OR or a
    // comma at that depth, or before the ')' that closes its group. Returns where it ended.
    size_t value(size_t from, int depth)
    {
        size_t j = from;
        while (j < tokens_.size()) {
            const Token& t = tokens_[j];
            if (t.depth < depth) break;
            if (t.depth == depth && (keyword(t, "AND") || keyword(t, "OR") || isSymbol(text_, t, ','))) break;
            ++j;
        }
        if (j > from) {
            const Token& last = tokens_[j - 1];
            found_.push_back({tokens_[from].start, last.start + last.length});
        }
        return j;
    }

    // The items of the list that opens at i; where the list ended.
    size_t list(size_t open)
    {
        const int inside = tokens_[open].depth + 1;
        size_t j = open + 1;
        for (;;) {
            j = value(j, inside);
            if (!symbolAt(j, ',') || tokens_[j].depth != inside) return j;
            ++j;
        }
    }

    const QString& text_;
    std::vector<Token> tokens_;
    std::vector<ValuePosition> found_;
};

}  // namespace

std::vector<ValuePosition> ValuePositions(const QString& condition) { return Scanner(condition).run(); }

}  // namespace tvl::panel
