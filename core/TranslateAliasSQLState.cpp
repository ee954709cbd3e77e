// The translation's model as the thread's shared state holds it.
#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "core/TranslateAliasSQL.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "platform/data/RecordsetRows.h"

#include <functional>

namespace tvl {

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Walks every row of an open recordset from the first; a recordset that is closed or fails
// to move counts as having no (more) rows.
void walk(const RecordsetPtr& rs, const std::function<void(const Recordset&)>& row)
{
    if (!rows::hasRows(rs) || rs->MoveFirst().failed()) return;
    while (!rs->EOF()) {
        row(*rs);
        if (rs->MoveNext().failed()) break;
    }
}

// A map's rows are read through a clone: the map's own cursor stays where it is.
void walkClone(const RecordsetPtr& live, const std::function<void(const Recordset&)>& row)
{
    if (!live || live->State() != adStateOpen) return;
    Result<RecordsetPtr> clone = live->Clone();
    if (!clone) return;
    walk(clone.value(), row);
    (void)clone.value()->Close();
}

}  // namespace

AliasTranslationSources::AliasTranslationSources(DesignerGlobalDeclarations& g)
    : selectClause(g.gSelectClause), quotes(QuoteChars::of(g)), fieldMap(g.gFieldMap), tableMap(g.gTableMap),
      calcFields(g.rsCalcFields), groupBy(g.rsGroupBy)
{}

AliasTranslationModel AliasTranslationModelFromState(const AliasTranslationSources& s)
{
    AliasTranslationModel m;
    m.selectClause = s.selectClause;
    m.leftQuote = s.quotes.left;
    m.rightQuote = s.quotes.right;
    m.engine = s.quotes.engine;

    walkClone(s.fieldMap->MapRecordset(), [&](const Recordset& rs) {
        m.fieldMap.push_back(
            {text(rs.Value(QStringLiteral("FieldName"))), text(rs.Value(QStringLiteral("TableandFieldNames"))),
             text(rs.Value(QStringLiteral("DBFieldName"))), text(rs.Value(QStringLiteral("DBTableandFieldNames")))});
    });
    walkClone(s.tableMap->MapRecordset(), [&](const Recordset& rs) {
        m.tableMap.push_back(
            {text(rs.Value(QStringLiteral("TableName"))), text(rs.Value(QStringLiteral("DBTableName")))});
    });

    // The model recordsets are walked themselves and left on their first row.
    const RecordsetPtr& calc = s.calcFields();
    walk(calc, [&](const Recordset& rs) {
        if (rs.FieldCount() > 0) m.calcFields << text(rs.Value(0));
    });
    if (rows::hasRows(calc)) (void)calc->MoveFirst();

    const RecordsetPtr& groupBy = s.groupBy();
    walk(groupBy, [&](const Recordset& rs) {
        if (rs.FieldCount() > 2) m.groupBy.push_back({text(rs.Value(1)), text(rs.Value(2))});
    });
    if (rows::hasRows(groupBy)) (void)groupBy->MoveFirst();
    return m;
}

QString TranslateAliasSQL(const AliasTranslationSources& s, const QString& sql, StatementKind kind)
{
    return TranslateAliasSQL(sql, kind, AliasTranslationModelFromState(s));
}

}  // namespace tvl
