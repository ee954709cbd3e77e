#pragma once
// Reading the shared state for the generator procedures (internal to this folder).
#include "core/DesignerGlobalDeclarations.h"
#include "designer/sqlgen/SqlModel.h"
#include "designer/sqlgen/SqlViewState.h"

#include <QStringList>

namespace tvl::sqlgen::detail {

QStringList toList(const TextCollection& items);
QStringList queryFields();   // gQueryFields
QString dateDelimiter();     // gDateDelimeter
QString rightQuote();        // gRightFieldorTableSpaceChr

// Model rows; a recordset that cannot be read gives no rows (skip-and-continue).
std::vector<GroupByRow> groupByRows();
std::vector<OrderByRow> orderByRows();
std::vector<CalcFieldRow> calcFieldRows();
std::vector<AliasRow> aliasRows();

// The criteria steps of the full rebuild on one reading of rsWhere, kept up to date by the
// steps that change it.
void syncWhereColumns(SqlViewState& v, Result<CriteriaGrid>& grid);
void removeDuplicateCriteria(SqlViewState& v, Result<CriteriaGrid>& grid);
void refreshSide(SqlViewState& v, bool having, const Result<CriteriaGrid>& grid);

// Deletes the rows at the given positions (0-based, in row order).
void deleteRowsAt(const RecordsetPtr& rs, const std::vector<int>& positions);

}  // namespace tvl::sqlgen::detail
