#include "OdbcTypes.h"

#include "platform/data/DataTypes.h"
#include "platform/data/RecordsetStore.h"
#include "platform/data/sqlite/SqliteTypes.h"

#include <QString>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace tvl::odbc {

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

int fieldTypeOf(void* stmt, int column, int sqlType, SqlEngine engine)
{
    if (engine != SqlEngine::SQLite && engine != SqlEngine::PostgreSQL) return typeFromSql(sqlType);
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(static_cast<SQLHSTMT>(stmt), SQLUSMALLINT(column), SQL_DESC_TYPE_NAME, name,
                                        SQLSMALLINT(sizeof name - sizeof(SQLWCHAR)), &length, nullptr)))
        return typeFromSql(sqlType);
    const QString typeName =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qMin<qsizetype>(length / 2, 127)).trimmed();
    if (engine == SqlEngine::PostgreSQL)
        return typeName.compare(QLatin1String("money"), Qt::CaseInsensitive) == 0 ? adCurrency : typeFromSql(sqlType);
    const int declared = sqlite::mapDeclaredType(typeName).type;
    return declared ? declared : typeFromSql(sqlType);
}

ValueClass readClassOf(int dataType, SqlEngine engine)
{
    const ValueClass c = valueClassOf(dataType);
    if (engine == SqlEngine::SQLite && (c == ValueClass::Date || c == ValueClass::Decimal)) return ValueClass::Text;
    return c;
}

}  // namespace tvl::odbc
