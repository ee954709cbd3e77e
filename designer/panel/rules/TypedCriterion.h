#pragma once
// A condition typed straight into a criteria cell, or handed back by the keypad dialog, brought
// into the form the WHERE and HAVING writers expect: an operator followed by its operands, the
// field left out. T is the text as typed, "trimmed" T without its leading blanks (trailing
// blanks stay). What trimmed T means is decided by the one rule the clause writer asks of a stored
// cell as well (MeanCriterion, core/CriterionValues.h), so a cell means the same typed or stored.
//
// Outcomes:
//   Empty        T is empty: the cell stays empty.
//   BareValue    T is one value without an operator: "= " and the value as the value rule writes
//                it for the cell's field (5: = 5; abc: = 'abc'; 1/2/2022 on a date field: the
//                engine's date; 007 on a text field: = '007').
//   Accepted     T is a condition: kept as typed but for its values, each written by the value rule
//                (a bare date a date literal on a date field, a grouped number the number, an IN
//                list's comma between digits inside a number where the list puts blanks after its
//                commas).
//   Refused      T reads as SQL where a value or a condition's operator belongs ("x = 5",
//                "SUM(x) > 5", "upper(x)", "> 5 AND qty < 10"): an expression over fields belongs in
//                a calculated field. The prompt names what was found and where.
//   Separator    a ';' outside a closed literal or quoted name, or a literal, quoted name or
//                comment left open (it would run into the conditions after it);
//   Comment      a comment;
//   Unclosed     not one closed condition (parentheses that do not balance, a WHERE outside a
//                subquery);
//   ValueRefused an operator without the values it needs (">", "BETWEEN 1 AND", "IN ()"), or a
//                value that cannot stand (core/ValueMeaning.h: "> 1/2024" on a date field, "> £20"
//                on a number field, 29/02/2023, a parameter marker); also a text that is not
//                well-formed (a lone surrogate) or holds a NUL character.
// Every prompt names what was found and where, counting positions in T from 1. A refused text stays
// in the criteria grid's cell as typed (but one that is not well-formed or holds a NUL, which no
// cell may hold: its prompt begins "The criterion was not changed: "); the clause writer refuses it
// there too, so no statement is written while it is there.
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
// found and where. The last three are the UPDATE SET grid's, whose cell keeps its earlier text.
QString CalculatedFieldRefusalPrompt();  // two lines, CR LF between them
QString CalculatedFieldRefusalTitle();
QString SeparatorRefusalPrompt(const QString& found = {});
QString CriterionCommentRefusalPrompt(const QString& found = {});
QString UnclosedRefusalPrompt(const QString& found = {});
// A text holding a NUL character: where.
QString NulReason(const QString& text);

}  // namespace tvl::panel
