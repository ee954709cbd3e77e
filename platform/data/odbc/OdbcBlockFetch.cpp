#include "OdbcBlockFetch.h"

#include "OdbcTypes.h"
#include "platform/data/DataErrors.h"

#include <algorithm>
#include <cstring>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <vector>

namespace tvl::odbc {
namespace {

// Rows per block at most: the buffers of a wide row stay within a few hundred kilobytes.
constexpr SQLULEN kBlockRows = 256;
// Characters a text column's buffer holds per row (fewer when the column is declared shorter);
// a longer value is read again on its own.
constexpr SQLULEN kTextChars = 255;
// Bytes an exact number's text buffer holds per row: 40 digits, a sign and a point; a longer value
// (up to PostgreSQL's thousand digits) is read again on its own.
constexpr SQLLEN kDecimalBytes = 48;

// One bound column: its values of a block, kWidth bytes apart, and their length indicators.
struct BoundColumn {
    ValueClass kind = ValueClass::Text;
    SQLLEN width = 0;  // bytes per value; 0: not bound (read on its own)
    std::vector<unsigned char> values;
    std::vector<SQLLEN> indicators;
};

// Puts the statement back to one row per fetch and no bindings, whatever the reads did.
struct BlockReset {
    SQLHSTMT stmt;
    ~BlockReset()
    {
        SQLFreeStmt(stmt, SQL_UNBIND);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
    }
};

// Binds column c (0-based) of a field of the given type; false when the driver refuses.
bool bindColumn(SQLHSTMT stmt, int c, ValueClass read, SQLULEN blockRows, BoundColumn& col)
{
    col.kind = read;
    SQLSMALLINT cType = 0;
    switch (col.kind) {
    case ValueClass::Int: cType = SQL_C_SBIGINT, col.width = sizeof(SQLBIGINT); break;
    case ValueClass::Double: cType = SQL_C_DOUBLE, col.width = sizeof(double); break;
    case ValueClass::Bool: cType = SQL_C_BIT, col.width = 1; break;
    case ValueClass::Date: cType = SQL_C_TYPE_TIMESTAMP, col.width = sizeof(SQL_TIMESTAMP_STRUCT); break;
    case ValueClass::Decimal: cType = SQL_C_CHAR, col.width = kDecimalBytes; break;
    case ValueClass::Binary: col.width = 0; return true;  // read on its own: any length
    case ValueClass::Text:
    case ValueClass::MomentText:
    case ValueClass::LowerText: {
        SQLULEN declared = 0;
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(stmt, SQLUSMALLINT(c + 1), nullptr, 0, &nameLength, &sqlType, &declared,
                                           &digits, &nullable)) ||
            declared == 0)
            declared = kTextChars;
        cType = SQL_C_WCHAR;
        col.width = SQLLEN((std::min(declared, kTextChars) + 1) * sizeof(SQLWCHAR));
        break;
    }
    }
    col.values.resize(size_t(col.width) * blockRows);
    col.indicators.resize(blockRows);
    return SQL_SUCCEEDED(
        SQLBindCol(stmt, SQLUSMALLINT(c + 1), cType, col.values.data(), col.width, col.indicators.data()));
}

}  // namespace

unsigned long rowsPerBlock(long batchRows)
{
    if (batchRows == 0) return kBlockRows;
    if (batchRows < 0) return 1;
    SQLULEN rows = std::min(SQLULEN(batchRows), kBlockRows);
    while (SQLULEN(batchRows) % rows != 0) --rows;
    return rows;
}

bool blockReadsSupported(void* dbc)
{
    SQLUINTEGER extensions = 0;
    return SQL_SUCCEEDED(SQLGetInfoW(static_cast<SQLHDBC>(dbc), SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions,
                                     nullptr)) &&
           (extensions & SQL_GD_BLOCK) && (extensions & SQL_GD_BOUND) && (extensions & SQL_GD_ANY_COLUMN) &&
           (extensions & SQL_GD_ANY_ORDER);
}

namespace {

// One row of a fetched block, written cell by cell into the store.
struct BlockRow {
    SQLHSTMT stmt;
    Recordset::RowWriter& writer;
    const CellReader& readCell;
    SQLULEN row;
    bool positioned = false;

    // The cell read on its own, from the row positioned on (once per row).
    void alone(int c)
    {
        if (!positioned) {
            positioned = SQL_SUCCEEDED(SQLSetPos(stmt, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE));
            if (!positioned) return writer.setNull(c);
        }
        readCell(c);
    }

    void date(int c, const unsigned char* value)
    {
        SQL_TIMESTAMP_STRUCT ts;
        std::memcpy(&ts, value, sizeof ts);
        if (!writer.setDateTimeMicros(c, ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second,
                                      int(ts.fraction / 1000)))  // nanoseconds: engines keep microseconds
            alone(c);
    }

    void text(int c, const BoundColumn& col, SQLLEN indicator, const unsigned char* value)
    {
        // The buffer holds the value and its terminator; a longer one was cut.
        if (indicator == SQL_NO_TOTAL || indicator < 0 || indicator + SQLLEN(sizeof(SQLWCHAR)) > col.width)
            alone(c);
        else
            writeText(
                writer, c,
                QStringView(reinterpret_cast<const char16_t*>(value), qsizetype(indicator / SQLLEN(sizeof(SQLWCHAR)))),
                col.kind);
    }

    // An exact number's text as the driver wrote it (digits, a sign, a point: one byte each).
    void decimal(int c, const BoundColumn& col, SQLLEN indicator, const unsigned char* value)
    {
        if (indicator == SQL_NO_TOTAL || indicator < 0 || indicator + 1 > col.width)
            alone(c);
        else if (const auto word =
                     nonFiniteWord(std::string_view(reinterpret_cast<const char*>(value), size_t(indicator))))
            writer.setDouble(c, *word);  // PostgreSQL's NaN and infinities of a numeric
        else
            writer.setText(c, reinterpret_cast<const char*>(value), int(indicator));
    }

    void cell(int c, const BoundColumn& col)
    {
        const SQLLEN indicator = col.indicators[row];
        if (indicator == SQL_NULL_DATA) return writer.setNull(c);
        const unsigned char* value = col.values.data() + size_t(col.width) * row;
        switch (col.kind) {
        case ValueClass::Int: {
            SQLBIGINT v;
            std::memcpy(&v, value, sizeof v);
            writer.setInt(c, v);
            break;
        }
        case ValueClass::Double: {
            double v;
            std::memcpy(&v, value, sizeof v);
            writer.setDouble(c, v);
            break;
        }
        case ValueClass::Bool: writer.setBool(c, *value != 0); break;
        case ValueClass::Date: date(c, value); break;
        case ValueClass::Text:
        case ValueClass::MomentText:
        case ValueClass::LowerText: text(c, col, indicator, value); break;
        case ValueClass::Decimal: decimal(c, col, indicator, value); break;
        case ValueClass::Binary: alone(c); break;
        }
    }
};

// Writes the row's cells into the store and ends the row. A row the driver marks as failed is
// read cell by cell.
Status writeRow(BlockRow row, const std::vector<BoundColumn>& columns, bool rowFailed)
{
    for (int c = 0; c < int(columns.size()); ++c) {
        const BoundColumn& col = columns[size_t(c)];
        if (rowFailed || col.width == 0)
            row.alone(c);
        else
            row.cell(c, col);
    }
    return row.writer.endRow();
}

// Binds every column and the block's row status and count; false when the driver refuses one.
bool bindBlock(SQLHSTMT stmt, const std::vector<ValueClass>& classes, unsigned long blockRows,
               std::vector<BoundColumn>& columns, std::vector<SQLUSMALLINT>& status, SQLULEN& fetched)
{
    for (size_t c = 0; c < classes.size(); ++c)
        if (!bindColumn(stmt, int(c), classes[c], blockRows, columns[c])) return false;
    return SQL_SUCCEEDED(
               SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(blockRows)), 0)) &&
           SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0)) &&
           SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0));
}

}  // namespace

Status fetchBlocks(void* handle, unsigned long blockRows, Recordset::RowWriter& writer,
                   const std::vector<ValueClass>& classes, long maxRecords, const FetchCalls& calls,
                   const CellReader& readCell, const QString& source, const std::function<Status()>& fetchFailed)
{
    auto stmt = static_cast<SQLHSTMT>(handle);
    const BlockReset reset{stmt};
    std::vector<BoundColumn> columns(classes.size());
    std::vector<SQLUSMALLINT> status(blockRows, SQL_ROW_NOROW);
    SQLULEN fetched = 0;
    if (!bindBlock(stmt, classes, blockRows, columns, status, fetched)) return fetchFailed();
    long rows = 0;
    SQLRETURN rc;
    while ((rc = calls.fetch(stmt)) != SQL_NO_DATA) {
        if (!SQL_SUCCEEDED(rc)) return fetchFailed();
        for (SQLULEN r = 0; r < fetched; ++r) {
            const SQLUSMALLINT rowStatus = status[r];
            if (rowStatus == SQL_ROW_NOROW || rowStatus == SQL_ROW_DELETED) continue;
            if (Status st = writeRow(BlockRow{stmt, writer, readCell, r}, columns, rowStatus == SQL_ROW_ERROR);
                st.failed())
                return st;
            ++rows;
            if (maxRecords > 0 && rows >= maxRecords) return {};
            if (calls.cancel.load(std::memory_order_relaxed)) return errors::cancelled(source);
        }
    }
    return {};
}

}  // namespace tvl::odbc
