#pragma once
// What each database engine reads, one row per engine: how it reads a text (literals, quoted
// names, comments), how a typed date and a literal holding a backslash are written for it, how it
// folds names written without quotes, which of the offered functions it lacks and the forms they
// are written in, the forms of the designer's action statements it needs, and how its ODBC
// driver and sessions are set up. Every rule that writes or judges SQL for an engine reads its
// row, so an engine is one row (and its member of SqlEngine).
//
// The table is checked while it is compiled: one row per engine, in the order of SqlEngine, and
// every decision given (each enumeration below starts with Unset, which no row may keep).
#include "DialectLexer.h"
#include "SqlEngine.h"
#include "platform/runtime/CellText.h"

#include <QString>
#include <array>

namespace tvl {

// How the name a connection reports (Connection::DbmsName) is matched, without regard to case.
enum class DbmsMatch {
    Unset,
    Never,   // no connection reports the engine: the row of engines without rules
    Exact,   // the whole name
    Prefix,  // the name begins with it ("SQLite 3.45")
};

// How bracketed names, which the designer writes [a]]b] for a]b, reach the engine.
enum class BracketNames {
    Unset,
    AsWritten,
    DoubleQuotedWhenDoubled,  // the engine ends [..] at its first ], so a name holding ]] goes as "a]b"
};

// How a date typed in the designer is written for the engine.
enum class DateLiterals {
    Unset,
    Iso,        // '2022-01-31 00:00:00' ('2022-01-31' for a date column, '10:30:00' for a time)
    Delimited,  // in the designer's date format between its date delimiter
};

// How many digits of a fraction of a second a date literal written for the engine carries.
enum class SecondDigits {
    Unset,
    AsTyped,       // every digit given: the engine keeps a date as the text written and compares that
    Microseconds,  // six: the engine rounds a longer fraction to the microsecond
    None,          // none: the designer's date format writes whole seconds
};

// How a literal that holds a backslash is written.
enum class BackslashLiterals {
    Unset,
    AsTyped,       // '...' with apostrophes doubled: the engine reads a backslash as itself
    EscapeString,  // E'...' with backslashes and apostrophes doubled: read the same under any session setting
};

// The offered functions LEFT and RIGHT (FunctionDialect.h).
enum class TextFunctions {
    Unset,
    AsWritten,  // the engine has them
    Substr,     // through substr()
};

// The offered functions DAY, MONTH and YEAR (FunctionDialect.h).
enum class DateFunctions {
    Unset,
    AsWritten,       // the engine has them
    ThroughDate,     // through date() (a connection that registers its own keeps them as written)
    ThroughExtract,  // through EXTRACT(... FROM CAST(... AS timestamp))
};

// The designer's action statement shapes (ActionDialect.h).
enum class ActionForms {
    Unset,
    AsWritten,  // run as the designer writes them
    Rewritten,  // rewritten into the engine's own forms
};

// How a MAKE TABLE (SELECT ... INTO t FROM ...) runs.
enum class MakeTableForm {
    Unset,
    SelectInto,     // as written
    CreateTableAs,  // CREATE TABLE t AS SELECT ... FROM ...
};

// Whether the engine's reading of a statement's text hangs on session settings a statement may
// change (PostgreSQL's standard_conforming_strings, client_encoding and backslash_quote).
enum class StringSetting {
    Unset,
    None,
    HeldOn,  // the ODBC provider holds them at connect and refuses statements that may change them
             // (PostgresStrings.h)
};

// What the engine's own ODBC driver is given and how it reads results.
enum class DriverFiles {
    Unset,
    AsGiven,
    ExistingOnly,  // the driver would make a missing database file: it is given NoCreat=1 (odbc/SqliteOdbc.h)
};
// The characters the engine's own ODBC driver carries whole in a statement's text.
enum class DriverText {
    Unset,
    AnyCharacter,
    BasicPlane,  // it ends the text at a character beyond U+FFFF: a statement holding one is refused
};
enum class ResultFetch {
    Unset,
    Whole,          // as the driver reads them
    CursorBatches,  // through a server-side cursor, in batches (odbc/PostgresCursorFetch.h)
};
// How the values of a query's result are read through the engine's own ODBC driver (odbc/OdbcTypes.h).
enum class ResultValues {
    Unset,
    ByColumnType,  // each in the type its column's type says
    // Each as the driver's text, classified by the storage class that text shows as the engine's
    // own library classifies it: the driver would convert it to the column's declared type.
    StoredText,
    // By the column's type, but dates and times as the server's text: the driver's structure
    // holds no infinity, no day before year 1 or after 9999, no 24:00:00 and no offset.
    ServerMomentText,
};
// How the engine writes the values whose spelling differs between engines (platform/runtime's
// CellText.h): a number that is not finite, minus zero, bytes.
enum class Spelling {
    Unset,
    Standard,  // Infinity, -Infinity, NaN, -0, \x00ff
    Sqlite,    // Inf, -Inf, 0, X'00FF'
};
// How the engine's own ODBC driver reads the values of a connection string (odbc/DriverConnectText.h).
enum class DriverValues {
    Unset,
    Braced,                // the usual form: a value in braces where it needs them, '}' doubled
    AsTyped,               // every value up to the next ';' as it stands: braces, quotes and blanks are part of it
    AsTypedDecodedBraced,  // so, but the values it decodes (password, settings) in braces, which it takes off
};

// How the engine's own ODBC driver describes the result of a prepared statement.
enum class PreparedDescribe {
    Unset,
    WithoutRunning,  // from the prepare alone (the server's description, the library's compile)
    MayRun,          // not known: a driver may run the statement to describe it
};

// The characters a name that needs quoting is wrapped in for the engine, when the host left the
// control's quoting characters at their defaults (core/SqlNames.h); none for an engine without a
// row of its own, where the control's characters stand.
struct NameQuotes {
    const char* left;
    const char* right;
};

// The most one statement may hold on the engine, as its library or server is built by default;
// 0 where it is not known. A statement past one of them is refused by the engine as a whole.
struct EngineLimits {
    long expressionDepth;  // the height of one expression's tree: a chain of n ANDs or ORs is n high
    long statementBytes;   // a statement's length in UTF-8 bytes
    long variables;        // parameter markers in one statement
};

struct EngineDialect {
    SqlEngine engine;
    const char* name;  // as refusals name the engine
    const char* dbmsName;
    DbmsMatch dbmsMatch;

    // Readings (DialectLexer.h).
    dialect::LexRules (*reading)();         // how the engine reads a text sent to it
    dialect::LexRules (*settingReading)();  // how it reads one under a session setting that changes that, or nullptr
    // How the rewrites read the designer's text for the engine (nullptr for an engine without
    // rewrites): its own reading, with names as the designer writes them.
    dialect::LexRules (*rewriteReading)();
    BracketNames bracketNames;

    // Values and names.
    DateLiterals dateLiterals;
    // A function that reads every text form of a date the engine stores ('2022-01-02',
    // '2022-01-02 00:00:00', '2022-01-02T00:00:00', with a fraction of a second or not) as one
    // value, where a column of a date type may hold any of them: a comparison with dates reads the
    // column and its values through it. nullptr: the engine compares dates by their type.
    const char* dateValueFunction;
    SecondDigits secondDigits;
    BackslashLiterals backslashLiterals;
    bool (*readsBackUnquoted)(const QString& name);  // NameFolding.h
    NameQuotes nameQuotes;

    // The offered functions.
    TextFunctions textFunctions;
    DateFunctions dateFunctions;

    // The designer's action statements.
    ActionForms actionForms;
    MakeTableForm makeTable;
    std::array<const char*, 2> rowColumns;  // the columns that name one row of a table (nullptr after the last)
    long refusalNumber;                     // the number a refused shape carries

    // Sessions and the engine's own ODBC driver.
    StringSetting stringSetting;
    // The SQLSTATE the server reports for a statement it ended itself, asked to or when its
    // statement timeout ran out (the driver sets that timeout for the command timeout); nullptr:
    // none of its own (the driver's HY008 and HYT00 say which).
    const char* serverCancelState;
    const char* driverFile;  // the driver's library file name holds this, without regard to case; nullptr: none
    DriverFiles driverFiles;
    DriverText driverText;
    ResultFetch resultFetch;
    DriverValues driverValues;
    PreparedDescribe preparedDescribe;
    // The session setting, in milliseconds, by which the server ends a statement that runs or waits
    // too long; nullptr: none. The driver sets it for the command timeout only before it runs a
    // statement, so the provider sets it before a describe, which prepares without running.
    const char* statementTimeoutSetting;
    // Written before a query, the statement that plans it without running it, taking the locks
    // the query needs; nullptr: none. It runs before the describe of a query that is to run: a
    // describe that waits for a lock does not hear the driver's cancel, a running statement does.
    const char* planPrefix;
    ResultValues resultValues;
    Spelling spelling;

    EngineLimits limits;

    // Whether any text is rewritten for the engine (ActionDialect.h, FunctionDialect.h).
    constexpr bool rewrites() const
    {
        return bracketNames != BracketNames::AsWritten || actionForms != ActionForms::AsWritten ||
               textFunctions != TextFunctions::AsWritten || dateFunctions != DateFunctions::AsWritten;
    }
};

// The row of an engine.
const EngineDialect& dialectOf(SqlEngine engine);

// How the engine's values are spelled where engines differ (its row's spelling).
ValueSpelling ValueSpellingOf(SqlEngine engine);

// The engine whose own ODBC driver is the library of that file (its path or name); Other when none.
SqlEngine EngineOfDriverFile(const QString& file);

}  // namespace tvl
