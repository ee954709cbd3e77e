#pragma once
// The one value rule (ValueMeaning.h) asked of a whole criterion: every value of its comparisons,
// and of a stored cell whether it can be written at all. The criteria cell asks it as a text is
// typed (designer/panel/rules TypedCriterion), the clause writer of every stored cell (a refused
// value stays in its cell as typed, and a saved query or a host may hold any text), so the two
// never disagree on what is refused: no statement is written without a value the user typed.
#include "core/ValueMeaning.h"

namespace tvl {

// Each comparison's values written for the field (MeanComparisonValues), the edits in text order,
// and the first refusal: a value that cannot stand, or a parameter marker ($abc, ?, :name, @name)
// outside a literal that is not part of a value written anew.
ComparisonValues MeanCriterionValues(const CriterionReading& reading, long fieldType, const ValueSettings& settings);

// Why a stored cell, read as stored (CriterionReader::readStored), cannot be written by the value
// rule; empty when it can. A text that does not begin a condition is one value alone
// (ValuePlace::Alone: "£20" on a number column, "1/2024" on a date column); otherwise each value
// of its comparisons and its parameter markers as above.
QString StoredCriterionRefusal(const CriterionReading& reading, const CriterionSyntax& syntax, long fieldType);

// The settings a stored cell's values are read under: the syntax's engine, date delimiter and
// date format.
ValueSettings ValueSettingsOf(const CriterionSyntax& syntax);

}  // namespace tvl
