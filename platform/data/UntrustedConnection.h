#pragma once
// A connection string that comes from a file the user did not seal with their own key (a saved
// query written in clear by an older writer or by somebody else) is untrusted: connecting with it
// must not load a library or run a statement before the user sees anything. Drivers read many
// keys that do: the SQLite ODBC driver loads LoadExt's libraries, the PostgreSQL driver runs
// ConnSettings (also written A6) and hands pqopt (D5) to its client library, a driver manager
// loads a Driver given as a file or under a name it has not registered, and the Setup and
// translation keys name libraries.
//
// So such a string is taken apart and only the pairs the connection builder writes are kept:
//   Provider=SQLite: Data Source and Mode;
//   ODBC: DSN, Driver (a registered driver's name), Server, Port, Database, the user and
//         password keys, and SSLMode.
// Every other key is left out and listed. A string that names a key that loads code or runs
// statements is refused whole (3001), naming that key as the text wrote it, before any driver
// is loaded; so is a kept key given twice with different values, an ODBC value holding ';'
// (the SQLite ODBC driver splits values at ';' whatever their braces, so a braced value could
// carry further keys to it), and a Database the SQLite ODBC driver would read as a URI
// ("file:...", whose parameters change how the file is opened; the SQLite provider reads its Data
// Source as a plain path whatever it begins with). Keys compare without regard to case or
// surrounding blanks. The kept pairs are
// written anew under their usual names, values braced where they need it; a kept value is the
// value that was checked: Driver= keeps the registered driver's name as the driver manager lists
// it (blanks, tabs or no-break spaces at either end of the stored name are not kept, since the
// driver manager would not find the name with them and would load a library of that name).
#include "platform/runtime/Error.h"

#include <QString>
#include <QStringList>

namespace tvl {

struct KeptConnection {
    QString connectionString;  // the kept pairs
    QStringList leftOut;       // the keys left out, as the text wrote them, each once
};

Result<KeptConnection> KeepBuilderPairs(const QString& text);

}  // namespace tvl
