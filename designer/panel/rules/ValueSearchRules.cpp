#include "designer/panel/rules/ValueSearchRules.h"

#include "core/SqlModel.h"
#include "core/clsField.h"
#include "core/clsMapFieldToDBField.h"
#include "designer/panel/rules/FieldSeparator.h"
#include "platform/data/DataErrors.h"
#include "platform/data/DataTypes.h"
#include "platform/data/RecordsetRows.h"
#include "platform/runtime/CellText.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"

#include <QDateTime>

namespace tvl::panel {

namespace {

const QString kSource = QStringLiteral("ValueSearch");

// The catalog's (or the map's) row for a field: its table and field columns, or nothing.
std::optional<ValueSearchSource> lookUpRow(const RecordsetPtr& rows, int keyColumn, int tableColumn, int fieldColumn,
                                           const QString& field)
{
    if (!rows::hasRows(rows)) return std::nullopt;
    ValueSearchSource found{rows::lookUp(rows, keyColumn, tableColumn, field),
                            rows::lookUp(rows, keyColumn, fieldColumn, field)};
    if (found.table.isEmpty() || found.field.isEmpty()) return std::nullopt;
    return found;
}

std::optional<ValueSearchSource> catalogRow(const PanelFieldSources& s, const QString& field)
{
    return lookUpRow(s.fieldList.peek(), clsField::colTableandFieldNames, clsField::colTableName,
                     clsField::colFieldName, field);
}

RecordsetPtr aliasMap(const PanelFieldSources& s)
{
    const auto& map = s.fieldMap.peek();
    return map ? map->MapRecordset() : RecordsetPtr();
}

}  // namespace

PanelFieldSources::PanelFieldSources(DesignerGlobalDeclarations& g)
    : fieldList(g.rsFieldList), fieldMap(g.gFieldMap), useAlias(g.gUseAliasTablesAndFields), quotes(QuoteChars::of(g)),
      queryFields(g.gQueryFields), alias(g.rsAlias)
{}

QString ValueSearchTablePart(const PanelFieldSources& s, const QString& field)
{
    if (const std::optional<ValueSearchSource> row = catalogRow(s, field)) return row->table;
    return FieldTablePart(field, s.quotes);
}

Result<ValueSearchSource> ResolveValueSearchField(const PanelFieldSources& s, const QString& field)
{
    std::optional<ValueSearchSource> found;
    const RecordsetPtr map = aliasMap(s);
    if (s.useAlias && rows::hasRows(map))
        found = lookUpRow(map, clsMapFieldToDBField::colTableandFieldNames, clsMapFieldToDBField::colDBTableName,
                          clsMapFieldToDBField::colDBFieldName, field);
    else
        found = catalogRow(s, field);
    if (!found) return errors::noCurrentRecordAt(kSource);
    return *found;
}

Result<QString> ValueSearchStatement(const ValueSearchSource& source, const QuoteChars& q, bool ascending)
{
    const std::optional<QString> table = WrapNameParts(source.table, q);
    const std::optional<QString> field = WrapName(source.field, q);
    if (!table || !field)
        return errors::argumentsWrongType(kSource,
                                          QStringLiteral("The name cannot be written without quoting characters."));
    const QString column = *table + QLatin1Char('.') + *field;
    return QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ") + *table +
           QStringLiteral(" ORDER BY ") + column + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

bool IsKnownPanelField(const PanelFieldSources& s, const QString& name)
{
    for (const QString& item : *s.queryFields())
        if (item == name) return true;
    if (const Result<std::vector<AliasRow>> aliases = ReadAlias(s.alias.peek()); aliases.isOk())
        for (const AliasRow& a : aliases.value())
            if (!a.Alias.isEmpty() && a.Alias == name) return true;
    return false;
}

namespace {

// A value of a Boolean column as the Boolean, where the engine handed it over otherwise: 1 and 0,
// and on an engine whose Boolean columns hold Booleans only, the words its driver may write.
QVariant asBoolean(const QVariant& value, SqlEngine engine)
{
    if (value.typeId() == QMetaType::Bool) return value;
    if (IsNumberType(value) || IsDecimal(value)) {
        const QString digits = NumberText(value);
        if (digits == QLatin1String("1") || digits == QLatin1String("0")) return digits == QLatin1String("1");
        return value;
    }
    // SQLite compares a text in a Boolean column as the text: 't' is found as 't', never as 1.
    if (value.typeId() != QMetaType::QString || engine == SqlEngine::SQLite) return value;
    const QString word = value.toString().toLower();
    for (const char* yes : {"1", "t", "true"})
        if (word == QLatin1String(yes)) return true;
    for (const char* no : {"0", "f", "false"})
        if (word == QLatin1String(no)) return false;
    return value;
}

// A value the database may list in several spellings that read alike: a date, a time, a Boolean.
bool listsSpellings(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return true;
    default: return IsMoment(value);
    }
}

}  // namespace

bool HasListText(const QVariant& value)
{
    if (value.isNull()) return true;
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QStringList: return false;
    default: return value.canConvert<QString>();
    }
}

std::optional<ValueListEntry> ValueListEntryOf(const QVariant& value, long fieldType, const ValueSettings& settings)
{
    ValueListEntry entry;
    entry.value = fieldType == adBoolean && !value.isNull() ? asBoolean(value, settings.engine) : value;
    if (entry.value.isNull()) {
        entry.text = entry.shown = QStringLiteral("(Null)");
        return entry;
    }
    // A text on a text column is written as itself (a list may hold a million of them); any other
    // value as the value rule writes a pick of it.
    const bool text = entry.value.typeId() == QMetaType::QString && FamilyOf(fieldType) == ValueFamily::Text;
    if (text) {
        if (!entry.value.toString().isValidUtf16()) return std::nullopt;
    } else {
        const ValueMeaning picked = MeanPickedValue(entry.value, fieldType, settings);
        if (picked.refused()) return std::nullopt;
        if (listsSpellings(entry.value)) entry.literal = picked.text;
    }
    entry.text = CellEdited(entry.value).toString();
    entry.shown = CellShown(entry.value).toString();
    return entry;
}

}  // namespace tvl::panel
