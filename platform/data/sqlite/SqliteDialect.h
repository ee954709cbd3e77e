#pragma once
// SQLite's reading of the designer's statements: the action shapes of ActionDialect.h rewritten
// for SQLite, after bracketed names holding a doubled ] are written as SQLite reads them
// (namesForSqlite). Both the SQLite provider and the ODBC provider on SQLite's driver use it.
#include "platform/data/ActionDialect.h"

#include <QString>

namespace tvl::sqlite {

// Names in the designer's bracket form with a ] doubled inside ([brack]]et]) as SQLite reads them:
// SQLite ends a bracketed name at its first ], so such a name is written in double quotes
// instead ("brack]et"). Any other text is returned unchanged.
QString namesForSqlite(const QString& sql);

using Rewrite = dialect::Rewrite;

Rewrite rewriteForSqlite(const QString& sql);

}  // namespace tvl::sqlite
