#include "designer/run/rules/RunStatement.h"

#include "platform/data/DialectLexer.h"

namespace tvl::run {

bool RunRefused(const QString& selectClause, const QString& scratchSQL)
{
    if (selectClause != QLatin1String("SELECT ")) return false;
    const bool padUsable =
        !scratchSQL.isEmpty() && !scratchSQL.contains(QLatin1String("SELECT \r\nFROM"), Qt::CaseInsensitive);
    return !padUsable;
}

PadStatement ScratchStatementKind(const QString& sql)
{
    using namespace dialect;
    const Lexed lexed = lex(sql);
    std::vector<const Token*> words;  // the significant tokens of the outer level, in order
    for (const Token& t : lexed.tokens)
        if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment && t.depth == 0) words.push_back(&t);
    if (words.empty() || words.front()->kind != TokenKind::Word) return PadStatement::Other;
    const Token& lead = *words.front();
    auto wordAt = [&](size_t i, const char* w) {
        return i < words.size() && words[i]->kind == TokenKind::Word && isWord(sql, *words[i], w);
    };
    if (isWord(sql, lead, "UPDATE")) return PadStatement::Update;
    if (isWord(sql, lead, "DELETE")) return PadStatement::Delete;
    if (isWord(sql, lead, "INSERT")) return wordAt(1, "INTO") ? PadStatement::Append : PadStatement::Other;
    if (isWord(sql, lead, "WITH")) return PadStatement::Rows;
    if (isWord(sql, lead, "SELECT")) {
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

}  // namespace tvl::run
