#include "designer/sqlgen/MomentSql.h"

namespace tvl::sqlgen {

QString HasMomentSql(const QString& x, MomentKind kind)
{
    if (kind == MomentKind::Time) {
        // The function reads no other text with ':' third; a number or a blob never equals a text.
        return QStringLiteral("substr(%1, 3, 1) = ':'").arg(x);
    }
    // A number sorts below every text (and date() is not asked). A day that exists is the day
    // date() writes back: a text that does not begin with one (a time alone, 'now', a number as
    // text, '2022-02-30') and a blob (whose substr() is a blob, never equal to a text) are not;
    // IS, as date() may read nothing of what the text begins with ('10:30+02:00' cut after ten
    // characters).
    return QStringLiteral("CASE WHEN %1 < '' THEN 1 ELSE date(substr(%1, 1, 10), '+0 days') IS substr(%1, 1, 10) END")
        .arg(x);
}

QString HoldsMomentSql(const QString& x, const QString& function, MomentKind kind)
{
    return QStringLiteral("(%1(%2) IS NOT NULL AND %3)").arg(function, x, HasMomentSql(x, kind));
}

QString SubMillisecondSql(const QString& x)
{
    // Only a text with four digits of a second or more has a part the function rounds away; the
    // seconds as written are those before its first '.', the seconds read are strftime's of the
    // instant the function reads (a modifier makes strftime read that instead of the seconds as
    // written; after a carry they are in the next minute: 59.9996 is read as 00.000, 60 s less).
    const QString difference =
        QStringLiteral("(CAST(substr(%1, instr(%1, '.') - 2) AS REAL) - CAST(strftime('%f', %1, '+0 days') AS REAL))")
            .arg(x);
    return QStringLiteral("CASE WHEN %1 GLOB '*:[0-9][0-9].[0-9][0-9][0-9][0-9]*' THEN %2 - 60 * (%2 > 30) ELSE 0 END")
        .arg(x, difference);
}

QString MomentRowSql(const QString& x, const QString& function, const QString& subMillisecond)
{
    return u'(' + function + u'(' + x + QStringLiteral("), ") + subMillisecond + u')';
}

}  // namespace tvl::sqlgen
