#include "core/SqlModel.h"

#include "platform/data/DataErrors.h"

namespace tvl {

namespace {

Status missingColumn(const QString& name)
{
    return errors::notInCollection(QStringLiteral("Fields"),
                                   QStringLiteral("Item cannot be found in the collection: %1").arg(name));
}

// A cell's text: a null QString for Null, "" for an empty value.
QString cellText(const QVariant& v)
{
    if (v.isNull()) return QString();
    QString text = v.toString();
    if (text.isNull()) text = QLatin1String("");  // a value, even when empty
    return text;
}

// The texts of the given columns, record by record in the recordset's own order (at most maxRows
// records when not negative): rows[r][k] is column columns[k]. A column is read at a time
// through a clone, so the caller's cursor, Filter and Sort play no part.
Result<std::vector<std::vector<QString>>> readTexts(const RecordsetPtr& rs, const std::vector<int>& columns,
                                                    long maxRows)
{
    std::vector<std::vector<QString>> rows;
    if (!rows::hasRows(rs)) return rows;
    Result<RecordsetPtr> copy = rs->Clone();
    if (!copy) return copy.status();
    const Recordset& r = *copy.value();
    const long count = maxRows < 0 ? r.RecordCount() : std::min(r.RecordCount(), maxRows);
    rows.assign(size_t(std::max(count, 0L)), std::vector<QString>(columns.size()));  // Null until read
    for (size_t k = 0; k < columns.size(); ++k) {
        const Result<long> read = r.ColumnValues(
            columns[k], [&rows, k](long i, const QVariant& v) { rows[size_t(i)][k] = cellText(v); }, count);
        if (!read) return read.status();
    }
    return rows;
}

// Reads rows of a model recordset by column names into T through a setter per column.
template <class T, class Setter>
Result<std::vector<T>> readRows(const RecordsetPtr& rs, const QStringList& names, Setter set)
{
    std::vector<T> rows;
    if (!rows::hasRows(rs)) return rows;
    std::vector<int> index;
    for (const QString& n : names) {
        const int i = rs->FieldIndex(n);
        if (i < 0) return missingColumn(n);
        index.push_back(i);
    }
    Result<std::vector<std::vector<QString>>> texts = readTexts(rs, index, -1);
    if (!texts) return texts.status();
    rows.reserve(texts.value().size());
    for (const std::vector<QString>& cells : texts.value()) {
        T row;
        for (int k = 0; k < int(cells.size()); ++k) set(row, k, cells[size_t(k)]);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

QString ResolveAlias(const QString& name, const std::vector<AliasRow>& aliases)
{
    for (const AliasRow& a : aliases) {
        if (a.Alias == name) return a.FieldName.isEmpty() ? name : a.FieldName;
    }
    return name;
}

Result<std::vector<GroupByRow>> ReadGroupBy(const RecordsetPtr& rs)
{
    return readRows<GroupByRow>(rs,
                                {QStringLiteral("FieldName"), QStringLiteral("GroupBy"), QStringLiteral("FieldAlias"),
                                 QStringLiteral("OutputYes/No")},
                                [](GroupByRow& row, int k, const QString& v) {
                                    switch (k) {
                                    case 0: row.FieldName = v; break;
                                    case 1: row.GroupBy = v; break;
                                    case 2:
                                        row.FieldAlias = v;
                                        row.fieldAliasNull = v.isNull();
                                        break;
                                    default: row.OutputYesNo = v; break;
                                    }
                                });
}

Result<std::vector<OrderByRow>> ReadOrderBy(const RecordsetPtr& rs)
{
    return readRows<OrderByRow>(
        rs, {QStringLiteral("FieldName"), QStringLiteral("OrderBy")},
        [](OrderByRow& row, int k, const QString& v) { (k == 0 ? row.FieldName : row.OrderBy) = v; });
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
                              [](AliasRow& row, int k, const QString& v) { (k == 0 ? row.FieldName : row.Alias) = v; });
}

namespace {

// Every column's name and the cells of at most maxRows rows (all rows when negative).
Result<CriteriaGrid> readCells(const RecordsetPtr& rs, long maxRows)
{
    CriteriaGrid grid;
    if (!rs) return grid;
    const int n = rs->FieldCount();
    std::vector<int> all(size_t(std::max(n, 0)));
    grid.columns = QStringList(std::max(n, 0));  // written through one pointer: criteria are wide
    QString* const names = grid.columns.data();
    for (int c = 0; c < n; ++c) {
        names[c] = rs->FieldAt(c).name;
        all[size_t(c)] = c;
    }
    Result<std::vector<std::vector<QString>>> rows = readTexts(rs, all, maxRows);
    if (!rows) return rows.status();
    grid.rows = std::move(rows.value());
    return grid;
}

}  // namespace

Result<CriteriaGrid> ReadCriteria(const RecordsetPtr& rs) { return readCells(rs, -1); }

Result<NamedCells> ReadFirstRow(const RecordsetPtr& rs)
{
    Result<CriteriaGrid> grid = readCells(rs, 1);
    if (!grid) return grid.status();
    NamedCells out{grid.value().columns, {}};
    if (!grid.value().rows.empty()) out.cells = std::move(grid.value().rows.front());
    return out;
}

Result<FilledCells> ReadFilledFirstRow(const RecordsetPtr& rs)
{
    FilledCells out;
    if (!rs) return out;
    const int n = rs->FieldCount();
    out.hasFields = n > 0;
    if (!rows::hasRows(rs)) return out;
    Result<RecordsetPtr> copy = rs->Clone();  // the caller's cursor, Filter and Sort play no part
    if (!copy) return copy.status();
    const Recordset& r = *copy.value();
    // The reader takes one reference, so that its function object is not allocated per column.
    struct Reader {
        const Recordset& r;
        NamedCells& filled;
        int column = 0;
    } reader{r, out.filled};
    const std::function<void(long, const QVariant&)> take = [&reader](long, const QVariant& v) {
        QString text = cellText(v);
        if (!IsFilled(text)) return;
        reader.filled.columns << reader.r.FieldAt(reader.column).name;
        reader.filled.cells.push_back(std::move(text));
    };
    for (; reader.column < n; ++reader.column)
        if (const Result<long> read = r.ColumnValues(reader.column, take, 1); !read) return read.status();
    return out;
}

RecordsetPtr NewCriteriaRecordset(const QStringList& columns)
{
    RecordsetPtr rs = Recordset::create();
    rs->ReserveFields(int(columns.size()));
    for (const QString& name : columns) (void)rs->AppendField(name, adVarChar, 550, adFldUpdatable | adFldMayBeNull);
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

}  // namespace tvl
