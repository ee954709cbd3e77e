/*
 * Builds the Status values a recordset returns on failure, each pairing a fixed number from
 * data_errors with a source and a fixed English message. Most take the operation's name and make
 * the source "Recordset.<op>"; itemNotFound uses the bare name, and dataTooLong always names
 * Recordset.Update. The functions share no state, so callers can build and return them in any
 * order.
 */
#pragma once
// The errors a recordset reports, with their fixed numbers and texts.
#include "DataTypes.h"
#include "platform/runtime/Error.h"

namespace tvl::recordset_errors {

inline Status notAllowedClosed(const char* op)
{
    return {data_errors::kNotAllowedClosed, QStringLiteral("Recordset.%1").arg(QLatin1String(op)),
            QStringLiteral("Operation is not allowed when the object is closed.")};
}
inline Status notAllowedOpen(const char* op)
{
    return {data_errors::kNotAllowedOpen, QStringLiteral("Recordset.%1").arg(QLatin1String(op)),
            QStringLiteral("Operation is not allowed when the object is open.")};
}
inline Status stillExecuting(const char* op)
{
    return {data_errors::kStillExecuting, QStringLiteral("Recordset.%1").arg(QLatin1String(op)),
            QStringLiteral("Operation cannot be performed while executing asynchronously.")};
}
// Shares the number kNotSupported rather than one of its own, so only the message tells this case
// apart.
inline Status notUpdatable(const char* op)
{
    return {data_errors::kNotSupported, QStringLiteral("Recordset.%1").arg(QLatin1String(op)),
            QStringLiteral("Current Recordset does not support updating. This may be a limitation of the "
                           "provider, or of the selected locktype.")};
}
inline Status noCurrentRecord(const char* op)
{
    return {data_errors::kNoCurrentRecord, QStringLiteral("Recordset.%1").arg(QLatin1String(op)),
            QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested "
                           "operation requires a current record.")};
}
inline Status badArguments(const char* op, const QString& detail = QString())
{
    QString text = QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in "
                                  "conflict with one another.");
    // The detail is appended after one space only when non-empty: badArguments("Move", "bad
    // count") ends "...with one another. bad count".
    if (!detail.isEmpty()) text += QLatin1Char(' ') + detail;
    return {data_errors::kArgumentsWrongType, QStringLiteral("Recordset.%1").arg(QLatin1String(op)), text};
}
inline Status itemNotFound(const char* op, const QString& name)
{
    return {data_errors::kItemNotFound, QLatin1String(op),
            QStringLiteral("Item cannot be found in the collection corresponding to the requested name or "
                           "ordinal: \"%1\".").arg(name)};
}
// The size is printed as a number: field "Name" with 10 gives "...defined size of 10 characters;
// nothing was changed."
inline Status dataTooLong(const QString& field, long definedSize)
{
    return {data_errors::kDataTooLong, QStringLiteral("Recordset.Update"),
            QStringLiteral("The value of field \"%1\" is longer than its defined size of %2 characters; "
                           "nothing was changed.").arg(field).arg(definedSize)};
}

}  // namespace tvl::recordset_errors
