#pragma once
// Large results from PostgreSQL's ODBC driver. By default that driver receives a whole result
// before it hands over the first row, and holds it twice (the client library's copy and its own
// copy of every field), so a million rows cost several times their size. In its cursor mode it
// reads the rows in batches through a server-side cursor (DECLARE/FETCH) at the same speed, and a
// result costs the memory of one batch. The mode is the default of this system's connections to
// that driver (PostgreSQL's row of EngineDialect.h); a connection string that sets it (UseDeclareFetch, or its short key B6) or the
// batch size (Fetch, A7) keeps its own setting.
#include "platform/data/ConnectionString.h"

namespace tvl::odbc {

// Rows per batch in the cursor mode.
inline constexpr long kPostgresFetchRows = 10000;

// Puts a connection just opened (an SQLHDBC) to PostgreSQL's own ODBC driver into the cursor mode
// unless `given`, the host's connection string, sets it. A connection through any other driver is
// left as it is. Answers whether the mode was turned on.
bool usePostgresCursorFetch(void* dbc, const ConnectionString& given);

// Rows the driver of a connection to PostgreSQL reads per batch: 0 when its cursor mode is off (a
// query's whole result arrives when it runs), -1 when the driver does not tell.
long postgresBatchRows(void* dbc);

// Turns the cursor mode off for one statement whose rows nobody reads (an action statement, a
// SELECT ... INTO): the driver would declare a cursor over it, which PostgreSQL refuses for
// SELECT ... INTO or runs inside a transaction that the statement's end leaves open. The mode is
// back as the pause found it when the object ends, so a pause inside another (the provider's own
// statement after an action's) leaves the mode off until the outer one ends. Does nothing when
// `on` is false.
class CursorFetchPause {
public:
    CursorFetchPause(void* dbc, bool on);
    ~CursorFetchPause();
    CursorFetchPause(const CursorFetchPause&) = delete;
    CursorFetchPause& operator=(const CursorFetchPause&) = delete;

private:
    void* dbc_;
    bool paused_ = false;
};

}  // namespace tvl::odbc
