#pragma once
// ODBC SQL data types mapped to the data layer's type numbers, and how their values are fetched.
#include "platform/data/Recordset.h"
#include "platform/data/SqlEngine.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tvl::odbc {

int typeFromSql(int sqlType);  // DataTypeEnum
bool isTextOrBinarySql(int sqlType);

// Decimal: exact numbers, read as the driver's text so that no digit goes through a double.
// MomentText: a date or time read as the server's text (ResultValues::ServerMomentText).
// LowerText: a text the driver writes in capitals where the engine writes it in small letters
// (PostgreSQL's uuid).
enum class ValueClass { Int, Double, Bool, Date, Text, Binary, Decimal, MomentText, LowerText };
ValueClass valueClassOf(int dataType);  // by DataTypeEnum

// The field type of result column `column` (1-based) of a described statement (an SQLHSTMT) of a
// connection (an SQLHDBC) whose driver gave sqlType: through SQLite's driver the column's declared
// type read as the SQLite provider reads it (NUMERIC is exact, TIME a time, an expression Variant:
// SqliteDriverText.h), on PostgreSQL money an exact number and bool a Boolean.
int fieldTypeOf(void* dbc, void* stmt, int column, int sqlType, SqlEngine engine);

// How a field's values are read from the driver on an engine other than SQLite (whose values are
// read as the driver's text, SqliteDriverText.h): as their class says; on PostgreSQL dates and
// times as the server's text (PostgresMomentText.h) and uuid in small letters.
ValueClass readClassOf(const FieldInfo& field, SqlEngine engine);
// The same for every field a row writer fills.
std::vector<ValueClass> readClassesOf(const Recordset::RowWriter& writer, SqlEngine engine);

// A value the driver gave as text, into column c of the row being written, by the class it is read
// as: an exact number's digits (PostgreSQL's NaN and infinities as those doubles), a date or time
// as the server wrote it (PostgresMomentText.h), a text in small letters, any other text as it is.
void writeText(Recordset::RowWriter& writer, int c, QStringView text, ValueClass read);

// PostgreSQL's words for a number that is not finite (NaN, Infinity, -Infinity), which its numeric
// type holds too: the double, or nothing for another text.
std::optional<double> nonFiniteWord(std::string_view text);

}  // namespace tvl::odbc
