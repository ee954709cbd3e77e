#pragma once
// A condition typed straight into a criteria cell, or handed back by the keypad dialog, brought
// into the form the WHERE and HAVING writers expect: an operator followed by its operands, the
// field left out. T is the text as typed, "trimmed" T without its leading blanks (trailing
// blanks stay).
//
// Outcomes, decided in this order:
//   Empty     T is empty: the cell stays empty.
//   Accepted  trimmed T is kept as typed, when it
//             - begins with IN, NOT IN, EXISTS, NOT EXISTS or "(" (hand-typed lists,
//               subqueries and groups of conditions), or
//             - holds an operator of the list = > < >= <= <> LIKE, NOT LIKE, IS NULL,
//               IS NOT NULL, BETWEEN, NOT BETWEEN (searched in that order, upper-cased,
//               outside quoted literals) at its start, or begins with "<", ">" or "NOT".
//             Each value in it (ValuePositions: after a comparison, the bounds of BETWEEN,
//             the items of IN) is written for the cell's field (RewriteTypedValue): a bare
//             date becomes a date literal on a date field, a string literal on a text field.
//   Refused   an operator stands later in the text ("x = 5", "SUM(x) > 5", "Unlikely"):
//             an expression over fields belongs in a calculated field.
//   BareValue no operator at all: "= " and the value written as SQL:
//             - one closed literal as typed ('abc') stays that literal;
//             - any other text with an apostrophe becomes a literal (O'Brien: = 'O''Brien');
//             - a number stays bare (5: = 5; "2004" is a number before it could be a date);
//             - a date or time becomes a date literal on a date field or a field the
//               catalog does not know (DateLiteral), a string literal elsewhere;
//             - anything else becomes a literal (abc: = 'abc'; blanks only: = '').
//   Separator an accepted text holding a ';' outside a closed literal or quoted name in any
//             engine's reading, or a literal, quoted name or comment left open (it would run
//             into the conditions after it): a cell never holds a second statement.
//   NotADate  a value is a date only with day and month the other way round than the date
//             pattern shows (ReadValueDate); prompt says why.
// Refused, Separator and NotADate keep the cell's earlier text.
#include "designer/panel/rules/ConditionValue.h"

#include <QString>

namespace tvl::panel {

enum class TypedOutcome { Empty, Accepted, BareValue, Refused, Separator, NotADate };

struct TypedCriterion {
    TypedOutcome outcome = TypedOutcome::Empty;
    QString text;    // the cell's text afterwards (Accepted, BareValue); empty otherwise
    QString prompt;  // NotADate: the message that says why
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

}  // namespace tvl::panel
