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
    return key.simplified().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Keys the builder writes from its own boxes, for the given kind.
bool hasOwnBox(const QString& key, ConnectionKind kind)
{
    if (is(key, "Provider") || is(key, "DSN") || is(key, "Driver")) return true;
    if (kind == ConnectionKind::Sqlite) return is(key, "Data Source");
    return is(key, "Server") || is(key, "Database") || ConnectionString::isUserKey(key);
}

void append(QString& out, const QString& key, const QString& value, bool braced = false)
{
    if (!out.isEmpty()) out += u';';
    out += key + u'=' + ConnectionString::quoteValue(value, braced);
}

}  // namespace

Result<ConnectionParts> ReadConnectionParts(const QString& text)
{
    ConnectionParts parts;
    Result<ConnectionString> parsed = ConnectionString::parse(text);
    if (!parsed) return parsed.status();
    const ConnectionString& cs = parsed.value();
    const QString provider = cs.value(QStringLiteral("Provider")).trimmed();
    if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        parts.kind = ConnectionKind::Sqlite;
    } else if (provider.isEmpty() || provider.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0) {
        if (cs.has(QStringLiteral("DSN")))
            parts.kind = ConnectionKind::OdbcDsn;
        else if (cs.has(QStringLiteral("Driver")) || !provider.isEmpty())
            parts.kind = ConnectionKind::OdbcDriver;
        else if (!cs.pairs().empty())
            return errors::providerNotFound(
                kSource, QStringLiteral("The connection string names no provider, data source or driver."));
    } else {
        return errors::providerNotFound(
            kSource, QStringLiteral("The connection string names a provider other than SQLite and ODBC."));
    }

    for (const ConnectionString::Pair& p : cs.pairs()) {
        if (is(p.key, "Provider")) continue;
        if (ConnectionString::isPasswordKey(p.key))
            parts.password = p.value;
        else if (parts.kind == ConnectionKind::Sqlite && is(p.key, "Data Source"))
            parts.file = p.value;
        else if (parts.kind != ConnectionKind::Sqlite && is(p.key, "DSN"))
            parts.dsn = p.value;
        else if (parts.kind != ConnectionKind::Sqlite && is(p.key, "Driver"))
            parts.driver = p.value;
        else if (parts.kind != ConnectionKind::Sqlite && is(p.key, "Server"))
            parts.server = p.value;
        else if (parts.kind != ConnectionKind::Sqlite && is(p.key, "Database"))
            parts.database = p.value;
        else if (parts.kind != ConnectionKind::Sqlite && ConnectionString::isUserKey(p.key))
            parts.user = p.value;
        else
            parts.extra.push_back(p);
    }
    return parts;
}

Result<QString> BuildConnectionString(const ConnectionParts& parts)
{
    QString out;
    switch (parts.kind) {
    case ConnectionKind::Sqlite:
        if (parts.file.isEmpty()) return partError(QStringLiteral("Choose the database file."));
        append(out, QStringLiteral("Provider"), QStringLiteral("SQLite"));
        append(out, QStringLiteral("Data Source"), parts.file);
        break;
    case ConnectionKind::OdbcDsn:
        if (parts.dsn.trimmed().isEmpty()) return partError(QStringLiteral("Choose a data source name."));
        append(out, QStringLiteral("DSN"), parts.dsn);
        break;
    case ConnectionKind::OdbcDriver:
        if (parts.driver.trimmed().isEmpty()) return partError(QStringLiteral("Choose a driver."));
        if (parts.driver.contains(u'/') || parts.driver.contains(u'\\'))
            return partError(QStringLiteral("The driver must be the name of a registered driver, not a file path."));
        append(out, QStringLiteral("Driver"), parts.driver, true);
        break;
    }
    if (parts.kind != ConnectionKind::Sqlite) {
        if (!parts.server.isEmpty()) append(out, QStringLiteral("Server"), parts.server);
        if (!parts.database.isEmpty()) append(out, QStringLiteral("Database"), parts.database);
        if (!parts.user.isEmpty()) append(out, QStringLiteral("UID"), parts.user);
    }

    QStringList seen;
    for (const ConnectionString::Pair& p : parts.extra) {
        const QString key = p.key.trimmed();
        if (key.isEmpty()) {
            if (p.value.isEmpty()) continue;  // an empty row
            return partError(QStringLiteral("A value among the other settings has no name."));
        }
        if (key.contains(u'=') || key.contains(u';') || key.contains(u'{') || key.contains(u'}'))
            return partError(QStringLiteral("The setting name \"%1\" cannot hold '=', ';' or braces.").arg(key));
        if (is(key, "FILEDSN") || is(key, "SAVEFILE"))
            return partError(QStringLiteral("%1 is not accepted: it reads or writes a connection settings file.")
                                 .arg(key.toUpper()));
        if (ConnectionString::isPasswordKey(key))
            return partError(QStringLiteral("A password is not kept in the connection string: give it in the "
                                            "Password box."));
        if (hasOwnBox(key, parts.kind))
            return partError(QStringLiteral("\"%1\" is set by its own box, not among the other settings.").arg(key));
        if (seen.contains(key.simplified(), Qt::CaseInsensitive))
            return partError(QStringLiteral("The setting \"%1\" is given twice.").arg(key));
        seen << key.simplified();
        append(out, key, p.value);
    }
    return out;
}

Status CreateSqliteFile(const QString& file)
{
    if (QFileInfo::exists(file)) return {};
    ConnectionPtr c = Connection::create();
    QString text;
    append(text, QStringLiteral("Provider"), QStringLiteral("SQLite"));
    append(text, QStringLiteral("Data Source"), file);
    append(text, QStringLiteral("Mode"), QStringLiteral("ReadWriteCreate"));
    if (Status st = c->Open(text); st.failed()) return st;
    return c->Close();
}

}  // namespace tvl
