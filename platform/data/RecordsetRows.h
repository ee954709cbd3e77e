#pragma once
// Row helpers over in-memory recordsets, shared by the catalogs, the query model and the join
// model: making a list, adding and deleting rows, reading a column or a cell, asking whether a
// recordset has rows.
#include "platform/data/DataTypes.h"
#include "platform/data/Recordset.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

namespace tvl::rows {

// A new in-memory recordset with text columns of the given names (adVarChar, 255 each unless
// a type is given), opened without a connection.
struct Column {
    QString name;
    int type = adVarChar;
    long size = 255;
};
Result<RecordsetPtr> makeList(const std::vector<Column>& columns);

// Adds one row holding the given values by field position (fields not named stay Null) and
// leaves it the current row. A value that cannot be stored (too long, wrong type) or a failing
// Update discards the row begun: the rows stay as they were.
Status addRow(Recordset& rs, const std::vector<std::pair<int, QVariant>>& values);

// Writes the given values by field position into the row at a 0-based position and leaves it the
// current row; a value that cannot be stored or a failing Update leaves the row as it was.
Status updateRow(Recordset& rs, long row, const std::vector<std::pair<int, QVariant>>& values);

// Appends one row with the values in field order and leaves the recordset on its first row
// (also after a failure, as addRow leaves the rows).
Status appendRow(Recordset& rs, const QVariantList& values);

// Rows visible in the recordset; 0 for a closed one.
long rowCount(const Recordset& rs);

// Whether a recordset is open with at least one row (what "has rows" means everywhere).
bool hasRows(const RecordsetPtr& rs);
// Whether a recordset has at least one field, open or not.
bool hasFields(const RecordsetPtr& rs);

// Every value of one column, in row order.
QList<QVariant> column(Recordset& rs, int index);

// The value of one column of the row at a 0-based position; fails outside the rows.
Result<QVariant> valueAt(Recordset& rs, long row, int index);

// Deletes every row for which matches() answers true (the recordset positioned on it), and
// leaves the recordset on its first row. Returns how many rows were deleted.
Result<int> deleteRowsWhere(Recordset& rs, const std::function<bool(Recordset&)>& matches);
// Deletes every row; a recordset without rows (or not open) is left alone.
Result<int> deleteAllRows(const RecordsetPtr& rs);

// The value of valueColumn in the first row whose keyColumn equals key (ignoring case), or "".
// Walks a clone, so the live recordset keeps its place.
QString lookUp(const RecordsetPtr& live, int keyColumn, int valueColumn, const QString& key);

// Compares two names the way the catalogs do: without regard to letter case.
inline bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace tvl::rows
