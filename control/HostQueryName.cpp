/*
 * Refuses a host's query name that cannot name a file: a NUL character is checked first, then
 * well-formedness, and each refusal is an invalid-call error that names the source.
 */
#include "control/HostQueryName.h"

#include "platform/runtime/Errors.h"
#include "platform/runtime/WellFormedText.h"

namespace tvl::control {

Status CheckHostQueryName(const QString& queryName, const QString& source)
{
    // The position shown counts from 1: for "a\0b" indexOf gives 1, which is reported as character
    // 2.
    if (const qsizetype nul = queryName.indexOf(QChar(u'\0')); nul >= 0)
        return errors::invalidCall(source, QStringLiteral("The query name holds a NUL character at character %1: a "
                                                          "file name cannot hold one. Nothing was done.")
                                               .arg(nul + 1));
    if (const QString why = IllFormedTextReason(queryName); !why.isEmpty())
        return errors::invalidCall(source,
                                   QStringLiteral("The query name cannot name a file: %1. Nothing was done.").arg(why));
    return {};
}

}  // namespace tvl::control
