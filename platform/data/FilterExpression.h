#pragma once
// Filter and Find texts of a recordset, parsed once against the fields and evaluated on the typed
// cells of a RecordsetStore (Sort texts: RecordsetSort.h).
//
// Filter/Find: comparisons  Col = 'v' | Col = 5 | Col <> 'v' | Col < > <= >= ... | Col LIKE 'a*'
//   | Col = NULL | Col IS [NOT] NULL,  joined by AND / OR (AND binds tighter), in (groups, nested at most 256 deep).
//   Literals: 'text' with '' for an apostrophe, numbers, #date#, TRUE/FALSE, NULL.
//   Column names: plain (blanks allowed), or [bracketed] with ]] for a ]; a name that itself
//   contains brackets, such as [Order Details].[Unit Price], is found as written.
//   Text compares without regard to case; LIKE takes * or % for any run of characters.
//   A Null cell matches only "= NULL" / "IS NULL".
// The comparisons follow the one order of values (platform/runtime/ValueOrder.h, CellOrder.h):
//   numbers by value, every digit counted, across integers, doubles and exact decimals; NaN after
//   every number and equal only to NaN; moments by instant; texts without regard to case; values of
//   different classes by class (Null, numbers, NaN, moments, texts, binary values).
// A literal is read as the column's type reads it: in a number column a quoted number is that
//   number ('5', '9007199254740993.5'), 'NaN' and 'Infinity' those doubles, a money field's
//   '$1,000.50' its amount; in a date column a date (its UTC offset kept) or a number; in a binary
//   column a quoted text its UTF-8 bytes. A decimal literal is compared with a double as the double
//   nearest it, as the engines read a literal against a floating-point value ("Price = 0.1" finds
//   the double 0.1), and with whole numbers and exact decimals by every digit. A Variant column (an expression's values on SQLite) keeps
//   each value's own class, and so does its literal: 10 is a number there, '10' a text.
// Kept values (a query's values outside their field's type, RecordsetStore.h) compare by what they
//   hold: "qty < 6" passes a kept 3.7 and not a kept 'n/a'. On such a column a literal outside the
//   type is allowed, and is a text: "When = '31/01/2024'".
#include "RecordsetStore.h"

#include <QString>
#include <memory>
#include <vector>

namespace tvl::detail {

struct FilterNode;

class FilterExpression {
public:
    // Fails with 3001 for a malformed text, 3265 for an unknown column.
    static Result<FilterExpression> parse(const QString& text, const RecordsetStore& store);
    bool isEmpty() const { return !root_; }
    bool matches(const RecordsetStore& store, qint64 row) const;

private:
    std::shared_ptr<const FilterNode> root_;
};

// A column as written in a filter or sort text: its name itself, or a [bracketed] / "quoted" form
// of it; -1 when there is no such column.
int resolveColumn(const QString& written, const RecordsetStore& store);

}  // namespace tvl::detail
