#pragma once
// Reading the shared state for the generator procedures (internal to this folder).
#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlModel.h"
#include "designer/sqlgen/SqlViewState.h"

#include <QStringList>

namespace tvl::sqlgen::detail {

QStringList toList(const TextCollection& items);
QStringList queryFields(DesignerGlobalDeclarations& g);  // gQueryFields
QString dateDelimiter(DesignerGlobalDeclarations& g);    // gDateDelimeter
QString rightQuote(DesignerGlobalDeclarations& g);       // gRightFieldorTableSpaceChr

// Model rows; a recordset that cannot be read gives no rows (skip-and-continue).
std::vector<GroupByRow> groupByRows(DesignerGlobalDeclarations& g);
std::vector<OrderByRow> orderByRows(DesignerGlobalDeclarations& g);
std::vector<CalcFieldRow> calcFieldRows(DesignerGlobalDeclarations& g);
std::vector<AliasRow> aliasRows(DesignerGlobalDeclarations& g);

// The criteria steps of the full rebuild on one reading of rsWhere, kept up to date by the
// steps that change it.
void syncWhereColumns(DesignerGlobalDeclarations& g, SqlViewState& v, Result<CriteriaGrid>& grid);
void removeDuplicateCriteria(DesignerGlobalDeclarations& g, SqlViewState& v, Result<CriteriaGrid>& grid);
void refreshSide(DesignerGlobalDeclarations& g, SqlViewState& v, bool having, const Result<CriteriaGrid>& grid);

// Deletes the rows at the given positions (0-based, in row order).
void deleteRowsAt(const RecordsetPtr& rs, const std::vector<int>& positions);

}  // namespace tvl::sqlgen::detail
