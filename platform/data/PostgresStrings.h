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
// change them by a name it can read (below) and statements that change them for later sessions,
// and reads all three again (one round trip) before any text whose meaning they decide: a
// statement, or a name the driver writes into SQL of its own for a catalog call. Whatever changed
// them (a function, a view, a DO block, a reload of the server's configuration) is set back, or
// the text is refused. They are read again after every statement that is not the provider's own.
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

// The settings a statement changes for later sessions (ALTER ROLE, ALTER USER, ALTER DATABASE or
// ALTER SYSTEM with SET or RESET of one of them, by any spelling of its name, RESET ALL, or a name
// that cannot be read), named for a message; empty when it changes none of them.
QString heldSettingsItChangesForLaterSessions(QStringView sql);

// Whether the held settings can change what the text means: it holds a character beyond ASCII
// (client_encoding), a backslash (standard_conforming_strings, backslash_quote) or a quote (where
// a literal or a quoted name ends).
bool readingMayMatter(QStringView text);

// A statement run on the session: the rows it gives, each a list of its columns' texts, or why not.
using SessionRows = std::vector<QStringList>;
using RunOnSession = std::function<Result<SessionRows>(const QString& sql)>;

// Right after a connection opens: each held setting is read with where its value comes from. One
// the connection string itself changed (its ConnSettings, or options sent with the connection
// request) refuses the connection with the reason, naming the environment variable PGOPTIONS when
// that is where the option came from; one that the server's or the database's defaults changed is
// set back.
Status holdSessionReading(const RunOnSession& run, const QString& source);

// Before a text whose meaning the held settings decide, and after a statement that is not the
// provider's own: the three are read in one statement; any that is not held is set back and all
// are read again. The text is refused, with the setting and its value, when one cannot be read or
// set back.
Status verifySessionReading(const RunOnSession& run, const QString& source);

}  // namespace tvl::dialect
