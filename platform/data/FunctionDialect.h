#pragma once
// The functions the designer offers for calculated fields, criteria and ordering (LEFT, RIGHT,
// DAY, MONTH, YEAR) written in each engine's own forms where the engine lacks them (its row of
// EngineDialect.h says which):
//
//   as written      SQLite                                      PostgreSQL
//   LEFT(a, n)      substr(a, 1, n)                             (its own left)
//   RIGHT(a, n)     substr(a, -(n), max(n, 0))                  (its own right)
//   DAY(d)          CAST(substr(date(d), 9, 2) AS INTEGER)      CAST(EXTRACT(DAY FROM CAST(d AS timestamp)) AS integer)
//   MONTH(d)        CAST(substr(date(d), 6, 2) AS INTEGER)      ... MONTH ...
//   YEAR(d)         CAST(substr(date(d), 1, 4) AS INTEGER)      ... YEAR ...
//
// LEFT and RIGHT are keywords of SQLite's grammar, so it cannot even call them; the SQLite
// provider registers DAY, MONTH and YEAR itself and leaves them as written, SQLite through its
// ODBC driver gets the forms above. A NULL argument gives NULL; a count of 0 or less gives ''.
// Only a call of the function by its bare name with its number of arguments is rewritten:
// literals, quoted names, comments and anything else stay as written.
#include "DialectLexer.h"
#include "EngineDialect.h"

#include <QString>

namespace tvl::dialect {

struct FunctionForms {
    LexRules rules;  // how the engine reads the text
    TextFunctions text = TextFunctions::AsWritten;
    DateFunctions dates = DateFunctions::AsWritten;
};

// sql with the calls written in the engine's forms; the text itself when none is rewritten
// (also when a literal, quoted name or comment runs to the end of the text).
QString rewriteFunctions(const QString& sql, const FunctionForms& forms);

}  // namespace tvl::dialect
