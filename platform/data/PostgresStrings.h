#pragma once
// A PostgreSQL session reads statements and writes results by settings that a statement may
// change for the statements and rows after it. Those the driver writes text by or reads values
// by are held: the ODBC provider gives each its value when it connects (kHeldSettings), reads
// them all again after every statement (its own catalog calls included) and sets back any that
// something changed (PostgresSessionReading.h). The three that decide how statement text is
// read:
//   standard_conforming_strings  while off, a backslash inside '...' is an escape, so a quoted text
//                                written with its apostrophes doubled could end early;
//   client_encoding              the bytes the driver sends (UTF-8) are read in it; in another
//                                encoding (SJIS, GBK, ...) the bytes of one character and the
//                                quote or backslash after it can read as one character; the
//                                rows come back in it too;
//   backslash_quote              whether \' stands for an apostrophe where such an encoding could
//                                hide the backslash;
// and those the driver reads values by: DateStyle (it reads dates and times in the ISO form),
// IntervalStyle, extra_float_digits (the digits of a floating-point number sent), TimeZone (a
// timestamp with time zone is read as the time of day in it) and lc_monetary (money amounts).
// This file reads statements: which held settings one changes, and PGOPTIONS as the server reads
// it.
#include <QString>
#include <QStringView>
#include <iterator>

namespace tvl::dialect {

// How a held setting's value is chosen when the connection opens.
enum class HeldAs {
    Value,      // the value below (or alsoHeld, kept when the session has it)
    Style,      // a value whose first part (before ", ") is the one below; the rest as found
    Connected,  // whatever the session has when it opens: its role's, database's or server's choice
};

struct HeldSetting {
    const char* name;  // as pg_settings names it
    HeldAs as;
    const char* value = "";     // Value and Style: what a session is given when it has another
    const char* alsoHeld = "";  // Value: another value that is as good
    // Whether it decides how statement text is read (those are also refused for later sessions);
    // otherwise it decides how the driver reads the values of results.
    bool readsText = false;
    const char* decides = "";  // what it decides, for messages
};
inline constexpr char kStandardStrings[] = "standard_conforming_strings";
inline constexpr char kClientEncoding[] = "client_encoding";
inline constexpr char kHeldEncoding[] = "UTF8";
inline constexpr char kTimeZone[] = "TimeZone";
inline constexpr HeldSetting kHeldSettings[] = {
    {kStandardStrings, HeldAs::Value, "on", "", true, "how a backslash in a quoted text is read"},
    {kClientEncoding, HeldAs::Value, kHeldEncoding, "", true, "how the bytes of statements and rows are read"},
    {"backslash_quote", HeldAs::Value, "safe_encoding", "off", true, "whether \\' may stand for an apostrophe"},
    {"DateStyle", HeldAs::Style, "ISO", "", false, "the form of dates and times the driver reads"},
    {"IntervalStyle", HeldAs::Connected, "", "", false, "the form intervals are written in"},
    {"extra_float_digits", HeldAs::Value, "2", "3", false, "how many digits of a floating-point number are sent"},
    {kTimeZone, HeldAs::Connected, "", "", false, "the time of day a timestamp with time zone is read as"},
    {"lc_monetary", HeldAs::Connected, "", "", false, "how money amounts are written"},
};
inline constexpr size_t kHeldCount = std::size(kHeldSettings);

// The held settings one statement, run on PostgreSQL, changes by what it does, named for a message
// ("client_encoding"; all of them joined for a statement that may change any); empty when it
// leaves them alone. A statement changes one when it SETs or RESETs it (by any spelling of its
// name: plain, quoted, U&"..."; SET NAMES is client_encoding, SET TIME ZONE is TimeZone), resets
// every setting (RESET ALL, DISCARD ALL) or calls set_config for it; set_config with anything but
// one plain '...' literal as the name may change any. A statement that merely names a setting
// (reads it, compares a text with its name) changes nothing.
QString heldSettingsItMayChange(QStringView sql);

// The settings deciding how text is read that a statement changes for later sessions (ALTER ROLE,
// ALTER USER, ALTER DATABASE or ALTER SYSTEM with SET or RESET of one of them, by any spelling of
// its name, RESET ALL, or a name that cannot be read), named for a message; empty when it changes
// none of them.
QString heldSettingsItChangesForLaterSessions(QStringView sql);

// The copy a COPY statement makes with the client program ("TO STDOUT" or "FROM STDIN", as the
// statement spells it), read as the server reads the statement: its first word COPY, then the
// first FROM or TO outside parentheses (a parenthesised query or column list may hold either),
// then STDIN or STDOUT as a word (a quoted 'stdout' is a file of the server's, as is PROGRAM's
// output). Empty for any other statement, a COPY to or from a file of the server's included.
QString copyWithClient(QStringView sql);

// Whether the held settings can change what the text means: it holds a character beyond ASCII
// (client_encoding), a backslash (standard_conforming_strings, backslash_quote) or a quote (where
// a literal or a quoted name ends).
bool readingMayMatter(QStringView text);

// Whether the options of the environment variable PGOPTIONS, which the driver's client library
// sends with a connection request, set the setting, read as the server reads them: split at blanks
// (a backslash keeps the next character), then "-c name=value", "-cname=value" and
// "--name=value" (a '-' in the name read as '_'), and -e for DateStyle, among the server's other
// one-letter options.
bool environmentOptionsSet(const QString& setting);

}  // namespace tvl::dialect
