#include "OdbcTypes.h"

#include "platform/data/DataTypes.h"
#include "platform/data/RecordsetStore.h"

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

}  // namespace tvl::odbc
