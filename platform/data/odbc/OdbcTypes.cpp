/*
 * Maps what an ODBC driver reports about a result column to the data layer's type numbers, and to
 * the way each value is read back. fieldTypeOf picks a field's type: from SQLite's declared types
 * when the engine's values are stored text, and from PostgreSQL's type names for money and bool.
 * readClassOf turns that type into a ValueClass, and writeText uses the class to store a text the
 * driver returned. The engine's dialect row (resultValues) decides which special paths apply;
 * other engines use typeFromSql and the store's cell kinds alone.
 */
#include "OdbcTypes.h"

#include "platform/data/DataTypes.h"
#include "platform/data/RecordsetStore.h"
#include "PostgresMomentText.h"
#include "SqliteDriverText.h"
#include "platform/data/EngineDialect.h"

#include <algorithm>
#include <limits>

#include <QString>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace tvl::odbc {

// Each SQL code maps to one DataTypeEnum, and the older and newer date codes give the same type.
// Any code not listed becomes adVarWChar, so its values are read as text.
int typeFromSql(int sqlType)
{
    switch (sqlType) {
    case SQL_CHAR: return adChar;
    case SQL_VARCHAR: return adVarChar;
    case SQL_LONGVARCHAR: return adLongVarChar;
    case SQL_WCHAR: return adWChar;
    case SQL_WVARCHAR: return adVarWChar;
    case SQL_WLONGVARCHAR: return adLongVarWChar;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return adNumeric;
    case SQL_SMALLINT: return adSmallInt;
    case SQL_INTEGER: return adInteger;
    case SQL_REAL: return adSingle;
    // In ODBC, SQL_FLOAT is double precision, so it goes with SQL_DOUBLE rather than SQL_REAL.
    case SQL_FLOAT:
    case SQL_DOUBLE: return adDouble;
    case SQL_BIT: return adBoolean;
    case SQL_TINYINT: return adTinyInt;
    case SQL_BIGINT: return adBigInt;
    case SQL_BINARY: return adBinary;
    case SQL_VARBINARY: return adVarBinary;
    case SQL_LONGVARBINARY: return adLongVarBinary;
    case SQL_TYPE_DATE:
    case SQL_DATE: return adDBDate;
    case SQL_TYPE_TIME:
    case SQL_TIME: return adDBTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return adDBTimeStamp;
    case SQL_GUID: return adGUID;
    default: return adVarWChar;
    }
}

// True only for the nine character and binary codes; every other code, including SQL_GUID and
// unknown codes, is false.
bool isTextOrBinarySql(int sqlType)
{
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return true;
    default: return false;
    }
}

ValueClass valueClassOf(int dataType)
{
    // The store's kinds (cellKindOf) decide which types are which; a column the store keeps as a
    // variant is read as text.
    switch (detail::cellKindOf(dataType)) {
    case detail::CellKind::Int: return ValueClass::Int;
    case detail::CellKind::Double: return ValueClass::Double;
    case detail::CellKind::Decimal: return ValueClass::Decimal;
    case detail::CellKind::Bool: return ValueClass::Bool;
    case detail::CellKind::Date: return ValueClass::Date;
    case detail::CellKind::Binary: return ValueClass::Binary;
    case detail::CellKind::Text:
    case detail::CellKind::Variant: break;
    }
    return ValueClass::Text;
}

int fieldTypeOf(void* dbc, void* stmt, int column, int sqlType, SqlEngine engine)
{
    // The SQLite path ignores sqlType entirely and reads the declared type through the connection.
    if (dialectOf(engine).resultValues == ResultValues::StoredText) return sqliteFieldType(dbc, stmt, column);
    if (engine != SqlEngine::PostgreSQL) return typeFromSql(sqlType);
    // Only PostgreSQL asks the driver for the column's type name; every other engine maps the SQL
    // code directly.
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    // The length passed is in bytes and leaves room for one terminator; if the call fails, the SQL
    // code decides.
    if (!SQL_SUCCEEDED(SQLColAttributeW(static_cast<SQLHSTMT>(stmt), SQLUSMALLINT(column), SQL_DESC_TYPE_NAME, name,
                                        SQLSMALLINT(sizeof name - sizeof(SQLWCHAR)), &length, nullptr)))
        return typeFromSql(sqlType);
    const QString typeName =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qMin<qsizetype>(length / 2, 127)).trimmed();
    // The trimmed name is compared without case; money becomes adCurrency whatever code the driver
    // reported.
    if (typeName.compare(QLatin1String("money"), Qt::CaseInsensitive) == 0) return adCurrency;
    // Its driver hands Booleans over as the text 1 or 0 by default (BoolsAsChar).
    if (typeName.compare(QLatin1String("bool"), Qt::CaseInsensitive) == 0) return adBoolean;
    return typeFromSql(sqlType);
}

ValueClass readClassOf(const FieldInfo& field, SqlEngine engine)
{
    // On an engine whose resultValues is not ServerMomentText the plain class stands. On a
    // ServerMomentText engine, dates become MomentText and GUIDs LowerText, and every other class
    // is unchanged.
    const ValueClass c = valueClassOf(field.type);
    if (dialectOf(engine).resultValues != ResultValues::ServerMomentText) return c;
    if (c == ValueClass::Date) return ValueClass::MomentText;
    if (field.type == adGUID) return ValueClass::LowerText;
    return c;
}

void writeText(Recordset::RowWriter& writer, int c, QStringView text, ValueClass read)
{
    switch (read) {
    case ValueClass::MomentText: writeMomentText(writer, c, text); return;
    case ValueClass::LowerText: writer.setText(c, text.toString().toLower()); return;
    case ValueClass::Decimal:
        // Only a short text ending in a non-digit is tried as a word: "-Infinity", at 9
        // characters, is the longest of the three. Digit-ending values skip the conversion.
        if (text.size() <= 9 && !text.isEmpty() && !text.back().isDigit()) {  // a word, not digits
            const QByteArray word = text.toLatin1();
            if (const std::optional<double> v =
                    nonFiniteWord(std::string_view(word.constData(), size_t(word.size())))) {
                // A recognized word is stored as a double; an unrecognized one falls through and
                // is stored as text.
                writer.setDouble(c, *v);
                return;
            }
        }
        break;
    default: break;
    }
    writer.setText(c, text);
}

std::vector<ValueClass> readClassesOf(const Recordset::RowWriter& writer, SqlEngine engine)
{
    // The size comes from fieldCount clamped at zero, so a negative count gives an empty vector;
    // the loop then fills every slot.
    std::vector<ValueClass> classes(size_t(std::max(writer.fieldCount(), 0)), ValueClass::Text);
    for (int c = 0; c < writer.fieldCount(); ++c) classes[size_t(c)] = readClassOf(writer.field(c), engine);
    return classes;
}

std::optional<double> nonFiniteWord(std::string_view text)
{
    // Matches are exact and case-sensitive, so "nan" or "+Infinity" gives nothing.
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

}  // namespace tvl::odbc
