#pragma once
// Query results written as a workbook (.xlsx) of one sheet, from the rows a recordset holds:
//
//   data report   sheet "Raw Data": the field names as a header row from A1, then one row per
//                 record with each value as its cell (CellValue.h: numbers as numbers, dates as
//                 dates, Null as an empty cell).
//   pivot report  sheet "Pivot Table": an empty pivot table named "PMW" at A1 whose field list
//                 offers the recordset's fields, over a pivot cache that holds every record. The
//                 cache is its own data and cannot be refreshed: it names only where its rows
//                 would stand, a sheet "Raw Data" that the workbook does not have.
//
// The workbook holds nothing but the rows: no connection, no SQL. The rows are those the
// recordset shows (its filter and sort), read by position, so the recordset's cursor stays.
//
// libxlsxwriter writes the package (workbook, sheet, styles with the date formats, theme,
// properties); the rows are streamed into the sheet part, or into the pivot cache parts, through
// a buffer of a megabyte (PackageParts.h). So the data report takes the same memory for any
// number of rows; the pivot report also keeps each field's distinct values.
//
// The file is written under a temporary name beside `path` and renamed over it only when it is
// complete: a failed or stopped write leaves no file and keeps what was at `path`. A workbook
// written over a file takes that file's permissions without its set-user-ID and set-group-ID
// bits. When `path` is a symbolic link, the workbook it leads to is replaced and the link stays.
//
// Threads: a call reads `rows` on the calling thread, which may be a worker's: no other thread may
// use that recordset object meanwhile, nor change its rows (a clone of it may be read elsewhere).
// progress is called on the calling thread.
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <functional>

namespace tvl::xlsx {

inline constexpr const char* kDataSheetName = "Raw Data";
inline constexpr const char* kPivotSheetName = "Pivot Table";
inline constexpr const char* kPivotTableName = "PMW";

// The error number of a write stopped by its progress callback.
inline constexpr long kExportStopped = 18;  // "User interrupt occurred"

enum class ReportKind { Data, Pivot };

// Called after every few hundred rows and once at the end with the rows written so far and the
// rows to write. Returning false stops the write (it then fails with kExportStopped).
using Progress = std::function<bool(qint64 done, qint64 total)>;

Status WriteWorkbook(ReportKind kind, const Recordset& rows, const QString& path, const Progress& progress = {});

}  // namespace tvl::xlsx
