// The UPDATE and APPEND heads and the five statement assemblers over the shared state.
#include "core/SqlNames.h"
#include "core/TranslateAliasSQL.h"
#include "designer/sqlgen/GeneratorState.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/sqlgen/StatementTexts.h"

namespace tvl::sqlgen {

using namespace detail;

namespace {

const QString kDeleteHead = QStringLiteral("DELETE ");
const QString kIntoHead = QStringLiteral(" INTO ");

Clauses currentClauses(DesignerGlobalDeclarations& g)
{
    // A WHERE text of one blank is no WHERE at all.
    if (g.gWhereClause == QLatin1String(" ")) g.gWhereClause.clear();
    return {g.gSelectClause, g.gFromClause, g.gWhereClause, g.gGroupByClause, g.gHavingClause, g.gOrderByClause};
}

QString trimBlanks(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' ')) ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}

// Tells the host about a changed statement of the chosen kind. gLastModifiedSQL, shared by the
// five assemblers, holds the one-line text last examined while its kind was chosen.
void report(DesignerGlobalDeclarations& g, SqlViewState& v, StatementKind kind, const QString& text,
            bool worthReporting)
{
    if (v.optSQLCom != kind) return;
    const QString line = OneLine(text);
    if (worthReporting && line != g.gLastModifiedSQL && v.QueryModified)
        v.QueryModified(OneLine(TranslateAliasSQL(g, text, kind)));
    g.gLastModifiedSQL = line;
}

// The statement text, or nothing while the criteria cannot be written.
QString unlessCriteriaFailed(const SqlViewState& v, const QString& text)
{
    return v.criteriaFailed() ? QString() : text;
}

}  // namespace

void AssembleSelectSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const Clauses c = currentClauses(g);
    v.txtSQL = unlessCriteriaFailed(v, SelectStatementText(c));
    v.boxesToColour |= kindBit(StatementKind::Select);
    const QString line = OneLine(v.txtSQL);
    const bool worth =
        line.compare(QLatin1String(" ")) > 0 && !c.select.isEmpty() && c.select != QLatin1String("SELECT ");
    report(g, v, StatementKind::Select, v.txtSQL, worth);
}

void AssembleUpdateSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const Clauses c = currentClauses(g);
    v.txtSQLUpdate = unlessCriteriaFailed(v, UpdateStatementText(g.gUpdateHead, c.where));
    v.boxesToColour |= kindBit(StatementKind::Update);
    const QString trimmed = trimBlanks(OneLine(v.txtSQLUpdate));
    report(g, v, StatementKind::Update, v.txtSQLUpdate, !trimmed.isEmpty() && trimmed != QLatin1String("UPDATE  SET"));
}

void AssembleDeleteSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const Clauses c = currentClauses(g);
    if (g.gDeleteHead.isEmpty()) g.gDeleteHead = kDeleteHead;  // never runs the target into nothing
    if (!v.cmbDelTableItems.isEmpty())
        v.txtSQLDelete = unlessCriteriaFailed(v, DeleteStatementText(g.gDeleteHead, v.chosenDeleteTable(), c));
    if (v.TabSQLTab == tabOf(StatementKind::Delete)) v.enabled.cmdRunQuery0 = !v.chosenDeleteTable().isEmpty();
    v.boxesToColour |= kindBit(StatementKind::Delete);
    report(g, v, StatementKind::Delete, v.txtSQLDelete, !OneLine(v.txtSQLDelete).isEmpty());
}

void AssembleAppendSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    Clauses c = currentClauses(g);
    // A target restored from an opened saved query is chosen once; its click handler sees the
    // index still pending and so keeps the restored mapping.
    if (g.gOpenedAppendTableIndex > -1) {
        if (g.gOpenedAppendTableIndex < v.cmbAppendTableItems.size()) {
            v.cmbAppendTableListIndex = g.gOpenedAppendTableIndex;
            cmbAppendTable_Click(g, v);
        }
        g.gOpenedAppendTableIndex = -1;
    }
    if (g.gAppendHead == QLatin1String("INSERT INTO "))
        g.gAppendHead = QStringLiteral("INSERT INTO ") + v.chosenAppendTable() + QLatin1Char(' ');
    if (!v.cmbAppendTableItems.isEmpty())
        v.txtSQLAppend = unlessCriteriaFailed(v, AppendStatementText(g.gAppendHead, c));
    if (v.TabSQLTab == tabOf(StatementKind::Append))
        v.enabled.cmdRunQuery0 = AppendTargetReady(v.chosenAppendTable(), g.gSelectClause);
    v.boxesToColour |= kindBit(StatementKind::Append);
    report(g, v, StatementKind::Append, v.txtSQLAppend, !OneLine(v.txtSQLAppend).isEmpty());
}

void AssembleMakeTableSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const GeneratorSettings settings = GeneratorSettings::fromGlobals(g);
    const Clauses c = currentClauses(g);
    if (!g.gOpenedMakeTableName.isEmpty()) {
        v.txtMakeTable = g.gOpenedMakeTableName;
        v.enabled.cmdAddMakeTable0 = true;
        g.gOpenedMakeTableName.clear();
        // The saved name was the query's new table: it comes back committed when it is one.
        if (CheckMakeTableName(v.txtMakeTable, settings.quotes).isOk()) {
            v.cmdAddMakeTable1Visible = true;
            v.txtMakeTableLocked = true;
        }
    }
    if (g.gIntoHead.isEmpty()) g.gIntoHead = kIntoHead;  // never runs the select list into the name
    // The typed name is one identifier, whatever it holds.
    const QString name = v.txtMakeTable.isEmpty() ? QString() : QuoteName(v.txtMakeTable, settings.quotes);
    v.txtSQLInto = unlessCriteriaFailed(v, MakeTableStatementText(g.gIntoHead, name, c));
    // On its page, Execute runs a MAKE TABLE only with its name committed, whoever enabled it.
    if (v.TabSQLTab == tabOf(StatementKind::MakeTable)) v.enabled.cmdRunQuery0 = v.cmdAddMakeTable1Visible;
    v.boxesToColour |= kindBit(StatementKind::MakeTable);
    report(g, v, StatementKind::MakeTable, v.txtSQLInto, !OneLine(v.txtSQLInto).isEmpty());
}

void BuildUpdateHead(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const NamedCells cells = ReadFirstRow(g.rsUpdate()).valueOr({});
    g.gUpdateHead = UpdateHeadText(g.gFromClause, cells);
    if (v.TabSQLTab == tabOf(StatementKind::Update)) enableRunWhenAnySet(v.enabled, cells);
    AssembleUpdateSQL(g, v);
}

void BuildAppendHead(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const NamedCells cells = ReadFirstRow(g.rsAppend()).valueOr({});
    g.gAppendHead = AppendHeadText(v.chosenAppendTable(), cells, GeneratorSettings::fromGlobals(g).quotes);
    AssembleAppendSQL(g, v);
}

}  // namespace tvl::sqlgen
