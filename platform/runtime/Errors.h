#pragma once
// The runtime's own error numbers, each with the factory that builds its Status. Callers name the
// error instead of writing its number; a number that hosts or tests compare is defined only here.
// The data layer's numbers are in platform/data/DataErrors.h, in the same namespace.
#include "Error.h"

namespace tvl::errors {

inline constexpr long kRefused = 0;                 // a refusal of this program's own, with no number
inline constexpr long kInvalidCall = 5;             // invalid procedure call or argument
inline constexpr long kSubscriptOutOfRange = 9;     // no element at that position
inline constexpr long kFileNotFound = 53;           // a file that should exist does not (or cannot be read)
inline constexpr long kDiskFull = 61;               // no room to write: the disk or the quota is full
inline constexpr long kPathFileAccess = 75;         // a file could not be written
inline constexpr long kObjectNotSet = 91;           // an object that should exist does not
inline constexpr long kInvalidPropertyValue = 380;  // a property value out of its range
inline constexpr long kPropertyReadOnly = 383;      // a property that cannot be set now
inline constexpr long kObjectRequired = 424;        // an object the call works on is missing
inline constexpr long kMemberNotSupported = 438;    // the object has no such property or method
inline constexpr long kDuplicateKey = 457;          // key already associated with an element
inline constexpr long kLoadingFromFile = 31037;     // a file read is not of the expected kind

// A step the program refuses, with a text for the user and no error number.
inline Status refused(const QString& source, const QString& text) { return {kRefused, source, text}; }
inline Status invalidCall(const QString& source, const QString& text) { return {kInvalidCall, source, text}; }
inline Status subscriptOutOfRange(const QString& source)
{
    return {kSubscriptOutOfRange, source, QStringLiteral("Subscript out of range")};
}
inline Status fileNotFound(const QString& source, const QString& text) { return {kFileNotFound, source, text}; }
inline Status diskFull(const QString& source, const QString& text) { return {kDiskFull, source, text}; }
inline Status pathFileAccess(const QString& source, const QString& text) { return {kPathFileAccess, source, text}; }
inline Status objectNotSet(const QString& source)
{
    return {kObjectNotSet, source, QStringLiteral("Object variable not set")};
}
inline Status invalidPropertyValue(const QString& source, const QString& text)
{
    return {kInvalidPropertyValue, source, text};
}
inline Status invalidIndex(const QString& source, long index)
{
    return invalidPropertyValue(source, QStringLiteral("Invalid property value: index %1").arg(index));
}
inline Status propertyReadOnly(const QString& property)
{
    return {kPropertyReadOnly, property, QStringLiteral("'%1' property is read-only").arg(property)};
}
inline Status objectRequired(const QString& source, const QString& text) { return {kObjectRequired, source, text}; }
inline Status memberNotSupported(const QString& source, const QString& member)
{
    return {kMemberNotSupported, source,
            QStringLiteral("Object doesn't support this property or method: %1").arg(member)};
}
inline Status duplicateKey(const QString& source)
{
    return {kDuplicateKey, source, QStringLiteral("This key is already associated with an element of this collection")};
}
inline Status loadingFromFile(const QString& source, const QString& text) { return {kLoadingFromFile, source, text}; }

}  // namespace tvl::errors
