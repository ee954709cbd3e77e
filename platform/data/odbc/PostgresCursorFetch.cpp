#include "PostgresCursorFetch.h"

#include "OdbcEnvironment.h"
#include "platform/data/EngineDialect.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace tvl::odbc {
namespace {

// The driver's own connection attributes for its cursor mode and batch size: the same settings as
// the connection string's keys, changeable after the connection is made.
constexpr SQLINTEGER kAttrUseDeclareFetch = 65539;
constexpr SQLINTEGER kAttrFetchRows = 65541;

// Whether the connection's driver is one whose engine's row reads results in batches.
bool readsThroughCursor(SQLHDBC dbc)
{
    return dialectOf(EngineOfConnectionDriver(dbc)).resultFetch == ResultFetch::CursorBatches;
}

}  // namespace

bool usePostgresCursorFetch(void* handle, const ConnectionString& given)
{
    auto dbc = static_cast<SQLHDBC>(handle);
    if (given.has(QStringLiteral("UseDeclareFetch")) || given.has(QStringLiteral("B6")) || !readsThroughCursor(dbc))
        return false;
    // A driver that does not know the attributes refuses them and keeps its default mode.
    if (!SQL_SUCCEEDED(SQLSetConnectAttrW(dbc, kAttrUseDeclareFetch, reinterpret_cast<SQLPOINTER>(SQLLEN(1)), 0)))
        return false;
    if (!given.has(QStringLiteral("Fetch")) && !given.has(QStringLiteral("A7")))
        SQLSetConnectAttrW(dbc, kAttrFetchRows, reinterpret_cast<SQLPOINTER>(SQLLEN(kPostgresFetchRows)), 0);
    return true;
}

long postgresBatchRows(void* handle)
{
    auto dbc = static_cast<SQLHDBC>(handle);
    SQLINTEGER cursorMode = 0, rows = 0;  // the driver answers both in 32 bits
    if (!SQL_SUCCEEDED(SQLGetConnectAttrW(dbc, kAttrUseDeclareFetch, &cursorMode, sizeof cursorMode, nullptr)))
        return -1;
    if (cursorMode == 0) return 0;
    if (!SQL_SUCCEEDED(SQLGetConnectAttrW(dbc, kAttrFetchRows, &rows, sizeof rows, nullptr)) || rows <= 0) return -1;
    return long(rows);
}

CursorFetchPause::CursorFetchPause(void* dbc, bool on) : dbc_(dbc)
{
    if (!on) return;
    // A pause inside another finds the mode off and leaves it so.
    SQLINTEGER mode = 0;  // the driver answers in 32 bits
    if (!SQL_SUCCEEDED(
            SQLGetConnectAttrW(static_cast<SQLHDBC>(dbc_), kAttrUseDeclareFetch, &mode, sizeof mode, nullptr)) ||
        mode == 0)
        return;
    paused_ = SQL_SUCCEEDED(SQLSetConnectAttrW(static_cast<SQLHDBC>(dbc_), kAttrUseDeclareFetch,
                                               reinterpret_cast<SQLPOINTER>(SQLLEN(0)), 0));
}

CursorFetchPause::~CursorFetchPause()
{
    if (paused_)
        SQLSetConnectAttrW(static_cast<SQLHDBC>(dbc_), kAttrUseDeclareFetch, reinterpret_cast<SQLPOINTER>(SQLLEN(1)),
                           0);
}

}  // namespace tvl::odbc
