#pragma once
// Connections through the SQLite ODBC driver open existing database files only. Left to itself
// that driver makes an empty database whenever the file it is given is missing, so a stored
// connection or a mistyped path would quietly create files and connect to nothing.
//
// That driver also reads every value only up to the next ';', braces or not, so a braced value
// holding ';' (a user name, a password, a database path) would hand it further settings, such
// as a library to load: a string for it whose value holds ';' is refused, naming the key.
//
// A connection string reaches that driver when its Driver= (or its DSN's driver) is registered
// with a library whose file name names SQLite (the driver file of SQLite's row of
// EngineDialect.h, whose driver is given existing files only). Such a string is refused when its Database names
// a file that does not exist, with a message that says so; otherwise it goes to the driver with
// NoCreat=1 (whatever it said), which makes the driver refuse a missing file itself, also one a
// DSN names. Any other string is left as it is.
//
// Left to itself that driver also reads a query's whole result into memory when the statement
// runs, every value as a text of its own, and hands the rows out of that copy: a large result is
// held twice (by the driver and by the recordset) and takes twice the time. A string for it that
// does not say otherwise asks it for StepAPI=1, with which it reads each row from SQLite as it is
// fetched; the values are the same texts.
#include "platform/data/ConnectionString.h"
#include "platform/runtime/Error.h"

namespace tvl::odbc {

// Whether the string reaches the SQLite ODBC driver.
bool ReachesSqliteOdbcDriver(const ConnectionString& cs);

// The string to connect with (see above), or why it is refused.
Result<ConnectionString> OpeningExistingFilesOnly(const ConnectionString& cs);

// The string with StepAPI=1 where it reaches the SQLite ODBC driver and names no StepAPI of its
// own (see above); any other string as it is.
ConnectionString ReadingRowsAsFetched(const ConnectionString& cs);

}  // namespace tvl::odbc
