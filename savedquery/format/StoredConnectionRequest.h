#pragma once
// The connection an opened saved query asks for, decided from what its master stores and the
// alternative connection string a host may give instead.
//
//  - No stored connection string: no connection, also when the host gave an alternative.
//  - An alternative: that string with the provider's default timeouts (0) and no user or
//    password; the stored timeouts and credentials are not used.
//  - Otherwise the stored string, user and password, and the stored timeouts. A timeout cell
//    that is empty, holds no number or a negative one means the data layer's default (0),
//    so a damaged cell never stops the connection nor asks for an endless wait.
//
// A stored string comes from a file: it reaches the data layer, which refuses driver paths and
// setting files, and it never creates a database file (a Mode=ReadWriteCreate pair is dropped,
// so a missing SQLite file fails to open instead of being made).
#include "savedquery/format/QueryRecords.h"

#include <QString>
#include <optional>

namespace tvl::savedquery {

struct ConnectRequest {
    QString connectionString;
    int connectionTimeout = 0;
    int commandTimeout = 0;
    QString userId;
    QString password;
};

std::optional<ConnectRequest> ConnectionToMake(const StoredConnection& stored, const QString& altConnection);

// Seconds of a stored timeout cell, read as a timeout box is (TimeoutSeconds); 0 where it gives none.
int TimeoutOfCell(const QString& cell);

}  // namespace tvl::savedquery
