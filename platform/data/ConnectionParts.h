#pragma once
// The parts of a connection string as a connection builder edits them, and the ways between
// parts and text. Strings are built only in the forms Connection::Open accepts:
//   Provider=SQLite;Data Source=<file>[;<other pairs>]
//   DSN=<name>[;Server=<server>][;Database=<database>][;UID=<user>][;<other pairs>]
//   Driver={<registered driver>}[;Server=...][;Database=...][;UID=...][;<other pairs>]
// Values that need it are written in braces ('}' doubled), so a value may hold ';', '=', braces
// or quotes. A password never goes into the built string: it stays in ConnectionParts::password,
// beside the string, for the caller to pass to Connection::Open when it connects.
#include "ConnectionString.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tvl {

enum class ConnectionKind { Sqlite, OdbcDsn, OdbcDriver };

struct ConnectionParts {
    ConnectionKind kind = ConnectionKind::Sqlite;
    QString file;                               // Sqlite: the database file
    QString dsn;                                // OdbcDsn: a data source name the driver manager knows
    QString driver;                             // OdbcDriver: a registered driver's name (never a path)
    QString server;                             // ODBC: Server
    QString database;                           // ODBC: Database
    QString user;                               // ODBC: UID
    QString password;                           // kept beside the string, never written into it
    std::vector<ConnectionString::Pair> extra;  // further pairs, in their order
};

// Splits a string into parts; empty text gives empty SQLite parts. Keys are matched without
// regard to case; user and password keys of any spelling (UID, User ID, PWD, Password...) fill
// user and password; Provider=ODBC is dropped. Fails with 3001 for text that does not parse and
// with 3706 for a provider other than SQLite and ODBC. The text is never quoted in an error.
Result<ConnectionParts> ReadConnectionParts(const QString& text);

// The string of the parts, or a failure (3001) whose description names the part to mend: a
// missing file, data source or driver, a driver given as a path, and among the other pairs a
// value without a name, a name holding '=', ';' or braces, a name given twice, a name that has
// its own box (Provider, DSN, Driver, Data Source, Server, Database, user keys), a password key,
// and FILEDSN or SAVEFILE (they read or write settings files).
Result<QString> BuildConnectionString(const ConnectionParts& parts);

// Makes an empty SQLite database at file when no file is there; an existing file is left as it
// is, never replaced. Fails with the data layer's error when the file cannot be made.
Status CreateSqliteFile(const QString& file);

}  // namespace tvl
