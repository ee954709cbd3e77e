#include "DialectLexer.h"

#include <QVarLengthArray>
#include <algorithm>

namespace tvl::dialect {
namespace {

// Blanks are ASCII's: the engines read other characters from 0x80 on as parts of names.
bool isBlank(QChar c) { return c == u' ' || (c.unicode() >= 0x09 && c.unicode() <= 0x0d); }
bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; }
bool isTagChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80; }

QuoteRule quote(const char* open, const char* close, TokenKind kind, bool doubled = true, bool backslash = false)
{
    return {QString::fromLatin1(open), QString::fromLatin1(close), kind, doubled, backslash};
}

}  // namespace

LexRules engineRules(bool bracketsQuote)
{
    LexRules rules;
    rules.quotes = {quote("'", "'", TokenKind::String), quote("\"", "\"", TokenKind::QuotedName),
                    quote("`", "`", TokenKind::QuotedName)};
    if (bracketsQuote) rules.quotes.push_back(quote("[", "]", TokenKind::QuotedName, false));
    return rules;
}

LexRules sqliteRules() { return engineRules(true); }

LexRules designerRules()
{
    LexRules rules = sqliteDesignerRules();
    rules.returnEndsLineComment = true;
    return rules;
}

LexRules sqliteDesignerRules()
{
    LexRules rules = engineRules(false);
    rules.quotes.push_back(quote("[", "]", TokenKind::QuotedName, true));
    return rules;
}

LexRules postgresRules()
{
    LexRules rules;
    rules.quotes = {quote("E'", "'", TokenKind::String, true, true), quote("e'", "'", TokenKind::String, true, true),
                    quote("'", "'", TokenKind::String), quote("\"", "\"", TokenKind::QuotedName)};
    rules.nestedComments = true;
    rules.dollarQuotes = true;
    rules.returnEndsLineComment = true;
    return rules;
}

LexRules postgresBackslashRules()
{
    LexRules rules = postgresRules();
    for (QuoteRule& q : rules.quotes)
        if (q.open == QLatin1String("'")) q.backslashEscapes = true;
    return rules;
}

LexRules mysqlRules()
{
    LexRules rules;
    rules.quotes = {quote("'", "'", TokenKind::String, true, true), quote("\"", "\"", TokenKind::String, true, true),
                    quote("`", "`", TokenKind::QuotedName)};
    rules.hashComments = true;
    rules.dashCommentNeedsBlank = true;
    rules.executableComments = true;
    return rules;
}

LexRules sqlServerRules()
{
    LexRules rules;
    rules.quotes = {quote("'", "'", TokenKind::String), quote("\"", "\"", TokenKind::QuotedName),
                    quote("[", "]", TokenKind::QuotedName, true)};
    rules.nestedComments = true;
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
        // The first character alone rules out almost every position.
        if (!open.isEmpty() && sql[i] == open.front() && sql.mid(i, open.size()) == open) return int(r);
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
        if (sql[i] == u'\\') {
            out.backslash = true;
            if (q.backslashEscapes) {
                i += 2;
                continue;
            }
        }
        if (c > 0 && sql[i] == q.close.front() && sql.mid(i, c) == q.close) {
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

// A $tag$ ... $tag$ literal at i: its end and whether it was closed; false when no delimiter
// starts at i.
bool dollarQuoted(QStringView sql, qsizetype i, Quoted& out)
{
    const qsizetype n = sql.size();
    qsizetype j = i + 1;
    if (j < n && sql[j] != u'$') {
        if (!isWordStart(sql[j])) return false;
        while (j < n && isTagChar(sql[j])) ++j;
    }
    if (j >= n || sql[j] != u'$') return false;
    const QStringView delimiter = sql.mid(i, j + 1 - i);
    const qsizetype close = sql.indexOf(delimiter, j + 1);
    out = close < 0 ? Quoted{n, false, false} : Quoted{close + delimiter.size(), true, false};
    return true;
}

// Whether a comment that runs to the line end starts at i.
bool lineCommentAt(QStringView sql, qsizetype i, const LexRules& rules)
{
    const qsizetype n = sql.size();
    if (rules.hashComments && sql[i] == u'#') return true;
    return sql[i] == u'-' && i + 1 < n && sql[i + 1] == u'-' &&
           (!rules.dashCommentNeedsBlank || i + 2 >= n || sql[i + 2].unicode() <= 0x20);
}

// The end of a block comment whose text starts at i (after its "/*"); see commentEnd for the flags.
qsizetype blockCommentEnd(QStringView sql, qsizetype i, const LexRules& rules, Lexed& out)
{
    const qsizetype n = sql.size();
    const auto at = [&](qsizetype k) { return k < n ? sql[k] : QChar(); };
    int open = 1;
    while (i < n) {
        if (sql[i] == u'/' && at(i + 1) == u'*') {
            out.uncertain = true;  // engines disagree on nesting
            if (rules.nestedComments) {
                ++open;
                i += 2;
                continue;
            }
        }
        if (sql[i] == u'*' && at(i + 1) == u'/') {
            i += 2;
            if (--open == 0) return i;
            continue;
        }
        ++i;
    }
    out.uncertain = true;
    out.unterminated = true;
    return n;
}

// A comment at i: its end, or -1 when none starts there. Sets uncertain for what other engines
// may read differently (nested or unterminated comments) and unterminated for a comment that
// runs to the end.
qsizetype commentEnd(QStringView sql, qsizetype i, const LexRules& rules, Lexed& out)
{
    const qsizetype n = sql.size();
    const auto at = [&](qsizetype k) { return k < n ? sql[k] : QChar(); };
    if (lineCommentAt(sql, i, rules)) {
        while (i < n && sql[i] != u'\n' && !(rules.returnEndsLineComment && sql[i] == u'\r')) ++i;
        return i;
    }
    if (sql[i] != u'/' || at(i + 1) != u'*') return -1;
    // "/*!" and "/*M!" open statement text in the readings that run them: the '/' is a symbol.
    if (rules.executableComments && (at(i + 2) == u'!' || (at(i + 2) == u'M' && at(i + 3) == u'!'))) return -1;
    return blockCommentEnd(sql, i + 2, rules, out);
}

// A quoted section or dollar-quoted literal starting at i: its scan, token kind and quote rule
// (-1 for a dollar quote); false when none starts there.
bool quotedAt(QStringView sql, qsizetype i, const LexRules& rules, Quoted& quoted, TokenKind& kind, int& rule)
{
    if (const int q = quoteAt(sql, i, rules); q >= 0) {
        const QuoteRule& r = rules.quotes[size_t(q)];
        quoted = scanQuoted(sql, i, r);
        kind = r.kind;
        rule = q;
        return true;
    }
    if (rules.dollarQuotes && sql[i] == u'$' && dollarQuoted(sql, i, quoted)) {
        kind = TokenKind::String;
        rule = -1;
        return true;
    }
    return false;
}

// Appends a quoted token and notes what it leaves unsure or open.
void pushQuoted(Lexed& out, TokenKind kind, qsizetype start, const Quoted& quoted, int rule, int depth)
{
    out.uncertain = out.uncertain || quoted.backslash || !quoted.closed;
    out.unterminated = out.unterminated || !quoted.closed;
    out.tokens.push_back({kind, start, quoted.end - start, depth});
    out.tokens.back().quote = rule;
    out.tokens.back().closed = quoted.closed;
}

// The end of the plain token that begins at i (a blank run, word, number or one symbol).
qsizetype plainEnd(QStringView sql, qsizetype i, TokenKind& kind)
{
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    if (isBlank(c)) {
        kind = TokenKind::Space;
        while (i < n && isBlank(sql[i])) ++i;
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

using Openers = QVarLengthArray<QChar, 8>;

// The characters at which a comment, a quoted section or a dollar quote may begin: between
// them, a text of quoted sections only is one Text run, passed over at once.
Openers openersOf(const LexRules& rules)
{
    Openers openers;
    for (const QuoteRule& q : rules.quotes)
        if (!q.open.isEmpty()) openers.push_back(q.open.front());
    if (rules.comments)
        for (char16_t c : {u'-', u'/', u'#'}) openers.push_back(QChar(c));
    if (rules.dollarQuotes) openers.push_back(QChar(u'$'));
    return openers;
}

// The end of the plain text that starts at i: the next character that may open something.
qsizetype textEnd(QStringView sql, qsizetype i, const Openers& openers)
{
    const qsizetype n = sql.size();
    for (++i; i < n; ++i)
        if (std::find(openers.begin(), openers.end(), sql[i]) != openers.end()) break;
    return i;
}

}  // namespace

Lexed lex(QStringView sql, const LexRules& rules)
{
    Lexed out;
    const qsizetype n = sql.size();
    const Openers openers = openersOf(rules);
    qsizetype i = 0;
    int depth = 0;
    qsizetype textStart = -1;  // an open Text run (quoted sections only)
    auto push = [&](TokenKind kind, qsizetype start, qsizetype end) {
        out.tokens.push_back({kind, start, end - start, depth});
    };
    auto endText = [&] {
        if (textStart >= 0) push(TokenKind::Text, textStart, i);
        textStart = -1;
    };
    while (i < n) {
        const qsizetype start = i;
        if (const qsizetype end = rules.comments ? commentEnd(sql, i, rules, out) : -1; end >= 0) {
            endText();
            i = end;
            push(TokenKind::Comment, start, i);
            continue;
        }
        Quoted quoted{};
        TokenKind kind = TokenKind::Text;
        int rule = -1;
        if (quotedAt(sql, i, rules, quoted, kind, rule)) {
            endText();
            pushQuoted(out, kind, start, quoted, rule, depth);
            i = quoted.end;
            continue;
        }
        if (!rules.words) {
            if (textStart < 0) textStart = i;
            i = textEnd(sql, i, openers);
            continue;
        }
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
    FirstStatement result;
    result.end = sql.size();
    bool first = true;
    for (const LexRules& reading : engineReadings()) {
        bool seenTerminator = false;
        for (const Token& t : lex(sql, reading).tokens) {
            const bool separator = t.kind == TokenKind::Symbol && sql[t.start] == u';';
            if (!seenTerminator) {
                if (separator) {
                    seenTerminator = true;
                    if (first) {
                        result.terminated = true;
                        result.end = t.start + 1;
                    }
                }
                continue;
            }
            if (t.kind == TokenKind::Space || t.kind == TokenKind::Comment || separator) continue;
            result.trailingText = true;
            return result;
        }
        first = false;
    }
    return result;
}

bool isWord(QStringView sql, const Token& t, const char* word)
{
    return t.kind == TokenKind::Word && text(sql, t).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isAnyWord(QStringView sql, const Token& t, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return isWord(sql, t, word); });
}

bool isSymbol(QStringView sql, const Token& t, char c)
{
    return t.kind == TokenKind::Symbol && sql[t.start] == QLatin1Char(c);
}

}  // namespace tvl::dialect
