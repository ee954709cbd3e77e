#pragma once
// The order key of a stored cell (ValueOrder.h): what Sort, Filter and Find compare a recordset's
// cells by.
//
// A typed cell is a value of its field's kind: the number kinds (integers, doubles, exact numbers
// and Booleans, False 0 and True 1) numbers, a double's NaN NaN, dates moments, texts texts and
// binary cells binary. A Variant cell (an expression's value on SQLite, which has no declared
// type) and a value kept outside its field's type (RecordsetStore.h) are ordered by the value they
// hold: an integer in a date column is a number, a text in a number column a text. In a money
// field (adCurrency) a text that writes an amount (Decimal::moneyAmount: "$1,000.50",
// "-$12.34", PostgreSQL's money) is that amount.
#include "RecordsetStore.h"

#include "platform/runtime/ValueOrder.h"

#include <string>

namespace tvl::detail {

// The key of cell (c, r); its text or digits are kept in `storage` or point into the store, valid
// while neither changes. Null for a Null cell.
OrderKey cellOrderKey(const RecordsetStore& store, int c, qint64 r, std::string& storage);

// The key of a value kept in, or set into, a field of this type: OrderKeyOf, with a money field's
// amount texts as their amounts.
OrderKey valueOrderKey(int fieldType, const QVariant& value, std::string& storage);

}  // namespace tvl::detail
