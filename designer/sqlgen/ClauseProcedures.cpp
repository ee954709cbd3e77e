// FROM, SELECT list, GROUP BY and ORDER BY over the shared state.
#include "designer/sqlgen/ClauseTexts.h"
#include "designer/sqlgen/GeneratorState.h"
#include "designer/sqlgen/SqlGenerator.h"

namespace tvl::sqlgen {

using namespace detail;

namespace {

// What the FROM text is made of: the settings, the selected tables, the joins (rsJoins,
// rsJoinTablesUsed) and the window's table list and join chain.
FromInput fromInput(const GeneratorSettings& settings, const QStringList& selectedTables, const RecordsetPtr& joins,
                    const RecordsetPtr& joinTablesUsed, const SqlViewState& v)
{
    FromInput in;
    in.selectedTables = selectedTables;
    in.tableListCount = int(v.lstPMWTableTo.size());
    in.allowTableSelection = settings.allowTableSelection;
    in.qualifiedTableNames = settings.qualifiedTableNames;
    in.leftQuote = settings.quotes.left;
    in.rightQuote = settings.quotes.right;
    in.hasJoins = rows::hasRows(joins);
    in.joinChain = v.mJoinChain;
    const RecordsetPtr& used = joinTablesUsed;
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
    return in;
}

}  // namespace

void BuildFromSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const GeneratorSettings settings = GeneratorSettings::fromGlobals(g);
    g.gFromClause =
        FromClauseText(fromInput(settings, toList(*g.gSelectedTables()), g.rsJoins(), g.rsJoinTablesUsed(), v));
}

void BuildSelectSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const GeneratorSettings settings = GeneratorSettings::fromGlobals(g);
    // Without field selection every field of the selected tables is output.
    if (g.gSelectedFields()->Count() == 0 && !settings.allowFieldSelection) g.gSelectedFields = g.gQueryFields();
    SelectInput in;
    in.tableListCount = int(v.lstPMWTableTo.size());
    in.allowTableSelection = settings.allowTableSelection;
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
