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

std::optional<ActionQueryKind> ScratchActionKind(const QString& sql)
{
    using namespace dialect;
    const Lexed lexed = lex(sql);
    // The words of the outer level, in order.
    std::vector<const Token*> words;
    for (const Token& t : lexed.tokens)
        if (t.kind == TokenKind::Word && t.depth == 0) words.push_back(&t);
    // The statement's verb: the first outer word that starts a statement (a WITH list before it
    // holds only names, AS and parenthesised queries).
    for (size_t i = 0; i < words.size(); ++i) {
        const Token& w = *words[i];
        if (isWord(sql, w, "UPDATE")) return ActionQueryKind::akUpdate;
        if (isWord(sql, w, "DELETE")) return ActionQueryKind::akDelete;
        if (isWord(sql, w, "INSERT")) {
            if (i + 1 < words.size() && isWord(sql, *words[i + 1], "INTO")) return ActionQueryKind::akAppend;
            return std::nullopt;
        }
        if (isWord(sql, w, "SELECT")) {
            for (size_t k = i + 1; k < words.size(); ++k)
                if (isWord(sql, *words[k], "INTO")) return ActionQueryKind::akMakeTable;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace tvl::run
