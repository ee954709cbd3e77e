/*
 * Maps a reported engine name, trimmed and compared without case, to its SqlEngine, else Other.
 */
#include "SqlEngine.h"

namespace tvl {

SqlEngine SqlEngineOf(const QString& dbmsName)
{
    const QString name = dbmsName.trimmed();
    // SQLite matches as a prefix; PostgreSQL must match the whole name.
    if (name.startsWith(QLatin1String("SQLite"), Qt::CaseInsensitive)) return SqlEngine::SQLite;
    if (name.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) return SqlEngine::PostgreSQL;
    return SqlEngine::Other;
}

}  // namespace tvl
