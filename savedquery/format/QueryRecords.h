#pragma once
// The two records a save makes of its own: the query values record (rsQueryValues) and the
// master record (rsQueryMaster), with their readers.
//
// Query values: row 1 holds the scalars (Distinct, UserAlias, DeleteTable, SQLCom, MakeTable,
// AppendTable); after it one row per list item, the lists in the order Tables, UnselTables,
// RemoveTables, Fields, SelFields, UnselFields, each item row setting only its own column (every
// other cell Null). Topx and Percent are never set. RemoveTables items are the removed tables'
// names, which are also their keys in gRemovedTables.
//
// Master: one row. Path columns hold a part's path or ""; ConnectionString holds the
// connection string without any password pair, sealed (Protect.h); PassWord the password,
// sealed; an empty value is stored as "". ConnectionTimeout and CommandTimeout hold whole
// seconds as decimal text, kept within the column's four characters (-999 to 9999).
//
// Readers follow the rules every stored query is read by: columns are found by name without
// regard to case, the scalars come from the first record, a list is every non-empty, non-Null
// cell of its column over all records in record order, and a column a record lacks is absent
// (older queries have no UserAlias, DeleteTable, MakeTable, SQLCom, AppendTable, nor the four
// newer master path columns).
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"
#include "savedquery/format/QueryArchiveLayout.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tvl::savedquery {

struct QueryValues {
    int Distinct = 0;      // 0 clear, 1 ticked
    int UserAlias = 0;     // -1 when the designer shows alias names
    int DeleteTable = -1;  // list index in cmbDelTable
    int SQLCom = 0;        // statement kind 0..4
    QString MakeTable;
    int AppendTable = -1;  // list index in cmbAppendTable
    QStringList Tables;
    QStringList UnselTables;
    QStringList RemoveTables;
    QStringList Fields;
    QStringList SelFields;
    QStringList UnselFields;
};

// A new, open query values record positioned on its first row. Fails when a value does not fit
// its column (an item longer than 2000 characters).
Result<RecordsetPtr> BuildQueryValuesRecord(const QueryValues& values);

// What a stored query values record holds; a scalar its record lacks (or leaves Null) is unset.
struct StoredQueryValues {
    std::optional<int> Distinct;
    std::optional<int> UserAlias;
    std::optional<int> DeleteTable;
    std::optional<int> SQLCom;
    std::optional<QString> MakeTable;
    std::optional<int> AppendTable;
    QStringList Tables, UnselTables, RemoveTables, Fields, SelFields, UnselFields;
};
// Reads through a clone: the record's own position is left alone.
Result<StoredQueryValues> ReadQueryValuesRecord(const Recordset& record);

struct ConnectionValues {
    QString connectionString;
    int connectionTimeout = 0;
    int commandTimeout = 0;
    QString userId;
    QString password;
};

// The cell text of a timeout: decimal, kept within -999..9999.
QString TimeoutCellText(int seconds);

// A new master record with its one row. partPaths follows kParts (the query values entry is
// the rsTVLQueryValues column). Fails when a secret cannot be sealed or a value does not fit.
Result<RecordsetPtr> BuildQueryMasterRecord(const std::array<QString, kPartCount>& partPaths,
                                            const ConnectionValues& connection);

// A master column's text in the first record; "" when the column is absent or Null.
QString MasterText(const Recordset& master, const QString& column);

// The connection a master records, secrets unsealed. A sealed value that does not unseal with
// this user's key fails (kCannotUnseal): the caller makes no connection with it. A connection
// string stored in clear (an older writer, or anybody who wrote the file) is untrusted: only the
// pairs the connection builder writes are kept (platform/data/UntrustedConnection.h), the others
// are listed in leftOut, and a string naming a key that loads code or runs statements fails with
// the data layer's reason. Timeouts stay text (an older master may hold any).
struct StoredConnection {
    QString connectionString;
    QString connectionTimeout;
    QString commandTimeout;
    QString userId;
    QString password;
    QStringList leftOut = {};  // keys of a clear-text string that were left out
};
Result<StoredConnection> ReadMasterConnection(const Recordset& master);

}  // namespace tvl::savedquery
