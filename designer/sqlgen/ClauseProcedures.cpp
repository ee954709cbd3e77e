// FROM, SELECT list, GROUP BY and ORDER BY over the shared state.
#include "designer/sqlgen/ClauseTexts.h"
#include "designer/sqlgen/GeneratorState.h"
#include "designer/sqlgen/SqlGenerator.h"

namespace tvl::sqlgen {

using namespace detail;

void BuildFromSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    FromInput in;
    in.selectedTables = toList(*g.gSelectedTables());
    in.tableListCount = int(v.lstPMWTableTo.size());
    in.allowTableSelection = g.gAllowTableSelection;
    in.qualifiedTableNames = g.gQualifiedTableNames;
    in.leftQuote = g.gLeftFieldorTableSpaceChr.toString();
    in.rightQuote = g.gRightFieldorTableSpaceChr.toString();
    in.hasJoins = rows::hasRows(g.rsJoins());
    in.joinChain = v.mJoinChain;
    const RecordsetPtr used = g.rsJoinTablesUsed();
    if (in.hasJoins && rows::hasRows(used)) {
        Result<RecordsetPtr> copy = used->Clone();
        if (copy && copy.value()->MoveFirst().isOk()) {
            Recordset& r = *copy.value();
            const int index = r.FieldIndex(QStringLiteral("TableName"));
            while (!r.EOF()) {
                in.joinTablesUsed.insert(r.Value(index >= 0 ? index : 0).toString());
                if (r.MoveNext().failed()) break;
            }
        }
    }
    g.gFromClause = FromClauseText(in);
}

void BuildSelectSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    // Without field selection every field of the selected tables is output.
    if (g.gSelectedFields()->Count() == 0 && !g.gAllowFieldSelection) g.gSelectedFields = g.gQueryFields();
    SelectInput in;
    in.tableListCount = int(v.lstPMWTableTo.size());
    in.allowTableSelection = g.gAllowTableSelection;
    in.selectedFields = toList(*g.gSelectedFields());
    in.distinct = v.chkDistinct;
    in.groupBy = groupByRows(g);
    in.calcFields = calcFieldRows(g);
    in.aliases = aliasRows(g);
    g.gSelectClause = SelectClauseText(in);
    g.gGroupByClause = GroupByClauseText(in.groupBy);
}

void BuildGroupBySQL(DesignerGlobalDeclarations& g) { g.gGroupByClause = GroupByClauseText(groupByRows(g)); }

void BuildOrderBySQL(DesignerGlobalDeclarations& g)
{
    g.gOrderByClause = OrderByClauseText(orderByRows(g), groupByRows(g), calcFieldRows(g));
}

}  // namespace tvl::sqlgen
