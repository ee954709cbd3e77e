#pragma once
// What a whole criterion means for its column, decided once. The criteria cell asks it as a text is
// typed (designer/panel/rules TypedCriterion), the clause writer of every stored cell (a refused
// cell stays as typed, and a saved query or a host may hold any text): a cell means the same
// wherever it comes from, is written as the same text, and the two never disagree on what is
// refused, so no statement is written without a cell the user typed.
//
// The text is read as it enters (ReadEnteredCriterion, CriterionReader::readStored), without the
// blanks before it. A text that does not begin a condition (CriterionReading::beginsAsCondition)
// is one value alone, unless it reads as SQL; one that does is a condition. In this order:
//   a value alone
//     Incomplete    BETWEEN with an AND but not its two values (BETWEEN 1 AND, BETWEEN AND 5)
//     NotCondition  it reads as SQL: a condition after an operand, its operator set apart by a blank
//                   ("x = 5"), a function call ("upper(x)"), a subquery; the calculated fields are
//                   where such expressions belong
//     Unclosed      a value the rule refuses whose parentheses do not balance ("IN 1, 2)"): meant
//                   as SQL
//     Separator,    the value as written (its string literal) holds a ';' outside its quotes, is
//     Comment       left open or holds a comment in some engine's reading
//     Value         the value rule refuses it (ValuePlace::Alone: "£20" on a number column)
//     otherwise "= " and the value as the value rule writes it
//   a condition
//     Separator     a ';' outside a closed literal or quoted name, or something left open
//     Comment       a comment (the cell stands in parentheses on one line among the others)
//     Unclosed      not one closed condition: parentheses that do not balance, a WHERE outside a
//                   subquery
//     NotCondition  a condition joined by AND or OR that begins with an operand ("> 5 AND qty < 10")
//     Incomplete    an operator without the values it needs: a comparison, IS or LIKE with none
//                   (">", "= 5 OR <"), BETWEEN without two, IN with an empty list or item ("IN ()",
//                   "IN (1, , 2)")
//     Value         a value the value rule refuses (MeanComparisonValues, ValuePlace::InSql), or a
//                   parameter marker ($abc, ?, :name, @name) outside a literal that is not part of a
//                   value written anew
//     otherwise the text with each value written by the value rule
#include "core/ValueMeaning.h"

namespace tvl {

// Each comparison's values written for the field (MeanComparisonValues), the edits in text order,
// and the first refusal: a value that cannot stand, or a parameter marker outside a literal that is
// not part of a value written anew.
ComparisonValues MeanCriterionValues(const CriterionReading& reading, long fieldType, const ValueSettings& settings);

struct CriterionMeaning {
    enum class Refusal { None, Separator, Comment, Unclosed, NotCondition, Incomplete, Value };
    Refusal refusal = Refusal::None;
    // Refused: what was found and where, positions counted from 1 after `lead` characters the
    // reading did not see. Separator, Comment and Unclosed: a phrase (DescribeCriterionFault);
    // NotCondition, Incomplete and Value: sentences.
    QString reason;
    // Not refused: the criterion as it goes into the statement (without the field).
    QString text;
    bool alone = false;  // the text was one value without an operator
    bool refused() const { return refusal != Refusal::None; }
};

// The criterion read as it enters (its text without the blanks before it), compared with a column
// of the given type, under the syntax's settings.
CriterionMeaning MeanCriterion(const CriterionReading& reading, const CriterionSyntax& syntax, long fieldType,
                               qsizetype lead = 0);

// The settings a criterion's values are read under: the syntax's engine, date delimiter and date
// format.
ValueSettings ValueSettingsOf(const CriterionSyntax& syntax);

}  // namespace tvl
