#include "DriverConnectText.h"

#include "OdbcSources.h"
#include "platform/data/DataErrors.h"
#include "platform/data/EngineDialect.h"

namespace tvl::odbc {
namespace {

// The keys whose values the PostgreSQL driver decodes: the password, and the statements it runs
// and the options it hands on when it connects (under their long and short names). Braced, such
// a value is taken as it stands, ';' included.
bool decodedByDriver(const QString& key)
{
    if (ConnectionString::isPasswordKey(key)) return true;
    for (const char* name : {"ConnSettings", "A6", "pqopt", "D5"})
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

Result<QString> DriverConnectText(const ConnectionString& cs)
{
    const EngineDialect& driver = dialectOf(EngineOfDriverFile(DriverLibraryOf(cs)));
    ConnectionString named = cs;
    if (const QString registered = RegisteredDriver(cs.value(QStringLiteral("Driver"))); !registered.isEmpty())
        named.set(QStringLiteral("Driver"), registered);
    if (driver.driverValues == DriverValues::Braced) return named.toOdbcString();

    QString out;
    for (const ConnectionString::Pair& p : named.pairs()) {
        if (driver.driverValues == DriverValues::AsTypedDecodedBraced && decodedByDriver(p.key)) {
            out += p.key + u'=' + ConnectionString::quoteValue(p.value, true) + u';';
            continue;
        }
        if (p.value.contains(u';') || p.value.startsWith(u'{'))
            return errors::argumentsWrongType(
                QStringLiteral("ODBC"),
                QStringLiteral("The value of %1 cannot be given to the %2 ODBC driver: it %3. That driver reads a "
                               "value up to the next ';' as it stands, braces included.")
                    .arg(p.key, QLatin1String(driver.name),
                         p.value.contains(u';') ? QStringLiteral("holds ';'") : QStringLiteral("begins with '{'")));
        out += p.key + u'=' + p.value + u';';
    }
    return out;
}

}  // namespace tvl::odbc
