#pragma once
// The empty query-model recordsets that the designer's load builds (widget-free).
#include "core/DesignerGlobalDeclarations.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <vector>

namespace tvl::window {

// Fields of one model recordset, in order.
struct ModelField {
    QString name;
    int type;
    long definedSize;
    int attributes;
};

// The layouts, in the order the load builds them (rsJoins' names are the join grid captions in
// use: from the language file, else English).
std::vector<ModelField> GroupByLayout();
std::vector<ModelField> OrderByLayout();
std::vector<ModelField> CalcFieldsLayout();
std::vector<ModelField> AliasLayout();
std::vector<ModelField> JoinTableLayout();
std::vector<ModelField> JoinFieldsLayout();
std::vector<ModelField> JoinTablesUsedLayout();
std::vector<ModelField> JoinsLayout();

// Appends the fields to rs (closed, without fields) and opens it without a source.
Status OpenModelRecordset(const RecordsetPtr& rs, const std::vector<ModelField>& layout);

// The shared state's members the load builds. Made from the shared state where a caller passes
// it (G()); it holds references, so it lives no longer than that state.
struct QueryModelRecordsets {
    QueryModelRecordsets(DesignerGlobalDeclarations& g)  // not explicit: callers pass G()
        : groupBy(g.rsGroupBy), orderBy(g.rsOrderBy), calcFields(g.rsCalcFields), alias(g.rsAlias),
          joinTable(g.rsJoinTable), joinFields(g.rsJoinFields), joinTablesUsed(g.rsJoinTablesUsed), joins(g.rsJoins)
    {}
    OnFirstUse<Recordset>& groupBy;         // rsGroupBy
    OnFirstUse<Recordset>& orderBy;         // rsOrderBy
    OnFirstUse<Recordset>& calcFields;      // rsCalcFields
    OnFirstUse<Recordset>& alias;           // rsAlias
    OnFirstUse<Recordset>& joinTable;       // rsJoinTable
    OnFirstUse<Recordset>& joinFields;      // rsJoinFields
    OnFirstUse<Recordset>& joinTablesUsed;  // rsJoinTablesUsed
    OnFirstUse<Recordset>& joins;           // rsJoins
};

// Builds rsGroupBy, rsOrderBy, rsCalcFields, rsAlias (only while it has no fields: its rows carry
// into the next designer), rsJoinTable, rsJoinFields, rsJoinTablesUsed and rsJoins. A recordset
// the state does not hold yet is created first. A failing one is skipped.
void ConstructModelRecordsets(QueryModelRecordsets rs);

}  // namespace tvl::window
