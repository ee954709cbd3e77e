#pragma once
// The WHERE and HAVING clause texts from criteria cells.
//
// A criteria cell holds conditions without their field ("> 100", ">= 5 AND <= 10",
// "NOT LIKE 'A%'"). The clause writer reads each cell as the typed cell is read (under the
// engine's reading), refuses what the typed cell refuses (a cell that came from a file may hold
// any text: a comment, a value the value rule refuses), writes it as the value rule writes it,
// puts the field, or for an output name the expression behind it, in front of every comparison
// the reading finds, wraps each cell in parentheses, joins the cells of a row with AND and the
// rows with OR. What the reading takes for a literal, a quoted name or a date-delimited value, and
// what stands in a subquery, never gets the field.
//
// Where the engine stores dates as text in more than one form (its row's dateValueFunction:
// SQLite's '2022-01-02', '2022-01-02 00:00:00' and '2022-01-02T00:00:00' on one column), a
// comparison with dates on a date column or a field of unknown type compares date values. What
// each value is, the value rule says (DateOperandOf, core/ValueMeaning.h): a date literal, an
// expression (a column, a subquery, date('now')) or anything else. A comparison whose values are
// all dates or expressions (on a field of unknown type, one of them a date literal), and on a date
// column IN (subquery), is written by DateComparisonText (DateComparisonText.h): by date value
// where the function reads both sides, as stored where it cannot, through the column's index
// where the values are date literals. A comparison with a number, a text that holds no date or a
// day that does not exist ('2023-02-30') is written as stored.
//
// On a Boolean column of an engine that keeps any value there (SQLite), =, <> and IN with Boolean
// words compare the Boolean each stored value reads as (BooleanComparisonText.h), as the grid
// shows it: = True finds 1, -1 and 'True' alike.
#include "core/CriterionReading.h"
#include "core/SqlModel.h"

#include <QString>
#include <functional>

namespace tvl::sqlgen {

// The cell with "name " inserted before each of its comparisons (CriterionReading.h: NOT LIKE and
// NOT IN get it before their NOT, NOT BETWEEN after it: NOT name BETWEEN ...; a list test IN
// (1, 2) is written name IN (1, 2)). The cell means what the same text typed into the cell means
// (MeanCriterion, core/CriterionValues.h): a value alone is "= " and the value, and each value is
// written as the value rule writes it (a date typed 1/2/2022 the engine's date, IN (1,000, 2,000)
// the list of two numbers). Comparisons after a WHERE outside parentheses belong to the text
// around a subquery and are left alone. fieldType: the type of the column's field (0 when
// unknown). A cell the typed cell would refuse (StoredCellRefusal: not one closed condition, a
// comment, an operand where a condition begins, an operator short of its values, a value the
// value rule refuses) is never written: the result is empty and `unwritable`, when given, says
// why.
QString InsertFieldBeforeOperators(const QString& cell, const QString& name, const CriterionSyntax& syntax,
                                   long fieldType = 0, QString* unwritable = nullptr);
// The same with the syntax's rules made once for many cells.
QString InsertFieldBeforeOperators(const QString& cell, const QString& name, const CriterionReader& reader,
                                   long fieldType = 0, QString* unwritable = nullptr);

// Why a stored cell (a saved query may hold any text) cannot be written: what the typed cell would
// be refused for (MeanCriterion). Empty when it can.
QString StoredCellRefusal(const QString& cell, const CriterionReader& reader, long fieldType = 0);
// The status text for such a cell under a column.
QString UnwritableCellReason(const QString& column, const QString& cell, const QString& fault);

// Why a clause whose expression's tree is about `height` high and `bytes` long in UTF-8 is more
// than the engine reads in one statement (its row's limits, platform/data/EngineDialect.h);
// empty when it is not.
QString EngineLimitReason(const CriterionSyntax& syntax, const QString& keyword, long height, qsizetype bytes);

// The clause text of one side: keyword ("WHERE " or "HAVING ") followed by the conditions,
// or the empty text when no cell is filled. Column names resolve through the aliases; fieldTypeOf
// gives the type of a column's field (none: every column unknown). A cell that cannot be written
// leaves the clause empty, and `unwritable`, when given, says why (UnwritableCellReason); so does
// a clause past the engine's limits (EngineLimitReason).
QString CriteriaClauseText(const CriteriaGrid& side, const std::vector<AliasRow>& aliases, const QString& keyword,
                           const CriterionSyntax& syntax,
                           const std::function<long(const QString& column)>& fieldTypeOf = {},
                           QString* unwritable = nullptr);

}  // namespace tvl::sqlgen
