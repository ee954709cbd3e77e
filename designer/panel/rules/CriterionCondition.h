#pragma once
// The condition text of a WHERE criterion: the SQL operator with its value or values, without
// the field ("= 'abc'", "BETWEEN 1 AND 5", "LIKE '%son'", "IS NULL"), and whether the operator
// stacks onto earlier conditions of its field.
//
// Each of the two values is a value on its own and nothing else: it is written for the field by
// the one value rule (core/ValueMeaning.h, MeanValue): a number bare on a numeric field, a
// date as the engine's date literal on a date field or one the catalog does not know
// (calculated fields, group aliases), the text typed as a string literal on a text field, and
// everything else as a string literal with its apostrophes doubled, so a value can never add SQL
// of its own ("1 OR 1=1" is a text, never a condition). A value that cannot stand (a date that
// names no day, a number grouped other than by the display settings, a date on a numeric field,
// anything but a number on a numeric field other than a Boolean, anything but a whole date on a
// date field) gives the refusal instead. The LIKE forms always write their pattern as a string literal, with
// the wildcard text added where the operator asks for it.
//
// A value picked from the value list is the value as stored (MeanPickedValue): a text keeps its
// blanks (' Leeds' finds ' Leeds', never 'Leeds'), the empty text is '' and a Boolean the
// engine's. A picked Null is compared as one: = asks IS NULL, <> IS NOT NULL; with any other
// operator it is refused. A LIKE pattern from a pick keeps its blanks as well.
#include "core/CriterionReading.h"
#include "core/ValueMeaning.h"
#include "platform/data/SqlEngine.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace tvl {
class DesignerGlobalDeclarations;
}

namespace tvl::panel {

// The value settings (core/ValueMeaning.h) and the LIKE forms' wildcard.
struct ConditionSettings : ValueSettings {
    QString likeOperator = QStringLiteral("%");  // gLikeOperator
    static ConditionSettings fromGlobals(const DesignerGlobalDeclarations& g);
    // How a criterion is read under these settings (CriterionReading.h).
    CriterionSyntax syntax() const { return {engine, dateDelimiter, dateFormat}; }
};

struct CriterionCondition {
    QString text;
    bool stackable = false;
    QString refusal;  // not empty: a value cannot stand (DateOrderReason), and text is empty
};

// A value box's value: the text it holds and, when that is the text of an entry picked from its
// list, the entry's value.
struct PanelValue {
    QString text;
    std::optional<QVariant> picked;
};

// The condition for the operator as the list shows it, the two values as typed (blanks around
// them are dropped) and the field's data type (0 when the catalog does not know the field).
// Nothing for an operator that is not one of the WHERE operators.
std::optional<CriterionCondition> BuildCriterionCondition(const QString& shownOperator, const QString& value1,
                                                          const QString& value2, long fieldType,
                                                          const ConditionSettings& settings);
// The same with values that may have been picked.
std::optional<CriterionCondition> BuildCriterionCondition(const QString& shownOperator, const PanelValue& value1,
                                                          const PanelValue& value2, long fieldType,
                                                          const ConditionSettings& settings);
// The reason a picked Null cannot stand with an operator other than = and <>.
QString ReasonOfNullCompared(const QString& sqlOperator);

}  // namespace tvl::panel
