#include "designer/sqlgen/MomentSql.h"

#include "platform/data/DialectLexer.h"

#include <algorithm>

namespace tvl::sqlgen {

QString HasMomentTextSql(const QString& x, MomentKind kind)
{
    // The function reads no other text with ':' third.
    if (kind == MomentKind::Time) return QStringLiteral("substr(%1, 3, 1) = ':'").arg(x);
    // A day that exists is the day date() writes back: a text that does not begin with one (a time
    // alone, 'now', a number as text, '2022-02-30') and a blob (whose substr() is a blob, never
    // equal to a text) are not; IS, as date() may read nothing of what the text begins with
    // ('10:30+02:00' cut after ten characters).
    return QStringLiteral("date(substr(%1, 1, 10), '+0 days') IS substr(%1, 1, 10)").arg(x);
}

QString HasMomentSql(const QString& x, MomentKind kind)
{
    // On a time column a number or a blob never equals a text.
    if (kind == MomentKind::Time) return HasMomentTextSql(x, kind);
    // A number sorts below every text (and date() is not asked).
    return QStringLiteral("CASE WHEN %1 < '' THEN 1 ELSE %2 END").arg(x, HasMomentTextSql(x, kind));
}

QString HoldsMomentSql(const QString& x, const QString& function, MomentKind kind)
{
    return QStringLiteral("(%1(%2) IS NOT NULL AND %3)").arg(function, x, HasMomentSql(x, kind));
}

namespace {

// Only a text with four digits of a second or more has a part the function rounds away.
QString finerThanMillisecond(const QString& x)
{
    return x + QStringLiteral(" GLOB '*:[0-9][0-9].[0-9][0-9][0-9][0-9]*'");
}

// The seconds as written are those before its first '.', the seconds read are strftime's of the
// instant the function reads (a modifier makes strftime read that instead of the seconds as
// written; after a carry they are in the next minute: 59.9996 is read as 00.000, 60 s less).
QString writtenSeconds(const QString& x)
{
    return QStringLiteral("CAST(substr(%1, instr(%1, '.') - 2) AS REAL)").arg(x);
}
QString readSeconds(const QString& x) { return QStringLiteral("CAST(strftime('%f', %1, '+0 days') AS REAL)").arg(x); }

}  // namespace

QString SubMillisecondSql(const QString& x)
{
    const QString difference = u'(' + writtenSeconds(x) + QStringLiteral(" - ") + readSeconds(x) + u')';
    return QStringLiteral("CASE WHEN %1 THEN %2 - 60 * (%2 > 30) ELSE 0 END").arg(finerThanMillisecond(x), difference);
}

QString NoSubMillisecondSql(const QString& x)
{
    return QStringLiteral("(NOT %1 OR %2 = %3)").arg(finerThanMillisecond(x), writtenSeconds(x), readSeconds(x));
}

QString SecondsSql(const QString& x)
{
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
        .arg(finerThanMillisecond(x), writtenSeconds(x), readSeconds(x));
}

QString AsStoredSql(const QString& x)
{
    const dialect::Lexed lexed = dialect::lex(x, dialect::sqliteRules());
    const bool name =
        !lexed.unterminated && std::all_of(lexed.tokens.begin(), lexed.tokens.end(), [&](const dialect::Token& t) {
            return t.kind == dialect::TokenKind::Word || t.kind == dialect::TokenKind::QuotedName ||
                   dialect::isSymbol(x, t, '.');
        });
    return name ? u'+' + x : QStringLiteral("+(") + x + u')';
}

QString MomentRowSql(const QString& x, const QString& function, const QString& subMillisecond)
{
    return u'(' + function + u'(' + x + QStringLiteral("), ") + subMillisecond + u')';
}

}  // namespace tvl::sqlgen
