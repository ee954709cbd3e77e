#include "SqliteTypes.h"

#include "platform/data/DataTypes.h"

#include <QString>
#include <QStringList>

#include <array>

namespace tvl::sqlite {

namespace {

// Which numbers in parentheses a declared type keeps.
enum class Numbers { None, Size, PrecisionScale };

// One row of the mapping: the type applies when the base name contains any of the words or
// equals the exact name. Rows are tried in order, so longer names come before their parts
// (BIGINT before INT, DATETIME before DATE, NCHAR before CHAR).
struct TypeRule {
    std::array<const char*, 4> words;
    const char* exact;
    int type;
    Numbers numbers;
};

const TypeRule kTypeRules[] = {
    {{"BOOL"}, "BIT", adBoolean, Numbers::None},
    {{"BIGINT", "INT8", "UNSIGNED BIG INT"}, "INTEGER", adBigInt, Numbers::None},
    {{"SMALLINT", "INT2"}, nullptr, adSmallInt, Numbers::None},
    {{"TINYINT"}, nullptr, adUnsignedTinyInt, Numbers::None},
    {{"INT"}, nullptr, adInteger, Numbers::None},
    {{"DATETIME", "TIMESTAMP"}, nullptr, adDBTimeStamp, Numbers::None},
    {{"DATE"}, nullptr, adDBDate, Numbers::None},
    {{"TIME"}, nullptr, adDBTime, Numbers::None},
    {{"NCHAR", "NVARCHAR", "NTEXT", "NCLOB"}, nullptr, adVarWChar, Numbers::Size},
    {{"CHAR", "CLOB"}, nullptr, adVarChar, Numbers::Size},
    {{"TEXT"}, nullptr, adVarWChar, Numbers::None},
    {{"GUID", "UUID"}, nullptr, adGUID, Numbers::None},
    {{"BLOB", "BINARY"}, nullptr, adLongVarBinary, Numbers::Size},
    {{"MONEY", "CURRENCY"}, nullptr, adCurrency, Numbers::None},
    {{"REAL", "FLOA", "DOUB"}, nullptr, adDouble, Numbers::None},
    {{"NUMERIC", "DECIMAL"}, nullptr, adNumeric, Numbers::PrecisionScale},
};

bool applies(const TypeRule& rule, const QString& base)
{
    if (rule.exact && base == QLatin1String(rule.exact)) return true;
    for (const char* word : rule.words)
        if (word && base.contains(QLatin1String(word))) return true;
    return false;
}

}  // namespace

Affinity affinityOf(QStringView declared)
{
    const auto holds = [declared](const char* word) {
        return declared.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    if (holds("INT")) return Affinity::Integer;
    if (holds("CHAR") || holds("CLOB") || holds("TEXT")) return Affinity::Text;
    if (holds("BLOB") || declared.trimmed().isEmpty()) return Affinity::Blob;
    if (holds("REAL") || holds("FLOA") || holds("DOUB")) return Affinity::Real;
    return Affinity::Numeric;
}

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
    d.type = adNumeric;  // SQLite gives any other declared type numeric affinity
    for (const TypeRule& rule : kTypeRules) {
        if (!applies(rule, base)) continue;
        d.type = rule.type;
        if (rule.numbers == Numbers::Size) d.size = first;
        if (rule.numbers == Numbers::PrecisionScale) {
            d.precision = int(first);
            d.scale = int(second);
        }
        break;
    }
    return d;
}

}  // namespace tvl::sqlite
