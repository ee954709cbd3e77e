/*
 * Reads scratch-pad SQL with the designer's lexer to decide whether a run is refused, what kind of
 * statement it is, and which table a SELECT INTO makes. Blanks and comments are dropped and only
 * the outer level's tokens count, so a keyword at a deeper level is not taken as the statement's
 * own.
 */
#include "designer/run/rules/RunStatement.h"

#include "platform/data/DialectLexer.h"

#include <QStringList>

namespace tvl::run {

bool RunRefused(const QString& selectClause, const QString& scratchSQL)
{
    // Only a select clause of exactly "SELECT " can refuse a run; it is then refused unless the
    // pad holds text without an empty SELECT followed by FROM.
    if (selectClause != QLatin1String("SELECT ")) return false;
    const bool padUsable =
        !scratchSQL.isEmpty() && !scratchSQL.contains(QLatin1String("SELECT \r\nFROM"), Qt::CaseInsensitive);
    return !padUsable;
}

namespace {

using namespace dialect;

// Names are read as the designer writes them: [..] with ]] for one ], "..", `..`.
const LexRules& padRules()
{
    // Built once on first use and shared by every lexing call in this file.
    static const LexRules rules = designerRules();
    return rules;
}

// The significant tokens (no blanks, no comments) of the outer level, in order.
std::vector<Token> outerWords(const QString& sql)
{
    std::vector<Token> words;
    for (const Token& t : lex(sql, padRules()).tokens)
        if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment && t.depth == 0) words.push_back(t);
    return words;
}

// Whether token i is the word w.
bool isWordAt(const QString& sql, const std::vector<Token>& words, size_t i, const char* w)
{
    return i < words.size() && words[i].kind == TokenKind::Word && isWord(sql, words[i], w);
}

// A name part: a word, or a quoted name without its quotes (a doubled closing quote is one).
std::optional<QString> namePart(const QString& sql, const Token& t)
{
    if (t.kind == TokenKind::Word) {
        // A clause's keyword where the name should stand: the statement names no table.
        for (const char* clause : {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION"})
            if (isWord(sql, t, clause)) return std::nullopt;
        return text(sql, t).toString();
    }
    // An unclosed quoted name gives no part, so MakeTableTarget reports no table.
    if (t.kind != TokenKind::QuotedName || !t.closed) return std::nullopt;
    const Span s = inside(t, padRules());
    const QuoteRule& rule = padRules().quotes[size_t(t.quote)];
    QString part = sql.mid(s.begin, s.end - s.begin);
    // Under a rule with a doubled close, "]]" inside the brackets becomes one "]", so [a]]b] reads
    // as a]b.
    if (rule.doubledClose) part.replace(rule.close + rule.close, rule.close);
    return part;
}

}  // namespace

PadStatement ScratchStatementKind(const QString& sql)
{
    const std::vector<Token> words = outerWords(sql);
    if (words.empty() || words.front().kind != TokenKind::Word) return PadStatement::Other;
    const Token& lead = words.front();
    auto wordAt = [&](size_t i, const char* w) { return isWordAt(sql, words, i, w); };
    if (isWord(sql, lead, "UPDATE")) return PadStatement::Update;
    if (isWord(sql, lead, "DELETE")) return PadStatement::Delete;
    // INSERT not followed directly by INTO is not counted as an append.
    if (isWord(sql, lead, "INSERT")) return wordAt(1, "INTO") ? PadStatement::Append : PadStatement::Other;
    if (isWord(sql, lead, "WITH")) return PadStatement::Rows;
    if (isWord(sql, lead, "SELECT")) {
        // Any outer INTO after SELECT makes it a MAKE TABLE, as in SELECT * INTO New FROM Old.
        for (size_t i = 1; i < words.size(); ++i)
            if (wordAt(i, "INTO")) return PadStatement::MakeTable;
        return PadStatement::Rows;
    }
    return PadStatement::Other;
}

std::optional<ActionQueryKind> ActionKindOf(PadStatement statement)
{
    switch (statement) {
    case PadStatement::Update: return ActionQueryKind::akUpdate;
    case PadStatement::Delete: return ActionQueryKind::akDelete;
    case PadStatement::Append: return ActionQueryKind::akAppend;
    case PadStatement::MakeTable: return ActionQueryKind::akMakeTable;
    case PadStatement::Rows:
    case PadStatement::Other: break;
    }
    return std::nullopt;
}

std::optional<TableName> MakeTableTarget(const QString& sql)
{
    const std::vector<Token> words = outerWords(sql);
    if (words.empty() || !isWord(sql, words.front(), "SELECT")) return std::nullopt;
    auto wordAt = [&](size_t i, const char* w) { return isWordAt(sql, words, i, w); };
    size_t i = 1;
    while (i < words.size() && !wordAt(i, "INTO")) ++i;
    // No INTO, or INTO as the last word, gives no target.
    if (++i >= words.size()) return std::nullopt;
    for (const char* w : {"TEMPORARY", "TEMP", "UNLOGGED"})
        if (wordAt(i, w) && i + 1 < words.size()) {
            ++i;
            break;
        }
    if (wordAt(i, "TABLE") && i + 1 < words.size()) ++i;  // INTO [TEMP] TABLE name
    QStringList parts;
    for (;;) {
        const std::optional<QString> part = namePart(sql, words[i]);
        if (!part || part->isEmpty()) return std::nullopt;
        parts << *part;
        // A dot followed by another token continues the name; a trailing dot ends the name at the
        // part already read.
        if (i + 2 >= words.size() || !isSymbol(sql, words[i + 1], '.')) break;
        i += 2;
    }
    // At most catalog.schema.table, so four parts give no target. Parts are taken from the end:
    // a.b gives schema a and table b.
    if (parts.size() > 3) return std::nullopt;
    TableName name;
    name.table = parts.takeLast();
    if (!parts.isEmpty()) name.schema = parts.takeLast();
    if (!parts.isEmpty()) name.catalog = parts.takeLast();
    return name;
}

}  // namespace tvl::run
