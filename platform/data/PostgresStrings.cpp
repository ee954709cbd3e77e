#include "PostgresStrings.h"

#include "DialectLexer.h"

namespace tvl::dialect {
namespace {

bool significant(const Token& t) { return t.kind != TokenKind::Space && t.kind != TokenKind::Comment; }

// A name written as a word or in double quotes, without its quotes.
QStringView nameOf(QStringView sql, const Token& t, const LexRules& rules)
{
    if (t.kind == TokenKind::Word) return text(sql, t);
    if (t.kind == TokenKind::QuotedName) {
        const Span s = inside(t, rules);
        return sql.mid(s.begin, s.end - s.begin);
    }
    return {};
}

bool isName(QStringView sql, const Token& t, const LexRules& rules, const char* name)
{
    return nameOf(sql, t, rules).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// set_config's first argument is one '...' literal without escapes (the name it holds is then
// plain text, which the caller looks for), followed by a ','.
bool plainNameArgument(QStringView sql, const std::vector<const Token*>& tokens, size_t call)
{
    if (call + 3 >= tokens.size() || !isSymbol(sql, *tokens[call + 1], '(')) return false;
    const Token& name = *tokens[call + 2];
    return name.kind == TokenKind::String && name.closed && sql[name.start] == u'\'' &&
           isSymbol(sql, *tokens[call + 3], ',');
}

}  // namespace

bool mayChangeStringReading(QStringView sql)
{
    const LexRules rules = postgresRules();
    const Lexed lexed = lex(sql, rules);
    std::vector<const Token*> tokens;
    for (const Token& t : lexed.tokens)
        if (significant(t)) tokens.push_back(&t);
    if (tokens.empty()) return false;
    const Token& first = *tokens.front();
    if (isWord(sql, first, "SHOW")) return false;
    if (sql.contains(QLatin1String(kStandardStrings), Qt::CaseInsensitive)) return true;
    if (tokens.size() >= 2 && (isWord(sql, first, "RESET") || isWord(sql, first, "DISCARD")) &&
        isWord(sql, *tokens[1], "ALL"))
        return true;
    if (isWord(sql, first, "SET") || isWord(sql, first, "RESET")) {
        size_t v = 1;
        while (v < tokens.size() && (isWord(sql, *tokens[v], "SESSION") || isWord(sql, *tokens[v], "LOCAL"))) ++v;
        if (v < tokens.size() && tokens[v]->kind == TokenKind::QuotedName) return true;
        // U&"..." spells a name with escapes.
        if (v + 1 < tokens.size() && isWord(sql, *tokens[v], "U") && isSymbol(sql, *tokens[v + 1], '&')) return true;
    }
    for (size_t i = 0; i < tokens.size(); ++i)
        if (isName(sql, *tokens[i], rules, "set_config") && !plainNameArgument(sql, tokens, i)) return true;
    return false;
}

}  // namespace tvl::dialect
