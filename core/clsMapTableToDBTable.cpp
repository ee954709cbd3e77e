/*
 * Keeps the alias table map in an in-memory recordset of two text columns, alias name and database
 * name. The automation members forward to the try... members and record their status; Count clears
 * the last error directly. tryAdd quotes and qualifies the database name. While a saved query is
 * being opened, it also sets the thread's shared table qualifier from the dots in that name.
 * tryRemove, tryItem and the two lookups read the rows tryAdd wrote.
 */
#include "core/clsMapTableToDBTable.h"

#include "core/SqlNames.h"
#include "core/clsCatalogErrors.h"
#include "platform/data/RecordsetRows.h"

namespace tvl {

namespace {

RecordsetPtr newAliasTables()
{
    Result<RecordsetPtr> rs = rows::makeList({{QStringLiteral("TableName")}, {QStringLiteral("DBTableName")}});
    return rs ? rs.value() : Recordset::create();
}

}  // namespace

clsMapTableToDBTable::clsMapTableToDBTable() : rsAliasTables(newAliasTables()) {}

clsMapTableToDBTable::~clsMapTableToDBTable()
{
    if (rsAliasTables) (void)rsAliasTables->Close();
}

void clsMapTableToDBTable::Add(const QString& TableName, const QString& DBTableName, const QString& DBTableSchema,
                               const QString& DBTableCatalog)
{
    record(tryAdd(TableName, DBTableName, DBTableSchema, DBTableCatalog));
}

void clsMapTableToDBTable::Remove(const QString& TableName) { record(tryRemove(TableName)); }
void clsMapTableToDBTable::RemoveAll() { record(tryRemoveAll()); }

int clsMapTableToDBTable::Count()
{
    clearLastError();
    return static_cast<int>(rows::rowCount(*rsAliasTables));
}

QString clsMapTableToDBTable::Item(int Index) { return record(tryItem(Index)); }

Status clsMapTableToDBTable::tryAdd(const QString& TableName, const QString& DBTableName, const QString& DBTableSchema,
                                    const QString& DBTableCatalog)
{
    for (const QString* name : {&TableName, &DBTableName, &DBTableSchema, &DBTableCatalog})
        if (!NameIsUsable(*name)) return catalog_errors::tableNotValid(NameForMessage(*name));
    DesignerGlobalDeclarations& g = G();
    const bool dotted = DBTableName.contains(QLatin1Char('.'));
    bool keepAsSaved = false;
    if (g.gOpenQueryMode) {
        // In open-query mode the dot count sets gTableQualifier. For example, sales.Orders (one
        // dot) gives tqSchemaOnly, db.sales.Orders (two) gives tqCatalogAndSchema, and no dots or
        // three or more give tqNone.
        const int dots = DBTableName.count(QLatin1Char('.'));
        g.gTableQualifier = dots == 1   ? TableQualifier::tqSchemaOnly
                            : dots == 2 ? TableQualifier::tqCatalogAndSchema
                                        : TableQualifier::tqNone;
        // A dotted name in this mode is stored exactly as given, without quoting.
        keepAsSaved = dots > 0;
    }
    // A dotted name ignores the schema and catalog arguments; both members are emptied for it.
    mTableSchema = dotted ? QString() : DBTableSchema;
    mTableCatalog = dotted ? QString() : DBTableCatalog;
    const QuoteChars q = QuoteChars::fromGlobals();
    const QString dbName = keepAsSaved ? DBTableName : QuoteName(DBTableName, q);
    const QString alias = QuoteName(TableName, q);
    // The name is combined with the member schema and catalog under the qualifier as it stands
    // after the step above.
    const QString dbQualified = QualifyTableName(dbName, mTableSchema, mTableCatalog, g.gTableQualifier, q);
    return rows::appendRow(*rsAliasTables, {alias, dbQualified});
}

Status clsMapTableToDBTable::tryRemove(const QString& TableName)
{
    // The alias is looked for as tryAdd stores it; a name given wrapped is found as well.
    const QString alias = QuoteName(TableName);
    Result<int> deleted = rows::deleteRowsWhere(
        *rsAliasTables, [&](Recordset& r) { return rows::sameName(r.Value(colTableName).toString(), alias); });
    if (!deleted) return deleted.status();
    // No match reports tableNotInCollection with the name as the caller gave it, not quoted.
    if (deleted.value() == 0) return catalog_errors::tableNotInCollection(TableName);
    return {};
}

Status clsMapTableToDBTable::tryRemoveAll()
{
    return rows::deleteRowsWhere(*rsAliasTables, [](Recordset&) { return true; }).status();
}

Result<QString> clsMapTableToDBTable::tryItem(int Index)
{
    const long count = rows::rowCount(*rsAliasTables);
    // itemGivesEmptyText picks which indexes get an empty answer without error; any other index
    // outside 0 to count minus 1 fails with tableItemInvalid.
    if (catalog_errors::itemGivesEmptyText(catalog_errors::ItemList::TableMap, count, Index)) return QString();
    if (Index < 0 || Index >= count) return catalog_errors::tableItemInvalid(QString::number(Index));
    Result<QVariant> v = rows::valueAt(*rsAliasTables, Index, colTableName);
    if (!v) return catalog_errors::tableItemInvalid(QString::number(Index));
    return v.value().toString();
}

void clsMapTableToDBTable::SetMapRecordset(const RecordsetPtr& rs)
{
    // The old recordset is closed only when it differs from rs; a null rs gives a fresh empty map.
    if (rsAliasTables && rsAliasTables != rs) (void)rsAliasTables->Close();
    rsAliasTables = rs ? rs : newAliasTables();
}

QString clsMapTableToDBTable::DBTableOf(const QString& aliasTableName) const
{
    // DBTableOf returns the qualified name exactly as tryAdd stored it; the key is compared
    // ignoring case.
    return rows::lookUp(rsAliasTables, colTableName, colDBTableName, aliasTableName);
}

QString clsMapTableToDBTable::AliasTableOf(const QString& dbTableName) const
{
    return rows::lookUp(rsAliasTables, colDBTableName, colTableName, dbTableName);
}

}  // namespace tvl
