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
//   ValueRefused T is not well-formed text (a lone surrogate) or holds a NUL character; prompt
//               says why and where.
//   Trimmed T that does not begin a condition (CriterionReading::beginsAsCondition) is a value:
//   Refused     unless it reads as SQL: a condition after an operand, its operator set apart by
//               a blank ("x = 5", "qty <> 5", "Rock LIKE 'R%'"), a function call ("SUM(x) > 5")
//               or a subquery: an expression over fields belongs in a calculated field. The
//               prompt names what was found and where. An operator inside a word or between
//               two words without a blank ("Unlikely", "E=mc2", "x<y"), one without the values it
//               needs ("In Between", "Between Jobs"), IN without a list ("In Stock"), LIKE before
//               plain words ("Like New") and a group that holds no condition ("(none)") are text.
//   Unclosed    a value the field cannot take whose parentheses do not balance was meant as SQL
//               ("IN 1, 2)" on a numeric field): refused, naming the parenthesis.
//   BareValue   otherwise: "= " and the whole text as one value, written for the cell's field
//               by the one value rule (MeanReadValue, ValuePlace::Alone):
//               - one closed literal or quoted name as typed ('abc') stays that literal;
//               - any other text with an apostrophe becomes a literal (O'Brien: = 'O''Brien');
//               - a number stays bare (5: = 5; "2004" is a number before it could be a date),
//                 grouped or with a currency sign the number ($5: = 5); on a text field the text
//                 typed (007: = '007');
//               - a date or time becomes the engine's date literal on a date field or a field the
//                 catalog does not know, a string literal on a text field;
//               - anything else is refused on a numeric field but a Boolean ("£20 is not a
//                 number") and on a date field ("Jan 2022 is not a whole date"), and becomes a
//                 literal elsewhere (abc: = 'abc'; blanks only: = '').
//   Trimmed T that begins a condition (an operator of the list = > < >= <= <> LIKE, NOT LIKE,
//   IS NULL, IS NOT NULL, BETWEEN, NOT BETWEEN, or IN or NOT IN and a list, EXISTS, NOT before a
//   condition, a group in parentheses that begins with one) is, in its check readings
//   (CriterionSyntax::checkReadings: the engine's own, every engine's where the engine is not
//   known):
//   Separator   refused when it holds a ';' outside a closed literal or quoted name, or a
//               literal, quoted name or comment left open (it would run into the conditions
//               after it): a cell never holds a second statement;
//   Comment     refused when it holds a comment: each cell stands in parentheses on one line,
//               where a comment would take in the closing parenthesis and every later condition;
//   Unclosed    refused when it is not one closed condition: parentheses that do not balance or
//               a WHERE outside a subquery would reach into the conditions around the cell;
//   Refused     refused when a condition joined by AND or OR begins with an operand
//               ("= 5 AND x = 3"), naming what was found there;
//   Accepted    otherwise: trimmed T is kept as typed but for its values. Each value (after a
//               comparison, the bounds of BETWEEN, the items of IN) is written for the cell's
//               field by the one value rule (core/ValueMeaning.h, MeanComparisonValues): a bare
//               date becomes a date literal on a date field, a number on a text field the text
//               typed, a grouped number the number on a numeric field; an IN list's comma between
//               digits stands inside a number where the list puts blanks after its commas.
//   ValueRefused a value cannot stand (prompt says why, core/ValueMeaning.h): a date only with
//               day and month the other way round than the date pattern shows, a date that
//               names no day (29/02/2023, '2023-02-29'), a date on a numeric field, a time of
//               day on a DATE field, a number grouped other than by the display settings on a
//               numeric field, a number or a date with a part missing on a date field (> 1/2024),
//               an IN list whose commas could stand inside numbers or between items, a parameter
//               marker ($abc, ?, :name, @name) outside a literal.
// Every prompt names what was found and where, counting positions in T from 1.
// Refused, Separator and Comment keep the cell's earlier text; a value refused (ValueRefused, its
// prompt beginning "The criterion cannot run as typed: ", and Unclosed) stays in the criteria
// grid's cell as typed, where the clause writer refuses it too (core/CriterionValues.h).
#include "designer/panel/rules/CriterionCondition.h"

#include <QString>

namespace tvl::panel {

enum class TypedOutcome { Empty, Accepted, BareValue, Refused, Separator, Comment, Unclosed, ValueRefused };

struct TypedCriterion {
    TypedOutcome outcome = TypedOutcome::Empty;
    QString text;  // the cell's text afterwards (Accepted, BareValue); empty otherwise
    // Separator, Comment, Unclosed, ValueRefused: the message that says why; Refused: what was
    // found and where, shown after the calculated-field message.
    QString prompt;
    bool changesCell() const { return outcome == TypedOutcome::Accepted || outcome == TypedOutcome::BareValue; }
    bool refused() const { return !changesCell() && outcome != TypedOutcome::Empty; }
};

// fieldType: the data type of the cell's field (0 when the catalog does not know it).
TypedCriterion NormaliseTypedCriterion(const QString& typed, const ConditionSettings& settings, long fieldType = 0);

// Whether a condition text may stand in a statement: no ';' outside a closed literal or quoted
// name in any engine's reading, nothing left open in the designer's reading.
bool IsSingleStatementFragment(const QString& text);

// The built-in English texts of the refusals; `found` (DescribeCriterionFault) says what was
// found and where.
QString CalculatedFieldRefusalPrompt();  // two lines, CR LF between them
QString CalculatedFieldRefusalTitle();
QString SeparatorRefusalPrompt(const QString& found = {});
QString CriterionCommentRefusalPrompt(const QString& found = {});
QString UnclosedRefusalPrompt(const QString& found = {});
// A text holding a NUL character: where.
QString NulReason(const QString& text);

}  // namespace tvl::panel
