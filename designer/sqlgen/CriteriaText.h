#pragma once
// The WHERE and HAVING clause texts from criteria cells.
//
// A criteria cell holds conditions without their field ("> 100", ">= 5 AND <= 10",
// "NOT LIKE 'A%'"). The clause writer reads each cell once (ReadCriterion, under the engine's
// reading), puts the field, or for an output name the expression behind it, in front of every
// comparison the reading finds, wraps each cell in parentheses, joins the cells of a row with AND
// and the rows with OR. What the reading takes for a literal, a quoted name, a date-delimited
// value or a comment, and what stands in a subquery, never gets the field; a comment (a cell
// that came from a file may hold one) is written as a blank, so it cannot take in what follows
// the cell on the statement's line.
//
// Where the engine stores dates as text in more than one form (its row's dateValueFunction:
// SQLite's '2022-01-02', '2022-01-02 00:00:00' and '2022-01-02T00:00:00' on one column), a
// comparison with dates on a date column or a field of unknown type (a calculated field, an
// aggregate) compares date values: the field and every value of the comparison but a literal that
// holds no date are read through that function, so an expression (date('now')) and a fraction of
// a second count as well (julianday(F) BETWEEN julianday('2022-01-01') AND julianday(date('now'))).
// A comparison compares dates when one of its values is a literal holding an existing date or,
// on a date column, when none of its values is a literal.
#include "core/CriterionReading.h"
#include "core/SqlModel.h"

#include <QString>
#include <functional>

namespace tvl::sqlgen {

// The cell with "name " inserted before each of its comparisons (CriterionReading.h: NOT LIKE and
// NOT IN get it before their NOT, NOT BETWEEN after it: NOT name BETWEEN ...; a list test IN
// (1, 2) is written name IN (1, 2)); the cell unchanged when it holds a CASE outside the values
// of its conditions (CASE WHEN F > 1 THEN 1 END = 1). Comparisons after a WHERE outside
// parentheses belong to the text around a subquery and are left alone. fieldType: the type of the
// column's field (0 when unknown).
QString InsertFieldBeforeOperators(const QString& cell, const QString& name, const CriterionSyntax& syntax,
                                   long fieldType = 0);
// The same with the syntax's rules made once for many cells.
QString InsertFieldBeforeOperators(const QString& cell, const QString& name, const CriterionReader& reader,
                                   long fieldType = 0);

// The clause text of one side: keyword ("WHERE " or "HAVING ") followed by the conditions,
// or the empty text when no cell is filled. Column names resolve through the aliases; fieldTypeOf
// gives the type of a column's field (none: every column unknown).
QString CriteriaClauseText(const CriteriaGrid& side, const std::vector<AliasRow>& aliases, const QString& keyword,
                           const CriterionSyntax& syntax,
                           const std::function<long(const QString& column)>& fieldTypeOf = {});

}  // namespace tvl::sqlgen
