// Kept apart from Recordset.cpp so that code using only in-memory recordsets and files does not
// pull in the connection layer.
#include "Connection.h"
#include "Recordset.h"
#include "RecordsetErrors.h"

namespace tvl {

Status Recordset::Open(const QString& sql, const ConnectionPtr& connection, int cursorType, int lockType, int options)
{
    if (state_.load() != adStateClosed) return recordset_errors::notAllowedOpen("Open");
    if (!connection)
        return {data_errors::kConnectionInvalid, QStringLiteral("Recordset.Open"),
                QStringLiteral("The connection cannot be used to perform this operation. It is either closed or "
                               "invalid in this context.")};
    source_ = sql;
    connection_ = connection;
    return connection->OpenRecordset(*this, sql, cursorType, lockType, options);
}

}  // namespace tvl
