#include "DialectLexer.h"

namespace tvl::dialect {
namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; }

}  // namespace

Lexed lex(QStringView sql, bool bracketsQuote)
{
    Lexed out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    int depth = 0;
    auto push = [&](TokenKind kind, qsizetype start, int d) { out.tokens.push_back({kind, start, i - start, d}); };
    while (i < n) {
        const qsizetype start = i;
        const QChar c = sql[i];
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(TokenKind::Space, start, depth);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            push(TokenKind::Comment, start, depth);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i += 2;
            bool closed = false;
            while (i < n) {
                if (sql[i] == u'/' && i + 1 < n && sql[i + 1] == u'*')
                    out.uncertain = true;  // some engines nest comments
                if (sql[i] == u'*' && i + 1 < n && sql[i + 1] == u'/') {
                    i += 2;
                    closed = true;
                    break;
                }
                ++i;
            }
            if (!closed)
                out.uncertain = true;
            push(TokenKind::Comment, start, depth);
        } else if (c == u'\'' || c == u'"' || c == u'`' || (c == u'[' && bracketsQuote)) {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql[i] == u'\\')
                    out.uncertain = true;
                if (sql[i] == close) {
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            if (!closed)
                out.uncertain = true;
            push(c == u'\'' ? TokenKind::String : TokenKind::QuotedName, start, depth);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(TokenKind::Word, start, depth);
        } else if (c.isDigit()) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.'))
                ++i;
            push(TokenKind::Number, start, depth);
        } else {
            ++i;
            if (c == u'(') {
                push(TokenKind::Symbol, start, depth);
                ++depth;
            } else if (c == u')') {
                if (depth > 0)
                    --depth;
                push(TokenKind::Symbol, start, depth);
            } else {
                push(TokenKind::Symbol, start, depth);
            }
        }
    }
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
