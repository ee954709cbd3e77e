#pragma once
// ODBC SQL data types mapped to the data layer's type numbers, and how their values are fetched.
namespace tvl::odbc {

int typeFromSql(int sqlType);  // DataTypeEnum
bool isTextOrBinarySql(int sqlType);

// Decimal: exact numbers, read as the driver's text so that no digit goes through a double.
enum class ValueClass { Int, Double, Bool, Date, Text, Binary, Decimal };
ValueClass valueClassOf(int dataType);  // by DataTypeEnum

}  // namespace tvl::odbc
