// The full rebuild, the choice of a statement kind, the SQL window's tabs and the action targets.
#include "core/SqlNames.h"
#include "core/clsField.h"
#include "designer/sqlgen/GeneratorState.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/sqlgen/StatementKindTable.h"
#include "designer/sqlgen/StatementTexts.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace tvl::sqlgen {

using namespace detail;

namespace {

// Copies the pad's text into scratchSQL and enables Execute only while the pad holds a non-blank
// character; focusPad also moves the focus to the pad.
void scratchModeOn(QString& scratchSQL, SqlViewState& v, bool focusPad)
{
    scratchSQL = v.txtSQLScratchPad;
    v.enabled.cmdRunQuery0 = HasNonBlank(v.txtSQLScratchPad);
    if (focusPad) v.focusControl = QStringLiteral("txtSQLScratchPad");
}

// A one-row mapping recordset with a column per output field, cells taken from the old one.
RecordsetPtr appendMap(const QStringList& outputFields, const NamedCells& old)
{
    // Columns follow outputFields. A name found in old.columns keeps its cell and any other stays
    // null: fields {A,B} with old columns {B,C} and cells {x,y} give the row (null, x).
    RecordsetPtr fresh = NewCriteriaRecordset(outputFields);
    std::vector<QString> row(static_cast<size_t>(fresh->FieldCount()));
    for (int c = 0; c < fresh->FieldCount(); ++c) {
        const qsizetype from = old.columns.indexOf(fresh->FieldAt(c).name);
        if (from >= 0 && size_t(from) < old.cells.size()) row[size_t(c)] = old.cells[size_t(from)];
    }
    (void)AppendRow(*fresh, row);
    (void)fresh->MoveFirst();
    return fresh;
}

// The WHERE, GROUP BY and HAVING texts. One reading of the criteria and of the lists that split
// them serves every criteria step; it is let go before the statements are assembled, as a wide
// criteria grid holds a text per column.
void rebuildCriteriaTexts(DesignerGlobalDeclarations& g, SqlViewState& v, const GeneratorSettings& settings)
{
    CriteriaInputs criteria = readCriteriaInputs(g);
    // rsWhere's columns are brought in line with the query fields before duplicates are removed,
    // so both the removal and the WHERE text see the current columns.
    syncWhereColumns(g.rsWhere, *g.gQueryFields(), criteria.groupBy.valueOr({}), criteria.calcFields.valueOr({}),
                     criteria.where);
    // A non-empty refusedEntry still runs the WHERE side when the grid has no rows; otherwise an
    // empty grid clears the WHERE text and its failure flag.
    if (rows::hasRows(g.rsWhere()) || !criteria.refusedEntry.isEmpty()) {
        removeDuplicateCriteria(g.rsWhere(), v.mCommitField, v.mCommitCriterion, criteria.where);
        refreshSide(criteria, false, settings, g.gWhereClause, v);
    } else {
        g.gWhereClause.clear();
        v.whereBuildFailed = false;
    }
    // HAVING is built only when there are grouping rows; without them the GROUP BY and HAVING
    // texts and the HAVING failure flag are cleared.
    if (rows::hasRows(g.rsGroupBy())) {
        refreshSide(criteria, true, settings, g.gHavingClause, v);
    } else {
        g.gGroupByClause.clear();
        g.gHavingClause.clear();
        v.havingBuildFailed = false;
    }
}

}  // namespace

void RebuildAllSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    rebuildCriteriaTexts(g, v, GeneratorSettings::fromGlobals(g));
    BuildSelectSQL(g, v);
    BuildFromSQL(g, v);
    // Without ordering rows the ORDER BY text is cleared, so an earlier clause cannot reach the
    // statements.
    if (rows::hasRows(g.rsOrderBy()))
        BuildOrderBySQL(g);
    else
        g.gOrderByClause.clear();
    AssembleAllStatements(g, v);
}

void AssembleAllStatements(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    AssembleStatement(g, v, StatementKind::Select);
    AssembleActionStatements(g, v);
}

void AssembleActionStatements(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    // Every kind except SELECT is assembled, in kStatementKinds order; then the two heads are
    // rebuilt, and they reassemble UPDATE and APPEND with the new heads.
    for (StatementKind kind : kStatementKinds)
        if (kind != StatementKind::Select) AssembleStatement(g, v, kind);
    BuildUpdateHead(g, v);
    BuildAppendHead(g, v);
}

void ApplyDistinct(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    // The select list is rebuilt before SELECT is assembled again, because the Distinct box
    // affects only the list.
    BuildSelectSQL(g, v);
    AssembleStatement(g, v, StatementKind::Select);
}

void SelectStatementKind(DesignerGlobalDeclarations& g, SqlViewState& v, int index)
{
    const std::optional<StatementKind> chosen = statementKindAt(index);
    // An index that names no kind returns before anything is changed.
    if (!chosen) return;
    const StatementKind kind = *chosen;
    v.optSQLCom = kind;
    // EnterSqlTab runs only on a real tab change, with the old tab passed as previous; choosing
    // the kind already in front skips its page work.
    if (v.TabSQLTab != tabOf(kind)) {
        const int previous = v.TabSQLTab;
        v.TabSQLTab = tabOf(kind);
        EnterSqlTab(g, v, previous);
    }
    if (kind == StatementKind::Select) AssembleStatement(g, v, StatementKind::Select);
    const bool groupOrder = holdsSelectList(kind);
    const GeneratorSettings settings = GeneratorSettings::fromGlobals(g);
    // A setting that forbids the option leaves its flag as it was; otherwise GROUP and ORDER are
    // enabled only for a kind that holds a select list.
    if (settings.allowGroupByOption) v.enabled.optQuery1 = groupOrder;
    if (settings.allowOrderByOption) v.enabled.optQuery2 = groupOrder;
    if (const char* focus = statementKindRow(kind).focus) v.focusControl = QString::fromLatin1(focus);
}

void EnterSqlTab(DesignerGlobalDeclarations& g, SqlViewState& v, int previousTab)
{
    const int tab = v.TabSQLTab;
    // Leaving or entering the criteria grid and the scratch pad.
    const int selectTab = tabOf(StatementKind::Select);
    if (previousTab == selectTab && tab == kCriteriaTab) {
        v.enabled.cmdRunQuery0 = true;
    } else if (previousTab == selectTab && tab == kScratchTab) {
        scratchModeOn(g.gScratchSQL, v, false);
    } else if (previousTab > selectTab && previousTab < kCriteriaTab && tab == kScratchTab) {
        scratchModeOn(g.gScratchSQL, v, true);
    } else if (previousTab == kCriteriaTab) {
        if (tab == selectTab) v.enabled.cmdRunQuery0 = true;
        if (tab == kScratchTab) scratchModeOn(g.gScratchSQL, v, true);
    } else if (previousTab == kScratchTab) {
        // Leaving the scratch pad drops its statement and enables Execute again.
        g.gScratchSQL.clear();
        v.enabled.cmdRunQuery0 = true;
    }

    // A kind's page: its row says what entering it assembles and whether Execute may run.
    if (const std::optional<StatementKind> kind = kindOnTab(tab)) {
        const StatementKindRow& row = statementKindRow(*kind);
        // enterPage may be empty, while enableRun is called for every kind's page.
        if (row.enterPage) row.enterPage(g, v);
        row.enableRun(g, v);
    }
}

void FillDeleteTableCombo(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const GeneratorSettings settings = GeneratorSettings::fromGlobals(g);
    // The empty target is always item 0, so table i of lstPMWTableTo is item i+1; with a "#" date
    // delimiter, Orders becomes Orders.*.
    v.cmbDelTableItems = QStringList{QString()};
    for (const QString& t : v.lstPMWTableTo)
        v.cmbDelTableItems << (settings.dateDelimiter == QLatin1String("#") ? t + QStringLiteral(".*") : t);
    v.cmbDelTableListIndex = -1;
    // A restored index is used once and then reset to -1, whether or not it was in range; an index
    // out of range leaves nothing chosen.
    if (g.gOpenedDeleteTableIndex > -1) {
        if (g.gOpenedDeleteTableIndex < v.cmbDelTableItems.size()) {
            v.cmbDelTableListIndex = g.gOpenedDeleteTableIndex;
            ApplyDeleteTarget(g, v);
        }
        g.gOpenedDeleteTableIndex = -1;
    }
}

void ApplyDeleteTarget(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    AssembleStatement(g, v, StatementKind::Delete);
}

void ApplyAppendTarget(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    // While a restored target is being applied (gOpenedAppendTableIndex not -1), the APPEND is not
    // assembled here and the existing mapping is kept.
    const bool restoring = g.gOpenedAppendTableIndex != -1;
    g.gAppendHead = QStringLiteral("INSERT INTO ");
    if (!restoring) AssembleStatement(g, v, StatementKind::Append);
    const QString table = v.chosenAppendTable();
    v.lstAppendFields.clear();
    if (!table.isEmpty()) {
        TextCollection one;
        (void)one.Add(table);
        // The field names come from gFields for the chosen table alone; a null result leaves the
        // list empty.
        if (TextCollectionPtr names = g.gFields()->FieldNamesOfTables(one)) v.lstAppendFields = toList(*names);
    }
    if (!restoring) {
        // A new target table: the previous mapping means nothing for it.
        RecordsetPtr map = g.rsAppend();
        // Keeps the columns of the mapping but makes every cell null; a mapping without fields or
        // rows is left as it is.
        if (rows::hasFields(map) && rows::hasRows(map)) {
            NamedCells cells = ReadFirstRow(map).valueOr({});
            g.rsAppend = appendMap(cells.columns, NamedCells{cells.columns, {}});
        }
    }
    v.enabled.TabAppendTab1 = AppendTargetReady(table, g.gSelectClause);
}

Status CommitMakeTableName(DesignerGlobalDeclarations& g, SqlViewState& v, int index)
{
    if (index == 0) {
        const GeneratorSettings settings = GeneratorSettings::fromGlobals(g);
        // A refused name returns before any flag changes and before the statement is assembled.
        if (Status s = CheckMakeTableName(v.txtMakeTable, settings.quotes); s.failed()) return s;
        v.cmdAddMakeTable1Visible = true;
        v.txtMakeTableLocked = true;
    } else if (index == 1) {
        v.txtMakeTableLocked = false;
        v.txtMakeTable.clear();
        v.enabled.cmdAddMakeTable0 = false;  // what the box's change handler does for an empty name
        v.cmdAddMakeTable1Visible = false;
    } else {
        return {};
    }
    AssembleStatement(g, v, StatementKind::MakeTable);  // Execute follows on the MAKE TABLE page
    return {};
}

bool AppendTargetReady(const QString& appendTable, const QString& selectClause)
{
    // Only the exact text "SELECT ", with its trailing space, counts as naming nothing.
    return !appendTable.isEmpty() && selectClause != QLatin1String("SELECT ");
}

void RebuildAppendMap(OnFirstUse<Recordset>& rsAppend, const QStringList& outputFields)
{
    if (!rows::hasFields(rsAppend())) return;
    const NamedCells old = ReadFirstRow(rsAppend()).valueOr({});
    // The same output fields keep the mapping as it is (and a grid bound to it its layout).
    QStringList fields = outputFields;
    // Duplicates are dropped only for this comparison; appendMap still receives outputFields as
    // given.
    fields.removeDuplicates();
    // An old mapping without a row never counts as unchanged, so it is always rebuilt.
    if (!old.cells.empty() && old.columns == fields) return;
    RecordsetPtr fresh = appendMap(outputFields, old);
    (void)rsAppend()->Close();
    rsAppend = fresh;
}

void BuildAppendMap(OnFirstUse<Recordset>& rsAppend, const QStringList& outputFields)
{
    // When the mapping already has fields this is RebuildAppendMap; only a mapping with no fields
    // is created fresh, with one all-null row.
    if (rows::hasFields(rsAppend())) {
        RebuildAppendMap(rsAppend, outputFields);
        return;
    }
    rsAppend = appendMap(outputFields, NamedCells{});
}

}  // namespace tvl::sqlgen
