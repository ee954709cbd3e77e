#pragma once
// PostgreSQL reads a backslash inside '...' as an escape while its setting
// standard_conforming_strings is off, so a quoted text written with its apostrophes doubled could
// end early there and leave the rest to run as SQL. Sessions on PostgreSQL therefore run with the
// setting on: the ODBC provider sets it when it connects, refuses connection settings that turn it
// off, and refuses statements that may change it (below).
#include <QStringView>

namespace tvl::dialect {

// The setting that decides how PostgreSQL reads a backslash in '...'.
inline constexpr char kStandardStrings[] = "standard_conforming_strings";

// True when one statement, run on PostgreSQL, may change standard_conforming_strings: it names the
// setting anywhere but in SHOW, resets every setting (RESET ALL, DISCARD ALL), or names a setting
// in a way that can spell any name (SET or RESET of a quoted name or U&"...", set_config with anything but
// one plain '...' literal as the name).
bool mayChangeStringReading(QStringView sql);

}  // namespace tvl::dialect
