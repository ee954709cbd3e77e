// FROM, SELECT list, GROUP BY and ORDER BY: the entry points read the settings, the model rows
// and the join tables, and write the clause texts the builders of ClauseTexts.h make of them.
#include "designer/sqlgen/ClauseTexts.h"
#include "designer/sqlgen/GeneratorState.h"
#include "designer/sqlgen/SqlGenerator.h"

namespace tvl::sqlgen {

using namespace detail;

namespace {

// The tables the joins use (TableName of rsJoinTablesUsed).
QSet<QString> joinTableNames(const RecordsetPtr& used)
{
    QSet<QString> names;
    if (!rows::hasRows(used)) return names;
    Result<RecordsetPtr> copy = used->Clone();
    if (copy && copy.value()->MoveFirst().isOk()) {
        Recordset& r = *copy.value();
        const int index = r.FieldIndex(QStringLiteral("TableName"));
        while (!r.EOF()) {
            names.insert(r.Value(index >= 0 ? index : 0).toString());
            if (r.MoveNext().failed()) break;
        }
    }
    return names;
}

// What the FROM text is made of: the settings, the selected tables, whether there are joins and
// the tables they use, and the window's table list and join chain.
FromInput fromInput(const GeneratorSettings& settings, const QStringList& selectedTables, bool hasJoins,
                    const QSet<QString>& joinTablesUsed, const SqlViewState& v)
{
    FromInput in;
    in.selectedTables = selectedTables;
    in.tableListCount = int(v.lstPMWTableTo.size());
    in.allowTableSelection = settings.allowTableSelection;
    in.qualifiedTableNames = settings.qualifiedTableNames;
    in.leftQuote = settings.quotes.left;
    in.rightQuote = settings.quotes.right;
    in.hasJoins = hasJoins;
    in.joinChain = v.mJoinChain;
    in.joinTablesUsed = joinTablesUsed;
    return in;
}

}  // namespace

void BuildFromSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const GeneratorSettings settings = GeneratorSettings::fromGlobals(g);
    const bool hasJoins = rows::hasRows(g.rsJoins());
    const QSet<QString> used = hasJoins ? joinTableNames(g.rsJoinTablesUsed()) : QSet<QString>();
    g.gFromClause = FromClauseText(fromInput(settings, toList(*g.gSelectedTables()), hasJoins, used, v));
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
    g.gGroupByClause = GroupByClauseText(in.groupBy, in.calcFields);
}

void BuildGroupBySQL(DesignerGlobalDeclarations& g)
{
    g.gGroupByClause = GroupByClauseText(groupByRows(g), calcFieldRows(g));
}

void BuildOrderBySQL(DesignerGlobalDeclarations& g)
{
    g.gOrderByClause = OrderByClauseText(orderByRows(g), groupByRows(g), calcFieldRows(g));
}

}  // namespace tvl::sqlgen
