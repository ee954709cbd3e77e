#pragma once
// A value typed into a cell of the UPDATE SET grid, or handed back by its value editor, as the
// SET list writes it:
// - refused when it would not stay one assignment: a ';' outside a closed literal or quoted
//   name, or a literal, quoted name or comment left open (the criteria grid's check,
//   IsSingleStatementFragment); or when it holds a comment in any engine's reading (a value
//   between the date delimiters aside): the SET list stands on one line, so "NULL -- cleared"
//   would swallow the assignments after it; the cell keeps its earlier text;
// - otherwise without a leading "=" typed as an operator (sqlgen::SetValueText), a bare date
//   written for the field (RewriteTypedValue: a date literal on a date field, a string literal
//   on a text field), refused when it is a date only in the other order of day and month;
// - anything else is the user's expression as typed.
#include "designer/panel/rules/ConditionValue.h"

#include <QString>

namespace tvl::panel {

struct TypedSetValue {
    bool refused = false;
    QString prompt;  // refused: the message that says why
    QString text;    // the cell's text afterwards; empty when refused
};

// fieldType: the data type of the cell's field (0 when the catalog does not know it).
TypedSetValue NormaliseTypedSetValue(const QString& typed, const ConditionSettings& settings, long fieldType);

// Whether a text holds a comment in any engine's reading or the designer's; a section between
// the date delimiters (other than an apostrophe) is a value, not a comment.
bool HoldsComment(const QString& text, const QString& dateDelimiter);

// The built-in English text of the refusal of a comment.
QString CommentRefusalPrompt();

}  // namespace tvl::panel
