/*
 * Splits a connection string into the builder's boxes (kind, file, DSN, driver, server, database,
 * user, password) plus the remaining pairs, and joins boxes and pairs back into a string.
 * ReadConnectionParts parses the text, sets the kind, then files each pair. BuildConnectionString
 * writes the kind's own boxes first, then each extra pair after checkExtraKey. The password box is
 * read but never written back, and a password among the extras is refused, so a built string holds
 * no password. CreateSqliteFile uses the same pair writer to create a missing database file.
 */
#include "ConnectionParts.h"

#include "Connection.h"
#include "DataErrors.h"
#include "Provider.h"

#include <QFileInfo>
#include <QStringList>

namespace tvl {
namespace {

const QString kSource = QStringLiteral("Connection String");

Status partError(const QString& text) { return errors::argumentsWrongType(kSource, text); }

bool is(const QString& key, const char* name)
{
    // simplified() makes " Data   Source " match "Data Source", in any case.
    return key.simplified().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Keys the builder writes from its own boxes, for the given kind.
bool hasOwnBox(const QString& key, ConnectionKind kind)
{
    if (is(key, "Provider") || is(key, "DSN") || is(key, "Driver")) return true;
    if (kind == ConnectionKind::Sqlite) return is(key, "Data Source");
    // Only the ODBC kinds own Server, Database and the user keys.
    return is(key, "Server") || is(key, "Database") || ConnectionString::isUserKey(key);
}

void append(QString& out, const QString& key, const QString& value, bool braced = false)
{
    if (!out.isEmpty()) out += u';';
    // Only the Driver value is written braced.
    out += key + u'=' + ConnectionString::quoteValue(value, braced);
}

// The kind a parsed string names through its provider and its DSN or Driver key; kind is left as
// it was for a string without any pairs.
Status readKind(const ConnectionString& cs, ConnectionKind& kind)
{
    const QString provider = cs.value(QStringLiteral("Provider")).trimmed();
    if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        kind = ConnectionKind::Sqlite;
        return {};
    }
    // A Provider other than SQLite or ODBC is refused.
    if (!provider.isEmpty() && provider.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) != 0)
        return errors::providerNotFound(
            kSource, QStringLiteral("The connection string names a provider other than SQLite and ODBC."));
    // A DSN takes precedence over a Driver. Provider=ODBC with neither key counts as OdbcDriver.
    if (cs.has(QStringLiteral("DSN")))
        kind = ConnectionKind::OdbcDsn;
    else if (cs.has(QStringLiteral("Driver")) || !provider.isEmpty())
        kind = ConnectionKind::OdbcDriver;
    else if (!cs.pairs().empty())
        return errors::providerNotFound(
            kSource, QStringLiteral("The connection string names no provider, data source or driver."));
    return {};
}

// The field of parts an ODBC key fills, or null for a key kept among the other settings.
QString* odbcField(ConnectionParts& parts, const QString& key)
{
    if (is(key, "DSN")) return &parts.dsn;
    if (is(key, "Driver")) return &parts.driver;
    if (is(key, "Server")) return &parts.server;
    if (is(key, "Database")) return &parts.database;
    if (ConnectionString::isUserKey(key)) return &parts.user;
    return nullptr;
}

// Puts one pair of a parsed string into its box, or among the other settings.
void readPair(ConnectionParts& parts, const ConnectionString::Pair& p)
{
    // The Provider pair is dropped because the kind already records it.
    if (is(p.key, "Provider")) return;
    QString* field = nullptr;
    // The password key is tested before the kind, so it fills the password box for every kind. For
    // SQLite, Server or Database becomes an extra pair.
    if (ConnectionString::isPasswordKey(p.key))
        field = &parts.password;
    else if (parts.kind == ConnectionKind::Sqlite)
        field = is(p.key, "Data Source") ? &parts.file : nullptr;
    else
        field = odbcField(parts, p.key);
    // A key given twice keeps its last value in its box.
    if (field)
        *field = p.value;
    else
        parts.extra.push_back(p);
}

// Writes the keys of the kind's own boxes.
Status appendOwnBoxes(QString& out, const ConnectionParts& parts)
{
    switch (parts.kind) {
    case ConnectionKind::Sqlite:
        // SQLite returns here, so server, database and user are never written for it.
        if (parts.file.isEmpty()) return partError(QStringLiteral("Choose the database file."));
        append(out, QStringLiteral("Provider"), QStringLiteral("SQLite"));
        append(out, QStringLiteral("Data Source"), parts.file);
        return {};
    case ConnectionKind::OdbcDsn:
        if (parts.dsn.trimmed().isEmpty()) return partError(QStringLiteral("Choose a data source name."));
        append(out, QStringLiteral("DSN"), parts.dsn);
        break;
    case ConnectionKind::OdbcDriver:
        if (parts.driver.trimmed().isEmpty()) return partError(QStringLiteral("Choose a driver."));
        if (ConnectionString::isDriverPath(parts.driver))
            return partError(QStringLiteral("The driver must be the name of a registered driver, not a file path."));
        append(out, QStringLiteral("Driver"), parts.driver, true);
        break;
    }
    if (!parts.server.isEmpty()) append(out, QStringLiteral("Server"), parts.server);
    if (!parts.database.isEmpty()) append(out, QStringLiteral("Database"), parts.database);
    // The user is always written as UID, whichever user key it was read from.
    if (!parts.user.isEmpty()) append(out, QStringLiteral("UID"), parts.user);
    return {};
}

// Refuses a name among the other settings that is malformed, unsafe or belongs to a box.
Status checkExtraKey(const QString& key, ConnectionKind kind, const QStringList& seen)
{
    // These characters would break the Key=Value; syntax of the built string.
    if (key.contains(u'=') || key.contains(u';') || key.contains(u'{') || key.contains(u'}'))
        return partError(QStringLiteral("The setting name \"%1\" cannot hold '=', ';' or braces.").arg(key));
    if (ConnectionString::isSettingsFileKey(key))
        return partError(
            QStringLiteral("%1 is not accepted: it reads or writes a connection settings file.").arg(key.toUpper()));
    if (ConnectionString::isPasswordKey(key))
        return partError(QStringLiteral("A password is not kept in the connection string: give it in the "
                                        "Password box."));
    if (hasOwnBox(key, kind))
        return partError(QStringLiteral("\"%1\" is set by its own box, not among the other settings.").arg(key));
    // Duplicates are found on simplified names, ignoring case.
    if (seen.contains(key.simplified(), Qt::CaseInsensitive))
        return partError(QStringLiteral("The setting \"%1\" is given twice.").arg(key));
    return {};
}

}  // namespace

Result<ConnectionParts> ReadConnectionParts(const QString& text)
{
    ConnectionParts parts;
    Result<ConnectionString> parsed = ConnectionString::parse(text);
    if (!parsed) return parsed.status();
    const ConnectionString& cs = parsed.value();
    if (Status kind = readKind(cs, parts.kind); !kind) return kind;
    for (const ConnectionString::Pair& p : cs.pairs()) readPair(parts, p);
    return parts;
}

Result<QString> BuildConnectionString(const ConnectionParts& parts)
{
    QString out;
    if (Status own = appendOwnBoxes(out, parts); !own) return own;

    QStringList seen;
    for (const ConnectionString::Pair& p : parts.extra) {
        const QString key = p.key.trimmed();
        if (key.isEmpty()) {
            // A row with neither a name nor a value is skipped.
            if (p.value.isEmpty()) continue;  // an empty row
            return partError(QStringLiteral("A value among the other settings has no name."));
        }
        if (Status checked = checkExtraKey(key, parts.kind, seen); !checked) return checked;
        seen << key.simplified();
        append(out, key, p.value);
    }
    return out;
}

Status CreateSqliteFile(const QString& file)
{
    // An existing file is left as it is, and success is returned without opening it.
    if (QFileInfo::exists(file)) return {};
    ConnectionPtr c = Connection::create();
    QString text;
    append(text, QStringLiteral("Provider"), QStringLiteral("SQLite"));
    append(text, QStringLiteral("Data Source"), file);
    append(text, QStringLiteral("Mode"), QStringLiteral("ReadWriteCreate"));
    if (Status st = c->Open(text); st.failed()) return st;
    // The file is created by the ReadWriteCreate open. Close's status is returned.
    return c->Close();
}

}  // namespace tvl
