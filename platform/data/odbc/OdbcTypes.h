#pragma once
// ODBC SQL data types mapped to the data layer's type numbers, and how their values are fetched.
#include "platform/data/SqlEngine.h"

namespace tvl::odbc {

int typeFromSql(int sqlType);  // DataTypeEnum
bool isTextOrBinarySql(int sqlType);

// Decimal: exact numbers, read as the driver's text so that no digit goes through a double.
enum class ValueClass { Int, Double, Bool, Date, Text, Binary, Decimal };
ValueClass valueClassOf(int dataType);  // by DataTypeEnum

// The field type of result column `column` (1-based) of a described statement (an SQLHSTMT) whose
// driver gave sqlType: through SQLite's driver the column's declared type read as the SQLite
// provider reads it (NUMERIC is exact, TIME a time), on PostgreSQL money an exact number.
int fieldTypeOf(void* stmt, int column, int sqlType, SqlEngine engine);

// How a field's values are read from the driver on an engine: SQLite keeps dates and exact numbers
// as the text it was given, which its driver's conversions would change (or read past), so they
// are read as that text; other engines' as their class says.
ValueClass readClassOf(int dataType, SqlEngine engine);

}  // namespace tvl::odbc
