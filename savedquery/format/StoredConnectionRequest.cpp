/*
 * Turns what a master stores into the request a connection is made with: an alternative string
 * replaces everything stored, otherwise the stored string loses any Mode=ReadWriteCreate pair and
 * its timeout cells become seconds.
 */
#include "savedquery/format/StoredConnectionRequest.h"

#include "platform/data/ConnectionString.h"
#include "platform/data/TimeoutSeconds.h"

namespace tvl::savedquery {

namespace {

// The stored string without a pair that would create its database file.
QString withoutCreate(const QString& text)
{
    Result<ConnectionString> parsed = ConnectionString::parse(text);
    if (!parsed) return text;  // the data layer refuses it with its own message
    const QString mode = parsed->value(QStringLiteral("Mode")).simplified();
    // Any other Mode, or none, returns the text exactly as stored; only ReadWriteCreate, matched
    // ignoring case once its spaces are simplified, is rebuilt without the pair.
    if (mode.compare(QLatin1String("ReadWriteCreate"), Qt::CaseInsensitive) != 0) return text;
    ConnectionString cs = parsed.value();
    cs.remove(QStringLiteral("Mode"));
    return cs.toString(true);
}

}  // namespace

int TimeoutOfCell(const QString& cell) { return TimeoutSeconds(cell).value_or(0); }

std::optional<ConnectRequest> ConnectionToMake(const StoredConnection& stored, const QString& altConnection)
{
    if (stored.connectionString.isEmpty()) return std::nullopt;
    ConnectRequest r;
    if (!altConnection.isEmpty()) {
        r.connectionString = altConnection;
        return r;
    }
    r.connectionString = withoutCreate(stored.connectionString);
    r.connectionTimeout = TimeoutOfCell(stored.connectionTimeout);
    r.commandTimeout = TimeoutOfCell(stored.commandTimeout);
    r.userId = stored.userId;
    r.password = stored.password;
    return r;
}

}  // namespace tvl::savedquery
