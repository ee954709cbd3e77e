#pragma once
// A value typed into a cell of the UPDATE SET grid, or handed back by its value editor, as the
// SET list writes it. The value is read once (ReadEnteredCriterion, under the engine's reading):
// - refused when it is not well-formed text (a lone surrogate), or when it is not one closed
//   value (SetValueFault, core/ValueMeaning.h, the check the statement writer makes of a stored
//   value): a ';' outside a closed literal or quoted name, or a literal, quoted name or comment
//   left open (the criteria grid's check); a comment in any engine's reading (a value between the
//   date delimiters aside): the SET list stands on one line, so "NULL -- cleared" would swallow
//   the assignments after it; parentheses that do not balance, a WHERE outside a subquery or a
//   comma outside parentheses ("'x' WHERE OrderID = 1", "'x', Freight = 0"), named with their
//   position as in a criteria cell; the cell keeps its earlier text;
// - otherwise without a leading "=" typed as an operator (sqlgen::SetValueText), the value
//   written for the field by the one value rule (core/ValueMeaning.h, MeanReadValue with
//   ValuePlace::InSql: a bare date as a date literal on a date field, a number on a text field as
//   the text typed, a number with a currency sign or group separators as the number on a
//   numeric field), refused when it cannot stand (the rule's reasons: a date that names no day
//   also in a literal, a date on a numeric field, a number or a date with a part missing on a
//   date field, a number grouped other than by the display settings ...) or when it holds a
//   parameter marker ($abc, ?, :name, @name) outside a literal;
// - anything else is the user's expression as typed.
#include "designer/panel/rules/CriterionCondition.h"

#include <QString>

namespace tvl::panel {

struct TypedSetValue {
    bool refused = false;
    QString prompt;  // refused: the message that says why
    QString text;    // the cell's text afterwards; empty when refused
};

// fieldType: the data type of the cell's field (0 when the catalog does not know it).
TypedSetValue NormaliseTypedSetValue(const QString& typed, const ConditionSettings& settings, long fieldType);

// The built-in English texts of the refusals of a comment and of a value that is not one closed
// value; `found` (DescribeCriterionFault) says what was found and where.
QString CommentRefusalPrompt(const QString& found = {});
QString OneValueRefusalPrompt(const QString& found = {});

}  // namespace tvl::panel
