#include "SqliteTypes.h"

#include "platform/data/DataTypes.h"

#include <QString>
#include <QStringList>

namespace tvl::sqlite {

DeclaredType mapDeclaredType(QStringView declared)
{
    DeclaredType d;
    const QString t = declared.toString().toUpper().simplified();
    if (t.isEmpty()) return d;
    // Numbers in parentheses: VARCHAR(50), DECIMAL(10,2).
    long first = 0, second = 0;
    const qsizetype open = t.indexOf(u'(');
    if (open >= 0) {
        const qsizetype close = t.indexOf(u')', open);
        const QStringList parts = t.mid(open + 1, close < 0 ? -1 : close - open - 1).split(u',');
        first = parts.value(0).trimmed().toLong();
        second = parts.value(1).trimmed().toLong();
    }
    const QString base = (open >= 0 ? t.left(open) : t).trimmed();
    auto has = [&](const char* w) { return base.contains(QLatin1String(w)); };

    if (has("BOOL") || base == QLatin1String("BIT")) {
        d.type = adBoolean;
    } else if (has("BIGINT") || has("INT8") || has("UNSIGNED BIG INT") || base == QLatin1String("INTEGER")) {
        d.type = adBigInt;
    } else if (has("SMALLINT") || has("INT2")) {
        d.type = adSmallInt;
    } else if (has("TINYINT")) {
        d.type = adUnsignedTinyInt;
    } else if (has("INT")) {
        d.type = adInteger;
    } else if (has("DATETIME") || has("TIMESTAMP")) {
        d.type = adDBTimeStamp;
    } else if (has("DATE")) {
        d.type = adDBDate;
    } else if (has("TIME")) {
        d.type = adDBTime;
    } else if (has("NCHAR") || has("NVARCHAR") || has("NTEXT") || has("NCLOB")) {
        d.type = adVarWChar;
        d.size = first;
    } else if (has("CHAR") || has("CLOB")) {
        d.type = adVarChar;
        d.size = first;
    } else if (has("TEXT")) {
        d.type = adVarWChar;
    } else if (has("GUID") || has("UUID")) {
        d.type = adGUID;
    } else if (has("BLOB") || has("BINARY")) {
        d.type = adLongVarBinary;
        d.size = first;
    } else if (has("MONEY") || has("CURRENCY")) {
        d.type = adCurrency;
    } else if (has("REAL") || has("FLOA") || has("DOUB")) {
        d.type = adDouble;
    } else if (has("NUMERIC") || has("DECIMAL")) {
        d.type = adNumeric;
        d.precision = int(first);
        d.scale = int(second);
    } else {
        d.type = adNumeric;  // SQLite gives any other declared type numeric affinity
    }
    return d;
}

}  // namespace tvl::sqlite
