#include "UntrustedConnection.h"

#include "ConnectionString.h"
#include "DataErrors.h"
#include "odbc/OdbcSources.h"
#include "odbc/SqliteOdbc.h"

#include <array>

namespace tvl {
namespace {

const QString kSource = QStringLiteral("Connection String");

struct RefusedKey {
    const char* key;
    const char* why;
};

// Keys that make a driver or its driver manager load a library or run statements, whoever's
// driver reads them (the settings-file keys are refused beside them).
constexpr std::array kRefused = {
    RefusedKey{"LoadExt", "it loads libraries into the program"},
    RefusedKey{"Setup", "it names a library to load"},
    RefusedKey{"ConnSettings", "it runs statements when the connection opens"},
    RefusedKey{"A6", "it runs statements when the connection opens"},
    RefusedKey{"pqopt", "it hands options to the database client library"},
    RefusedKey{"D5", "it hands options to the database client library"},
    RefusedKey{"TranslationDLL", "it names a translation library to load"},
    RefusedKey{"TranslationName", "it names a translation library to load"},
    RefusedKey{"TranslationOption", "it configures a translation library"},
    RefusedKey{"TranslateDLL", "it names a translation library to load"},
    RefusedKey{"TranslateLib", "it names a translation library to load"},
};

// Kept keys, under the name the kept string gives them.
constexpr std::array kSqliteKeys = {"Data Source", "Mode"};
constexpr std::array kOdbcKeys = {"DSN", "Driver", "Server", "Port", "Database", "SSLMode"};

bool is(const QString& key, const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

Status refused(const QString& key, const QString& why)
{
    return errors::argumentsWrongType(
        kSource, QStringLiteral("The stored connection string is not used: its key %1 is not accepted from a file "
                                "you did not save yourself, because %2.")
                     .arg(key, why));
}

// The usual name of a kept key, or "" for a key that is left out.
QString keptName(const QString& key, bool sqlite)
{
    if (is(key, "Provider")) return QStringLiteral("Provider");
    if (sqlite) {
        for (const char* k : kSqliteKeys)
            if (is(key, k)) return QLatin1String(k);
        return {};
    }
    for (const char* k : kOdbcKeys)
        if (is(key, k)) return QLatin1String(k);
    if (ConnectionString::isUserKey(key)) return QStringLiteral("UID");
    if (is(key, "PWD") || is(key, "Password")) return QStringLiteral("PWD");
    return {};
}

// The SQLite ODBC driver reads a database name that begins with "file:" as a URI, whose
// parameters change how the file is opened (no locking, another file system layer, another mode).
bool isSqliteUri(const QString& value)
{
    return value.trimmed().startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

// The value one pair keeps (for Driver=, the registered driver's name as the driver manager lists
// it, so that the name checked is the name loaded), or why the pair refuses the whole string.
// sqliteDriver: the string reaches the SQLite ODBC driver.
Result<QString> keptValue(const QString& key, const QString& value, bool sqlite, bool sqliteDriver)
{
    for (const RefusedKey& r : kRefused)
        if (is(key, r.key)) return refused(key, QLatin1String(r.why));
    if (ConnectionString::isSettingsFileKey(key))
        return refused(key, QStringLiteral("it reads or writes a connection settings file"));
    if (sqlite) return value;  // the provider reads a Data Source as a plain path, "file:..." too
    if (!keptName(key, sqlite).isEmpty() && value.contains(u';'))
        return refused(key, QStringLiteral("its value holds ';', which a driver reads as the start of another key"));
    if (sqliteDriver && is(key, "Database") && isSqliteUri(value))
        return refused(key, QStringLiteral("it is a URI, whose parameters would change how the database file is "
                                           "opened"));
    if (!is(key, "Driver")) return value;
    if (ConnectionString::isDriverPath(value))
        return refused(key, QStringLiteral("it names a file to load instead of a registered driver"));
    const QString registered = odbc::RegisteredDriver(value);
    if (registered.isEmpty())
        return refused(key, QStringLiteral("\"%1\" is no registered driver, and the driver manager would load "
                                           "a library of that name")
                                .arg(value));
    return registered;
}

}  // namespace

Result<KeptConnection> KeepBuilderPairs(const QString& text)
{
    Result<std::vector<ConnectionString::Pair>> parsed = ConnectionString::parsePairs(text);
    if (!parsed) return parsed.status();
    const std::vector<ConnectionString::Pair>& pairs = parsed.value();

    QString provider;
    for (const ConnectionString::Pair& p : pairs)
        if (is(p.key.simplified(), "Provider")) provider = p.value.trimmed();
    const bool sqlite = provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
    if (!sqlite && !provider.isEmpty() && provider.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) != 0)
        return errors::providerNotFound(
            kSource, QStringLiteral("The stored connection string names a provider other than SQLite and ODBC."));
    ConnectionString all;
    for (const ConnectionString::Pair& p : pairs) all.set(p.key.simplified(), p.value);
    const bool sqliteDriver = !sqlite && odbc::ReachesSqliteOdbcDriver(all);

    KeptConnection out;
    ConnectionString kept;
    for (const ConnectionString::Pair& p : pairs) {
        const QString key = p.key.simplified();
        const Result<QString> value = keptValue(key, p.value, sqlite, sqliteDriver);
        if (!value) return value.status();
        const QString name = keptName(key, sqlite);
        if (name.isEmpty()) {
            if (!out.leftOut.contains(key, Qt::CaseInsensitive)) out.leftOut << key;
            continue;
        }
        if (kept.has(name) && kept.value(name) != value.value())
            return refused(key, QStringLiteral("it is given twice with different values"));
        kept.set(name, value.value());
    }
    out.connectionString = kept.toString(true);
    return out;
}

}  // namespace tvl
