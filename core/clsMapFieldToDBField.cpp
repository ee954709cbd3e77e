/*
 * Keeps the alias field map in one in-memory recordset of six text columns, made empty by the
 * constructor and closed by the destructor. Each automation member forwards to its try...
 * counterpart and passes the status to record, while Count clears the last error itself. tryAdd
 * quotes the names with the globals' quote characters and stores combined table.field columns,
 * which tryItem, DBFieldOf and AliasFieldOf read back. tryRemove quotes its arguments the same
 * way, so it finds what tryAdd stored.
 */
#include "core/clsMapFieldToDBField.h"

#include "core/SqlNames.h"
#include "core/clsCatalogErrors.h"
#include "platform/data/RecordsetRows.h"

namespace tvl {

namespace {

RecordsetPtr newAliasFields()
{
    Result<RecordsetPtr> rs = rows::makeList({{QStringLiteral("FieldName")},
                                              {QStringLiteral("TableName")},
                                              {QStringLiteral("TableandFieldNames")},
                                              {QStringLiteral("DBFieldName")},
                                              {QStringLiteral("DBTableName")},
                                              {QStringLiteral("DBTableandFieldNames")}});
    // A failed makeList falls back to Recordset::create(), so rsAliasFields is not null after
    // construction; the failure status itself is dropped.
    return rs ? rs.value() : Recordset::create();
}

}  // namespace

clsMapFieldToDBField::clsMapFieldToDBField() : rsAliasFields(newAliasFields()) {}

clsMapFieldToDBField::~clsMapFieldToDBField()
{
    if (rsAliasFields) (void)rsAliasFields->Close();
}

void clsMapFieldToDBField::Add(const QString& FieldName, const QString& TableName, const QString& DBFieldName,
                               const QString& DBTableName, const QString& DBTableSchema, const QString& DBTableCatalog)
{
    record(tryAdd(FieldName, TableName, DBFieldName, DBTableName, DBTableSchema, DBTableCatalog));
}

void clsMapFieldToDBField::Remove(const QString& FieldName, const QString& TableName)
{
    record(tryRemove(FieldName, TableName));
}

void clsMapFieldToDBField::RemoveAll() { record(tryRemoveAll()); }

int clsMapFieldToDBField::Count()
{
    clearLastError();
    return static_cast<int>(rows::rowCount(*rsAliasFields));
}

QString clsMapFieldToDBField::Item(int Index) { return record(tryItem(Index)); }

Status clsMapFieldToDBField::tryAdd(const QString& FieldName, const QString& TableName, const QString& DBFieldName,
                                    const QString& DBTableName, const QString& DBTableSchema,
                                    const QString& DBTableCatalog)
{
    // All six names, including the optional schema and catalog, must pass NameIsUsable; the first
    // that fails ends the call with fieldNotValid before anything is quoted or stored.
    for (const QString* name : {&FieldName, &TableName, &DBFieldName, &DBTableName, &DBTableSchema, &DBTableCatalog})
        if (!NameIsUsable(*name)) return catalog_errors::fieldNotValid(NameForMessage(*name));
    const QuoteChars q = QuoteChars::fromGlobals();
    const QString dbField = QuoteName(DBFieldName, q);
    const QString field = QuoteName(FieldName, q);
    // Only the database table is qualified with schema, catalog and the global table qualifier;
    // the alias table is only quoted.
    const QString dbTable =
        QuoteAndQualifyTableName(DBTableName, DBTableSchema, DBTableCatalog, q, G().gTableQualifier);
    const QString table = QuoteName(TableName, q);
    const QString dot = QStringLiteral(".");
    // The combined columns join parts that are already quoted. For example, field Amt and table
    // Orders, if QuoteName leaves them unwrapped, give TableandFieldNames Orders.Amt. If appendRow
    // cannot store a value, the rows stay as they were.
    return rows::appendRow(*rsAliasFields,
                           {field, table, table + dot + field, dbField, dbTable, dbTable + dot + dbField});
}

Status clsMapFieldToDBField::tryRemove(const QString& FieldName, const QString& TableName)
{
    // Both names are looked for as tryAdd stores them.
    const QuoteChars q = QuoteChars::fromGlobals();
    const QString field = QuoteName(FieldName, q);
    const QString table = QuoteName(TableName, q);
    // Every row matching both names is deleted, ignoring case, so a pair added twice goes at once.
    Result<int> deleted = rows::deleteRowsWhere(*rsAliasFields, [&](Recordset& r) {
        return rows::sameName(r.Value(colFieldName).toString(), field) &&
               rows::sameName(r.Value(colTableName).toString(), table);
    });
    if (!deleted) return deleted.status();
    // When nothing was deleted, the error names the quoted pair, e.g. Orders.Amt.
    if (deleted.value() == 0) return catalog_errors::fieldNotInCollection(table + QLatin1Char('.') + field);
    return {};
}

Status clsMapFieldToDBField::tryRemoveAll()
{
    // Matching every row empties the map; only the status of deleteRowsWhere is returned, not the
    // count.
    return rows::deleteRowsWhere(*rsAliasFields, [](Recordset&) { return true; }).status();
}

Result<QString> clsMapFieldToDBField::tryItem(int Index)
{
    const long count = rows::rowCount(*rsAliasFields);
    // itemGivesEmptyText decides, from the list kind, row count and index, when an empty string
    // comes back without error; any other index must lie in 0 to count minus 1.
    if (catalog_errors::itemGivesEmptyText(catalog_errors::ItemList::FieldMap, count, Index)) return QString();
    if (Index < 0 || Index >= count) return catalog_errors::fieldItemInvalid(QString::number(Index));
    // The item is the combined alias table.field column, not FieldName alone.
    Result<QVariant> v = rows::valueAt(*rsAliasFields, Index, colTableandFieldNames);
    if (!v) return catalog_errors::fieldItemInvalid(QString::number(Index));
    return v.value().toString();
}

void clsMapFieldToDBField::SetMapRecordset(const RecordsetPtr& rs)
{
    // The old recordset is closed only when it differs from rs, so adopting the current one again
    // leaves it open; a null rs gives a fresh empty map.
    if (rsAliasFields && rsAliasFields != rs) (void)rsAliasFields->Close();
    rsAliasFields = rs ? rs : newAliasFields();
}

QString clsMapFieldToDBField::DBFieldOf(const QString& aliasTableAndField) const
{
    // The key must equal the stored combined text, quoting included, apart from letter case.
    return rows::lookUp(rsAliasFields, colTableandFieldNames, colDBTableandFieldNames, aliasTableAndField);
}

QString clsMapFieldToDBField::AliasFieldOf(const QString& dbTableAndField) const
{
    return rows::lookUp(rsAliasFields, colDBTableandFieldNames, colTableandFieldNames, dbTableAndField);
}

}  // namespace tvl
