#include "OdbcSources.h"

#include "OdbcEnvironment.h"

#include <algorithm>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace tvl::odbc {
namespace {

QString fromWide(const SQLWCHAR* text, SQLSMALLINT chars, int capacity)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), qBound(0, int(chars), capacity - 1));
}

}  // namespace

std::vector<OdbcDataSource> DataSources()
{
    std::vector<OdbcDataSource> out;
    auto env = static_cast<SQLHENV>(environment());
    if (!env)
        return out;
    for (SQLUSMALLINT first : {SQLUSMALLINT(SQL_FETCH_FIRST_USER), SQLUSMALLINT(SQL_FETCH_FIRST_SYSTEM)}) {
        SQLUSMALLINT direction = first;
        for (;;) {
            SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1] = {};
            SQLWCHAR description[512] = {};
            SQLSMALLINT nameLength = 0, descriptionLength = 0;
            const SQLRETURN rc = SQLDataSourcesW(env, direction, name, SQL_MAX_DSN_LENGTH + 1, &nameLength, description,
                                                 512, &descriptionLength);
            if (!SQL_SUCCEEDED(rc))
                break;
            direction = SQL_FETCH_NEXT;
            OdbcDataSource source{fromWide(name, nameLength, SQL_MAX_DSN_LENGTH + 1),
                                  fromWide(description, descriptionLength, 512)};
            const bool known = std::any_of(out.begin(), out.end(), [&](const OdbcDataSource& s) {
                return s.name.compare(source.name, Qt::CaseInsensitive) == 0;
            });
            if (!source.name.isEmpty() && !known)
                out.push_back(std::move(source));
        }
    }
    return out;
}

QStringList Drivers()
{
    QStringList out;
    auto env = static_cast<SQLHENV>(environment());
    if (!env)
        return out;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLWCHAR name[512] = {};
        SQLWCHAR attributes[2048] = {};
        SQLSMALLINT nameLength = 0, attributesLength = 0;
        const SQLRETURN rc = SQLDriversW(env, direction, name, 512, &nameLength, attributes, 2048, &attributesLength);
        if (!SQL_SUCCEEDED(rc))
            break;
        direction = SQL_FETCH_NEXT;
        const QString driver = fromWide(name, nameLength, 512);
        if (!driver.isEmpty() && !out.contains(driver, Qt::CaseInsensitive))
            out << driver;
    }
    return out;
}

}  // namespace tvl::odbc
