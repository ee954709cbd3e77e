#pragma once
// ODBC drivers read escape sequences in braces ({fn ...}, {oj ...}, {call ...}, {d '...'}) and
// rewrite them before the text reaches the server, whatever the statement attribute that asks
// them not to (the PostgreSQL and SQLite drivers ignore it or refuse it). Every check of a
// statement's text reads what the caller wrote, so a text holding a brace the driver would read
// is not sent: what the server runs could then be another statement than the one checked.
#include <QStringView>

namespace tvl::odbc {

// The position of the first '{' or '}' that some engine's reading (DialectLexer.h,
// engineReadings) puts outside a literal, a quoted name and a comment; -1 when there is none.
qsizetype FirstEscapeBrace(QStringView sql);

}  // namespace tvl::odbc
