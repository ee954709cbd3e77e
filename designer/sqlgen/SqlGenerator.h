#pragma once
// The designer's SQL generation procedures the window and the panel call. The entry points that
// write results back into the shared state take it (g: handlers pass their thread's G()) with
// the window's view state: each reads what it needs of g once at the top (the settings as a
// GeneratorSettings value, the query model as the typed rows of SqlModel.h, the clause texts and
// heads as StatementParts), hands those to the procedures below it, which see nothing else
// (ClauseTexts.h, CriteriaText.h, CriteriaModel.h, StatementTexts.h, StatementAssembly.h), and
// writes their results back. A procedure that only reads takes its inputs as values, and one that
// changes a single model recordset takes that recordset. Every step of every procedure runs on
// its own: a failing step leaves what it would have written as it was, with one exception: a
// WHERE or HAVING text that cannot be built empties that text and every statement (a DELETE or
// UPDATE without its condition would touch every row), and says so in statusText.
//
// Thread: the user-interface thread that owns the shared state.
#include "core/DesignerGlobalDeclarations.h"
#include "designer/sqlgen/GeneratorSettings.h"
#include "core/SqlModel.h"
#include "designer/sqlgen/SqlViewState.h"

#include <functional>

namespace tvl::sqlgen {

// ---- criteria model ----
// After the table selection changed: drops the grouping, ordering and calculated-field rows of
// removed tables, gives rsWhere its first columns (or rebuilds everything), makes rsUpdate
// anew, refills the Query Fields list, sets the panel's buttons and asks for WHERE mode.
// Writes rsGroupBy, rsOrderBy and rsCalcFields (rows), rsWhere, rsUpdate and gRebuildUpdateGrid.
void RebuildCriteriaColumns(DesignerGlobalDeclarations& g, SqlViewState& v);
// What the Query Fields list and the criteria columns are made of: the query fields
// (gQueryFields), the grouping and calculated-field rows and the closing quoting character.
struct QueryFieldsInput {
    QStringList queryFields;
    std::vector<GroupByRow> groupBy;
    std::vector<CalcFieldRow> calcFields;
    QString rightQuote;
    static QueryFieldsInput fromGlobals(DesignerGlobalDeclarations& g);
};
// The criteria recordset (rsWhere) replaced by one whose columns follow the query fields, group
// aliases and calculated fields, every row kept (cells copied by exact column name). Does nothing
// before rsWhere has its first columns. Anything bound to rsWhere must be bound again.
void SyncWhereColumns(OnFirstUse<Recordset>& rsWhere, const QueryFieldsInput& in);
// The Query Fields list (v.lstSelectedFields): FillQueryFields acts only in WHERE and ORDER mode.
// The lines of `shown` (what the list showed, by default v.lstSelectedFields) that still stand are
// kept as they are (QueryFieldLines).
void FillQueryFields(const QueryFieldsInput& in, SqlViewState& v);
void FillGroupQueryFields(const QueryFieldsInput& in, SqlViewState& v);
void FillQueryFields(const QueryFieldsInput& in, SqlViewState& v, const QStringList& shown);
void FillGroupQueryFields(const QueryFieldsInput& in, SqlViewState& v, const QStringList& shown);
// Deletes the rows of the two criteria recordsets (rsWhere, rsHaving) whose cells are all empty.
void PurgeEmptyCriteriaRows(const RecordsetPtr& where, const RecordsetPtr& having);
// Writes a pending commit (v.mCommitField, emptied) into a copy of every row of the criteria
// recordset (rsWhere), then deletes its repeated rows.
void RemoveDuplicateCriteria(const RecordsetPtr& where, SqlViewState& v);
// gWhereClause from the plain columns, gHavingClause from the aggregate columns.
void RefreshWhereSQL(DesignerGlobalDeclarations& g, SqlViewState& v);
void RefreshHavingSQL(DesignerGlobalDeclarations& g, SqlViewState& v);
// The clause texts of one side of the criteria (already split and cleaned); fieldTypeOf gives the
// type of a column's field (none: unknown). A cell that is not one closed condition leaves the
// clause empty and says why in `unwritable` (CriteriaClauseText).
QString BuildWhereSQL(const GeneratorSettings& settings, const CriteriaGrid& side, const std::vector<AliasRow>& aliases,
                      const std::function<long(const QString& column)>& fieldTypeOf = {},
                      QString* unwritable = nullptr);
QString BuildHavingSQL(const GeneratorSettings& settings, const CriteriaGrid& side,
                       const std::vector<AliasRow>& aliases,
                       const std::function<long(const QString& column)>& fieldTypeOf = {},
                       QString* unwritable = nullptr);

// ---- clause texts ----
void BuildFromSQL(DesignerGlobalDeclarations& g, SqlViewState& v);
// Writes gSelectClause, gGroupByClause and, without field selection, gSelectedFields when empty.
void BuildSelectSQL(DesignerGlobalDeclarations& g, SqlViewState& v);
void BuildGroupBySQL(DesignerGlobalDeclarations& g);
void BuildOrderBySQL(DesignerGlobalDeclarations& g);

// ---- heads and statements ----
// gUpdateHead (gAppendHead) from the mapping row, then that statement assembled again.
void BuildUpdateHead(DesignerGlobalDeclarations& g, SqlViewState& v);
void BuildAppendHead(DesignerGlobalDeclarations& g, SqlViewState& v);
// The statement of one kind (its assembler in kStatementKindTable, over StatementParts read from
// g); an APPEND first chooses a restored target. Writes back the WHERE text, the four heads and
// the restored MAKE TABLE name, and gLastModifiedSQL when the kind is the chosen one.
void AssembleStatement(DesignerGlobalDeclarations& g, SqlViewState& v, StatementKind kind);

// Every statement text from the current clause texts: each kind's in the kinds' order (SELECT,
// UPDATE, DELETE, APPEND, MAKE TABLE), then BuildUpdateHead and BuildAppendHead. Among the kinds
// the order changes nothing: an assembler reads and writes only its own head, box and Execute
// (on its own page), and only the chosen kind tells the host. The heads come last because they
// read the SET and APPEND mapping rows and assemble their own statement again, so UPDATE and
// APPEND end with the new heads; with one of those two chosen, a host may therefore get
// QueryModified twice (old head, then new head), with any other kind at most once.
void AssembleAllStatements(DesignerGlobalDeclarations& g, SqlViewState& v);
// The same without SELECT: what entering the UPDATE page assembles again.
void AssembleActionStatements(DesignerGlobalDeclarations& g, SqlViewState& v);

// Every clause text from the model (criteria columns, WHERE, HAVING, select list and GROUP BY,
// FROM, ORDER BY), then AssembleAllStatements: each clause is final before the first statement.
// Writes every clause text, rsWhere (its columns and repeated rows) and what AssembleAllStatements writes.
void RebuildAllSQL(DesignerGlobalDeclarations& g, SqlViewState& v);
// The Distinct box: the select list and the SELECT statement.
void ApplyDistinct(DesignerGlobalDeclarations& g, SqlViewState& v);

// ---- statement kinds, targets and the APPEND mapping ----
// An APPEND can be mapped and run: a target table is chosen and the select list names something
// (it is more than the bare "SELECT "). Enables the mapping tab (TabAppend tab 1) and, on the
// APPEND page, Execute.
bool AppendTargetReady(const QString& appendTable, const QString& selectClause);
// Makes kind index current (0..4; anything else does nothing): selects its tab (running
// EnterSqlTab), reassembles SELECT, enables the GROUP and ORDER modes as the kind allows.
void SelectStatementKind(DesignerGlobalDeclarations& g, SqlViewState& v, int index);
// The text side of the SQL window's tab change to v.TabSQLTab: scratch mode, then on a kind's page
// what its row of kStatementKindTable does (default head, reassembly, the Execute button). The
// window handles the criteria grid around it (leaving tab 5 runs cmdSQLView_Click first; entering
// 5 from 0 runs cmdEditWhere_Click).
// Writes gScratchSQL, the default head of the page entered and its statements.
void EnterSqlTab(DesignerGlobalDeclarations& g, SqlViewState& v, int previousTab);
// DELETE targets: "" and the selected tables (".*" added when dates are delimited by "#"); a
// restored index is chosen once (gOpenedDeleteTableIndex taken, the DELETE statement assembled).
void FillDeleteTableCombo(DesignerGlobalDeclarations& g, SqlViewState& v);
void ApplyDeleteTarget(DesignerGlobalDeclarations& g, SqlViewState& v);
// A new APPEND target: the bare head, the target's fields for the mapping list and a blank mapping
// (kept while a restored target is being applied), the mapping tab enabled as AppendTargetReady says.
// Writes gAppendHead, rsAppend and the APPEND statement.
void ApplyAppendTarget(DesignerGlobalDeclarations& g, SqlViewState& v);
// The MAKE TABLE name committed (0: the box locked, the Remove button in place of Add) or
// withdrawn (1: the box emptied and unlocked, Add shown and disabled); Execute follows while the
// MAKE TABLE page is in front; the MAKE TABLE text is assembled again. A name CheckMakeTableName
// refuses is not committed: nothing changes and the refusal is returned. Other indexes do nothing.
Status CommitMakeTableName(DesignerGlobalDeclarations& g, SqlViewState& v, int index);
// The APPEND mapping (rsAppend) with one column per output field (lstPMWFieldTo), keeping the
// targets of the fields that stay. Does nothing while the mapping has no columns (BuildAppendMap
// makes the first one), and keeps the recordset itself while its columns are the output fields
// already.
void RebuildAppendMap(OnFirstUse<Recordset>& rsAppend, const QStringList& outputFields);
void BuildAppendMap(OnFirstUse<Recordset>& rsAppend, const QStringList& outputFields);

}  // namespace tvl::sqlgen
