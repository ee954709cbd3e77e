#pragma once
// The functions the designer offers for calculated fields, criteria and ordering (LEFT, RIGHT,
// DAY, MONTH, YEAR) written in each engine's own forms where the engine lacks them (its row of
// EngineDialect.h says which):
//
//   as written      Substr, ThroughDate                                  ThroughExtract
//   LEFT(a, n)      substr(a, 1, min(max(CAST(n AS INTEGER), 0), 2147483647))
//   RIGHT(a, n)     substr(a || char(32), -1, -min(max(CAST(n AS INTEGER), 0), 2147483647))
//   DAY(d)          CAST(substr(date(d), 9, 2) AS INTEGER)               CAST(EXTRACT(DAY FROM CAST(d AS timestamp)) AS integer)
//   MONTH(d)        CAST(substr(date(d), 6, 2) AS INTEGER)               ... MONTH ...
//   YEAR(d)         CAST(substr(date(d), 1, 4) AS INTEGER)               ... YEAR ...
//
// LEFT and RIGHT are keywords of SQLite's grammar, so it cannot even call them. Each argument is
// written once, so it is evaluated once. substr reads its counts in 32 bits, so a count is held
// between 0 and 2^31 - 1 first: a count beyond takes all of the text, a count of 0 or less none.
// RIGHT takes the n characters before a blank put after the text (a negative length counts back
// from the start position), so that n is written once. A NULL argument gives NULL.
//
// Only a call in an expression position is rewritten: a call of the function by its bare name
// with its number of arguments. Literals, quoted names and comments stay as written, and so does
// a name: one qualified by a dot (schema.year(...)); the name a statement makes, changes, drops or
// reads rows from (after INTO, UPDATE, FROM, JOIN and the commas of their lists, TABLE, VIEW,
// INDEX, FUNCTION, REFERENCES, IF [NOT] EXISTS, the ON of CREATE INDEX); a WITH query's name; and
// everything of a DROP, TRUNCATE, GRANT, REVOKE or COMMENT statement, which hold no expressions.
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
