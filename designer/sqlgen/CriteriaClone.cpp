#include "designer/sqlgen/CriteriaClone.h"

#include "platform/data/RecordsetRows.h"

#include <QHash>
#include <utility>
#include <vector>

namespace tvl::sqlgen {

namespace {

// Whether rs has rows; a closed recordset fails.
Result<bool> hasRows(const Recordset& rs)
{
    const long count = rs.RecordCount();
    if (count < 0) return rs.LastError();
    return count > 0;
}

// Which cell of the source fills which cell of the copy: {copy column, source column}.
using CellMap = std::vector<std::pair<int, int>>;

// One new row of the copy per row of the source, its cells filled by the map.
Status cloneRows(Recordset& source, Recordset& copy, const CellMap& cells)
{
    Result<bool> rows = hasRows(source);
    if (!rows) return rows.status();
    if (rows.value())
        if (Status s = source.MoveFirst(); s.failed()) return s;
    while (!source.EOF()) {
        std::vector<std::pair<int, QVariant>> values;
        for (const auto& [to, from] : cells) {
            Result<QVariant> value = source.TryValue(from);
            if (!value) return value.status();
            values.emplace_back(to, value.value());
        }
        if (Status s = rows::addRow(copy, values); s.failed()) return s;
        if (Status moved = source.MoveNext(); moved.failed()) return moved;
    }
    Result<bool> copied = hasRows(copy);
    if (!copied) return copied.status();
    return copied.value() ? copy.MoveFirst() : Status();
}

}  // namespace

Status SQLWhereCloneRS(Recordset& where, Recordset& copy)
{
    // Columns are matched by their exact names, with regard to case. The copy's columns are looked
    // up by name, not compared with every source column: criteria may have a column per field of
    // thousands of tables.
    QHash<QString, std::vector<int>> copyColumns;
    copyColumns.reserve(copy.FieldCount());
    for (int i = 0; i < copy.FieldCount(); ++i) copyColumns[copy.FieldAt(i).name].push_back(i);
    CellMap cells;
    for (int j = 0; j < where.FieldCount(); ++j) {
        const auto it = copyColumns.constFind(where.FieldAt(j).name);
        if (it == copyColumns.constEnd()) continue;
        for (int i : it.value()) cells.emplace_back(i, j);
    }
    return cloneRows(where, copy, cells);
}

Status SQLHavingCloneRS(Recordset& having, Recordset& copy)
{
    CellMap cells;
    for (int i = 0; i < copy.FieldCount(); ++i) cells.emplace_back(i, i);
    return cloneRows(having, copy, cells);
}

Status DestroyRSClone(Recordset& copy)
{
    Result<bool> rows = hasRows(copy);
    if (!rows) return rows.status();
    if (rows.value())
        if (Status s = copy.MoveFirst(); s.failed()) return s;
    while (!copy.EOF()) {
        if (Status s = copy.Delete(); s.failed()) return s;
        if (copy.EOF()) break;  // the last row went: the copy reads as empty already
        if (Status s = copy.MoveNext(); s.failed()) return s;
    }
    return Status();
}

}  // namespace tvl::sqlgen
