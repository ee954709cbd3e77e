#pragma once
// The family of values a column's data type holds: how a value compared with it is read (the
// value rule, core/ValueMeaning.h) and which types an expression's values agree with
// (ExpressionType.h).
#include "DataTypes.h"

namespace tvl {

// What a column's data type (an ADO type number; 0 when the catalog does not know the field, as
// for calculated fields, group aliases and aggregates) makes of a value compared with it:
//   Number   adSmallInt, adInteger, adSingle, adDouble, adCurrency, adDecimal, adNumeric (SQLite's
//            NUMERIC and DECIMAL and its declared types of no other row, ODBC's SQL_NUMERIC),
//            adTinyInt, adUnsignedTinyInt, adBigInt, adBoolean
//   Text     adChar, adWChar, adVarChar, adLongVarChar, adVarWChar, adLongVarWChar
//   Date     adDate, adDBDate, adDBTimeStamp
//   Unknown  0 and every other type (adDBTime, the unsigned types ...)
enum class ValueFamily { Number, Text, Date, Unknown };
constexpr ValueFamily FamilyOf(long fieldType)
{
    switch (fieldType) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adBigInt:
    case adNumeric:
    case adBoolean: return ValueFamily::Number;
    case adChar:
    case adWChar:
    case adVarChar:
    case adLongVarChar:
    case adVarWChar:
    case adLongVarWChar: return ValueFamily::Text;
    case adDate:
    case adDBDate:
    case adDBTimeStamp: return ValueFamily::Date;
    default: return ValueFamily::Unknown;
    }
}

}  // namespace tvl
