#pragma once
// What an expression gives on SQLite, read from the expression itself: SQLite declares the type of
// a column alone and of nothing else, so a calculated field's values are read by what its
// functions and operators give (an ADO type, DataTypes.h; 0 where it cannot be told):
//
//   a column alone (name, table.name, quoted)      the column's type (columnType)
//   date(...)                                      adDBDate      ('2022-01-02')
//   datetime(...)                                  adDBTimeStamp ('2022-01-02 10:30:00')
//   strftime(...), timediff(...), upper(), lower(),
//     trim(), substr(), replace(), printf(), the
//     offered LEFT() and RIGHT() and the other
//     text functions, a string literal, a || b     adVarWChar
//   julianday(), unixepoch(), length(), abs(),
//     round(), count(), sum(), avg(), the offered
//     DAY(), MONTH() and YEAR() and the other
//     number functions, a number, arithmetic
//     (+ - * / % and the bit operators), a sign
//     before an operand, a comparison             adDouble, adInteger
//   CAST(x AS type)                                by the type name's affinity (INT an integer,
//                                                  CHAR, CLOB or TEXT a text, REAL, FLOA or DOUB
//                                                  a real, no name none, any other NUMERIC)
//   min(), max(), coalesce(), ifnull(), nullif()   their arguments' type where they agree
//   time(), a CASE, a subquery, NULL, any other
//     call                                         0
// The operator of lowest precedence outside parentheses decides (|| binds tighter than the
// arithmetic: a || b * 2 is a number).
#include "DialectLexer.h"

#include <QString>
#include <functional>

namespace tvl::dialect {

// The type `expression`, read by `rules` (the engine's reading), gives on SQLite; 0 when it cannot
// be told. columnType: the type of a column by its name as written in the expression (0 unknown).
long sqliteExpressionType(QStringView expression, const LexRules& rules,
                          const std::function<long(const QString& column)>& columnType);

}  // namespace tvl::dialect
