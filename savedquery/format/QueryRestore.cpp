#include "savedquery/format/QueryRestore.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "core/StatementKind.h"
#include "core/clsField.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTable.h"
#include "platform/data/RecordsetRows.h"

namespace tvl::savedquery {

namespace {

TextCollectionPtr collectionOf(const QStringList& items)
{
    auto c = std::make_shared<TextCollection>();
    for (const QString& item : items) (void)c->Add(item);
    return c;
}

using PartSlot = std::pair<const char*, OnFirstUse<Recordset>*>;

RecordsetPtr partOf(const OpenedQuery& query, const char* part) { return query.parts[size_t(PartIndex(part))]; }

// Each part that was read replaces its recordset, whose old one is closed.
template <size_t N>
void replaceParts(const OpenedQuery& query, const PartSlot (&targets)[N])
{
    for (const auto& [part, slot] : targets) {
        if (const RecordsetPtr rs = partOf(query, part)) {
            if (const RecordsetPtr& old = slot->peek()) (void)old->Close();
            *slot = rs;
        }
    }
}

// The model recordsets and alias maps, with the Edit and Reset Joins buttons they enable.
void restoreModel(DesignerGlobalDeclarations& g, const OpenedQuery& query, RestoredForm& form)
{
    const auto read = [&query](const char* part) { return partOf(query, part); };

    // Model recordsets, in the order of the parts table of an open.
    const PartSlot model[] = {
        {"rsAlias", &g.rsAlias},           {"rsUpdate", &g.rsUpdate},   {"rsAppend", &g.rsAppend},
        {"rsWhere", &g.rsWhere},           {"rsGroupBy", &g.rsGroupBy}, {"rsOrderBy", &g.rsOrderBy},
        {"rsCalcFields", &g.rsCalcFields},
    };
    replaceParts(query, model);
    if (read("rsGroupBy")) form.cmdEditGroupEnabled = g.gAllowGroupByOption;
    if (read("rsOrderBy")) form.cmdEditOrderEnabled = g.gAllowOrderByOption;
    if (read("rsCalcFields")) form.cmdEditCalcFieldEnabled = g.gAllowCalcFieldOption;
    if (const RecordsetPtr rs = read("rsAliasTables")) g.gTableMap()->SetMapRecordset(rs);
    if (const RecordsetPtr rs = read("rsAliasFields")) g.gFieldMap()->SetMapRecordset(rs);
    const PartSlot joins[] = {
        {"rsJoins", &g.rsJoins}, {"rsJoinTable", &g.rsJoinTable}, {"rsJoinTablesUsed", &g.rsJoinTablesUsed}};
    replaceParts(query, joins);
    if (rows::hasRows(read("rsJoins"))) form.cmdResetJoinsEnabled = true;
}

// Scalars, each only when stored.
void restoreScalars(DesignerGlobalDeclarations& g, const StoredQueryValues& v, RestoredForm& form)
{
    form.Distinct = v.Distinct;
    if (v.UserAlias) g.gUseAliasTablesAndFields = *v.UserAlias != 0;
    if (v.DeleteTable) g.gOpenedDeleteTableIndex = *v.DeleteTable;
    if (v.MakeTable) g.gOpenedMakeTableName = *v.MakeTable;
    if (v.SQLCom && statementKindAt(*v.SQLCom)) g.gOpenedSQLCommand = *v.SQLCom;
    if (v.AppendTable) g.gOpenedAppendTableIndex = *v.AppendTable;
}

// Lists.
void restoreLists(DesignerGlobalDeclarations& g, const StoredQueryValues& v, RestoredForm& form)
{
    g.gSelectedTables = collectionOf(v.Tables);
    form.lstPMWTableTo = v.Tables;
    form.cmbAppendTableAdded = v.Tables;
    for (const QString& table : v.Tables) (void)g.gTables()->tryAdd(table, QString(), QString());

    auto removed = std::make_shared<TextCollection>();
    for (const QString& table : v.RemoveTables) (void)removed->Add(table, table);  // a key twice is skipped
    g.gRemovedTables = removed;

    g.gQueryFields = collectionOf(v.Fields);
    clsField& fields = *g.gFields();
    // Each field with its type as the connected database describes it, so a value in a criterion
    // is read by its column's type as when the query was built; 0 where it cannot be read.
    QHash<QString, QHash<QString, long>> types;
    const QuoteChars q = QuoteChars::of(g);
    for (const QString& item : v.Fields) {
        const qsizetype dot = item.lastIndexOf(QLatin1Char('.'));
        if (dot < 0) continue;
        const QString table = item.left(dot).trimmed();
        const QString field = item.mid(dot + 1).trimmed();
        auto known = types.find(table);
        if (known == types.end()) known = types.insert(table, fields.ColumnTypesOf(table));
        (void)fields.InsertField(field, table, item, known->value(UnquoteName(field, q).toUpper(), 0));
    }

    g.gSelectedFields = collectionOf(v.SelFields);
    form.lstPMWFieldTo = v.SelFields;
    form.lstPMWFieldFrom = v.UnselFields;

    form.lstPMWTableSelection = v.UnselTables;
    form.cmbAppendTableAdded += v.UnselTables;
    for (const QString& table : v.UnselTables) (void)g.gTables()->tryAdd(table, QString(), QString());
}

}  // namespace

RestoredForm RestoreSavedQuery(DesignerGlobalDeclarations& g, const OpenedQuery& query)
{
    RestoredForm form;
    restoreModel(g, query, form);
    restoreScalars(g, query.values, form);
    restoreLists(g, query.values, form);
    return form;
}

}  // namespace tvl::savedquery
