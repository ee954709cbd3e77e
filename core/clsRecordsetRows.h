#pragma once
// Row helpers the catalog classes share over their in-memory recordsets.
#include "platform/data/DataTypes.h"
#include "platform/data/Recordset.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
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

// Appends one row and leaves the recordset on its first row. A value that cannot be stored
// (too long, wrong type) discards the row begun: the rows stay as they were.
Status appendRow(Recordset& rs, const QVariantList& values);

long rowCount(const Recordset& rs);

// Every value of one column, in row order.
QList<QVariant> column(Recordset& rs, int index);

// The value of one column of the row at a 0-based position; fails outside the rows.
Result<QVariant> valueAt(Recordset& rs, long row, int index);

// Deletes every row for which matches() answers true (the recordset positioned on it), and
// leaves the recordset on its first row. Returns how many rows were deleted.
Result<int> deleteRowsWhere(Recordset& rs, const std::function<bool(Recordset&)>& matches);

// The value of valueColumn in the first row whose keyColumn equals key (ignoring case), or "".
// Walks a clone, so the live recordset keeps its place.
QString lookUp(const RecordsetPtr& live, int keyColumn, int valueColumn, const QString& key);

// Compares two names the way the catalogs do: without regard to letter case.
inline bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace tvl::rows
