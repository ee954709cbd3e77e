#include "core/clsField.h"

#include "core/SqlNames.h"
#include "core/clsCatalogErrors.h"
#include "platform/data/RecordsetRows.h"

#include <QHash>

namespace tvl {

namespace {

Status giveFieldListColumns(Recordset& rs)
{
    const struct { const char* name; int type; long size; } columns[] = {
        {"FieldName", adVarChar, 255},
        {"FieldType", adBigInt, 0},
        {"TableName", adVarChar, 255},
        {"TableandFieldNames", adVarChar, 255},
    };
    for (const auto& c : columns) {
        Status s = rs.AppendField(QLatin1String(c.name), c.type, c.size);
        if (!s) return s;
    }
    return rs.Open();
}

RecordsetPtr newFieldList()
{
    RecordsetPtr rs = Recordset::create();
    (void)giveFieldListColumns(*rs);
    return rs;
}

QVariant restriction(const QString& value) { return value.isEmpty() ? QVariant() : QVariant(value); }

// The name the database knows a table by: without the quoting characters.
QString bareTableName(const QString& name, const QuoteChars& q)
{
    if (IsWrappedName(name, q)) return UnquoteName(name, q);
    QString bare = name;
    if (!q.left.isEmpty() && name.contains(q.left)) {
        bare.remove(q.left);
        if (!q.right.isEmpty()) bare.remove(q.right);
    }
    return bare;
}

// The restrictions of a column schema read for one table (catalog, schema, table, column): always
// the table's own schema and catalog, so a same-named table of another schema brings none of its
// columns.
QVariantList columnRestrictions(const QString& table, const QString& schema, const QString& catalog)
{
    return {restriction(catalog), restriction(schema), table, QVariant()};
}

}  // namespace

clsField::clsField()
{
    ownList_ = newFieldList();
    G().rsFieldList = ownList_;
}

clsField::~clsField()
{
    DesignerGlobalDeclarations* g = peekG();
    if (g && g->rsFieldList.peek() == ownList_)
        DesignerGlobalDeclarations::closeAndRelease(g->rsFieldList);
    else if (ownList_ && ownList_.use_count() == 1)
        (void)ownList_->Close();
}

RecordsetPtr clsField::fieldList()
{
    DesignerGlobalDeclarations& g = G();
    RecordsetPtr& rs = g.rsFieldList();
    // A list made empty on first use elsewhere gets its columns here.
    if (rs->FieldCount() == 0 && rs->State() == adStateClosed) (void)giveFieldListColumns(*rs);
    return rs;
}

// ---- automation face ----

void clsField::Add(const QString& FieldName, const QString& TableName, int FieldType,
                   const QString& TableSchema, const QString& TableCatalog)
{
    record(tryAdd(FieldName, TableName, FieldType, TableSchema, TableCatalog));
}

void clsField::Remove(const QString& FieldName, const QString& TableName, const QString& TableSchema,
                      const QString& TableCatalog)
{
    record(tryRemove(FieldName, TableName, TableSchema, TableCatalog));
}

void clsField::RemoveAll() { record(tryRemoveAll()); }

int clsField::Count()
{
    clearLastError();
    return static_cast<int>(rows::rowCount(*fieldList()));
}

QString clsField::Item(int Index) { return record(tryItem(Index)); }

// ---- C++ face ----

Status clsField::tryAdd(const QString& FieldName, const QString& TableName, int FieldType,
                        const QString& TableSchema, const QString& TableCatalog)
{
    for (const QString* name : {&FieldName, &TableName, &TableSchema, &TableCatalog})
        if (!NameIsUsable(*name))
            return RaiseFieldError(NameForMessage(TableName) + QLatin1Char('.') + NameForMessage(FieldName), frConnection);
    const QuoteChars q = QuoteChars::fromGlobals();
    const QString field = QuoteName(FieldName, q);
    const QString table = QuoteAndQualifyTableName(TableName, TableSchema, TableCatalog, q, G().gTableQualifier);
    return InsertField(field, table, table + QLatin1Char('.') + field, FieldType);
}

Status clsField::tryRemove(const QString& FieldName, const QString& TableName,
                           const QString& TableSchema, const QString& TableCatalog)
{
    // The names are built exactly as tryAdd stores them, so what was added can be removed.
    const QuoteChars q = QuoteChars::fromGlobals();
    const QString field = QuoteName(FieldName, q);
    const QString table = QuoteAndQualifyTableName(TableName, TableSchema, TableCatalog, q, G().gTableQualifier);

    RecordsetPtr rs = fieldList();
    Result<int> deleted = rows::deleteRowsWhere(*rs, [&](Recordset& r) {
        return rows::sameName(r.Value(colFieldName).toString(), field)
            && rows::sameName(r.Value(colTableName).toString(), table);
    });
    if (!deleted) return deleted.status();
    if (deleted.value() == 0)
        return RaiseFieldError(table + QLatin1Char('.') + field, frFieldDoesNotExist);
    return {};
}

Status clsField::tryRemoveAll()
{
    RecordsetPtr rs = fieldList();
    Result<int> deleted = rows::deleteRowsWhere(*rs, [](Recordset&) { return true; });
    return deleted.status();
}

Result<QString> clsField::tryItem(int Index)
{
    RecordsetPtr rs = fieldList();
    const long count = rows::rowCount(*rs);
    if (count == 0 && Index <= 0) return QString();
    if (Index < 0 || Index >= count) return RaiseFieldError(QString::number(Index), frFieldNotInCollection);
    Result<QVariant> v = rows::valueAt(*rs, Index, colTableandFieldNames);
    if (!v) return RaiseFieldError(QString::number(Index), frFieldNotInCollection);
    return v.value().toString();
}

// ---- library operations ----

Status clsField::InsertField(const QString& FieldName, const QString& TableName,
                             const QString& TableandFieldNames, long FieldType)
{
    RecordsetPtr rs = fieldList();
    return rows::appendRow(*rs, {FieldName, qint64(FieldType), TableName, TableandFieldNames});
}

Status clsField::RemoveTableFields(const QString& storedTableName)
{
    RecordsetPtr rs = fieldList();
    Result<int> deleted = rows::deleteRowsWhere(*rs, [&](Recordset& r) {
        return r.Value(colTableName).toString() == storedTableName;
    });
    return deleted.status();
}

Status clsField::RemoveTableFields(const QSet<QString>& storedTableNames)
{
    if (storedTableNames.isEmpty()) return {};
    RecordsetPtr rs = fieldList();
    Result<int> deleted = rows::deleteRowsWhere(*rs, [&](Recordset& r) {
        return storedTableNames.contains(r.Value(colTableName).toString());
    });
    return deleted.status();
}

long clsField::FieldTypeOf(const QString& tableAndFieldName)
{
    RecordsetPtr rs = fieldList();
    long type = 0;
    if (rows::rowCount(*rs) == 0) return 0;
    for (Status s = rs->MoveFirst(); s && !rs->EOF(); s = rs->MoveNext()) {
        if (rows::sameName(rs->Value(colTableandFieldNames).toString(), tableAndFieldName)) {
            type = static_cast<long>(rs->Value(colFieldType).toLongLong());
            break;
        }
    }
    (void)rs->MoveFirst();
    return type;
}

TextCollectionPtr clsField::FieldsOfTables(const TextCollection& tableNames)
{
    return collectOfTables(tableNames, colTableandFieldNames);
}

TextCollectionPtr clsField::FieldNamesOfTables(const TextCollection& tableNames)
{
    return collectOfTables(tableNames, colFieldName);
}

TextCollectionPtr clsField::collectOfTables(const TextCollection& tableNames, int valueColumn)
{
    auto result = std::make_shared<TextCollection>();
    RecordsetPtr rs = fieldList();
    if (rows::rowCount(*rs) == 0 || tableNames.isEmpty()) return result;

    // One pass over the rows, grouped by table, instead of one pass per table: large catalogs
    // hold many thousands of rows.
    QHash<QString, QStringList> byTable;
    for (Status s = rs->MoveFirst(); s && !rs->EOF(); s = rs->MoveNext())
        byTable[rs->Value(colTableName).toString().toUpper()].append(rs->Value(valueColumn).toString());
    (void)rs->MoveFirst();

    for (const QString& table : tableNames) {
        auto it = byTable.constFind(table.toUpper());
        if (it == byTable.constEnd()) continue;
        for (const QString& value : it.value())
            (void)result->Add(value, value);  // a repeated name keeps its first place
    }
    return result;
}

void clsField::LoadTableColumns(const QString& name, const QString& schema, const QString& catalog)
{
    DesignerGlobalDeclarations& g = G();
    const QuoteChars q = QuoteChars::fromGlobals();
    const QVariantList restrictions = columnRestrictions(bareTableName(name, q), schema, catalog);

    // While a saved query is being opened, its store inserts the saved fields itself.
    if (g.gOpenQueryMode && !g.gViewCreated) return;
    g.gViewCreated = false;

    const int qualifier = g.gTableQualifier;
    if (qualifier < TableQualifier::tqCatalogAndSchema || qualifier > TableQualifier::tqNone) return;

    Result<RecordsetPtr> schemaRows = g.gConnection()->OpenSchema(adSchemaColumns, restrictions);
    if (!schemaRows || !schemaRows.value()) return;
    Recordset& cols = *schemaRows.value();
    const int nameColumn = cols.FieldIndex(QStringLiteral("COLUMN_NAME"));
    const int typeColumn = cols.FieldIndex(QStringLiteral("DATA_TYPE"));
    if (nameColumn < 0) {
        (void)cols.Close();
        return;
    }

    // The table part of qualified field names: a dotted name contributes its first part.
    QString tablePart = name;
    const bool dotted = name.contains(QLatin1Char('.'));
    if (dotted) {
        tablePart = name.left(name.indexOf(QLatin1Char('.')));
        if (!q.left.isEmpty() && tablePart.startsWith(q.left)) tablePart += q.right;
    }
    const QString prefix = QualifyTableName(tablePart, schema, catalog, qualifier, q) + QLatin1Char('.');
    const QString storedTable = QualifyTableName(name, schema, catalog, qualifier, q);

    if (rows::rowCount(cols) > 0) {
        for (Status s = cols.MoveFirst(); s && !cols.EOF(); s = cols.MoveNext()) {
            // A column name gets the same quoting as a field added by a host, so a name like
            // Unit-Price is one identifier, not an expression.
            const QString column = QuoteName(cols.Value(nameColumn).toString(), q);
            g.gQualifiedTableNames = dotted;
            const long type = typeColumn >= 0 ? static_cast<long>(cols.Value(typeColumn).toLongLong()) : 0;
            if (!InsertField(column, storedTable, prefix + column, type)) break;
        }
    }
    (void)cols.Close();
}

Status clsField::RaiseFieldError(const QString& name, int reason)
{
    switch (reason) {
    case frAleadyExists: return catalog_errors::fieldAlreadyExists(name);
    case frConnection: return catalog_errors::fieldNotValid(name);
    case frFieldDoesNotExist: return catalog_errors::fieldNotInCollection(name);
    case frFieldNotInCollection: return catalog_errors::fieldItemInvalid(name);
    default: return {};
    }
}

}  // namespace tvl
