/*
 * Adapts designer SQL for SQLite. namesForSqlite lexes the text by the designer's rules and turns
 * each closed bracketed name holding "]]" into a double-quoted name, copying every other token
 * unchanged. rewriteForSqlite passes the text to rewriteActions for SQLite, asking it to treat
 * DAY, MONTH and YEAR as the connection's own only when they are registered.
 */
#include "SqliteDialect.h"

#include "platform/data/DialectLexer.h"

namespace tvl::sqlite {

using dialect::Token;
using dialect::TokenKind;

QString namesForSqlite(const QString& sql)
{
    // Without "]]" there is no name to convert, so the text is returned without being lexed.
    if (!sql.contains(QLatin1String("]]"))) return sql;
    QString out;
    out.reserve(sql.size() + 8);
    const dialect::Lexed lexed = dialect::lex(sql, dialect::sqliteDesignerRules());
    bool quotedLast = false;  // the text so far ends with a name this function wrote
    for (const Token& t : lexed.tokens) {
        const QStringView text = dialect::text(sql, t);
        // The last token of unterminated text is never converted: "[a]]b" with no closing ] is
        // copied as it stands.
        const bool closed = !(lexed.unterminated && &t == &lexed.tokens.back());
        const bool convert =
            t.kind == TokenKind::QuotedName && closed && text.startsWith(u'[') && text.contains(QLatin1String("]]"));
        // Two double-quoted names side by side would read as one name holding a doubled quote.
        if ((convert && out.endsWith(u'"')) || (quotedLast && text.startsWith(u'"'))) out += u' ';
        quotedLast = convert;
        if (!convert) {
            out += text;
            continue;
        }
        // Worked example: [brack]]et] loses its brackets to give brack]]et, then brack]et, then
        // "brack]et". A quote inside is doubled: [a"b]]] becomes "a""b]".
        QString name = text.mid(1, text.size() - 2).toString();
        name.replace(QLatin1String("]]"), QLatin1String("]"));
        name.replace(QLatin1String("\""), QLatin1String("\"\""));
        out += u'"' + name + u'"';
    }
    return out;
}

Rewrite rewriteForSqlite(const QString& sql, DateParts dateParts)
{
    // Only Registered maps to OwnFunctions::DateParts; the default Missing maps to None.
    return dialect::rewriteActions(sql, SqlEngine::SQLite,
                                   dateParts == DateParts::Registered ? dialect::OwnFunctions::DateParts
                                                                      : dialect::OwnFunctions::None);
}

}  // namespace tvl::sqlite
