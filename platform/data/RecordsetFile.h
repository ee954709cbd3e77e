#pragma once
// The recordset file: one whole recordset (its fields and every row) as a versioned JSON document
//
//   {"format":"tvl-recordset","version":1,
//    "fields":[{"name":"Name","type":200,"definedSize":50,"attributes":68}, ...],
//    "rows":[["text",12,3.5,true,"2024-01-31T12:00:00",null], ...]}
//
// Cells by field type: text as a string; integers and doubles as numbers (a double that is not
// finite as the string "NaN", "Infinity" or "-Infinity"); exact number fields (NUMERIC, DECIMAL,
// money) each cell in its form: a whole number as an integer, a double with a fraction or an
// exponent (3.0), an exact decimal as its text ("9007199254740993.1234"); booleans as true/false; dates as
// ISO 8601 wall-clock text without a zone (a year outside 0 to 9999 in the expanded form, a sign and
// its digits: "-0043-03-15T12:00:00", year 0 being 1 BC); binary as base64 text; Null as null (so
// Null and "" stay apart). Rows are written in their natural order, deleted rows left out.
// A bare whole number beyond 64 bits (a file written before exact numbers) reads with every digit
// in an exact number or Variant field and as a kept value, and is refused in an integer field.
// A value a query returned outside its field's type (RecordsetStore.h) is written as an object
// and read back the same: {"kept":"31/01/2024"}, {"kept":3.7}, {"kept":12}, {"keptBytes":"AAE="}.
// Variant cells keep their value's type: doubles are written with a fraction or an exponent (3.0),
// a double JSON has no number for as {"double":"NaN"} and an exact decimal as
// {"decimal":"12345678901234567890.5"} (also for such a kept value).
// Numbers follow JSON's grammar; a malformed one ("-", ".", "1e") makes the file unreadable.
//
// Files of other programs (archives, text, other formats or versions) are refused with
// kNotRecordsetFile and a description of what is wrong.
#include "RecordsetStore.h"

#include <QString>
#include <memory>
#include <string>

namespace tvl::detail {

// Writes to a temporary file beside `path` and renames it into place only when everything was
// written; a failure (kCannotWriteFile) leaves any previous file untouched. A cell that no form of
// the file holds so that it reads back the same (a Variant cell of a type the file has no form for,
// such as a QPoint) fails the write, naming the field, the row and the value.
Status writeRecordsetFile(const RecordsetStore& store, const QString& path);
// Writes straight into a new file (one already at `path` fails), without syncing it to disk.
Status writeWorkingRecordsetFile(const RecordsetStore& store, const QString& path);

// The document of a store in memory, as writeRecordsetFile writes it; empty, with the reason in
// `unwritable`, when a cell has no form that reads back as the same value.
std::string recordsetDocument(const RecordsetStore& store, QString* unwritable = nullptr);

// Reads a whole file into a new store; the caller swaps it in only on success.
Result<std::shared_ptr<RecordsetStore>> readRecordsetFile(const QString& path);

// The same from bytes in memory (`origin` names the source in error descriptions).
Result<std::shared_ptr<RecordsetStore>> parseRecordsetFile(const char* data, size_t size, const QString& origin);

}  // namespace tvl::detail
