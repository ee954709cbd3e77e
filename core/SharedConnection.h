#pragma once
// The one shared database connection of the thread (gConnection) and the list of its tables
// (rsTablesSchema), opened by the connection maker, the design-time property page and the
// saved-query store.
//
// Credentials: the password never stays in a connection string that is handed out, stored or
// shown. gConnectionString keeps the string without its password pairs (Password, Pwd); the
// connection keeps the password in memory for the life of the connection, and gPassword keeps
// it in memory for a later reconnect (taken from the string when the caller passed none). A
// "Persist Security Info" setting in the string changes nothing of this.
#include "platform/runtime/Collection.h"

#include <QString>
#include <QVariant>

namespace tvl {

// Empty on success. On failure three items without keys, in this order: the error's
// description (text), its number (32-bit integer) and its source (text).
using ConnectionErrors = Collection<QVariant>;

// Stores the arguments in the shared state, puts a new connection into gConnection, opens it
// (with the user and password when either is given) and reads its tables rowset into
// rsTablesSchema, restricted by gTableSchema / gTableCatalog: a schema alone restricts to
// that schema, a schema with a catalog to both, a catalog alone restricts nothing.
// A step refused because the connection is open (3705) closes it and runs once more. Any other
// failure ends the call: the globals keep what the steps before it stored (a new, unopened
// gConnection; the previous rsTablesSchema) and the error comes back as the collection.
// Nothing is shown to the user.
ConnectionErrors MakeDBConnection(const QString& connectionString, int connectionTimeout, int commandTimeout,
                                  const QString& userName, const QString& password);

// The three items joined by CR LF, as the property page shows a failure.
QString ConnectionErrorsText(const ConnectionErrors& errors);

// Builds rsScratchColumns: 24 empty text columns "0" to "23" (adVarChar, 255), open, in memory.
// A failing step is skipped.
void BuildScratchRecordset();

}  // namespace tvl
