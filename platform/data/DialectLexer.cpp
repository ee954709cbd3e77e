#include "DialectLexer.h"

namespace tvl::dialect {
namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; }

}  // namespace

LexRules engineRules(bool bracketsQuote)
{
    LexRules rules;
    rules.quotes = {{QStringLiteral("'"), QStringLiteral("'"), TokenKind::String, true},
                    {QStringLiteral("\""), QStringLiteral("\""), TokenKind::QuotedName, true},
                    {QStringLiteral("`"), QStringLiteral("`"), TokenKind::QuotedName, true}};
    if (bracketsQuote) rules.quotes.push_back({QStringLiteral("["), QStringLiteral("]"), TokenKind::QuotedName, false});
    return rules;
}

Span inside(const Token& t, const LexRules& rules)
{
    if (t.quote < 0 || size_t(t.quote) >= rules.quotes.size()) return {t.start, t.start};
    const QuoteRule& q = rules.quotes[size_t(t.quote)];
    const qsizetype end = t.start + t.length;
    return {t.start + q.open.size(), t.closed ? end - q.close.size() : end};
}

namespace {

// The rule whose opening text stands at i, or -1.
int quoteAt(QStringView sql, qsizetype i, const LexRules& rules)
{
    for (size_t r = 0; r < rules.quotes.size(); ++r) {
        const QString& open = rules.quotes[r].open;
        if (!open.isEmpty() && sql.mid(i, open.size()) == open) return int(r);
    }
    return -1;
}

// Scans a quoted section opened at i by rule q: the position after it, whether it was closed,
// and whether a backslash stood inside (engines differ on escapes).
struct Quoted {
    qsizetype end;
    bool closed;
    bool backslash;
};
Quoted scanQuoted(QStringView sql, qsizetype i, const QuoteRule& q)
{
    const qsizetype n = sql.size();
    const qsizetype c = q.close.size();
    Quoted out{n, false, false};
    i += q.open.size();
    while (i < n) {
        if (sql[i] == u'\\') out.backslash = true;
        if (c > 0 && sql.mid(i, c) == q.close) {
            if (q.doubledClose && sql.mid(i + c, c) == q.close) {
                i += 2 * c;
                continue;
            }
            out.end = i + c;
            out.closed = true;
            return out;
        }
        ++i;
    }
    return out;
}

// A comment at i: its end, or -1 when none starts there. Sets uncertain for what other engines
// may read differently (nested or unterminated comments).
qsizetype commentEnd(QStringView sql, qsizetype i, bool& uncertain)
{
    const qsizetype n = sql.size();
    if (sql[i] == u'-' && i + 1 < n && sql[i + 1] == u'-') {
        while (i < n && sql[i] != u'\n') ++i;
        return i;
    }
    if (sql[i] != u'/' || i + 1 >= n || sql[i + 1] != u'*') return -1;
    i += 2;
    while (i < n) {
        if (sql[i] == u'/' && i + 1 < n && sql[i + 1] == u'*') uncertain = true;  // some engines nest comments
        if (sql[i] == u'*' && i + 1 < n && sql[i + 1] == u'/') return i + 2;
        ++i;
    }
    uncertain = true;
    return n;
}

// The end of the plain token that begins at i (a blank run, word, number or one symbol).
qsizetype plainEnd(QStringView sql, qsizetype i, TokenKind& kind)
{
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    if (c.isSpace()) {
        kind = TokenKind::Space;
        while (i < n && sql[i].isSpace()) ++i;
    } else if (isWordStart(c)) {
        kind = TokenKind::Word;
        while (i < n && isWordChar(sql[i])) ++i;
    } else if (c.isDigit()) {
        kind = TokenKind::Number;
        while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.')) ++i;
    } else {
        kind = TokenKind::Symbol;
        ++i;
    }
    return i;
}

}  // namespace

Lexed lex(QStringView sql, const LexRules& rules)
{
    Lexed out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    int depth = 0;
    qsizetype textStart = -1;  // an open Text run (quoted sections only)
    auto push = [&](TokenKind kind, qsizetype start, qsizetype end) { out.tokens.push_back({kind, start, end - start, depth}); };
    auto endText = [&] {
        if (textStart >= 0) push(TokenKind::Text, textStart, i);
        textStart = -1;
    };
    while (i < n) {
        const qsizetype start = i;
        if (rules.comments) {
            if (const qsizetype end = commentEnd(sql, i, out.uncertain); end >= 0) {
                endText();
                i = end;
                push(TokenKind::Comment, start, i);
                continue;
            }
        }
        if (const int q = quoteAt(sql, i, rules); q >= 0) {
            endText();
            const QuoteRule& rule = rules.quotes[size_t(q)];
            const Quoted quoted = scanQuoted(sql, i, rule);
            out.uncertain = out.uncertain || quoted.backslash || !quoted.closed;
            i = quoted.end;
            push(rule.kind, start, i);
            out.tokens.back().quote = q;
            out.tokens.back().closed = quoted.closed;
            continue;
        }
        if (!rules.words) {
            if (textStart < 0) textStart = i;
            ++i;
            continue;
        }
        TokenKind kind;
        i = plainEnd(sql, i, kind);
        if (kind == TokenKind::Symbol && sql[start] == u')' && depth > 0) --depth;
        push(kind, start, i);
        if (kind == TokenKind::Symbol && sql[start] == u'(') ++depth;
    }
    endText();
    return out;
}

FirstStatement firstStatement(QStringView sql)
{
    // Brackets are not taken as quotes: an engine that reads them otherwise would see a ';'
    // inside them as a separator.
    const Lexed lexed = lex(sql, false);
    FirstStatement result;
    result.end = sql.size();
    bool seenTerminator = false;
    for (const Token& t : lexed.tokens) {
        if (!seenTerminator) {
            if (t.kind == TokenKind::Symbol && sql[t.start] == u';') {
                seenTerminator = true;
                result.terminated = true;
                result.end = t.start + 1;
            }
            continue;
        }
        if (t.kind == TokenKind::Space || t.kind == TokenKind::Comment)
            continue;
        if (t.kind == TokenKind::Symbol && sql[t.start] == u';')
            continue;
        result.trailingText = true;
        break;
    }
    if (lexed.uncertain && !result.trailingText) {
        // A literal another engine may end elsewhere: any ';' before the last visible
        // character may separate statements there.
        qsizetype last = sql.size() - 1;
        while (last >= 0 && (sql[last].isSpace() || sql[last] == u';'))
            --last;
        for (qsizetype i = 0; i < last; ++i) {
            if (sql[i] == u';') {
                result.trailingText = true;
                break;
            }
        }
    }
    return result;
}

bool isWord(QStringView sql, const Token& t, const char* word)
{
    return t.kind == TokenKind::Word && text(sql, t).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isSymbol(QStringView sql, const Token& t, char c)
{
    return t.kind == TokenKind::Symbol && sql[t.start] == QLatin1Char(c);
}

}  // namespace tvl::dialect
