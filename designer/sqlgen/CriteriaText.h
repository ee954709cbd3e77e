#pragma once
// The WHERE and HAVING clause texts from criteria cells.
//
// A criteria cell holds conditions without their field ("> 100", ">= 5 AND <= 10",
// "NOT LIKE 'A%'"). The clause writer puts the field, or for an output name the expression
// behind it, in front of every comparison operator, wraps each cell in parentheses, joins the
// cells of a row with AND and the rows with OR.
//
// Operators, "CASE " and the "WHERE" of a subquery are looked for only outside quoted literals
// ('...', apostrophes doubled inside) and outside values written between date delimiters, so a
// value such as 'a=b' is never rewritten. The search ignores letter case for both clauses.
#include "core/SqlModel.h"

#include <QString>

namespace tvl::sqlgen {

// The text with every character inside a literal or a date-delimited value replaced by a
// character no operator contains, and the rest upper-cased as the engines read keywords (a-z
// only, each character for one: ß, ﬁ or ŉ keep their place); positions are those of the text.
QString MaskLiterals(const QString& text, const QString& dateDelimiter);

// The cell with "name " inserted before each of its operators; the cell unchanged when it
// holds "CASE " (outside literals). Operators: = > < >= <= <> LIKE, NOT LIKE, IS NULL,
// IS NOT NULL, BETWEEN, NOT BETWEEN (NOT BETWEEN is written NOT name BETWEEN ...), and a list
// test that begins the cell, IN or NOT IN (IN (1, 2) is written name IN (1, 2)). Operators
// after the first "WHERE" of the cell belong to a subquery and are left alone.
QString InsertFieldBeforeOperators(const QString& cell, const QString& name, const QString& dateDelimiter);

// The clause text of one side: keyword ("WHERE " or "HAVING ") followed by the conditions,
// or the empty text when no cell is filled. Column names resolve through the aliases.
QString CriteriaClauseText(const CriteriaGrid& side, const std::vector<AliasRow>& aliases, const QString& keyword,
                           const QString& dateDelimiter);

}  // namespace tvl::sqlgen
