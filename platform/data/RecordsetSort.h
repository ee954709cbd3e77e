#pragma once
// Sort texts of a recordset: "Name [ASC|DESC], [Other Name] DESC, ""Quoted, Name"" ASC", parsed once
// against the fields, and the order of the rows they give.
//
// Rows are ordered by the one order of values (platform/runtime/ValueOrder.h, CellOrder.h): Nulls
// first in ascending order, then numbers by value (integers, doubles and exact decimals alike,
// every digit counted), NaN, moments by instant, texts without regard to case, binary values;
// a column of mixed values (an expression's on SQLite, values kept outside their field's type)
// orders each value by its own class. Ties keep the natural row order.
#include "RecordsetStore.h"

#include <QString>
#include <vector>

namespace tvl::detail {

struct SortKey {
    int column = 0;
    bool descending = false;
};

// Fails with 3001 for a malformed text, 3265 for an unknown column.
Result<std::vector<SortKey>> parseSort(const QString& text, const RecordsetStore& store);
// Orders row ids stably by the keys.
void sortRows(std::vector<quint32>& rows, const RecordsetStore& store, const std::vector<SortKey>& keys);

}  // namespace tvl::detail
