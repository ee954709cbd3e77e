#pragma once
// A saved query's name as a host passes it (TVLDeleteQuery, TVLSaveQuery, OpenQuery) becomes a
// file path. A path ends at a NUL character, so "a\0b" would name the file "a": such a name, and
// text that is not well-formed (platform/runtime/WellFormedText.h), is refused with its reason
// instead of acting on another file.
#include "platform/runtime/Error.h"

#include <QString>

namespace tvl::control {

// Success when the name can name a file; else error 5 with the source and the reason.
Status CheckHostQueryName(const QString& queryName, const QString& source);

}  // namespace tvl::control
