// Kept apart from Recordset.cpp so that code using only in-memory recordsets and files does not
// pull in the connection layer.
#include "Connection.h"
#include "DataErrors.h"
#include "Recordset.h"

namespace tvl {

Status Recordset::Open(const QString& sql, const ConnectionPtr& connection, int cursorType, int lockType,
                       OpenOptions options)
{
    if (Status s = checkClosed("Open"); s.failed()) return s;
    if (!connection) return errors::connectionInvalid(QStringLiteral("Recordset.Open"));
    source_ = sql;
    connection_ = connection;
    return connection->OpenRecordset(*this, sql, cursorType, lockType, options);
}

}  // namespace tvl
