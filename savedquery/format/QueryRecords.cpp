/*
 * Builds and reads the two fixed records of a saved query. BuildQueryValuesRecord puts the scalar
 * settings on a first row, then adds one row per list item with only that item's column filled.
 * ReadQueryValuesRecord reverses this: it reads the scalars from row 1 and gathers each list
 * column's non-empty cells over all rows. BuildQueryMasterRecord writes a single row of part paths
 * and connection settings. Before sealing both with protect::Seal, it strips password pairs from
 * the connection string. ReadMasterConnection unseals them, and passes a stored connection string
 * that was never sealed through KeepBuilderPairs.
 */
#include "savedquery/format/QueryRecords.h"

#include "platform/data/ConnectionString.h"
#include "platform/data/UntrustedConnection.h"
#include "platform/data/DataErrors.h"
#include "platform/data/RecordsetRows.h"
#include "platform/protect/Protect.h"

namespace tvl::savedquery {

namespace {

template <size_t N>
Result<RecordsetPtr> makeRecord(const std::array<ColumnSpec, N>& columns)
{
    std::vector<rows::Column> list;
    for (const ColumnSpec& c : columns) list.push_back({QLatin1String(c.name), c.type, c.definedSize});
    return rows::makeList(list);
}

template <size_t N>
int columnIndex(const std::array<ColumnSpec, N>& columns, const char* name)
{
    // The lookup is a linear search by exact, case-sensitive name; an unknown name gives -1.
    for (size_t i = 0; i < N; ++i)
        if (qstrcmp(columns[i].name, name) == 0) return int(i);
    return -1;
}

int valuesColumn(const char* name) { return columnIndex(kQueryValuesColumns, name); }

// Every value of a column over all records, by 1-based position (the cursor stays).
QList<QVariant> columnValues(const Recordset& rs, int index)
{
    QList<QVariant> out;
    const long count = rs.RecordCount();
    // Positions run from 1 to RecordCount. A failed read adds a null, so the list keeps one entry
    // per row.
    for (long p = 1; p <= count; ++p) out << rs.ValueAt(p, index).valueOr(QVariant());
    return out;
}

QVariant firstValue(const Recordset& rs, const QString& column)
{
    const int index = rs.FieldIndex(column);
    // A missing column or an empty recordset gives a null value.
    if (index < 0 || rs.RecordCount() < 1) return QVariant();
    return rs.ValueAt(1, index).valueOr(QVariant());
}

std::optional<int> firstInt(const Recordset& rs, const char* column)
{
    const QVariant v = firstValue(rs, QLatin1String(column));
    bool ok = false;
    const int i = v.toInt(&ok);
    // A null cell and text that is not an integer both give no value, so an unset setting stays
    // distinct from 0.
    if (v.isNull() || !ok) return std::nullopt;
    return i;
}

// The connection string as stored: without password pairs (an unreadable string cannot be
// cleaned of one, so it is not stored).
QString withoutPasswords(const QString& text)
{
    if (text.isEmpty()) return QString();
    Result<ConnectionString> parsed = ConnectionString::parse(text);
    return parsed ? parsed->toString(false) : QString();
}

}  // namespace

Result<RecordsetPtr> BuildQueryValuesRecord(const QueryValues& v)
{
    Result<RecordsetPtr> made = makeRecord(kQueryValuesColumns);
    if (!made) return made.status();
    Recordset& rs = *made.value();
    // The first row starts with all fourteen columns null and only the six scalars filled. Topx,
    // Percent and the list columns stay null on it.
    QVariantList first(kQueryValuesColumnCount);
    first[valuesColumn("Distinct")] = v.Distinct;
    first[valuesColumn("UserAlias")] = v.UserAlias;
    first[valuesColumn("DeleteTable")] = v.DeleteTable;
    first[valuesColumn("MakeTable")] = v.MakeTable;
    first[valuesColumn("AppendTable")] = v.AppendTable;
    first[valuesColumn("SQLCom")] = v.SQLCom;
    if (Status s = rows::appendRow(rs, first); s.failed()) return s;

    const std::pair<const char*, const QStringList*> lists[] = {
        {"Tables", &v.Tables}, {"UnselTables", &v.UnselTables}, {"RemoveTables", &v.RemoveTables},
        {"Fields", &v.Fields}, {"SelFields", &v.SelFields},     {"UnselFields", &v.UnselFields},
    };
    // Example: Tables {"A","B"} and Fields {"x"} add three rows after the first, two with only
    // Tables set and one with only Fields, for four rows in all.
    for (const auto& [column, items] : lists) {
        const int index = valuesColumn(column);
        for (const QString& item : *items)
            if (Status s = rows::addRow(rs, {{index, item}}); s.failed()) return s;
    }
    (void)rs.MoveFirst();
    return made;
}

Result<StoredQueryValues> ReadQueryValuesRecord(const Recordset& rs)
{
    // A record that is not open is refused before any value is read.
    if (rs.State() != adStateOpen)
        return errors::notAllowedClosedAt(QStringLiteral("ReadQueryValuesRecord"),
                                          QStringLiteral("The query values record is not open."));
    StoredQueryValues out;
    out.Distinct = firstInt(rs, "Distinct");
    out.UserAlias = firstInt(rs, "UserAlias");
    out.DeleteTable = firstInt(rs, "DeleteTable");
    out.SQLCom = firstInt(rs, "SQLCom");
    out.AppendTable = firstInt(rs, "AppendTable");
    const QVariant makeTable = firstValue(rs, QStringLiteral("MakeTable"));
    // MakeTable is set only when its cell is not null, so an empty string is still kept.
    if (!makeTable.isNull()) out.MakeTable = makeTable.toString();

    const std::pair<const char*, QStringList*> lists[] = {
        {"Tables", &out.Tables}, {"UnselTables", &out.UnselTables}, {"RemoveTables", &out.RemoveTables},
        {"Fields", &out.Fields}, {"SelFields", &out.SelFields},     {"UnselFields", &out.UnselFields},
    };
    for (const auto& [column, items] : lists) {
        const int index = rs.FieldIndex(QLatin1String(column));
        // A list column the record lacks is skipped rather than failing the read.
        if (index < 0) continue;
        for (const QVariant& cell : columnValues(rs, index))
            if (!cell.isNull() && !cell.toString().isEmpty()) *items << cell.toString();
    }
    return out;
}

// The value is clamped to fit the four-character timeout columns: 12345 becomes "9999" and -5000
// becomes "-999".
QString TimeoutCellText(int seconds) { return QString::number(std::clamp(seconds, -999, 9999)); }

Result<RecordsetPtr> BuildQueryMasterRecord(const std::array<QString, kPartCount>& partPaths,
                                            const ConnectionValues& connection)
{
    // Password pairs are removed before sealing, and the password is sealed into its own column.
    // Either seal failing stops the build before any record exists.
    Result<QString> sealedConnection = protect::Seal(withoutPasswords(connection.connectionString));
    if (!sealedConnection) return sealedConnection.status();
    Result<QString> sealedPassword = protect::Seal(connection.password);
    if (!sealedPassword) return sealedPassword.status();

    Result<RecordsetPtr> made = makeRecord(kMasterColumns);
    if (!made) return made.status();
    QVariantList row(kMasterColumnCount);
    for (int p = 0; p < kPartCount; ++p)
        row[columnIndex(kMasterColumns, kParts[size_t(p)].masterColumn)] = partPaths[size_t(p)];
    row[columnIndex(kMasterColumns, "ConnectionString")] = sealedConnection.value();
    row[columnIndex(kMasterColumns, "ConnectionTimeout")] = TimeoutCellText(connection.connectionTimeout);
    row[columnIndex(kMasterColumns, "CommandTimeout")] = TimeoutCellText(connection.commandTimeout);
    row[columnIndex(kMasterColumns, "PassWord")] = sealedPassword.value();
    row[columnIndex(kMasterColumns, "UserId")] = connection.userId;
    if (Status s = rows::appendRow(*made.value(), row); s.failed()) return s;
    return made;
}

QString MasterText(const Recordset& master, const QString& column)
{
    // A missing column, an empty master or a null cell all read as empty text.
    const QVariant v = firstValue(master, column);
    return v.isNull() ? QString() : v.toString();
}

Result<StoredConnection> ReadMasterConnection(const Recordset& master)
{
    StoredConnection out;
    const QString storedString = MasterText(master, QStringLiteral("ConnectionString"));
    Result<QString> connectionString = protect::Unseal(storedString);
    if (!connectionString) return connectionString.status();
    Result<QString> password = protect::Unseal(MasterText(master, QStringLiteral("PassWord")));
    if (!password) return password.status();
    out.connectionString = connectionString.value();
    // A stored string that is not empty and not sealed goes through KeepBuilderPairs. Its kept
    // connection string replaces the unsealed text, and its leftOut is passed on.
    if (!protect::IsSealed(storedString) && !storedString.isEmpty()) {
        Result<KeptConnection> kept = KeepBuilderPairs(storedString);
        if (!kept) return kept.status();
        out.connectionString = kept->connectionString;
        out.leftOut = kept->leftOut;
    }
    out.password = password.value();
    // Timeouts come back as the stored text, not as numbers.
    out.connectionTimeout = MasterText(master, QStringLiteral("ConnectionTimeout"));
    out.commandTimeout = MasterText(master, QStringLiteral("CommandTimeout"));
    out.userId = MasterText(master, QStringLiteral("UserId"));
    return out;
}

}  // namespace tvl::savedquery
