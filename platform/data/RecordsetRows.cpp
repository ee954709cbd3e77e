/*
 * Carries out the row helpers over Recordset. Rows are written by SetValue then Update, and
 * CancelUpdate undoes a partial write. Reads and deletions walk the cursor with MoveFirst and
 * MoveNext and then return it to the first row, so a position held before such a call is lost.
 * addRow and updateRow instead leave the written row current. rowCount turns a negative
 * RecordCount into 0, which lets the other helpers skip empty recordsets the same way.
 */
#include "platform/data/RecordsetRows.h"

#include "platform/data/DataErrors.h"

namespace tvl::rows {

Result<RecordsetPtr> makeList(const std::vector<Column>& columns)
{
    RecordsetPtr rs = Recordset::create();
    for (const Column& c : columns) {
        Status s = rs->AppendField(c.name, c.type, c.size);
        if (!s) return s;
    }
    Status s = rs->Open();
    if (!s) return s;
    return rs;
}

namespace {

// Writes the values into the row being added or the current row, then Update; a failure cancels
// the change, so the rows stay as they were.
Status writeValues(Recordset& rs, const std::vector<std::pair<int, QVariant>>& values)
{
    Status s;
    for (const auto& [position, value] : values) {
        s = rs.SetValue(position, value);
        if (s.failed()) break;
    }
    if (s) s = rs.Update();
    // The result of CancelUpdate is ignored; the caller gets the failure that caused the cancel.
    if (s.failed()) (void)rs.CancelUpdate();
    return s;
}

}  // namespace

Status addRow(Recordset& rs, const std::vector<std::pair<int, QVariant>>& values)
{
    if (Status s = rs.AddNew(); s.failed()) return s;
    return writeValues(rs, values);
}

Status updateRow(Recordset& rs, long row, const std::vector<std::pair<int, QVariant>>& values)
{
    // Absolute positions count from 1, so row 0 is position 1.
    if (Status s = rs.SetAbsolutePosition(row + 1); s.failed()) return s;
    return writeValues(rs, values);
}

Status appendRow(Recordset& rs, const QVariantList& values)
{
    std::vector<std::pair<int, QVariant>> byPosition;
    byPosition.reserve(size_t(values.size()));
    for (int i = 0; i < values.size(); ++i) byPosition.emplace_back(i, values[i]);
    const Status s = addRow(rs, byPosition);
    // This runs whether addRow succeeded or not, so both outcomes end on the first row.
    if (rowCount(rs) > 0) (void)rs.MoveFirst();
    return s;
}

long rowCount(const Recordset& rs)
{
    const long n = rs.RecordCount();
    // Any negative count is reported as 0.
    return n < 0 ? 0 : n;
}

bool hasRows(const RecordsetPtr& rs) { return rs && rs->State() == adStateOpen && rs->RecordCount() > 0; }

bool hasFields(const RecordsetPtr& rs) { return rs && rs->FieldCount() > 0; }

QList<QVariant> column(Recordset& rs, int index)
{
    QList<QVariant> values;
    if (rowCount(rs) == 0) return values;
    values.reserve(rowCount(rs));
    for (Status s = rs.MoveFirst(); s && !rs.EOF(); s = rs.MoveNext()) values.append(rs.Value(index));
    (void)rs.MoveFirst();
    return values;
}

Result<QVariant> valueAt(Recordset& rs, long row, int index)
{
    // Checked here so that an out-of-range row, such as row 3 of 3 rows, gets the
    // no-current-record error.
    if (row < 0 || row >= rowCount(rs)) return errors::noCurrentRecordAt(QStringLiteral("Recordset"));
    Status s = rs.SetAbsolutePosition(row + 1);
    if (!s) return s;
    Result<QVariant> v = rs.TryValue(index);
    (void)rs.MoveFirst();
    return v;
}

Result<int> deleteRowsWhere(Recordset& rs, const std::function<bool(Recordset&)>& matches)
{
    // One walk, deleting on the way: a deleted row stays the current one until MoveNext.
    int deleted = 0;
    if (rowCount(rs) > 0) {
        for (Status s = rs.MoveFirst(); s && !rs.EOF(); s = rs.MoveNext()) {
            if (!matches(rs)) continue;
            // A failing Delete returns at once: rows already deleted stay deleted, and the cursor
            // stays on the failing row.
            if (Status d = rs.Delete(); !d) return d;
            ++deleted;
        }
    }
    // Deletions may have emptied the recordset, so MoveFirst runs only when rows remain.
    if (rowCount(rs) > 0) (void)rs.MoveFirst();
    return deleted;
}

Result<int> deleteAllRows(const RecordsetPtr& rs)
{
    if (!hasRows(rs)) return 0;
    return deleteRowsWhere(*rs, [](Recordset&) { return true; });
}

QString lookUp(const RecordsetPtr& live, int keyColumn, int valueColumn, const QString& key)
{
    if (!live || rowCount(*live) == 0) return {};
    // Walking a clone leaves the live cursor where it was; if the clone fails, the result is "".
    Result<RecordsetPtr> clone = live->Clone();
    if (!clone) return {};
    Recordset& rs = *clone.value();
    for (Status s = rs.MoveFirst(); s && !rs.EOF(); s = rs.MoveNext())
        if (sameName(rs.Value(keyColumn).toString(), key)) return rs.Value(valueColumn).toString();
    return {};
}

}  // namespace tvl::rows
