#pragma once
// The join text of FROM from the join rows (widget-free).
#include "platform/data/Recordset.h"

#include <QString>
#include <array>
#include <vector>

namespace tvl::window {

// One row of rsJoins, by position: TableFrom, Join, TableTo, FieldFrom, Compare, FieldTo.
using JoinRow = std::array<QString, 6>;

// The nested join expression: one "(" per join row (TableTo not "AND"), the rows' pieces
// separated by one blank, a ")" after each join's last condition.
QString JoinChainText(const std::vector<JoinRow>& rows);

// The rows of rsJoins in row order (a field without a value reads as ""); the recordset's
// position is left on its first row.
std::vector<JoinRow> ReadJoinRows(const RecordsetPtr& rsJoins);

}  // namespace tvl::window
