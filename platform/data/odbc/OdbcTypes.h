#pragma once
// ODBC SQL data types mapped to the data layer's type numbers, and how their values are fetched.
namespace tvl::odbc {

int typeFromSql(int sqlType);  // DataTypeEnum
bool isTextOrBinarySql(int sqlType);

enum class ValueClass { Int, Double, Bool, Date, Text, Binary };
ValueClass valueClassOf(int dataType);  // by DataTypeEnum

}  // namespace tvl::odbc
