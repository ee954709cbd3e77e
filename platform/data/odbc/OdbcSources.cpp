/*
 * Lists what the ODBC driver manager has registered by walking its enumeration calls on the shared
 * environment handle: data sources through SQLDataSourcesW and drivers through SQLDriversW. Each
 * walk starts with a FIRST direction, switches to SQL_FETCH_NEXT, and stops at the first call that
 * does not succeed, which covers both the end of the list and any error. The driver lookups share
 * forEachDriver. DriverLibraryOf ties them together, resolving a connection string's Driver=
 * directly or its DSN through the data source's description.
 */
#include "OdbcSources.h"

#include "OdbcEnvironment.h"

#include <algorithm>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace tvl::odbc {
namespace {

// Turns a wide buffer and the character count the driver manager reported into a string. The count
// is clamped to one less than the capacity, so a truncated name (reported longer than the buffer)
// or a negative count never reads past the buffer or its terminator. For example, 600 with
// capacity 512 gives 511 characters.
QString fromWide(const SQLWCHAR* text, SQLSMALLINT chars, int capacity)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), qBound(0, int(chars), capacity - 1));
}

}  // namespace

std::vector<OdbcDataSource> DataSources()
{
    std::vector<OdbcDataSource> out;
    auto env = static_cast<SQLHENV>(environment());
    if (!env) return out;
    // Two passes, user sources first and system ones second, each restarting from its own first
    // entry.
    for (SQLUSMALLINT first : {SQLUSMALLINT(SQL_FETCH_FIRST_USER), SQLUSMALLINT(SQL_FETCH_FIRST_SYSTEM)}) {
        SQLUSMALLINT direction = first;
        for (;;) {
            SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1] = {};
            SQLWCHAR description[512] = {};
            SQLSMALLINT nameLength = 0, descriptionLength = 0;
            const SQLRETURN rc = SQLDataSourcesW(env, direction, name, SQL_MAX_DSN_LENGTH + 1, &nameLength, description,
                                                 512, &descriptionLength);
            if (!SQL_SUCCEEDED(rc)) break;
            // Set only after a success, so the next call continues the same list instead of
            // restarting it.
            direction = SQL_FETCH_NEXT;
            OdbcDataSource source{fromWide(name, nameLength, SQL_MAX_DSN_LENGTH + 1),
                                  fromWide(description, descriptionLength, 512)};
            // A name already listed, compared without case, is skipped, so a system source with
            // the same name as a user one never appears; empty names are dropped too.
            const bool known = std::any_of(out.begin(), out.end(), [&](const OdbcDataSource& s) {
                return s.name.compare(source.name, Qt::CaseInsensitive) == 0;
            });
            if (!source.name.isEmpty() && !known) out.push_back(std::move(source));
        }
    }
    return out;
}

namespace {

// Calls f(name, attributes) for each registered driver, in the driver manager's order; the
// attributes are its "key=value" settings (Driver=<library> among them).
template <class F>
void forEachDriver(F f)
{
    auto env = static_cast<SQLHENV>(environment());
    if (!env) return;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLWCHAR name[512] = {};
        SQLWCHAR attributes[2048] = {};
        SQLSMALLINT nameLength = 0, attributesLength = 0;
        // The attributes arrive as key=value entries separated by NUL characters, which the split
        // below turns into a list; anything past 2047 characters is cut.
        const SQLRETURN rc = SQLDriversW(env, direction, name, 512, &nameLength, attributes, 2048, &attributesLength);
        if (!SQL_SUCCEEDED(rc)) break;
        direction = SQL_FETCH_NEXT;
        f(fromWide(name, nameLength, 512),
          fromWide(attributes, attributesLength, 2048).split(QChar(u'\0'), Qt::SkipEmptyParts));
    }
}

}  // namespace

QStringList Drivers()
{
    QStringList out;
    forEachDriver([&out](const QString& driver, const QStringList&) {
        // A name repeated in any case is kept once, at its first position.
        if (!driver.isEmpty() && !out.contains(driver, Qt::CaseInsensitive)) out << driver;
    });
    return out;
}

QString DriverLibrary(const QString& driverName)
{
    QString library;
    forEachDriver([&](const QString& driver, const QStringList& attributes) {
        // The first matching driver that yields a library ends the search; a match without a
        // Driver= entry leaves it open for a later match.
        if (!library.isEmpty() || driver.compare(driverName, Qt::CaseInsensitive) != 0) return;
        for (const QString& a : attributes)
            if (a.section(u'=', 0, 0).trimmed().compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0)
                library = a.section(u'=', 1).trimmed();
    });
    return library;
}

QString RegisteredDriver(const QString& value)
{
    const QString name = value.trimmed();
    QString registered;
    forEachDriver([&](const QString& driver, const QStringList&) {
        // The first case-insensitive match wins, and the driver manager's own spelling is returned
        // rather than the caller's.
        if (registered.isEmpty() && !driver.isEmpty() && driver.compare(name, Qt::CaseInsensitive) == 0)
            registered = driver;
    });
    return registered;
}

QString DriverLibraryOf(const ConnectionString& cs)
{
    // Driver= takes precedence over DSN= when both are given; an unregistered driver gives an
    // empty string rather than falling back to the DSN.
    if (cs.has(QStringLiteral("Driver"))) return DriverLibrary(cs.value(QStringLiteral("Driver")).trimmed());
    const QString dsn = cs.value(QStringLiteral("DSN")).trimmed();
    if (dsn.isEmpty()) return {};
    // Data sources are read anew here, and the first name matching without case decides; an
    // unknown DSN gives an empty string.
    for (const OdbcDataSource& s : DataSources()) {
        if (s.name.compare(dsn, Qt::CaseInsensitive) != 0) continue;
        // The driver manager describes a data source by its driver's name, or by the library
        // its configuration names directly.
        const QString library = DriverLibrary(s.driver);
        return library.isEmpty() ? s.driver : library;
    }
    return {};
}

}  // namespace tvl::odbc
