/*
 * Gathers what a save writes from the designer's shared state into a QuerySnapshot, peeking at
 * each lazily made member so nothing is created or moved along the way. The lists come from text
 * collections and from the field catalog recordset. The model parts are the designer's own
 * recordset pointers, and the two alias maps' recordsets go through copyOf. The caller's form
 * values are taken first; then every value that the shared state holds overwrites them.
 */
#include "savedquery/format/QuerySnapshot.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"

namespace tvl::savedquery {

namespace {

QStringList items(const OnFirstUse<TextCollection>& list)
{
    QStringList out;
    // peek does not make the collection, so a list that was never made saves as empty.
    if (const TextCollectionPtr c = list.peek())
        for (const QString& item : *c) out << item;
    return out;
}

// Every catalog field as table.field, in row order; the recordset's cursor stays.
QStringList catalogFields(const OnFirstUse<Recordset>& fieldList)
{
    QStringList out;
    const RecordsetPtr rs = fieldList.peek();
    if (!rs || rs->State() != adStateOpen) return out;
    const int column = rs->FieldIndex(QStringLiteral("TableandFieldNames"));
    // The column is looked up by name first, falling back to its fixed position in clsField's
    // layout; an index past the last column yields no fields.
    const int index = column >= 0 ? column : int(clsField::colTableandFieldNames);
    if (index >= rs->FieldCount()) return out;
    const long count = rs->RecordCount();
    // Rows are read by absolute position 1..count, so the cursor never moves; a Null cell keeps
    // its place as an empty item.
    for (long p = 1; p <= count; ++p) {
        const QVariant v = rs->ValueAt(p, index).valueOr(QVariant());
        out << (v.isNull() ? QString() : v.toString());
    }
    return out;
}

RecordsetPtr copyOf(const RecordsetPtr& rs)
{
    // A closed or absent recordset is passed on as it is; a Clone that fails gives a null part.
    if (!rs || rs->State() != adStateOpen) return rs;
    return rs->Clone().valueOr(RecordsetPtr());
}

}  // namespace

QuerySnapshot TakeQuerySnapshot(DesignerGlobalDeclarations& g, const QueryValues& formValues)
{
    QuerySnapshot s;
    s.values = formValues;
    s.values.UserAlias = g.gUseAliasTablesAndFields ? -1 : 0;
    s.values.Tables = items(g.gSelectedTables);
    s.values.RemoveTables = items(g.gRemovedTables);
    s.values.Fields = catalogFields(g.rsFieldList);
    s.values.SelFields = items(g.gSelectedFields);

    const std::pair<const char*, const OnFirstUse<Recordset>*> model[] = {
        {"rsUpdate", &g.rsUpdate},   {"rsAppend", &g.rsAppend},       {"rsWhere", &g.rsWhere},
        {"rsGroupBy", &g.rsGroupBy}, {"rsOrderBy", &g.rsOrderBy},     {"rsCalcFields", &g.rsCalcFields},
        {"rsJoins", &g.rsJoins},     {"rsJoinTable", &g.rsJoinTable}, {"rsJoinTablesUsed", &g.rsJoinTablesUsed},
        {"rsAlias", &g.rsAlias},
    };
    // These parts are the designer's own recordset pointers, so a later change to them shows in
    // the snapshot.
    for (const auto& [name, rs] : model) s.parts[size_t(PartIndex(name))] = rs->peek();
    s.parts[size_t(PartIndex("rsAliasTables"))] = copyOf(g.gTableMap()->MapRecordset());
    s.parts[size_t(PartIndex("rsAliasFields"))] = copyOf(g.gFieldMap()->MapRecordset());

    // With no connection made yet, the connection string stays empty.
    if (const ConnectionPtr cn = g.gConnection.peek()) s.connection.connectionString = cn->ConnectionString();
    s.connection.connectionTimeout = g.gConnectionTimeout;
    s.connection.commandTimeout = g.gCommandTimeout;
    s.connection.userId = g.gUserId;
    s.connection.password = g.gPassword;
    return s;
}

}  // namespace tvl::savedquery
