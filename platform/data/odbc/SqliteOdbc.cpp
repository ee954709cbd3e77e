/*
 * Prepares connection strings bound for the SQLite ODBC driver. OpeningExistingFilesOnly acts only
 * where the driver file's dialect allows existing files only: it refuses any value holding ';',
 * refuses a Database that names a file not present, and otherwise sets NoCreat=1.
 * ReadingRowsAsFetched adds StepAPI=1 for that driver unless the string names StepAPI itself. Any
 * other string is returned unchanged.
 */
#include "SqliteOdbc.h"

#include "OdbcSources.h"
#include "platform/data/DataErrors.h"
#include "platform/data/EngineDialect.h"

#include <QFileInfo>

namespace tvl::odbc {

namespace {

// Database values the driver opens without a file of that name: an in-memory database and
// SQLite's URI form, which NoCreat governs all the same.
bool namesAFile(const QString& database)
{
    // Empty, ":memory:" and any "file:" URI (in any case) are not looked up on disk; NoCreat=1 is
    // still set for them.
    return !database.isEmpty() && database != QLatin1String(":memory:") &&
           !database.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

}  // namespace

bool ReachesSqliteOdbcDriver(const ConnectionString& cs)
{
    return EngineOfDriverFile(DriverLibraryOf(cs)) == SqlEngine::SQLite;
}

Result<ConnectionString> OpeningExistingFilesOnly(const ConnectionString& cs)
{
    if (dialectOf(EngineOfDriverFile(DriverLibraryOf(cs))).driverFiles != DriverFiles::ExistingOnly) return cs;
    // Every pair is checked, not only Database, and the first offending key is the one the message
    // names.
    for (const ConnectionString::Pair& p : cs.pairs())
        if (p.value.contains(u';'))
            return errors::argumentsWrongType(
                QStringLiteral("ODBC"),
                QStringLiteral("The value of %1 holds ';'. The SQLite ODBC driver reads a value only up to the next "
                               "';', braces or not, and would take what follows as further settings.")
                    .arg(p.key));
    const QString database = cs.value(QStringLiteral("Database"));
    // isFile is false for a directory as well as for a missing path, so a directory named as the
    // database is refused too.
    if (namesAFile(database) && !QFileInfo(database).isFile())
        return errors::argumentsWrongType(
            QStringLiteral("ODBC"),
            QStringLiteral("The database file \"%1\" does not exist. A connection through the SQLite ODBC driver "
                           "opens only an existing database file; it never makes one.")
                .arg(database));
    ConnectionString out = cs;
    // Set last, so NoCreat ends up 1 whatever value the incoming string gave.
    out.set(QStringLiteral("NoCreat"), QStringLiteral("1"));
    return out;
}

ConnectionString ReadingRowsAsFetched(const ConnectionString& cs)
{
    // A string that names StepAPI keeps its own value, even one that turns it off.
    if (!ReachesSqliteOdbcDriver(cs) || cs.has(QStringLiteral("StepAPI"))) return cs;
    ConnectionString out = cs;
    out.set(QStringLiteral("StepAPI"), QStringLiteral("1"));
    return out;
}

}  // namespace tvl::odbc
