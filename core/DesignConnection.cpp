/*
 * Maps the qualifier texts to their numbers and back, filters tables-rowset rows by command type,
 * and turns a row into its table entry under a qualifier text. It also joins those entries into
 * the design-time table string and splits it again. TableEntry goes through QualifierValue, so a
 * qualifier text outside the three known ones gives no entry.
 */
#include "core/DesignConnection.h"

#include "platform/runtime/Convert.h"

namespace tvl {
namespace {

// The array index is the qualifier value, so the 0..2 bounds in QualifierText and QualifierValue
// must match these three entries.
const QString kQualifiers[] = {QStringLiteral("Schema and Catalog"), QStringLiteral("Schema Only"),
                               QStringLiteral("None")};

}  // namespace

QString QualifierText(int value) { return value >= 0 && value <= 2 ? kQualifiers[value] : QString(); }

int QualifierValue(const QString& text)
{
    for (int i = 0; i <= 2; ++i)
        if (text == kQualifiers[i]) return i;
    return -1;
}

bool IsCommandType(const QString& text)
{
    return text == QLatin1String("Tables") || text == QLatin1String("Views") || text == QLatin1String("Both");
}

bool ListsTableType(const QString& commandType, const QString& tableType)
{
    const bool table = tableType == QLatin1String("TABLE") || tableType == QLatin1String("LINK") ||
                       tableType == QLatin1String("PASS-THROUGH");
    const bool view = tableType == QLatin1String("VIEW");
    if (commandType == QLatin1String("Tables")) return table;
    if (commandType == QLatin1String("Views")) return view;
    if (commandType == QLatin1String("Both")) return table || view;
    return false;
}

std::optional<QString> TableEntry(const QString& qualifierText, const QString& catalog, const QString& schema,
                                  const QString& name)
{
    const QChar dot = u'.';
    switch (QualifierValue(qualifierText)) {
    case 2: return name;
    case 1: return schema.isEmpty() ? name : schema + dot + name;
    case 0:
        // A catalog without a schema is dropped: catalog "Sales", schema "", name "Orders" gives
        // "Orders".
        if (!catalog.isEmpty() && !schema.isEmpty()) return catalog + dot + schema + dot + name;
        return schema.isEmpty() ? name : schema + dot + name;
    default: return std::nullopt;
    }
}

QString BuildTableString(const QStringList& entries)
{
    QString out;
    // Each entry gets a ";" in front: {"Orders", "dbo.Customers"} gives ";Orders;dbo.Customers",
    // and an empty list gives "".
    for (const QString& e : entries) out += u';' + e;
    return out;
}

// SkipEmptyParts drops the empty piece before the leading ";", and any piece left by an empty
// entry.
QStringList SplitTableString(const QString& tableString) { return tableString.split(u';', Qt::SkipEmptyParts); }

}  // namespace tvl
