#pragma once
// Reading the shared state for the generator procedures (internal to this folder).
#include "core/DesignerGlobalDeclarations.h"
#include "designer/sqlgen/GeneratorSettings.h"
#include "core/SqlModel.h"
#include "designer/sqlgen/SqlViewState.h"

#include <QStringList>

#include <functional>

namespace tvl::sqlgen::detail {

QStringList toList(const TextCollection& items);
QStringList queryFields(DesignerGlobalDeclarations& g);  // gQueryFields

// Model rows; a recordset that cannot be read gives no rows (skip-and-continue).
std::vector<GroupByRow> groupByRows(DesignerGlobalDeclarations& g);
std::vector<OrderByRow> orderByRows(DesignerGlobalDeclarations& g);
std::vector<CalcFieldRow> calcFieldRows(DesignerGlobalDeclarations& g);
std::vector<AliasRow> aliasRows(DesignerGlobalDeclarations& g);

// What the criteria steps read: one reading of rsWhere (kept up to date by the steps that change
// it) and of the lists that decide which side of the criteria a column belongs to. A list that
// cannot be read fails the clause texts built from it.
struct CriteriaInputs {
    Result<CriteriaGrid> where;
    Result<std::vector<AliasRow>> aliases;
    Result<std::vector<GroupByRow>> groupBy;
    Result<std::vector<CalcFieldRow>> calcFields;
    // The type of a criteria column's field: the field catalog's, a calculated field's as the engine
    // describes it (CriteriaColumnType); 0 for aliases and unknown fields.
    std::function<long(const QString& column)> fieldTypeOf;
    // A criterion the criteria grid could not hold (DesignerGlobalDeclarations::refusedCriteriaEntry):
    // while it stands, no WHERE text is written and this says why.
    QString refusedEntry;
};
CriteriaInputs readCriteriaInputs(DesignerGlobalDeclarations& g);

// The criteria steps of the full rebuild.
// rsWhere's columns made to follow the query fields, group aliases and calculated fields.
void syncWhereColumns(OnFirstUse<Recordset>& rsWhere, const QStringList& queryFields,
                      const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields,
                      Result<CriteriaGrid>& grid);
// The same over the query fields collection, copied into a list only when the columns change.
void syncWhereColumns(OnFirstUse<Recordset>& rsWhere, const TextCollection& queryFields,
                      const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields,
                      Result<CriteriaGrid>& grid);
// A pending commit (commitField, emptied here) written into a copy of every row, then repeats deleted.
void removeDuplicateCriteria(const RecordsetPtr& rsWhere, QString& commitField, const QString& commitCriterion,
                             Result<CriteriaGrid>& grid);
// One side's clause text into clause; on failure the text is emptied and the failure recorded in v.
void refreshSide(const CriteriaInputs& in, bool having, const GeneratorSettings& settings, QString& clause,
                 SqlViewState& v);

// Execute on a mapping page (UPDATE, APPEND): enabled once a cell of the mapping row is filled;
// left as it is while the mapping has no columns yet.
void enableRunWhenAnySet(PanelEnabling& enabled, const NamedCells& cells);
void enableRunWhenAnySet(PanelEnabling& enabled, const FilledCells& cells);
// rsUpdate's filled SET cells; none when it cannot be read.
FilledCells updateCells(DesignerGlobalDeclarations& g);

// Deletes the rows at the given positions (0-based, in row order).
void deleteRowsAt(const RecordsetPtr& rs, const std::vector<int>& positions);

}  // namespace tvl::sqlgen::detail
