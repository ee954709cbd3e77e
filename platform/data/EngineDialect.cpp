/*
 * A compile-time-checked table with one row of dialect decisions per SqlEngine, and the lookups
 * over it. The static_assert runs complete() and everyRowInPlace() over kRows, so a row that is
 * missing, out of place or inconsistent stops the build. dialectOf reads a row by the engine's
 * value, falling back to the Other row. SqlEngineOf and EngineOfDriverFile pick an engine from a
 * reported DBMS name or a driver file name, first match in row order. engineReadings gathers each
 * row's lexing rules, SQLite's first, for firstStatement in DialectLexer.
 */
#include "EngineDialect.h"

#include "DataTypes.h"
#include "NameFolding.h"

#include <QFileInfo>
#include <cstddef>
#include <sqlite3.h>

namespace tvl {
namespace {

using namespace dialect;

// The row count follows the enum's Count, so a new engine value needs a row here before the
// static_assert below passes.
constexpr std::size_t kEngines = std::size_t(SqlEngine::Count);

// Row i must describe the engine whose value is i, because dialectOf indexes by that value. The
// Other row at index 0 is the fallback for unknown engines. Its null reading keeps it out of
// engineReadings, which makes SQLite's reading the first one, the one firstStatement takes its cut
// from.
constexpr std::array<EngineDialect, kEngines> kRows{{
    {
        .engine = SqlEngine::Other,
        .name = "",
        .dbmsName = nullptr,
        .dbmsMatch = DbmsMatch::Never,
        .reading = nullptr,  // none of its own: a text for it is read as every engine reads it
        .settingReading = nullptr,
        .rewriteReading = nullptr,
        .bracketNames = BracketNames::AsWritten,
        .dateLiterals = DateLiterals::Delimited,
        .dateValueFunction = nullptr,
        .secondDigits = SecondDigits::None,
        .backslashLiterals = BackslashLiterals::AsTyped,
        .readsBackUnquoted = NamesReadAsWritten,
        .nameQuotes = {nullptr, nullptr},
        .textFunctions = TextFunctions::AsWritten,
        .dateFunctions = DateFunctions::AsWritten,
        .actionForms = ActionForms::AsWritten,
        .makeTable = MakeTableForm::SelectInto,
        .rowColumns = {},
        .refusalNumber = 0,
        .stringSetting = StringSetting::None,
        .serverCancelState = nullptr,
        .driverFile = nullptr,
        .driverFiles = DriverFiles::AsGiven,
        .driverText = DriverText::AnyCharacter,
        .resultFetch = ResultFetch::Whole,
        .driverValues = DriverValues::Braced,
        .preparedDescribe = PreparedDescribe::MayRun,
        .statementTimeoutSetting = nullptr,
        .planPrefix = nullptr,
        .resultValues = ResultValues::ByColumnType,
        .spelling = Spelling::Standard,
        .limits = {0, 0, 0},
    },
    {
        .engine = SqlEngine::SQLite,
        .name = "SQLite",
        .dbmsName = "SQLite",
        .dbmsMatch = DbmsMatch::Prefix,
        .reading = sqliteRules,
        .settingReading = nullptr,
        .rewriteReading = sqliteDesignerRules,
        .bracketNames = BracketNames::DoubleQuotedWhenDoubled,
        .dateLiterals = DateLiterals::Iso,
        .dateValueFunction = "julianday",  // it stores dates as text in the form written
        .secondDigits = SecondDigits::AsTyped,
        .backslashLiterals = BackslashLiterals::AsTyped,
        .readsBackUnquoted = NamesReadAsWritten,
        .nameQuotes = {"[", "]"},                // brackets, as stored queries and the control's defaults write them
        .textFunctions = TextFunctions::Substr,  // LEFT and RIGHT are keywords of its grammar
        .dateFunctions = DateFunctions::ThroughDate,
        .actionForms = ActionForms::Rewritten,
        .makeTable = MakeTableForm::CreateTableAs,
        .rowColumns = {"rowid", nullptr},
        .refusalNumber = SQLITE_ERROR,
        .stringSetting = StringSetting::None,
        .serverCancelState = nullptr,
        .driverFile = "sqlite",
        .driverFiles = DriverFiles::ExistingOnly,
        // Its driver cuts a statement short at a character written as a surrogate pair, so a
        // comment holding one would drop the WHERE after it.
        .driverText = DriverText::BasicPlane,
        .resultFetch = ResultFetch::Whole,
        .driverValues = DriverValues::AsTyped,
        // The library compiles a statement without running it, natively and through its driver.
        .preparedDescribe = PreparedDescribe::WithoutRunning,
        .statementTimeoutSetting = nullptr,
        .planPrefix = nullptr,
        // SQLITE_MAX_EXPR_DEPTH, SQLITE_MAX_SQL_LENGTH, SQLITE_MAX_VARIABLE_NUMBER
        .resultValues = ResultValues::StoredText,
        .spelling = Spelling::Sqlite,
        .limits = {1000, 1000000000, 32766},
    },
    {
        .engine = SqlEngine::PostgreSQL,
        .name = "PostgreSQL",
        .dbmsName = "PostgreSQL",
        .dbmsMatch = DbmsMatch::Exact,
        .reading = postgresRules,
        .settingReading = postgresBackslashRules,  // standard_conforming_strings off
        .rewriteReading = postgresRules,
        .bracketNames = BracketNames::AsWritten,
        .dateLiterals = DateLiterals::Iso,
        .dateValueFunction = nullptr,
        .secondDigits = SecondDigits::Microseconds,
        .backslashLiterals = BackslashLiterals::EscapeString,
        .readsBackUnquoted = PostgresReadsBackUnquoted,
        .nameQuotes = {"\"", "\""},
        .textFunctions = TextFunctions::AsWritten,
        .dateFunctions = DateFunctions::ThroughExtract,
        .actionForms = ActionForms::Rewritten,
        .makeTable = MakeTableForm::SelectInto,
        // A ctid alone repeats across the partitions of one table.
        .rowColumns = {"tableoid", "ctid"},
        .refusalNumber = provider_errors::kErrorsInCommand,
        .stringSetting = StringSetting::HeldOn,
        .serverCancelState = "57014",  // query_canceled
        .driverFile = "psqlodbc",
        .driverFiles = DriverFiles::AsGiven,
        .driverText = DriverText::AnyCharacter,
        .resultFetch = ResultFetch::CursorBatches,
        .driverValues = DriverValues::AsTypedDecodedBraced,
        // Its server describes a prepared statement; a prepare that waits for a lock is ended
        // by statement_timeout.
        .preparedDescribe = PreparedDescribe::WithoutRunning,
        .statementTimeoutSetting = "statement_timeout",
        .planPrefix = "EXPLAIN (ANALYZE false) ",
        // Its depth follows max_stack_depth; a statement is one message of at most 1 GB; a
        // parameter count is a 16-bit number.
        .resultValues = ResultValues::ServerMomentText,
        .spelling = Spelling::Standard,
        .limits = {0, 1073741823, 65535},
    },
    {
        .engine = SqlEngine::MySQL,
        .name = "MySQL",
        .dbmsName = "MySQL",
        .dbmsMatch = DbmsMatch::Exact,
        .reading = mysqlRules,
        .settingReading = nullptr,
        .rewriteReading = nullptr,
        .bracketNames = BracketNames::AsWritten,
        .dateLiterals = DateLiterals::Delimited,
        .dateValueFunction = nullptr,
        .secondDigits = SecondDigits::None,
        .backslashLiterals = BackslashLiterals::AsTyped,
        .readsBackUnquoted = NamesReadAsWritten,
        .nameQuotes = {"`", "`"},
        .textFunctions = TextFunctions::AsWritten,
        .dateFunctions = DateFunctions::AsWritten,
        .actionForms = ActionForms::AsWritten,
        .makeTable = MakeTableForm::SelectInto,
        .rowColumns = {},
        .refusalNumber = 0,
        .stringSetting = StringSetting::None,
        .serverCancelState = nullptr,
        .driverFile = nullptr,
        .driverFiles = DriverFiles::AsGiven,
        .driverText = DriverText::AnyCharacter,
        .resultFetch = ResultFetch::Whole,
        .driverValues = DriverValues::Braced,
        .preparedDescribe = PreparedDescribe::MayRun,
        .statementTimeoutSetting = nullptr,
        .planPrefix = nullptr,
        .resultValues = ResultValues::ByColumnType,
        .spelling = Spelling::Standard,
        .limits = {0, 0, 0},
    },
    {
        .engine = SqlEngine::SqlServer,
        .name = "SQL Server",
        .dbmsName = "Microsoft SQL Server",
        .dbmsMatch = DbmsMatch::Exact,
        .reading = sqlServerRules,
        .settingReading = nullptr,
        .rewriteReading = nullptr,
        .bracketNames = BracketNames::AsWritten,
        .dateLiterals = DateLiterals::Delimited,
        .dateValueFunction = nullptr,
        .secondDigits = SecondDigits::None,
        .backslashLiterals = BackslashLiterals::AsTyped,
        .readsBackUnquoted = NamesReadAsWritten,
        .nameQuotes = {"[", "]"},
        .textFunctions = TextFunctions::AsWritten,
        .dateFunctions = DateFunctions::AsWritten,
        .actionForms = ActionForms::AsWritten,
        .makeTable = MakeTableForm::SelectInto,
        .rowColumns = {},
        .refusalNumber = 0,
        .stringSetting = StringSetting::None,
        .serverCancelState = nullptr,
        .driverFile = nullptr,
        .driverFiles = DriverFiles::AsGiven,
        .driverText = DriverText::AnyCharacter,
        .resultFetch = ResultFetch::Whole,
        .driverValues = DriverValues::Braced,
        .preparedDescribe = PreparedDescribe::MayRun,
        .statementTimeoutSetting = nullptr,
        .planPrefix = nullptr,
        .resultValues = ResultValues::ByColumnType,
        .spelling = Spelling::Standard,
        .limits = {0, 0, 0},
    },
}};

// Every decision of a row given, and given consistently. (Whether its functions are given is
// not a constant expression: the table's test checks them.)
constexpr bool complete(const EngineDialect& d)
{
    // Each enum decision must differ from Unset, so a row that omits a field fails to compile.
    const bool enumsSet = d.dbmsMatch != DbmsMatch::Unset && d.bracketNames != BracketNames::Unset &&
                          d.dateLiterals != DateLiterals::Unset && d.secondDigits != SecondDigits::Unset &&
                          d.backslashLiterals != BackslashLiterals::Unset && d.textFunctions != TextFunctions::Unset &&
                          d.dateFunctions != DateFunctions::Unset && d.actionForms != ActionForms::Unset &&
                          d.makeTable != MakeTableForm::Unset && d.stringSetting != StringSetting::Unset &&
                          d.driverFiles != DriverFiles::Unset && d.driverText != DriverText::Unset &&
                          d.resultFetch != ResultFetch::Unset && d.driverValues != DriverValues::Unset &&
                          d.preparedDescribe != PreparedDescribe::Unset && d.resultValues != ResultValues::Unset &&
                          d.spelling != Spelling::Unset;
    // A name is required, and dbmsName is given exactly when dbmsMatch is not Never. For the Other
    // row, Never with null gives true == true. For SQLite, Prefix with "SQLite" gives false ==
    // false.
    const bool named = d.name && (d.dbmsMatch == DbmsMatch::Never) == (d.dbmsName == nullptr);
    // An engine a connection reports wraps names in characters of its own.
    const bool quotes = (d.dbmsMatch == DbmsMatch::Never) == (d.nameQuotes.left == nullptr) &&
                        (d.nameQuotes.left == nullptr) == (d.nameQuotes.right == nullptr);
    // A row whose action forms are Rewritten must name a first row column and a nonzero refusal
    // number. SQLite gives rowid and SQLITE_ERROR; PostgreSQL gives tableoid and kErrorsInCommand.
    // Rows left AsWritten pass whatever those fields hold.
    const bool actions = d.actionForms != ActionForms::Rewritten || (d.rowColumns[0] && d.refusalNumber != 0);
    // What the engine's driver is given needs the driver to be known.
    const bool driver =
        d.driverFile || (d.driverFiles == DriverFiles::AsGiven && d.driverText == DriverText::AnyCharacter &&
                         d.resultFetch == ResultFetch::Whole && d.driverValues == DriverValues::Braced &&
                         d.resultValues == ResultValues::ByColumnType);
    // The date format writes whole seconds; an ISO literal carries its fraction.
    const bool seconds = (d.dateLiterals == DateLiterals::Delimited) == (d.secondDigits == SecondDigits::None);
    // Any one false check makes the whole row incomplete, and so fails everyRowInPlace.
    return enumsSet && named && quotes && actions && driver && seconds;
}

// Stops at the first row that is either at the wrong index or incomplete.
constexpr bool everyRowInPlace()
{
    // Casting the row's engine to an index must give its own position, so a swapped pair of rows
    // is caught as well as a missing one.
    for (std::size_t i = 0; i < kEngines; ++i)
        if (std::size_t(kRows[i].engine) != i || !complete(kRows[i])) return false;
    return true;
}
// Evaluated at compile time, so none of these checks costs anything at run time.
static_assert(everyRowInPlace(), "one complete row per engine, in the order of SqlEngine");

}  // namespace

// Every caller gets a row: an engine value at or past the row count, such as Count itself, is
// answered with the Other row.
const EngineDialect& dialectOf(SqlEngine engine)
{
    const auto i = std::size_t(engine);
    return i < kEngines ? kRows[i] : kRows[0];
}

// Only the SQLite row carries Spelling::Sqlite. Every other row, including Other and any
// out-of-range engine through dialectOf, yields Standard.
ValueSpelling ValueSpellingOf(SqlEngine engine)
{
    return dialectOf(engine).spelling == Spelling::Sqlite ? ValueSpelling::Sqlite : ValueSpelling::Standard;
}

// The name is trimmed and compared without regard to case. " microsoft sql server " matches SQL
// Server exactly, and "SQLite 3.45" matches SQLite by prefix. "PostgreSQL 16" matches nothing,
// since that row asks for an exact match, and gives Other.
SqlEngine SqlEngineOf(const QString& dbmsName)
{
    const QString name = dbmsName.trimmed();
    for (const EngineDialect& d : kRows) {
        // For the Other row dbmsName is null, but neither match test below applies to
        // DbmsMatch::Never, so its text is never compared.
        const QLatin1String own(d.dbmsName);
        if ((d.dbmsMatch == DbmsMatch::Exact && name.compare(own, Qt::CaseInsensitive) == 0) ||
            (d.dbmsMatch == DbmsMatch::Prefix && name.startsWith(own, Qt::CaseInsensitive)))
            return d.engine;
    }
    // No row matched, including an empty or all-blank name.
    return SqlEngine::Other;
}

// Only the file name counts, with its directories stripped, and a row matches when its driverFile
// text appears anywhere in it without regard to case. For example, "/usr/lib/psqlodbcw.so"
// contains "psqlodbc" and gives PostgreSQL. Rows with no driverFile are skipped.
SqlEngine EngineOfDriverFile(const QString& file)
{
    const QString fileName = QFileInfo(file).fileName();
    // Rows are tried in table order, so SQLite's "sqlite" is tested before PostgreSQL's
    // "psqlodbc".
    for (const EngineDialect& d : kRows)
        if (d.driverFile && fileName.contains(QLatin1String(d.driverFile), Qt::CaseInsensitive)) return d.engine;
    // No driver file text matched, including an empty path.
    return SqlEngine::Other;
}

namespace dialect {

// The readings follow row order, each row's own reading before its setting reading. That gives
// SQLite, PostgreSQL, PostgreSQL with backslash escapes, MySQL, then SQL Server: five readings.
// rewriteReading is not collected, because it serves the SQLite rewrites rather than the
// one-statement check.
std::vector<LexRules> engineReadings()
{
    std::vector<LexRules> readings;
    for (const EngineDialect& d : kRows) {
        // Rows with no reading of their own, like Other, add nothing.
        if (d.reading) readings.push_back(d.reading());
        // Only PostgreSQL has a setting reading: its literals read with
        // standard_conforming_strings off. It sits next to its standard reading, so a ';' outside
        // a literal in either setting counts as a separator.
        if (d.settingReading) readings.push_back(d.settingReading());
    }
    return readings;
}

}  // namespace dialect

}  // namespace tvl
