#pragma once
// A condition typed straight into a criteria cell, or handed back by the keypad dialog, brought
// into the form the WHERE and HAVING writers expect: an operator followed by its operands, the
// field left out. T is the text as typed, "trimmed" T without its leading blanks (trailing
// blanks stay). The text is read once (ReadEnteredCriterion, under the engine's reading), and
// every decision below reads that reading: nothing inside a literal, a quoted name or a
// date-delimited value is an operator.
//
// Outcomes, decided in this order:
//   Empty       T is empty: the cell stays empty.
//   ValueRefused T is not well-formed text (a lone surrogate); prompt says why.
//   Accepted    trimmed T begins a condition (an operator of the list = > < >= <= <> LIKE,
//               NOT LIKE, IS NULL, IS NOT NULL, BETWEEN, NOT BETWEEN, or IN, NOT IN, NOT, EXISTS,
//               NOT EXISTS, a group in parentheses) and every condition joined to it by AND or
//               OR does too ("BETWEEN 1 AND 5 OR = 1000", "IS NULL OR = 1/2/2022"):
//               trimmed T is kept as typed but for its values. Each value (after a comparison,
//               the bounds of BETWEEN, the items of IN) is written for the cell's field by the
//               one value rule (core/ValueMeaning.h, MeanComparisonValues): a bare date becomes
//               a date literal on a date field, a number on a text field the text typed, a
//               grouped number the number on a numeric field; an IN list's comma between digits
//               stands inside a number where the list puts blanks after its commas.
//   Refused     an operator stands later in the text ("x = 5", "SUM(x) > 5", "Unlikely", and a
//               condition after AND or OR that begins with an operand: "= 5 AND x = 3"): an
//               expression over fields belongs in a calculated field.
//   BareValue   no operator at all: "= " and the whole text as one value, written for the
//               cell's field by the one value rule (MeanReadValue, ValuePlace::Alone):
//               - one closed literal or quoted name as typed ('abc') stays that literal;
//               - any other text with an apostrophe becomes a literal (O'Brien: = 'O''Brien');
//               - a number stays bare (5: = 5; "2004" is a number before it could be a date),
//                 grouped or with a currency sign the number ($5: = 5); on a text field the text
//                 typed (007: = '007');
//               - a date or time becomes the engine's date literal on a date field or a field the
//                 catalog does not know, a string literal on a text field;
//               - anything else becomes a literal (abc: = 'abc'; blanks only: = '').
//   Separator   an accepted text holding a ';' outside a closed literal or quoted name in any
//               engine's reading, or a literal, quoted name or comment left open (it would run
//               into the conditions after it): a cell never holds a second statement.
//   Comment     an accepted text holding a comment in any engine's reading: each cell stands
//               in parentheses on one line, where a comment would take in the closing
//               parenthesis and every condition after it.
//   ValueRefused a value cannot stand (prompt says why, core/ValueMeaning.h): a date only with
//               day and month the other way round than the date pattern shows, a date that
//               names no day (29/02/2023, '2023-02-29'), a date on a numeric field, a time of
//               day on a DATE field, a number grouped other than by the display settings on a
//               numeric field, an IN list whose commas could stand inside numbers or between
//               items, a parameter marker ($abc, ?, :name, @name) outside a literal.
// Refused, Separator, Comment and ValueRefused keep the cell's earlier text.
#include "designer/panel/rules/CriterionCondition.h"

#include <QString>

namespace tvl::panel {

enum class TypedOutcome { Empty, Accepted, BareValue, Refused, Separator, Comment, ValueRefused };

struct TypedCriterion {
    TypedOutcome outcome = TypedOutcome::Empty;
    QString text;    // the cell's text afterwards (Accepted, BareValue); empty otherwise
    QString prompt;  // Separator, Comment, ValueRefused: the message that says why
    bool changesCell() const { return outcome == TypedOutcome::Accepted || outcome == TypedOutcome::BareValue; }
    bool refused() const { return !changesCell() && outcome != TypedOutcome::Empty; }
};

// fieldType: the data type of the cell's field (0 when the catalog does not know it).
TypedCriterion NormaliseTypedCriterion(const QString& typed, const ConditionSettings& settings, long fieldType = 0);

// Whether a condition text may stand in a statement: no ';' outside a closed literal or quoted
// name in any engine's reading, nothing left open in the designer's reading.
bool IsSingleStatementFragment(const QString& text);

// The built-in English texts of the refusals.
QString CalculatedFieldRefusalPrompt();  // two lines, CR LF between them
QString CalculatedFieldRefusalTitle();
QString SeparatorRefusalPrompt();
QString CriterionCommentRefusalPrompt();

}  // namespace tvl::panel
