/*
 * Keeps the table catalog twice over. rsTableList holds the stored names in order for Count, Item
 * and TableNames, and colTableKeys holds the same names as keys so tryAdd can tell a name is
 * already there. InsertTable writes both and takes the key back if the row fails, and each removal
 * path deletes rows and keys together. The field catalog is the thread's gFields as it was at
 * construction. In bound mode, which is refreshed at construction, on each tryAdd and on restore,
 * an added table loads its columns there, and removals drop the matching fields.
 */
#include "core/clsTable.h"

#include "core/SqlNames.h"
#include "core/clsCatalogErrors.h"
#include "core/clsField.h"
#include "platform/data/RecordsetRows.h"

namespace tvl {

namespace {

// While a saved query is being opened, the dots of a table name say how names are qualified.
int qualifierFromDots(const QString& name)
{
    // For example, sales.Orders gives tqSchemaOnly, db.sales.Orders gives tqCatalogAndSchema, and
    // a name with no dots or three or more gives tqNone.
    switch (name.count(QLatin1Char('.'))) {
    case 1: return TableQualifier::tqSchemaOnly;
    case 2: return TableQualifier::tqCatalogAndSchema;
    default: return TableQualifier::tqNone;
    }
}

}  // namespace

clsTable::clsTable()
{
    // This holds the field catalog that is current now; a later replacement of gFields does not
    // reach this object.
    mFieldCatalog = G().gFields();
    Result<RecordsetPtr> list = rows::makeList({{QStringLiteral("TableName"), adVarChar, 255}});
    rsTableList = list ? list.value() : Recordset::create();
    UpdateBoundFlag();
}

clsTable::~clsTable()
{
    if (rsTableList) (void)rsTableList->Close();
}

// Bound only means the shared connection has a non-empty connection string; nothing is asked of
// the database here.
void clsTable::UpdateBoundFlag() { mBound = !G().gConnection()->ConnectionString().isEmpty(); }

// ---- automation face ----

void clsTable::Add(const QString& TableName, const QString& TableSchema, const QString& TableCatalog)
{
    record(tryAdd(TableName, TableSchema, TableCatalog));
}

void clsTable::Remove(const QString& TableName, const QString& TableSchema, const QString& TableCatalog)
{
    record(tryRemove(TableName, TableSchema, TableCatalog));
}

void clsTable::RemoveAll() { record(tryRemoveAll()); }

int clsTable::Count()
{
    clearLastError();
    return static_cast<int>(rows::rowCount(*rsTableList));
}

QString clsTable::Item(int Index) { return record(tryItem(Index)); }

// ---- C++ face ----

QString clsTable::StoredNameOf(const QString& TableName, const QString& TableSchema, const QString& TableCatalog) const
{
    const DesignerGlobalDeclarations& g = G();
    const bool dotted = TableName.contains(QLatin1Char('.'));
    const QString schema = dotted ? QString() : TableSchema;
    const QString catalog = dotted ? QString() : TableCatalog;
    // A dotted name of a saved query comes back exactly as it was saved.
    const QuoteChars q = QuoteChars::of(g);
    // This mirrors tryAdd but never changes gTableQualifier, so in open-query mode it uses
    // whatever qualifier is already set.
    const QString name = (g.gOpenQueryMode && dotted) ? TableName : QuoteName(TableName, q);
    return QualifyTableName(name, schema, catalog, g.gTableQualifier, q);
}

Status clsTable::tryAdd(const QString& TableName, const QString& TableSchema, const QString& TableCatalog)
{
    // An unusable schema or catalog also reports the table name, as tableNotValid through
    // trConnection.
    if (!NameIsUsable(TableName) || !NameIsUsable(TableSchema) || !NameIsUsable(TableCatalog))
        return RaiseTableError(NameForMessage(TableName), trConnection);
    DesignerGlobalDeclarations& g = G();
    const bool dotted = TableName.contains(QLatin1Char('.'));
    // The qualifier is set before quoting, so the stored name and the duplicate check below both
    // use the new one.
    if (g.gOpenQueryMode) g.gTableQualifier = qualifierFromDots(TableName);
    mTableSchema = dotted ? QString() : TableSchema;
    mTableCatalog = dotted ? QString() : TableCatalog;
    // Rechecked on each add, so a connection string set after construction takes effect here.
    UpdateBoundFlag();
    const QString name = (g.gOpenQueryMode && dotted) ? TableName : QuoteName(TableName);
    return AddTableChecked(name);
}

Status clsTable::AddTableChecked(const QString& name)
{
    const QString stored =
        QualifyTableName(name, mTableSchema, mTableCatalog, G().gTableQualifier, QuoteChars::fromGlobals());
    // The check uses the qualified stored name; a duplicate returns success without loading its
    // columns again.
    if (colTableKeys.Exists(stored)) return {};  // already listed: nothing to do, no error
    Status inserted = InsertTable(name);
    // Columns are loaded with the unqualified name and the member schema and catalog, and only
    // after both key and row are in.
    if (inserted && mBound) mFieldCatalog->LoadTableColumns(name, mTableSchema, mTableCatalog);
    return inserted;
}

Status clsTable::InsertTable(const QString& name)
{
    const QString stored =
        QualifyTableName(name, mTableSchema, mTableCatalog, G().gTableQualifier, QuoteChars::fromGlobals());
    // The key goes in first, so a rejected key stops before any row is written; if the row then
    // fails, the key is removed so list and keys stay in step.
    Status s = colTableKeys.Add(stored, stored);
    if (!s) return s;
    s = rows::appendRow(*rsTableList, {stored});
    if (!s) (void)colTableKeys.Remove(stored);
    return s;
}

Status clsTable::tryRemove(const QString& TableName, const QString& TableSchema, const QString& TableCatalog)
{
    // Look for the name exactly as tryAdd stores it.
    const QString searchName = StoredNameOf(TableName, TableSchema, TableCatalog);
    QStringList removed;
    (void)rows::deleteRowsWhere(*rsTableList, [&](Recordset& r) {
        const QString stored = r.Value(0).toString();
        if (!rows::sameName(stored, searchName)) return false;
        removed.append(stored);
        return true;
    });
    // The fields go under the name they were stored with, whatever case the caller used.
    for (const QString& stored : removed) (void)mFieldCatalog->RemoveTableFields(stored);
    (void)colTableKeys.Remove(searchName);
    return {};
}

Status clsTable::tryRemoveAll()
{
    QSet<QString> removed;
    // Every name is collected before deletion, so the field catalog can drop all their fields in
    // one call.
    Result<int> deleted = rows::deleteRowsWhere(*rsTableList, [&](Recordset& r) {
        removed.insert(r.Value(0).toString());
        return true;
    });
    // Keys are cleared even when deletion fails; the fields are removed only when it succeeded.
    colTableKeys.Clear();
    if (!deleted) return deleted.status();
    return mFieldCatalog->RemoveTableFields(removed);
}

Result<QString> clsTable::tryItem(int Index)
{
    const long count = rows::rowCount(*rsTableList);
    // Other indexes outside 0 to count minus 1 report trTableNotInCollection, which
    // RaiseTableError turns into tableItemInvalid.
    if (catalog_errors::itemGivesEmptyText(catalog_errors::ItemList::Table, count, Index)) return QString();
    if (Index < 0 || Index >= count) return RaiseTableError(QString::number(Index), trTableNotInCollection);
    Result<QVariant> v = rows::valueAt(*rsTableList, Index, 0);
    if (!v) return RaiseTableError(QString::number(Index), trTableNotInCollection);
    return v.value().toString();
}

TextCollectionPtr clsTable::TableNames() const
{
    // Each stored name is both item and key; the status of Add is dropped.
    auto names = std::make_shared<TextCollection>();
    for (const QVariant& v : rows::column(*rsTableList, 0)) {
        const QString name = v.toString();
        (void)names->Add(name, name);
    }
    return names;
}

clsTable::Contents clsTable::contents() const
{
    Contents c;
    for (const QVariant& v : rows::column(*rsTableList, 0)) c.tables << v.toString();
    // Each field row keeps the first four columns of the shared field list in order; restore reads
    // them back by clsField's column constants.
    const RecordsetPtr list = clsField::fieldList();
    QList<QVariant> columns[4];
    for (int i = 0; i < 4; ++i) columns[i] = rows::column(*list, i);
    for (qsizetype row = 0; row < columns[0].size(); ++row)
        c.fields.push_back({columns[0][row], columns[1][row], columns[2][row], columns[3][row]});
    return c;
}

void clsTable::restore(const Contents& contents)
{
    (void)rows::deleteAllRows(rsTableList);
    colTableKeys.Clear();
    // The names go back as they were stored; each was taken once already.
    for (const QString& stored : contents.tables)
        if (colTableKeys.Add(stored, stored)) (void)rows::appendRow(*rsTableList, {stored});
    (void)rows::deleteAllRows(clsField::fieldList());
    for (const QVariantList& f : contents.fields)
        (void)mFieldCatalog->InsertField(f[clsField::colFieldName].toString(), f[clsField::colTableName].toString(),
                                         f[clsField::colTableandFieldNames].toString(),
                                         long(f[clsField::colFieldType].toLongLong()));
    // Bound is rechecked against the connection as it is now.
    UpdateBoundFlag();
}

Status clsTable::RaiseTableError(const QString& name, int reason)
{
    // An unknown reason yields the default Status that the try members return on success.
    switch (reason) {
    case trAleadyExists: return catalog_errors::tableAlreadyExists(name);
    case trConnection: return catalog_errors::tableNotValid(name);
    case trTableDoesNotExist: return catalog_errors::tableNotInCollection(name);
    case trTableNotInCollection: return catalog_errors::tableItemInvalid(name);
    default: return {};
    }
}

}  // namespace tvl
