#pragma once
// Reading a query's rows in blocks: every column bound to an array of a few hundred rows, so one
// fetch call brings a block instead of one call per row and one more per cell. Through PostgreSQL's
// driver that halves the cost of a large result. A cell a bound array cannot hold as it is (a text
// longer than its buffer, a binary value, a date the driver could not give, a row the driver marked
// in error) is read again on its own, the way a row fetched alone is read.
#include "OdbcTypes.h"
#include "platform/data/Recordset.h"

#include <atomic>
#include <functional>
#include <vector>

namespace tvl::odbc {

// Whether the driver of a connection (an SQLHDBC) lets the cells of a fetched block be read one by
// one (SQLSetPos to the row, then SQLGetData), as the block reads need for the cells above.
bool blockReadsSupported(void* dbc);

// Rows per block for a driver that reads batchRows rows per batch from the server (0: the whole
// result at once; -1: unknown). A block never spans two batches, so each fetch call waits for one
// batch at most, as one-row fetches do. 1 means: no blocks.
unsigned long rowsPerBlock(long batchRows);

// Reads column `column` of the row the statement is positioned on into the row being written, as a
// row fetched alone is read.
using CellReader = std::function<void(int column)>;

// One fetch call on a statement (an SQLHSTMT), answering the driver's return code.
using FetchCall = std::function<short(void* stmt)>;

// How the reads meet a cancel: the flag a cancel sets, and the fetch call, made so that a cancel
// can reach it while it waits for the server.
struct FetchCalls {
    const std::atomic<bool>& cancel;
    FetchCall fetch;
};

// The rows of an executed statement (an SQLHSTMT) with result columns, blockRows at a time (more
// than 1), each column read as its class says (readClassOf), into writer, up to maxRecords (0: all); answers 'cancelled' once `calls.cancel` is set,
// and fetchFailed() when a fetch fails. The driver must answer Null only for Null values of a typed column (a driver that gives
// Null for a value it cannot convert needs the one-row reads). The statement's bindings and block
// size are reset at the end.
Status fetchBlocks(void* stmt, unsigned long blockRows, Recordset::RowWriter& writer,
                   const std::vector<ValueClass>& classes, long maxRecords, const FetchCalls& calls,
                   const CellReader& readCell, const QString& source, const std::function<Status()>& fetchFailed);

}  // namespace tvl::odbc
