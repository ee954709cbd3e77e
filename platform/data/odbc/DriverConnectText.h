#pragma once
// The text SQLDriverConnect is given for a connection string, written the way the driver it
// reaches reads values (EngineDialect.h, DriverValues), so that the driver takes each value as
// the string holds it.
//
// The driver manager finds the driver by Driver= or DSN= and reads braces: a value that begins
// with '{' is read up to its closing '}' ('}}' standing for '}'), and whatever follows that is
// read as the next key. It hands the text on to the driver, which reads it again its own way:
//  - the usual form (any driver without a row of its own): a value in braces where it needs them;
//  - the SQLite and PostgreSQL drivers read a value up to the next ';' as it stands, braces,
//    quotes and blanks included, so their values are written as they are. A value holding ';'
//    cannot reach them whole, and one that begins with '{' would be read otherwise by the driver
//    manager: both are refused, naming the key. PostgreSQL's driver takes braces off a password
//    and off the statements and options it runs or hands on when it connects (ConnSettings,
//    pqopt), and decodes them without braces, so those values are always braced.
// A Driver= value that names a registered driver (blanks at either end aside) is written as the
// driver manager lists that name, so that the driver the string was judged by is the one loaded,
// never a library named like it.
#include "platform/data/ConnectionString.h"
#include "platform/runtime/Error.h"

namespace tvl::odbc {

Result<QString> DriverConnectText(const ConnectionString& cs);

}  // namespace tvl::odbc
