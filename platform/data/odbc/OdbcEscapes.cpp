/*
 * Lexes the statement once for each engine's reading and keeps the earliest brace that falls
 * inside a token of code.
 */
#include "OdbcEscapes.h"

#include "platform/data/DialectLexer.h"

namespace tvl::odbc {

qsizetype FirstEscapeBrace(QStringView sql)
{
    if (!sql.contains(u'{') && !sql.contains(u'}')) return -1;
    qsizetype first = -1;
    for (const dialect::LexRules& reading : dialect::engineReadings()) {
        for (const dialect::Token& t : dialect::lex(sql, reading).tokens) {
            if (t.kind == dialect::TokenKind::String || t.kind == dialect::TokenKind::QuotedName ||
                t.kind == dialect::TokenKind::Comment)
                continue;
            // The scan stops at the earliest brace found so far, so readings that find a brace at
            // 7 and at 3 give 3.
            for (qsizetype i = t.start; i < t.start + t.length && (first < 0 || i < first); ++i)
                if (sql[i] == u'{' || sql[i] == u'}') first = i;
        }
    }
    return first;
}

}  // namespace tvl::odbc
