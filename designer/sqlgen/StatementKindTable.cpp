// The designer's row of each statement kind and what entering the kind's page of the SQL window
// does: the default of its head, the statements assembled again and whether Execute may run.
#include "designer/sqlgen/StatementKindTable.h"

#include "designer/sqlgen/GeneratorState.h"

namespace tvl::sqlgen {

using namespace detail;

namespace {

// UPDATE rebuilds its head from the SET grid, so every action statement is assembled again.
void enterUpdatePage(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    if (g.gUpdateHead.isEmpty())
        g.gUpdateHead = QStringLiteral("UPDATE ") + FromClauseTables(g.gFromClause) + QStringLiteral(" SET ");
    AssembleActionStatements(g, v);
}

void enterDeletePage(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    if (g.gDeleteHead.isEmpty()) g.gDeleteHead = QStringLiteral("DELETE ");
    AssembleStatement(g, v, StatementKind::Delete);
}

// APPEND enables its mapping tab once a target is chosen.
void enterAppendPage(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    v.enabled.TabAppendTab1 = !v.chosenAppendTable().isEmpty();
    if (g.gAppendHead.isEmpty()) g.gAppendHead = QStringLiteral("INSERT INTO ");
    AssembleStatement(g, v, StatementKind::Append);
}

void enterMakeTablePage(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    if (g.gIntoHead.isEmpty()) g.gIntoHead = QStringLiteral(" INTO ");
    AssembleStatement(g, v, StatementKind::MakeTable);
}

void runSelect(DesignerGlobalDeclarations&, SqlViewState& v) { v.enabled.cmdRunQuery0 = true; }

// UPDATE and APPEND run once their grid's row sets something.
void runUpdate(DesignerGlobalDeclarations& g, SqlViewState& v) { enableRunWhenAnySet(v.enabled, updateCells(g)); }

void runDelete(DesignerGlobalDeclarations&, SqlViewState& v)
{
    v.enabled.cmdRunQuery0 = !v.chosenDeleteTable().isEmpty();
}

void runAppend(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    enableRunWhenAnySet(v.enabled, ReadFirstRow(g.rsAppend()).valueOr({}));
}

// A MAKE TABLE runs only with its name committed.
void runMakeTable(DesignerGlobalDeclarations&, SqlViewState& v) { v.enabled.cmdRunQuery0 = v.cmdAddMakeTable1Visible; }

}  // namespace

// Each row starts from its kind's syntax row; the rows stand in the kinds' order (checked below).
constexpr std::array<StatementKindRow, kStatementKindCount> kStatementKindTable{{
    {statementKindSyntax(StatementKind::Select), &SqlViewState::txtSQL, "txtSQL", AssembleSelect, nullptr, nullptr,
     runSelect},
    {statementKindSyntax(StatementKind::Update), &SqlViewState::txtSQLUpdate, "txtSQLUpdate", AssembleUpdate, nullptr,
     enterUpdatePage, runUpdate},
    {statementKindSyntax(StatementKind::Delete), &SqlViewState::txtSQLDelete, "txtSQLDelete", AssembleDelete,
     "cmbDelTable", enterDeletePage, runDelete},
    {statementKindSyntax(StatementKind::Append), &SqlViewState::txtSQLAppend, "txtSQLAppend", AssembleAppend,
     "cmbAppendTable", enterAppendPage, runAppend},
    {statementKindSyntax(StatementKind::MakeTable), &SqlViewState::txtSQLInto, "txtSQLInto", AssembleMakeTable,
     "txtMakeTable", enterMakeTablePage, runMakeTable},
}};

namespace {

constexpr bool rowsInKindOrder()
{
    for (int i = 0; i < kStatementKindCount; ++i)
        if (indexOf(kStatementKindTable[static_cast<size_t>(i)].kind) != i) return false;
    return true;
}
// A row left short fails as well: the build treats a missing field initializer as an error.
static_assert(rowsInKindOrder(), "kStatementKindTable holds one row per kind, in the order of its number");

}  // namespace

}  // namespace tvl::sqlgen
