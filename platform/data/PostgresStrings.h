#pragma once
// How PostgreSQL reads the text of a statement hangs on three session settings, and a statement
// may change them for the statements after it:
//   standard_conforming_strings  while off, a backslash inside '...' is an escape, so a quoted text
//                                written with its apostrophes doubled could end early;
//   client_encoding              the bytes the driver sends (UTF-8) are read in it; in another
//                                encoding (SJIS, GBK, ...) the bytes of one character and the
//                                quote or backslash after it can read as one character;
//   backslash_quote              whether \' stands for an apostrophe where such an encoding could
//                                hide the backslash.
// Sessions on PostgreSQL therefore hold each at the value below: the ODBC provider sets them when
// it connects and refuses connection settings that change them, refuses statements that may
// change them (below), and reads client_encoding again before a statement whose text is not plain
// ASCII (ASCII reads the same in every encoding the server accepts from a client).
#include "platform/runtime/Error.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

namespace tvl::dialect {

struct HeldSetting {
    const char* name;
    const char* value;          // as pg_settings shows it
    const char* alsoSafe = "";  // another value that is as safe, kept when a session has it
};
inline constexpr char kStandardStrings[] = "standard_conforming_strings";
inline constexpr char kClientEncoding[] = "client_encoding";
inline constexpr char kHeldEncoding[] = "UTF8";
inline constexpr HeldSetting kHeldSettings[] = {
    {kStandardStrings, "on"},
    {kClientEncoding, kHeldEncoding},
    {"backslash_quote", "safe_encoding", "off"},
};

// The held settings one statement, run on PostgreSQL, may change, named for a message
// ("client_encoding"; all of them joined for a statement that may change any); empty when it
// leaves them alone. A statement may change one when it names it anywhere but in SHOW, sets the
// client encoding by its other name (SET NAMES), resets every setting (RESET ALL, DISCARD ALL),
// or names a setting in a way that can spell any name (SET or RESET of a quoted name or
// U&"...", set_config with anything but one plain '...' literal as the name).
QString heldSettingsItMayChange(QStringView sql);

// Whether the text is plain ASCII, which every encoding the server takes from a client reads alike.
bool readsAlikeInEveryEncoding(QStringView sql);

// A statement run on the session: the rows it gives, each a list of its columns' texts, or why not.
using SessionRows = std::vector<QStringList>;
using RunOnSession = std::function<Result<SessionRows>(const QString& sql)>;

// Right after a connection opens: each held setting is read with where its value comes from. One
// the connection string itself changed (its ConnSettings, or options sent with the connection
// request) refuses the connection with the reason; one that the server's or the database's
// defaults changed is set back.
Status holdSessionReading(const RunOnSession& run, const QString& source);

// Before a statement whose text is not plain ASCII: the session's client encoding is read again
// and, when something changed it since (a function the statement refusals cannot see through),
// set back to UTF8; the statement is refused when that fails.
Status proveClientEncoding(const RunOnSession& run, const QString& source);

}  // namespace tvl::dialect
