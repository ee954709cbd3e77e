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
    const int index = column >= 0 ? column : int(clsField::colTableandFieldNames);
    if (index >= rs->FieldCount()) return out;
    const long count = rs->RecordCount();
    for (long p = 1; p <= count; ++p) {
        const QVariant v = rs->ValueAt(p, index).valueOr(QVariant());
        out << (v.isNull() ? QString() : v.toString());
    }
    return out;
}

RecordsetPtr copyOf(const RecordsetPtr& rs)
{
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

    const OnFirstUse<Recordset>* model[kPartCount] = {
        &g.rsUpdate, &g.rsAppend, &g.rsWhere, &g.rsGroupBy, &g.rsOrderBy, &g.rsCalcFields, nullptr,
        &g.rsJoins,  &g.rsJoinTable, &g.rsJoinTablesUsed, &g.rsAlias, nullptr, nullptr,
    };
    for (int p = 0; p < kPartCount; ++p)
        if (model[p]) s.parts[size_t(p)] = model[p]->peek();
    s.parts[11] = copyOf(g.gTableMap()->MapRecordset());
    s.parts[12] = copyOf(g.gFieldMap()->MapRecordset());

    if (const ConnectionPtr cn = g.gConnection.peek()) s.connection.connectionString = cn->ConnectionString();
    s.connection.connectionTimeout = g.gConnectionTimeout;
    s.connection.commandTimeout = g.gCommandTimeout;
    s.connection.userId = g.gUserId;
    s.connection.password = g.gPassword;
    return s;
}

}  // namespace tvl::savedquery
