/*
 * Builds schema rowsets, one for tables and one for columns, as open recordsets, and filters the
 * candidate rows by up to four restrictions. Restrictions::from checks the caller's list, and
 * isRestricted and matches decide each restriction against a row's value. tablesRowset and
 * ColumnsRowset make an empty recordset with fixed fields, write the matching rows through a
 * RowWriter, then call MarkOpen(false). ColumnCache keeps column rows indexed by table name, so
 * select can scan one table's rows when the table is restricted. visitColumnsRowset reads a
 * columns rowset back into ColumnRow values.
 */
#include "Schema.h"

#include "DataErrors.h"
#include "platform/runtime/WellFormedText.h"

namespace tvl::schema {

Result<Restrictions> Restrictions::from(const QVariantList& list)
{
    // Fewer than four are allowed; the members past the list's end keep a default QVariant, which
    // isRestricted treats as no restriction.
    if (list.size() > 4)
        return errors::argumentsWrongType(
            QStringLiteral("Connection.OpenSchema"),
            QStringLiteral("A schema rowset takes at most 4 restrictions; %1 were given.").arg(list.size()));
    Restrictions r;
    // Position i goes to targets[i] (0 catalog, 1 schema, 2 table, 3 fourth); the size test above
    // keeps i within the four.
    QVariant* targets[] = {&r.catalog, &r.schema, &r.table, &r.fourth};
    for (qsizetype i = 0; i < list.size(); ++i) {
        // A catalog name goes to the engine too: a driver would change one that is not well-formed,
        // and would end one at a NUL character.
        if (const qsizetype nul = list[i].toString().indexOf(QChar(0)); nul >= 0)
            return errors::argumentsWrongType(
                QStringLiteral("Connection.OpenSchema"),
                QStringLiteral("Restriction %1 holds a NUL character (code 0) at position %2, which no name can hold.")
                    .arg(i + 1)
                    .arg(nul + 1));
        // Runs after the NUL test, so a text with a NUL is reported as a NUL rather than as
        // ill-formed.
        if (const QString why = IllFormedTextReason(list[i].toString()); !why.isEmpty())
            return errors::argumentsWrongType(
                QStringLiteral("Connection.OpenSchema"),
                QStringLiteral("Restriction %1 is not well-formed Unicode: %2.").arg(i + 1).arg(why));
        *targets[i] = list[i];
    }
    return r;
}

bool isRestricted(const QVariant& restriction)
{
    // An invalid or null variant, or a null QString, restricts nothing; an empty but non-null
    // string is still a restriction.
    if (!restriction.isValid() || restriction.isNull()) return false;
    if (restriction.typeId() == QMetaType::QString && restriction.toString().isNull()) return false;
    return true;
}

bool matches(const QVariant& restriction, const QVariant& value, Qt::CaseSensitivity cs)
{
    if (!isRestricted(restriction)) return true;
    const QString wanted = restriction.toString();
    const QString have = value.isNull() ? QString() : value.toString();
    // An empty restriction matches only an empty or null value: "" matches a NULL catalog (have
    // becomes a null QString, which is empty) but does not match "main".
    if (wanted.isEmpty()) return have.isEmpty();
    return have.compare(wanted, cs) == 0;
}

namespace {

struct RowsetField {
    const char* name;
    int type;
    long definedSize;
    int attributes;
};

// An open, empty rowset with the given fields, ready for a RowWriter.
Result<RecordsetPtr> emptyRowset(std::initializer_list<RowsetField> fields)
{
    RecordsetPtr rs = Recordset::create();
    for (const RowsetField& f : fields) {
        if (Status st = rs->AppendField(QLatin1String(f.name), f.type, f.definedSize, f.attributes); st.failed())
            return st;
    }
    if (Status st = rs->OpenEmpty(); st.failed()) return st;
    return rs;
}

}  // namespace

Result<RecordsetPtr> tablesRowset(const std::vector<TableRow>& rows, const Restrictions& r, Qt::CaseSensitivity cs)
{
    // Only catalog, schema and description are declared nullable; the name and type are always
    // written.
    const int nullable = adFldIsNullable | adFldMayBeNull;
    Result<RecordsetPtr> opened = emptyRowset({{"TABLE_CATALOG", adVarWChar, 128, nullable},
                                               {"TABLE_SCHEMA", adVarWChar, 128, nullable},
                                               {"TABLE_NAME", adVarWChar, 0, adFldUnspecified},
                                               {"TABLE_TYPE", adVarWChar, 32, adFldUnspecified},
                                               {"DESCRIPTION", adVarWChar, 0, nullable}});
    if (!opened) return opened;
    RecordsetPtr rs = opened.value();
    Recordset::RowWriter w(*rs);
    for (const TableRow& row : rows) {
        // The type is compared without regard to case whatever cs says, so a restriction "table"
        // keeps a row whose type is "TABLE".
        if (!matches(r.catalog, row.catalog, cs) || !matches(r.schema, row.schema, cs) ||
            !matches(r.table, row.name, cs) || !matches(r.fourth, row.type, Qt::CaseInsensitive))
            continue;
        w.setValue(0, row.catalog);
        w.setValue(1, row.schema);
        w.setText(2, row.name);
        w.setText(3, row.type);
        // An empty description is not written, so that cell stays unwritten.
        if (!row.description.isEmpty()) w.setText(4, row.description);
        // The first row that fails stops the build and returns its status.
        if (Status st = w.endRow(); st.failed()) return st;
    }
    rs->MarkOpen(false);
    return rs;
}

ColumnsRowset::ColumnsRowset()
{
    const int nullable = adFldIsNullable | adFldMayBeNull;
    Result<RecordsetPtr> opened = emptyRowset({{"TABLE_CATALOG", adVarWChar, 128, nullable},
                                               {"TABLE_SCHEMA", adVarWChar, 128, nullable},
                                               {"TABLE_NAME", adVarWChar, 0, adFldUnspecified},
                                               {"COLUMN_NAME", adVarWChar, 0, adFldUnspecified},
                                               {"ORDINAL_POSITION", adInteger, 0, adFldUnspecified},
                                               {"COLUMN_HASDEFAULT", adBoolean, 0, adFldUnspecified},
                                               {"COLUMN_DEFAULT", adVarWChar, 0, nullable},
                                               {"IS_NULLABLE", adBoolean, 0, adFldUnspecified},
                                               {"DATA_TYPE", adInteger, 0, adFldUnspecified},
                                               {"CHARACTER_MAXIMUM_LENGTH", adInteger, 0, nullable},
                                               {"NUMERIC_PRECISION", adInteger, 0, nullable},
                                               {"NUMERIC_SCALE", adInteger, 0, nullable}});
    // On failure w_ stays null, so add does nothing and finish returns this status.
    if (!opened) {
        status_ = opened.status();
        return;
    }
    rs_ = opened.value();
    w_ = std::make_unique<Recordset::RowWriter>(*rs_);
}

ColumnsRowset::~ColumnsRowset() = default;

void ColumnsRowset::numbers(int ordinal, bool hasDefault, bool nullable, int dataType, qint64 maxLength, int precision,
                            int scale)
{
    // The indexes follow the field order set in the constructor: 4 ORDINAL_POSITION, 5
    // COLUMN_HASDEFAULT, 7 IS_NULLABLE, 8 DATA_TYPE, 9 to 11 the lengths and numeric sizes.
    w_->setInt(4, ordinal);
    w_->setBool(5, hasDefault);
    w_->setBool(7, nullable);
    w_->setInt(8, dataType);
    // A length of 0 or less is left unwritten; a larger one is clamped to the int range, so
    // 5000000000 becomes 2147483647.
    if (maxLength > 0) w_->setInt(9, qMin<qint64>(maxLength, 2147483647));
    if (precision > 0) w_->setInt(10, precision);
    // The scale is written when either number is positive: precision 10 with scale 0 writes a
    // scale of 0, while both at 0 leave both cells unwritten.
    if (precision > 0 || scale > 0) w_->setInt(11, scale);
}

void ColumnsRowset::endRow()
{
    // Only the first failure is kept; later rows are still written, and finish reports that first
    // failure.
    if (Status st = w_->endRow(); st.failed() && status_.isOk()) status_ = st;
}

void ColumnsRowset::add(const ColumnRow& row)
{
    if (!w_) return;
    w_->setValue(0, row.catalog);
    w_->setValue(1, row.schema);
    w_->setText(2, row.table);
    w_->setText(3, row.column);
    // COLUMN_HASDEFAULT comes from the same null test, so a default that is present always goes
    // with a true flag.
    if (!row.defaultValue.isNull()) w_->setText(6, row.defaultValue.toString());
    numbers(row.ordinal, !row.defaultValue.isNull(), row.nullable, row.dataType, row.maxLength, row.precision,
            row.scale);
    endRow();
}

// Fields 0 and 1 are never written here, so catalog and schema stay unwritten; the texts are
// passed as a pointer and a byte length.
void ColumnsRowset::add(const Utf8Row& row)
{
    if (!w_) return;
    w_->setText(2, row.table.data(), int(row.table.size()));
    w_->setText(3, row.column.data(), int(row.column.size()));
    if (row.hasDefault) w_->setText(6, row.defaultValue.data(), int(row.defaultValue.size()));
    numbers(row.ordinal, row.hasDefault, row.nullable, row.dataType, row.maxLength, row.precision, row.scale);
    endRow();
}

Result<RecordsetPtr> ColumnsRowset::finish()
{
    // The writer is released before the recordset is marked, and only on success.
    if (status_.failed()) return status_;
    w_.reset();
    rs_->MarkOpen(false);
    return rs_;
}

Result<RecordsetPtr> columnsRowset(const std::vector<const ColumnRow*>& rows)
{
    ColumnsRowset out;
    for (const ColumnRow* row : rows) out.add(*row);
    return out.finish();
}

Status visitColumnsRowset(Recordset& rs, const ColumnVisitor& visit)
{
    const int n = rs.FieldCount();
    // A rowset with fewer than 12 fields, or with no known records, visits nothing and still
    // succeeds.
    if (n < 12 || rs.RecordCount() <= 0) return {};
    auto text = [&rs](int c) { return rs.Value(c).toString(); };
    auto number = [&rs](int c) { return rs.Value(c).toLongLong(); };
    // The loop stops quietly when a move fails; that status is not returned.
    for (Status st = rs.MoveFirst(); st.isOk() && !rs.EOF(); st = rs.MoveNext()) {
        ColumnRow row;
        row.catalog = rs.Value(0);
        row.schema = rs.Value(1);
        row.table = text(2);
        row.column = text(3);
        // Field 5 is not read: whether a column has a default shows only in defaultValue being
        // null.
        row.ordinal = int(number(4));
        row.defaultValue = rs.Value(6);
        row.nullable = rs.Value(7).toBool();
        row.dataType = int(number(8));
        row.maxLength = number(9);
        row.precision = int(number(10));
        row.scale = int(number(11));
        visit(row);
    }
    return {};
}

void ColumnCache::invalidate()
{
    valid_ = false;
    rows_.clear();
    byTable_.clear();
}

void ColumnCache::fill(std::vector<ColumnRow> rows, Qt::CaseSensitivity cs)
{
    rows_ = std::move(rows);
    cs_ = cs;
    byTable_.clear();
    // The reserve assumes about eight columns per table.
    byTable_.reserve(qsizetype(rows_.size() / 8 + 1));
    for (int i = 0; i < int(rows_.size()); ++i)
        byTable_[cs == Qt::CaseSensitive ? rows_[i].table : rows_[i].table.toCaseFolded()].push_back(i);
    valid_ = true;
}

std::vector<const ColumnRow*> ColumnCache::select(const Restrictions& r) const
{
    std::vector<const ColumnRow*> out;
    auto consider = [&](const ColumnRow& row) {
        if (matches(r.catalog, row.catalog, cs_) && matches(r.schema, row.schema, cs_) &&
            matches(r.table, row.table, cs_) && matches(r.fourth, row.column, cs_))
            out.push_back(&row);
    };
    // A restricted table narrows the scan to its one list, and a name with no list gives an empty
    // result; the other restrictions are still checked through consider.
    if (isRestricted(r.table)) {
        const QString name = r.table.toString();
        const auto it = byTable_.constFind(cs_ == Qt::CaseSensitive ? name : name.toCaseFolded());
        if (it != byTable_.constEnd())
            for (int i : *it) consider(rows_[i]);
        return out;
    }
    // With no table restriction every row is considered, so the reserve covers them all.
    out.reserve(rows_.size());
    for (const ColumnRow& row : rows_) consider(row);
    return out;
}

}  // namespace tvl::schema
