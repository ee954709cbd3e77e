/*
 * Keeps the process's single ODBC environment handle and tells which engine's driver serves a
 * connection, judged by the driver file name the connection reports.
 */
#include "OdbcEnvironment.h"

#include "platform/data/EngineDialect.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace tvl::odbc {

void* environment()
{
    // A function-local static, so the handle is made once even when threads make their first call
    // together.
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

SqlEngine EngineOfConnectionDriver(void* dbc)
{
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(static_cast<SQLHDBC>(dbc), SQL_DRIVER_NAME, name, sizeof name, &length)))
        return SqlEngine::Other;
    // The length is in bytes, so it is halved to characters and capped at 127 to stay within the
    // buffer when the name was cut.
    return EngineOfDriverFile(QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qMin<int>(length / 2, 127)));
}

}  // namespace tvl::odbc
