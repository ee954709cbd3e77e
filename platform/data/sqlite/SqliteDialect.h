#pragma once
// SQLite's reading of the designer's statements: the action shapes of ActionDialect.h and the
// offered functions of FunctionDialect.h rewritten for SQLite, after bracketed names holding a
// doubled ] are written as SQLite reads them (namesForSqlite), as SQLite's row of EngineDialect.h
// says. The SQLite provider uses it with its own DAY, MONTH and YEAR; the ODBC provider on SQLite's
// driver reaches the same through rewriteActions.
#include "platform/data/ActionDialect.h"

#include <QString>

namespace tvl::sqlite {

// Names in the designer's bracket form with a ] doubled inside ([brack]]et]) as SQLite reads them:
// SQLite ends a bracketed name at its first ], so such a name is written in double quotes
// instead ("brack]et"). Any other text is returned unchanged.
QString namesForSqlite(const QString& sql);

using Rewrite = dialect::Rewrite;

// Whether the connection has DAY, MONTH and YEAR of its own: the SQLite provider registers them
// (SqliteFunctions.h), SQLite's ODBC driver has none, so there they are written through date().
enum class DateParts { Registered, Missing };

Rewrite rewriteForSqlite(const QString& sql, DateParts dateParts = DateParts::Missing);

}  // namespace tvl::sqlite
