// The UPDATE and APPEND heads and the five statement assemblers: the assemblers over explicit
// parts, the entry points over the shared state.
#include "core/SqlNames.h"
#include "core/TranslateAliasSQL.h"
#include "designer/sqlgen/GeneratorState.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/sqlgen/StatementAssembly.h"
#include "designer/sqlgen/StatementKindTable.h"
#include "designer/sqlgen/StatementTexts.h"

namespace tvl::sqlgen {

using namespace detail;

namespace {

const QString kDeleteHead = QStringLiteral("DELETE ");
const QString kIntoHead = QStringLiteral(" INTO ");

QString trimBlanks(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' ')) ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}

// The statement text, or nothing while the criteria cannot be written.
QString unlessCriteriaFailed(const SqlViewState& v, const QString& text)
{
    return v.criteriaFailed() ? QString() : text;
}

StatementParts readParts(const DesignerGlobalDeclarations& g)
{
    StatementParts p;
    p.clauses = {g.gSelectClause, g.gFromClause, g.gWhereClause, g.gGroupByClause, g.gHavingClause, g.gOrderByClause};
    // A WHERE text of one blank is no WHERE at all.
    if (p.clauses.where == QLatin1String(" ")) p.clauses.where.clear();
    p.updateHead = g.gUpdateHead;
    p.deleteHead = g.gDeleteHead;
    p.appendHead = g.gAppendHead;
    p.intoHead = g.gIntoHead;
    p.openedMakeTableName = g.gOpenedMakeTableName;
    return p;
}

// Writes back the WHERE text (a lone blank emptied), the four heads and the restored MAKE TABLE name.
void writeParts(DesignerGlobalDeclarations& g, const StatementParts& p)
{
    g.gWhereClause = p.clauses.where;
    g.gUpdateHead = p.updateHead;
    g.gDeleteHead = p.deleteHead;
    g.gAppendHead = p.appendHead;
    g.gIntoHead = p.intoHead;
    g.gOpenedMakeTableName = p.openedMakeTableName;
}

// Tells the host about a changed statement of the chosen kind. gLastModifiedSQL, shared by the
// five kinds, holds the one-line text last examined while its kind was chosen.
void report(DesignerGlobalDeclarations& g, SqlViewState& v, const AssembledStatement& a)
{
    if (v.optSQLCom != a.kind) return;
    const QString line = OneLine(a.text);
    if (a.worthReporting && line != g.gLastModifiedSQL && v.QueryModified)
        v.QueryModified(OneLine(TranslateAliasSQL(g, a.text, a.kind)));
    g.gLastModifiedSQL = line;
}

// A target restored from an opened saved query is chosen once; its click handler sees the
// index still pending and so keeps the restored mapping.
void chooseRestoredAppendTarget(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    if (g.gOpenedAppendTableIndex <= -1) return;
    if (g.gOpenedAppendTableIndex < v.cmbAppendTableItems.size()) {
        v.cmbAppendTableListIndex = g.gOpenedAppendTableIndex;
        ApplyAppendTarget(g, v);
    }
    g.gOpenedAppendTableIndex = -1;
}

}  // namespace

AssembledStatement AssembleSelect(StatementParts& parts, const GeneratorSettings&, SqlViewState& v)
{
    const Clauses& c = parts.clauses;
    v.txtSQL = unlessCriteriaFailed(v, SelectStatementText(c));
    v.boxesToColour |= kindBit(StatementKind::Select);
    const QString line = OneLine(v.txtSQL);
    const bool worth =
        line.compare(QLatin1String(" ")) > 0 && !c.select.isEmpty() && c.select != QLatin1String("SELECT ");
    return {StatementKind::Select, v.txtSQL, worth};
}

AssembledStatement AssembleUpdate(StatementParts& parts, const GeneratorSettings&, SqlViewState& v)
{
    v.txtSQLUpdate = v.updateSetFailed
                         ? QString()
                         : unlessCriteriaFailed(v, UpdateStatementText(parts.updateHead, parts.clauses.where));
    v.boxesToColour |= kindBit(StatementKind::Update);
    const QString trimmed = trimBlanks(OneLine(v.txtSQLUpdate));
    return {StatementKind::Update, v.txtSQLUpdate, !trimmed.isEmpty() && trimmed != QLatin1String("UPDATE  SET")};
}

AssembledStatement AssembleDelete(StatementParts& parts, const GeneratorSettings&, SqlViewState& v)
{
    if (parts.deleteHead.isEmpty()) parts.deleteHead = kDeleteHead;  // never runs the target into nothing
    if (!v.cmbDelTableItems.isEmpty())
        v.txtSQLDelete =
            unlessCriteriaFailed(v, DeleteStatementText(parts.deleteHead, v.chosenDeleteTable(), parts.clauses));
    if (v.TabSQLTab == tabOf(StatementKind::Delete)) v.enabled.cmdRunQuery0 = !v.chosenDeleteTable().isEmpty();
    v.boxesToColour |= kindBit(StatementKind::Delete);
    return {StatementKind::Delete, v.txtSQLDelete, !OneLine(v.txtSQLDelete).isEmpty()};
}

AssembledStatement AssembleAppend(StatementParts& parts, const GeneratorSettings&, SqlViewState& v)
{
    if (parts.appendHead == QLatin1String("INSERT INTO "))
        parts.appendHead = QStringLiteral("INSERT INTO ") + v.chosenAppendTable() + QLatin1Char(' ');
    if (!v.cmbAppendTableItems.isEmpty())
        v.txtSQLAppend = unlessCriteriaFailed(v, AppendStatementText(parts.appendHead, parts.clauses));
    if (v.TabSQLTab == tabOf(StatementKind::Append))
        v.enabled.cmdRunQuery0 = AppendTargetReady(v.chosenAppendTable(), parts.clauses.select);
    v.boxesToColour |= kindBit(StatementKind::Append);
    return {StatementKind::Append, v.txtSQLAppend, !OneLine(v.txtSQLAppend).isEmpty()};
}

AssembledStatement AssembleMakeTable(StatementParts& parts, const GeneratorSettings& settings, SqlViewState& v)
{
    if (!parts.openedMakeTableName.isEmpty()) {
        v.txtMakeTable = parts.openedMakeTableName;
        v.enabled.cmdAddMakeTable0 = true;
        parts.openedMakeTableName.clear();
        // The saved name was the query's new table: it comes back committed when it is one.
        if (CheckMakeTableName(v.txtMakeTable, settings.quotes).isOk()) {
            v.cmdAddMakeTable1Visible = true;
            v.txtMakeTableLocked = true;
        }
    }
    if (parts.intoHead.isEmpty()) parts.intoHead = kIntoHead;  // never runs the select list into the name
    // The typed name is one identifier, whatever it holds.
    const QString name = v.txtMakeTable.isEmpty() ? QString() : QuoteName(v.txtMakeTable, settings.quotes);
    v.txtSQLInto = unlessCriteriaFailed(v, MakeTableStatementText(parts.intoHead, name, parts.clauses));
    // On its page, Execute runs a MAKE TABLE only with its name committed, whoever enabled it.
    if (v.TabSQLTab == tabOf(StatementKind::MakeTable)) v.enabled.cmdRunQuery0 = v.cmdAddMakeTable1Visible;
    v.boxesToColour |= kindBit(StatementKind::MakeTable);
    return {StatementKind::MakeTable, v.txtSQLInto, !OneLine(v.txtSQLInto).isEmpty()};
}

void AssembleStatement(DesignerGlobalDeclarations& g, SqlViewState& v, StatementKind kind)
{
    if (kind == StatementKind::Append) chooseRestoredAppendTarget(g, v);
    StatementParts parts = readParts(g);
    const AssembledStatement assembled = statementKindRow(kind).assemble(parts, GeneratorSettings::fromGlobals(g), v);
    writeParts(g, parts);
    report(g, v, assembled);
}

void BuildUpdateHead(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    // Only the filled cells: the SET grid has a column per output field, most of them empty.
    const FilledCells cells = updateCells(g);
    // A stored value that is not one closed value is never written: no UPDATE (its head keeps no
    // assignment either), and the status bar says why.
    const QString unwritable = UnwritableSetValue(cells.filled, GeneratorSettings::fromGlobals(g).criterionSyntax());
    v.updateSetFailed = !unwritable.isEmpty();
    g.gUpdateHead = UpdateHeadText(g.gFromClause, v.updateSetFailed ? NamedCells{} : cells.filled);
    if (v.updateSetFailed) v.statusText = unwritable;
    if (v.TabSQLTab == tabOf(StatementKind::Update)) {
        enableRunWhenAnySet(v.enabled, cells);
        if (v.updateSetFailed) v.enabled.cmdRunQuery0 = false;
    }
    AssembleStatement(g, v, StatementKind::Update);
}

void BuildAppendHead(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const NamedCells cells = ReadFirstRow(g.rsAppend()).valueOr({});
    g.gAppendHead = AppendHeadText(v.chosenAppendTable(), cells, GeneratorSettings::fromGlobals(g).quotes);
    AssembleStatement(g, v, StatementKind::Append);
}

}  // namespace tvl::sqlgen
