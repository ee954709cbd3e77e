/*
 * Turns model recordsets into plain values and builds text recordsets back from them. readRows and
 * readCells walk a clone moved to the first row, not the recordset itself, and read each cell as
 * text: a null cell becomes a null QString and any value a non-null one. The typed readers
 * (grouping, ordering, calculated fields, aliases) map named columns to members through a setter,
 * by position. ReadCriteria and ReadFirstRow take every column. Any failing clone, move, read or
 * column lookup returns its status in place of the rows.
 */
#include "designer/sqlgen/SqlModel.h"

#include "platform/data/DataErrors.h"

namespace tvl::sqlgen {

namespace {

Status missingColumn(const QString& name)
{
    // A missing column is reported as the collection-lookup error of Fields, with the name in the
    // message.
    return errors::notInCollection(QStringLiteral("Fields"),
                                   QStringLiteral("Item cannot be found in the collection: %1").arg(name));
}

// A clone positioned on the first row, or nullptr when there is nothing to read.
Result<RecordsetPtr> firstRowClone(const RecordsetPtr& rs)
{
    // A recordset without rows gives a null pointer, which callers read as nothing to read rather
    // than as a failure.
    if (!rows::hasRows(rs)) return RecordsetPtr();
    Result<RecordsetPtr> copy = rs->Clone();
    if (!copy) return copy.status();
    if (Status s = copy.value()->MoveFirst(); s.failed()) return s;
    return copy;
}

Result<QString> cellText(const Recordset& rs, int index)
{
    Result<QVariant> v = rs.TryValue(index);
    if (!v) return v.status();
    if (v.value().isNull()) return QString();
    QString text = v.value().toString();
    // toString can return a null QString for a non-null value, so an empty literal keeps later
    // isNull tests (fieldAliasNull, AppendRow) from taking it for a null cell.
    if (text.isNull()) text = QLatin1String("");  // a value, even when empty
    return text;
}

// Reads rows of a model recordset by column names into T through a setter per column.
template <class T, class Setter>
Result<std::vector<T>> readRows(const RecordsetPtr& rs, const QStringList& names, Setter set)
{
    std::vector<T> rows;
    Result<RecordsetPtr> copy = firstRowClone(rs);
    if (!copy) return copy.status();
    if (!copy.value()) return rows;
    Recordset& r = *copy.value();
    std::vector<int> index;
    for (const QString& n : names) {
        const int i = r.FieldIndex(n);
        // Names are checked only when there are rows: an empty recordset returns no rows even when
        // a column is missing.
        if (i < 0) return missingColumn(n);
        index.push_back(i);
    }
    while (!r.EOF()) {
        T row;
        // k is the position in names, and the setter maps it to a member: for
        // {"FieldName","OrderBy"}, k 0 sets FieldName and k 1 sets OrderBy.
        for (int k = 0; k < int(index.size()); ++k) {
            Result<QString> text = cellText(r, index[size_t(k)]);
            if (!text) return text.status();
            set(row, k, text.value());
        }
        rows.push_back(std::move(row));
        if (Status s = r.MoveNext(); s.failed()) return s;
    }
    return rows;
}

}  // namespace

QString ResolveAlias(const QString& name, const std::vector<AliasRow>& aliases)
{
    for (const AliasRow& a : aliases) {
        // The first row with a matching alias decides. An empty FieldName, or no match at all,
        // returns the name unchanged.
        if (a.Alias == name) return a.FieldName.isEmpty() ? name : a.FieldName;
    }
    return name;
}

Result<std::vector<GroupByRow>> ReadGroupBy(const RecordsetPtr& rs)
{
    return readRows<GroupByRow>(
        rs, {QStringLiteral("FieldName"), QStringLiteral("GroupBy"), QStringLiteral("FieldAlias"),
             QStringLiteral("OutputYes/No")},
        [](GroupByRow& row, int k, const QString& v) {
            switch (k) {
            case 0: row.FieldName = v; break;
            case 1: row.GroupBy = v; break;
            // fieldAliasNull keeps apart a null alias cell and an empty one, which have the same
            // text.
            case 2: row.FieldAlias = v; row.fieldAliasNull = v.isNull(); break;
            default: row.OutputYesNo = v; break;
            }
        });
}

Result<std::vector<OrderByRow>> ReadOrderBy(const RecordsetPtr& rs)
{
    return readRows<OrderByRow>(rs, {QStringLiteral("FieldName"), QStringLiteral("OrderBy")},
                                [](OrderByRow& row, int k, const QString& v) {
                                    (k == 0 ? row.FieldName : row.OrderBy) = v;
                                });
}

Result<std::vector<CalcFieldRow>> ReadCalcFields(const RecordsetPtr& rs)
{
    return readRows<CalcFieldRow>(
        rs, {QStringLiteral("CalcField"), QStringLiteral("Alias"), QStringLiteral("OutputYes/No")},
        [](CalcFieldRow& row, int k, const QString& v) {
            (k == 0 ? row.CalcField : k == 1 ? row.Alias : row.OutputYesNo) = v;
        });
}

Result<std::vector<AliasRow>> ReadAlias(const RecordsetPtr& rs)
{
    return readRows<AliasRow>(rs, {QStringLiteral("FieldName"), QStringLiteral("Alias")},
                              [](AliasRow& row, int k, const QString& v) {
                                  (k == 0 ? row.FieldName : row.Alias) = v;
                              });
}

namespace {

// Every column's name and the cells of at most maxRows rows (all rows when negative).
Result<CriteriaGrid> readCells(const RecordsetPtr& rs, long maxRows)
{
    CriteriaGrid grid;
    // A null pointer gives a grid with no columns; a recordset without rows gives its column names
    // and no rows.
    if (!rs) return grid;
    const int n = rs->FieldCount();
    for (int c = 0; c < n; ++c) grid.columns << rs->FieldAt(c).name;
    Result<RecordsetPtr> copy = firstRowClone(rs);
    if (!copy) return copy.status();
    if (!copy.value()) return grid;
    Recordset& r = *copy.value();
    while (!r.EOF()) {
        std::vector<QString> row(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            Result<QString> text = cellText(r, c);
            if (!text) return text.status();
            row[size_t(c)] = text.value();
        }
        grid.rows.push_back(std::move(row));
        // The limit is tested after a row is pushed and before MoveNext, so maxRows 1 reads one
        // row and never moves; maxRows 0 also reads one row.
        if (maxRows >= 0 && long(grid.rows.size()) >= maxRows) break;
        if (Status s = r.MoveNext(); s.failed()) return s;
    }
    return grid;
}

}  // namespace

Result<CriteriaGrid> ReadCriteria(const RecordsetPtr& rs) { return readCells(rs, -1); }

Result<NamedCells> ReadFirstRow(const RecordsetPtr& rs)
{
    Result<CriteriaGrid> grid = readCells(rs, 1);
    if (!grid) return grid.status();
    NamedCells out{grid.value().columns, {}};
    // Without rows the result has the column names and an empty cells vector.
    if (!grid.value().rows.empty()) out.cells = std::move(grid.value().rows.front());
    return out;
}

RecordsetPtr NewCriteriaRecordset(const QStringList& columns)
{
    RecordsetPtr rs = Recordset::create();
    rs->ReserveFields(int(columns.size()));
    // Each column is an updatable, nullable text column of 550 characters; the results of
    // AppendField and Open are not checked.
    for (const QString& name : columns)
        (void)rs->AppendField(name, adVarChar, 550, adFldUpdatable | adFldMayBeNull);
    (void)rs->Open();
    return rs;
}

Status AppendRow(Recordset& rs, const std::vector<QString>& cells)
{
    std::vector<std::pair<int, QVariant>> values;
    const int n = std::min(int(cells.size()), rs.FieldCount());
    for (int c = 0; c < n; ++c)
        if (!cells[size_t(c)].isNull()) values.emplace_back(c, cells[size_t(c)]);
    return rows::addRow(rs, values);
}

}  // namespace tvl::sqlgen
