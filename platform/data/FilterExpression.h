#pragma once
// Filter, Find and Sort texts of a recordset, parsed once against the fields and evaluated on
// the typed cells of a RecordsetStore.
//
// Filter/Find: comparisons  Col = 'v' | Col = 5 | Col <> 'v' | Col < > <= >= ... | Col LIKE 'a*'
//   | Col = NULL | Col IS [NOT] NULL,  joined by AND / OR (AND binds tighter), in (groups, nested at most 256 deep).
//   Literals: 'text' with '' for an apostrophe, numbers, #date#, TRUE/FALSE, NULL.
//   Column names: plain (blanks allowed), or [bracketed] with ]] for a ]; a name that itself
//   contains brackets, such as [Order Details].[Unit Price], is found as written.
//   Text compares without regard to case; LIKE takes * or % for any run of characters.
//   A Null cell matches only "= NULL" / "IS NULL".
// Kept values (a query's values outside their field's type, RecordsetStore.h) rank after the typed
//   values and compare as folded text; kept numbers in a numeric column rank among the numbers.
//   On such a column a literal outside the type is allowed: "When = '31/01/2024'".
// Sort: "Name [ASC|DESC], [Other Name] DESC, ""Quoted, Name"" ASC"; text sorts compare without
//   regard to case, Nulls first in ascending order; ties keep the natural row order.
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

struct SortKey {
    int column = 0;
    bool descending = false;
};

// Fails with 3001 for a malformed text, 3265 for an unknown column.
Result<std::vector<SortKey>> parseSort(const QString& text, const RecordsetStore& store);
// Orders row ids stably by the keys.
void sortRows(std::vector<quint32>& rows, const RecordsetStore& store, const std::vector<SortKey>& keys);

// Case-folded UTF-8 of a text cell (ASCII is lowered in place of a full fold, which is the same).
void foldUtf8(std::string_view text, std::string& out);

}  // namespace tvl::detail
