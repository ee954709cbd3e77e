/*
 * Copies the query-model recordsets into plain value rows, and builds and appends to criteria
 * recordsets. The named-column readers go through readRows: it turns the column names into field
 * indexes, and readTexts then reads those columns one at a time through a clone. The criteria
 * readers go through readCells instead, which reads whole rows through a clone. cellText keeps
 * Null apart from "" in every reader. The writers share one column definition (type, size,
 * attributes), and StartsWithCriteriaColumns checks that same definition, so what is built is also
 * what is recognised.
 */
#include "core/SqlModel.h"

#include "platform/data/DataErrors.h"

namespace tvl {

namespace {

// The error a named reader returns when a column name has no field index; the message carries the
// missing name.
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
    // A non-null value whose text conversion gives a null QString becomes "", so a null QString
    // always means Null; IsFilled still counts both as empty.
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
    // A recordset that is not open or has no rows gives an empty vector, without making a clone.
    if (!rows::hasRows(rs)) return rows;
    Result<RecordsetPtr> copy = rs->Clone();
    if (!copy) return copy.status();
    const Recordset& r = *copy.value();
    // A negative maxRows reads every record, so five records with -1 give 5 and with 1 give 1. A
    // negative record count gives no rows.
    const long count = maxRows < 0 ? r.RecordCount() : std::min(r.RecordCount(), maxRows);
    rows.assign(size_t(std::max(count, 0L)), std::vector<QString>(columns.size()));  // Null until read
    for (size_t k = 0; k < columns.size(); ++k) {
        // The rows are sized in advance, so the callback writes rows[i][k] in place. The index i
        // it gets is the record's position in the clone, limited to count.
        const Result<long> read = r.ColumnValues(
            columns[k], [&rows, k](long i, const QVariant& v) { rows[size_t(i)][k] = cellText(v); }, count);
        // The first column that fails ends the read, and the texts already read are dropped.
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
        // Every name is looked up before any cell is read, so a missing column fails without
        // reading anything. The order of index follows names, which makes k below the position in
        // names.
        if (i < 0) return missingColumn(n);
        index.push_back(i);
    }
    Result<std::vector<std::vector<QString>>> texts = readTexts(rs, index, -1);
    if (!texts) return texts.status();
    rows.reserve(texts.value().size());
    for (const std::vector<QString>& cells : texts.value()) {
        T row;
        // The setter gets the column's position k, not its name; each reader's lambda switches on
        // that position.
        for (int k = 0; k < int(cells.size()); ++k) set(row, k, cells[size_t(k)]);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

QString ResolveAlias(const QString& name, const std::vector<AliasRow>& aliases)
{
    for (const AliasRow& a : aliases) {
        // The comparison is exact and case-sensitive, and the first match wins. With Alias "Total"
        // and FieldName "SUM(x)", "Total" gives "SUM(x)"; with an empty FieldName it gives
        // "Total".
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
                                        // Only this flag keeps a Null FieldAlias apart from "",
                                        // since isAggregateRow treats both as empty.
                                        row.fieldAliasNull = v.isNull();
                                        break;
                                    // Position 3, the last name, OutputYes/No.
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

// Every column's name and the cells of at most maxRows rows (all rows when negative), read row
// by row through a clone (criteria are wide and mostly empty), so the caller's cursor, Filter
// and Sort play no part.
Result<CriteriaGrid> readCells(const RecordsetPtr& rs, long maxRows)
{
    CriteriaGrid grid;
    // A null recordset gives an empty grid. A recordset with fields but no rows still gives its
    // column names, which are read before the row check.
    if (!rs) return grid;
    const std::span<const FieldInfo> fields = rs->FieldInfos();
    const int n = int(fields.size());
    grid.columns = QStringList(n);  // written through one pointer: criteria are wide
    QString* const names = grid.columns.data();
    for (int c = 0; c < n; ++c) names[c] = fields[size_t(c)].name;
    if (!rows::hasRows(rs)) return grid;
    Result<RecordsetPtr> copy = rs->Clone();
    if (!copy) return copy.status();
    const Recordset& r = *copy.value();
    const long count = maxRows < 0 ? r.RecordCount() : std::min(r.RecordCount(), maxRows);
    std::vector<std::vector<QString>>& rows = grid.rows;
    rows.assign(size_t(std::max(count, 0L)), std::vector<QString>(size_t(n)));  // Null until read
    // RowValues walks record by record and passes the row index and the column index of each cell.
    const Result<long> read =
        r.RowValues([&rows](long i, int c, const QVariant& v) { rows[size_t(i)][size_t(c)] = cellText(v); }, count);
    if (!read) return read.status();
    return grid;
}

}  // namespace

Result<CriteriaGrid> ReadCriteria(const RecordsetPtr& rs) { return readCells(rs, -1); }

Result<NamedCells> ReadFirstRow(const RecordsetPtr& rs)
{
    // Only the first row is read, so a large grid costs one row.
    Result<CriteriaGrid> grid = readCells(rs, 1);
    if (!grid) return grid.status();
    NamedCells out{grid.value().columns, {}};
    // With no row, the columns are still returned and cells stays empty.
    if (!grid.value().rows.empty()) out.cells = std::move(grid.value().rows.front());
    return out;
}

Result<FilledCells> ReadFilledFirstRow(const RecordsetPtr& rs)
{
    FilledCells out;
    if (!rs) return out;
    // Set before the row check, so a grid that has columns but no row still reports them.
    out.hasFields = rs->FieldCount() > 0;
    if (!rows::hasRows(rs)) return out;
    Result<RecordsetPtr> copy = rs->Clone();  // the caller's cursor, Filter and Sort play no part
    if (!copy) return copy.status();
    const Recordset& r = *copy.value();
    NamedCells& filled = out.filled;
    const Result<long> read = r.RowValues(
        [&filled, &r](long, int c, const QVariant& v) {
            QString text = cellText(v);
            // Empty cells (Null or "") are skipped, so columns and cells stay parallel. A row
            // A="x", B=Null, C=" " gives columns A and C with cells "x" and " ".
            if (!IsFilled(text)) return;
            filled.columns << r.FieldAt(c).name;
            filled.cells.push_back(std::move(text));
        },
        1);
    if (!read) return read.status();
    return out;
}

namespace {
// A criteria column's field.
constexpr int kCriteriaType = adVarChar;
// These three values are also what StartsWithCriteriaColumns compares against, so a change here
// changes both creation and recognition.
constexpr long kCriteriaSize = 550;
constexpr int kCriteriaAttributes = adFldUpdatable | adFldMayBeNull;
}  // namespace

RecordsetPtr NewCriteriaRecordset(const QStringList& columns)
{
    // The results of AppendFields and Open are discarded; the recordset is returned either way.
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendFields(columns, kCriteriaType, kCriteriaSize, kCriteriaAttributes);
    (void)rs->Open();
    return rs;
}

RecordsetPtr NewDistinctCriteriaRecordset(const QStringList& columns)
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendDistinctFields(columns, kCriteriaType, kCriteriaSize, kCriteriaAttributes);
    (void)rs->Open();
    return rs;
}

bool StartsWithCriteriaColumns(const Recordset& rs, const QStringList& names)
{
    const std::span<const FieldInfo> fields = rs.FieldInfos();
    // Fewer fields than names gives false; extra fields after the named ones are allowed.
    if (qsizetype(fields.size()) < names.size()) return false;
    for (int c = 0; c < int(names.size()); ++c) {
        const FieldInfo& f = fields[size_t(c)];
        // Name, type, size and attributes must all match for each leading column.
        if (f.name != names[c] || f.type != kCriteriaType || f.definedSize != kCriteriaSize ||
            f.attributes != kCriteriaAttributes)
            return false;
    }
    return true;
}

Status AppendRow(Recordset& rs, const std::vector<QString>& cells)
{
    std::vector<std::pair<int, QVariant>> values;
    // Cells beyond the recordset's field count are ignored, and columns beyond the cells get no
    // value.
    const int n = std::min(int(cells.size()), rs.FieldCount());
    for (int c = 0; c < n; ++c)
        if (!cells[size_t(c)].isNull()) values.emplace_back(c, cells[size_t(c)]);
    return rows::addRow(rs, values);
}

}  // namespace tvl
