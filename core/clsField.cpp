#include "core/clsField.h"

#include "core/SqlNames.h"
#include "core/clsCatalogErrors.h"
#include "core/clsTable.h"
#include "platform/data/Connection.h"
#include "platform/data/DataErrors.h"
#include "platform/data/RecordsetRows.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/FoldedIndex.h"

#include <QHash>
#include <algorithm>
#include <deque>

namespace tvl {

namespace {

Status giveFieldListColumns(Recordset& rs)
{
    const struct {
        const char* name;
        int type;
        long size;
    } columns[] = {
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

constexpr long kNameSize = 255;  // defined size of the list's text columns

}  // namespace

// The values of one column of the list grouped by table (upper-cased stored table name), in
// list order: FieldsOfTables and FieldNamesOfTables answer from it while the rows are unchanged,
// so the designer's repeated look-ups over many thousands of fields each cost one pass over the
// tables asked for. Rows the catalog appends itself are added to it as they are written, so a
// catalog filled from the database is grouped without reading it back. The strings are shared
// with the list's writer and the collections handed out.
//
// The groups of the qualified names also answer FieldTypeOf: the type of every row, and an index
// from each qualified name (case-folded; the first row of a name wins) to its row. A look-up runs
// on every criterion commit: it hashes the name as it is given, folding as it goes, and an ASCII
// name (where folding only lowers A-Z) is looked up without building its folded copy. The index
// keeps no names of its own: its keys are the grouped values.
//
// The catalog keeps one entry for every field of the database. The values are one list, so the
// fields of every table, asked for in the catalog's order, are handed on as that list itself;
// it grows by moving its block (the texts stay where they are). The types sit in chunks that
// never move.
struct FieldGroups {
    // Values of one table that follow each other in the list (a table's columns come together).
    struct Run {
        qint32 first = 0;
        qint32 count = 0;
    };
    const Recordset* list = nullptr;
    quint64 version = 0;
    int column = -1;
    bool typed = false;                        // the qualified names, with their types
    QStringList values;                        // in list order
    std::deque<long> types;                    // typed: the type of each value
    FoldedIndex typeIndex;                     // typed: a name's first position in values
    QHash<QString, std::vector<Run>> byTable;  // where each table's values are
    QString lastTable;                         // the table of the last value added
    Run* lastRun = nullptr;
    bool repeats = false;  // typed: some name is in more than one row

    auto keyAt() const
    {
        return [this](int i) -> const QString& { return values.at(i); };
    }
    void add(const QString& table, const QString& value, long type)
    {
        if (!lastRun || table != lastTable) {
            lastTable = table;
            std::vector<Run>& runs = byTable[table.toUpper()];
            runs.push_back(Run{qint32(values.size()), 0});
            lastRun = &runs.back();
        }
        values.push_back(value);
        ++lastRun->count;
        if (typed) {
            types.push_back(type);
            if (typeIndex.addIfAbsent(int(values.size()) - 1, value, keyAt()) >= 0) repeats = true;
        }
    }
    long typeOf(const QString& qualifiedName) const
    {
        const int at = isAscii(qualifiedName) ? typeIndex.find(qualifiedName, keyAt())
                                              : typeIndex.find(qualifiedName.toCaseFolded(), keyAt());
        return at < 0 ? 0 : types[size_t(at)];
    }
    bool current(const Recordset& rs, int col) const
    {
        return list == &rs && version == rs.RowsVersion() && column == col;
    }
    void start(const Recordset& rs, int col)
    {
        *this = FieldGroups();
        list = &rs;
        version = rs.RowsVersion();
        column = col;
        typed = col == clsField::colTableandFieldNames;
    }

private:
    static bool isAscii(const QString& s)
    {
        for (QChar c : s)
            if (c.unicode() >= 0x80) return false;
        return true;
    }
};

FieldGroups& clsField::groupsOf(Recordset& rs, int column)
{
    std::unique_ptr<FieldGroups>& slot = column == colTableandFieldNames ? groups_ : nameGroups_;
    if (!slot) slot = std::make_unique<FieldGroups>();
    FieldGroups& g = *slot;
    if (g.current(rs, column)) {
        // The list grew by doubling as the catalog filled: the room it did not use goes back at
        // the first read (unless the list is handed out, which a squeeze would copy).
        if (g.values.isDetached() && g.values.capacity() - g.values.size() > g.values.size() / 8) g.values.squeeze();
        return g;
    }
    g.start(rs, column);
    if (rows::rowCount(rs) > 0) {
        for (Status s = rs.MoveFirst(); s && !rs.EOF(); s = rs.MoveNext())
            g.add(rs.Value(clsField::colTableName).toString(), rs.Value(column).toString(),
                  g.typed ? static_cast<long>(rs.Value(colFieldType).toLongLong()) : 0);
        (void)rs.MoveFirst();
    }
    g.version = rs.RowsVersion();
    return g;
}

clsField::clsField()
{
    ownList_ = newFieldList();
    G().rsFieldList = ownList_;
    groups_ = std::make_unique<FieldGroups>();
    groups_->start(*ownList_, colTableandFieldNames);  // empty, and grouped as it fills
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

void clsField::Add(const QString& FieldName, const QString& TableName, int FieldType, const QString& TableSchema,
                   const QString& TableCatalog)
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

Status clsField::tryAdd(const QString& FieldName, const QString& TableName, int FieldType, const QString& TableSchema,
                        const QString& TableCatalog)
{
    // A refusal names the field and its table as the host gave them, not as they would be stored.
    QStringList table;
    for (const QString* part : {&TableCatalog, &TableSchema, &TableName})
        if (!part->isEmpty()) table << NameForMessage(*part);
    const QString givenTable = table.join(QLatin1Char('.'));
    const QString given =
        givenTable.isEmpty() ? NameForMessage(FieldName) : givenTable + QLatin1Char('.') + NameForMessage(FieldName);
    for (const QString* name : {&FieldName, &TableName, &TableSchema, &TableCatalog})
        if (!NameIsUsable(*name)) return RaiseFieldError(given, frConnection);
    const QuoteChars q = QuoteChars::fromGlobals();
    const QStringList forms = tableForms(TableName, TableSchema, TableCatalog, q);
    const TableMatch match = listedTableFor(forms, q);
    // A field named as Item gives it (table.field) under that same table: the host means the field.
    QString fieldName = FieldName;
    if (const QStringList parts = SplitQualifiedName(FieldName, q); parts.size() > 1) {
        const QString prefix = QStringList(parts.begin(), parts.end() - 1).join(QLatin1Char('.'));
        const QStringList tableNames = forms + QStringList{match.table};
        for (const QString& meant : {prefix, QuoteName(prefix, q), QuoteNameParts(prefix, q)})
            if (std::any_of(tableNames.begin(), tableNames.end(),
                            [&](const QString& t) { return !t.isEmpty() && rows::sameName(meant, t); }))
                fieldName = parts.back();
    }
    const QString field = QuoteName(fieldName, q);
    // The designer offers a field only with a listed table.
    if (!match.ambiguous.isEmpty()) return catalog_errors::fieldTableAmbiguous(given, match.ambiguous);
    if (match.table.isEmpty()) return catalog_errors::fieldTableNotListed(given, givenTable);
    return InsertField(field, match.table, match.table + QLatin1Char('.') + field, FieldType);
}

namespace {

// Whether a stored table name is the bare name, or ends in it after its qualifiers.
bool namesTable(const QString& stored, const QString& bare)
{
    return rows::sameName(stored, bare) || stored.endsWith(QLatin1Char('.') + bare, Qt::CaseInsensitive);
}

}  // namespace

QStringList clsField::tableForms(const QString& TableName, const QString& TableSchema, const QString& TableCatalog,
                                 const QuoteChars& q)
{
    // As the catalogs store a name the host gives (a dotted name wrapped whole when it asks for
    // it), as given (a stored name copied from Item), and each part quoted on its own.
    QStringList forms{QuoteAndQualifyTableName(TableName, TableSchema, TableCatalog, q, G().gTableQualifier)};
    if (!forms.contains(TableName)) forms << TableName;
    if (TableName.contains(QLatin1Char('.')))
        if (const QString parts = QuoteNameParts(TableName, q); !forms.contains(parts)) forms << parts;
    return forms;
}

clsField::TableMatch clsField::listedTableFor(const QStringList& forms, const QuoteChars& q)
{
    // The designer offers a field with its table only: the table as the list holds it. One
    // listed under the same bare name with another qualification is the table meant; several
    // such tables cannot be told apart.
    TableMatch match;
    const std::shared_ptr<clsTable> tables = G().gTables.peek();
    if (!tables) return match;
    const TextCollectionPtr names = tables->TableNames();
    for (const QString& form : forms)
        for (const QString& stored : *names)
            if (rows::sameName(stored, form)) {
                match.table = stored;
                return match;
            }
    const QStringList parts = SplitQualifiedName(forms.back(), q);
    const QString bare = parts.isEmpty() ? forms.back() : parts.back();
    QStringList found;
    for (const QString& stored : *names)
        if (namesTable(stored, bare) || namesTable(stored, QuoteName(bare, q))) found << stored;
    if (found.size() == 1)
        match.table = found.first();
    else if (found.size() > 1)
        match.ambiguous = found;
    return match;
}

Status clsField::tryRemove(const QString& FieldName, const QString& TableName, const QString& TableSchema,
                           const QString& TableCatalog)
{
    // The names are built exactly as tryAdd stores them (the table as the list holds it), so
    // what was added can be removed with the same arguments.
    const QuoteChars q = QuoteChars::fromGlobals();
    const QString field = QuoteName(FieldName, q);
    const QStringList forms = tableForms(TableName, TableSchema, TableCatalog, q);
    const TableMatch match = listedTableFor(forms, q);
    const QString table = match.table.isEmpty() ? forms.front() : match.table;

    RecordsetPtr rs = fieldList();
    Result<int> deleted = rows::deleteRowsWhere(*rs, [&](Recordset& r) {
        return rows::sameName(r.Value(colFieldName).toString(), field) &&
               rows::sameName(r.Value(colTableName).toString(), table);
    });
    if (!deleted) return deleted.status();
    if (deleted.value() == 0) return RaiseFieldError(table + QLatin1Char('.') + field, frFieldDoesNotExist);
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
    if (catalog_errors::itemGivesEmptyText(catalog_errors::ItemList::Field, count, Index)) return QString();
    if (Index < 0 || Index >= count) return RaiseFieldError(QString::number(Index), frFieldNotInCollection);
    Result<QVariant> v = rows::valueAt(*rs, Index, colTableandFieldNames);
    if (!v) return RaiseFieldError(QString::number(Index), frFieldNotInCollection);
    return v.value().toString();
}

// ---- library operations ----

Status clsField::InsertField(const QString& FieldName, const QString& TableName, const QString& TableandFieldNames,
                             long FieldType)
{
    RecordsetPtr rs = fieldList();
    Status s = appendRow(*rs, FieldName, TableName, TableandFieldNames, FieldType);
    if (rows::rowCount(*rs) > 0) (void)rs->MoveFirst();
    return s;
}

Status clsField::appendRow(Recordset& rs, const QString& FieldName, const QString& TableName,
                           const QString& TableandFieldNames, long FieldType)
{
    // A name too long for its column refuses the whole row, as an update of the list would.
    const std::pair<int, const QString*> texts[] = {
        {colFieldName, &FieldName}, {colTableName, &TableName}, {colTableandFieldNames, &TableandFieldNames}};
    for (const auto& [column, text] : texts)
        if (text->size() > kNameSize) return errors::dataTooLong(rs.FieldAt(column).name, kNameSize);
    if (rs.State() != adStateOpen)
        return rows::appendRow(rs, {FieldName, qint64(FieldType), TableName, TableandFieldNames});
    const bool grouped = groups_ && groups_->current(rs, colTableandFieldNames);
    Recordset::RowWriter w(rs);
    w.setText(colFieldName, FieldName);
    w.setInt(colFieldType, FieldType);
    w.setText(colTableName, TableName);
    w.setText(colTableandFieldNames, TableandFieldNames);
    Status s = w.endRow();
    if (s && grouped) {
        groups_->add(TableName, TableandFieldNames, FieldType);
        groups_->version = rs.RowsVersion();
    }
    return s;
}

Status clsField::RemoveTableFields(const QString& storedTableName)
{
    RecordsetPtr rs = fieldList();
    Result<int> deleted =
        rows::deleteRowsWhere(*rs, [&](Recordset& r) { return r.Value(colTableName).toString() == storedTableName; });
    return deleted.status();
}

Status clsField::RemoveTableFields(const QSet<QString>& storedTableNames)
{
    if (storedTableNames.isEmpty()) return {};
    RecordsetPtr rs = fieldList();
    Result<int> deleted = rows::deleteRowsWhere(
        *rs, [&](Recordset& r) { return storedTableNames.contains(r.Value(colTableName).toString()); });
    return deleted.status();
}

long clsField::FieldTypeOf(const QString& tableAndFieldName)
{
    RecordsetPtr rs = fieldList();
    if (rows::rowCount(*rs) == 0) return 0;
    const FieldGroups& groups = groupsOf(*rs, colTableandFieldNames);
    (void)rs->MoveFirst();
    return groups.typeOf(tableAndFieldName);
}

TextCollectionPtr clsField::FieldsOfTables(const TextCollection& tableNames)
{
    return collectOfTables(tableNames, colTableandFieldNames);
}

TextCollectionPtr clsField::FieldNamesOfTables(const TextCollection& tableNames)
{
    return collectOfTables(tableNames, colFieldName);
}

namespace {

// Whether the runs follow each other from the first value on, without a gap.
bool inCatalogOrder(const std::vector<const std::vector<FieldGroups::Run>*>& tables)
{
    qint32 next = 0;
    for (const std::vector<FieldGroups::Run>* runs : tables)
        for (const FieldGroups::Run& run : *runs) {
            if (run.first != next) return false;
            next = run.first + run.count;
        }
    return true;
}

}  // namespace

TextCollectionPtr clsField::collectOfTables(const TextCollection& tableNames, int valueColumn)
{
    auto result = std::make_shared<TextCollection>();
    RecordsetPtr rs = fieldList();
    if (rows::rowCount(*rs) == 0 || tableNames.isEmpty()) return result;
    const FieldGroups& groups = groupsOf(*rs, valueColumn);
    // The tables' runs, each table once (two names asked for may be one table).
    std::vector<const std::vector<FieldGroups::Run>*> found;
    QSet<const void*> seen;
    qint64 total = 0;
    for (const QString& table : tableNames) {
        auto it = groups.byTable.constFind(table.toUpper());
        if (it == groups.byTable.constEnd() || seen.contains(&it.value())) continue;
        seen.insert(&it.value());
        found.push_back(&it.value());
        for (const FieldGroups::Run& run : it.value()) total += run.count;
    }
    // The qualified names of a catalog that has no name twice are distinct already: they go in
    // without a look-up each, and the list indexes them only when a name is first looked up. Every
    // table asked for in the catalog's order (all of them chosen) is the catalog's own list.
    const bool distinct = groups.typed && !groups.repeats;
    if (distinct && total == groups.values.size() && inCatalogOrder(found)) {
        *result = TextCollection::keyedByThemselves(groups.values);
        return result;
    }
    if (distinct)
        result->reserveEntries(int(total));
    else
        result->reserve(int(total));
    for (const std::vector<FieldGroups::Run>* runs : found)
        for (const FieldGroups::Run& run : *runs)
            for (qint32 k = run.first; k < run.first + run.count; ++k) {
                const QString& value = groups.values.at(k);
                if (distinct)
                    result->AppendDistinct(value, value);
                else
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

    // The table part of qualified field names: a dotted name contributes its first part.
    QString tablePart = name;
    const bool dotted = name.contains(QLatin1Char('.'));
    if (dotted) {
        tablePart = name.left(name.indexOf(QLatin1Char('.')));
        if (!q.left.isEmpty() && tablePart.startsWith(q.left)) tablePart += q.right;
    }
    const QString prefix = QualifyTableName(tablePart, schema, catalog, qualifier, q) + QLatin1Char('.');
    const QString storedTable = QualifyTableName(name, schema, catalog, qualifier, q);

    // The columns go straight from the connection's catalog into the list, row by row.
    RecordsetPtr list = fieldList();
    bool stopped = false;
    bool any = false;
    (void)g.gConnection()->ForEachSchemaColumn(restrictions, [&](const schema::ColumnRow& row) {
        if (stopped) return;
        // A column name gets the same quoting as a field added by a host, so a name like
        // Unit-Price is one identifier, not an expression.
        const QString column = QuoteName(row.column, q);
        g.gQualifiedTableNames = dotted;
        // Built at its exact size: the catalog keeps one for every field of the database.
        QString qualified;
        qualified.reserve(prefix.size() + column.size());
        qualified += prefix;
        qualified += column;
        stopped = appendRow(*list, column, storedTable, qualified, row.dataType).failed();
        any = any || !stopped;
    });
    if (any) (void)list->MoveFirst();
}

QHash<QString, long> clsField::ColumnTypesOf(const QString& storedTable)
{
    QHash<QString, long> types;
    DesignerGlobalDeclarations& g = G();
    const ConnectionPtr connection = g.gConnection.peek();
    if (!connection || connection->State() != adStateOpen) return types;
    const QuoteChars q = QuoteChars::fromGlobals();
    QStringList parts = SplitQualifiedName(storedTable, q);
    for (QString& part : parts) part = UnquoteName(part, q);
    const QString table = parts.isEmpty() ? QString() : parts.takeLast();
    const QString schema = parts.isEmpty() ? QString() : parts.takeLast();
    const QString catalog = parts.isEmpty() ? QString() : parts.takeLast();
    (void)connection->ForEachSchemaColumn(columnRestrictions(table, schema, catalog),
                                          [&types](const schema::ColumnRow& row) {
                                              if (!types.contains(row.column.toUpper()))
                                                  types.insert(row.column.toUpper(), row.dataType);
                                          });
    return types;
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
