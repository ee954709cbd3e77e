/*
 * Builds the condition text of one WHERE criterion from the operator as the list shows it and up
 * to two panel values. BuildCriterionCondition looks the operator up in the WHERE table and then
 * takes one of four paths. An operator without values gives just its SQL, and a picked Null gives
 * IS NULL, IS NOT NULL or a refusal. The LIKE forms give a quoted pattern with wildcards. Every
 * other operator writes each value by the value rules through valueText. A refusal from any value
 * empties the text.
 */
#include "designer/panel/rules/CriterionCondition.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "designer/panel/rules/PanelOperators.h"
#include "platform/data/EngineDialect.h"
#include "platform/runtime/CellText.h"
#include "platform/runtime/Text.h"

namespace tvl::panel {

namespace {

// A value the panel gives, written for the field by the one value rule; a value that cannot
// stand gives the first refusal instead.
QString valueText(const PanelValue& value, long type, const ConditionSettings& s, QString& refusal)
{
    // A picked entry is read from its stored value, while typed text is trimmed and read as a
    // value standing alone.
    const ValueMeaning m = value.picked ? MeanPickedValue(*value.picked, type, s)
                                        : MeanValue(Trim(value.text), type, ValuePlace::Alone, s);
    // Only the first refusal is kept, so with BETWEEN a bad value1 gives its reason even when
    // value2 is bad too. The text is still returned; the caller empties it.
    if (m.refused() && refusal.isEmpty()) refusal = m.refusal;
    return m.text;
}

// Only a picked entry whose value is null counts; typed text is never Null, whatever it reads.
bool pickedNull(const PanelValue& value) { return value.picked && value.picked->isNull(); }

// A comparison with a picked Null: IS NULL for =, IS NOT NULL for <>; refused otherwise.
CriterionCondition nullCondition(const WhereOperator& op)
{
    CriterionCondition c;
    // The IS NULL forms keep the operator's stackable flag, so a picked Null with <> stacks as <>
    // would.
    c.stackable = op.stackable;
    if (op.sql == QLatin1String("="))
        c.text = QStringLiteral("IS NULL");
    else if (op.sql == QLatin1String("<>"))
        c.text = QStringLiteral("IS NOT NULL");
    else
        c.refusal = ReasonOfNullCompared(op.sql);
    return c;
}

}  // namespace

ConditionSettings ConditionSettings::fromGlobals(const DesignerGlobalDeclarations& g)
{
    ConditionSettings s;
    s.likeOperator = g.gLikeOperator;
    s.dateDelimiter = g.gDateDelimeter;
    s.dateFormat = g.gDateFormat;
    s.engine = ConnectedEngine(g.gConnection.peek());
    return s;
}

QString ReasonOfNullCompared(const QString& sqlOperator)
{
    return QStringLiteral("the value picked is Null, which has no value to compare with %1. Choose = to find the "
                          "rows without a value (IS NULL), or <> for those with one.")
        .arg(sqlOperator);
}

std::optional<CriterionCondition> BuildCriterionCondition(const QString& shownOperator, const QString& value1,
                                                          const QString& value2, long fieldType,
                                                          const ConditionSettings& settings)
{
    return BuildCriterionCondition(shownOperator, PanelValue{value1, {}}, PanelValue{value2, {}}, fieldType, settings);
}

std::optional<CriterionCondition> BuildCriterionCondition(const QString& shownOperator, const PanelValue& value1,
                                                          const PanelValue& value2, long fieldType,
                                                          const ConditionSettings& settings)
{
    const WhereOperator* op = FindWhereOperator(shownOperator);
    // An unknown operator gives nothing, which is different from a condition carrying a refusal.
    if (!op) return std::nullopt;
    CriterionCondition c;
    c.stackable = op->stackable;
    const QString sql = op->sql;
    // IS NULL and IS NOT NULL ignore both values, even a picked Null.
    if (op->values == 0) {
        c.text = sql;
        return c;
    }
    // A picked Null in value2 matters only for BETWEEN and NOT BETWEEN; one-value operators never
    // look at value2.
    if (pickedNull(value1) || (op->values == 2 && pickedNull(value2))) return nullCondition(*op);
    if (op->isLike()) {
        // A picked text is the pattern as stored, blanks and all.
        QString v1 = value1.picked ? CellEdited(*value1.picked).toString() : Trim(value1.text);
        // A lone surrogate half is refused before quoting. The pattern does not go through the
        // value rules, so numbers and dates in it are taken as text.
        if (!v1.isValidUtf16()) {
            c.refusal = ReasonOfNotText();
            return c;
        }
        const QString& w = settings.likeOperator;
        switch (op->wildcard) {
        // The wildcard is added before quoting, so it ends up inside the literal. With "%",
        // CONTAINS son gives LIKE '%son%', and ENDS WITH son gives LIKE '%son'.
        case Wildcard::Front: v1 = w + v1; break;
        case Wildcard::Back: v1 += w; break;
        case Wildcard::Both: v1 = w + v1 + w; break;
        case Wildcard::None: break;
        }
        c.text = sql + QLatin1Char(' ') + QuoteLiteral(v1, settings.engine);
        return c;
    }
    c.text = sql + QLatin1Char(' ') + valueText(value1, fieldType, settings, c.refusal);
    // For example, BETWEEN with 1 and 5 on a numeric field gives "BETWEEN 1 AND 5".
    if (op->values == 2) c.text += QLatin1String(" AND ") + valueText(value2, fieldType, settings, c.refusal);
    // This keeps a half-written condition from being used whenever either value was refused.
    if (!c.refusal.isEmpty()) c.text.clear();
    return c;
}

}  // namespace tvl::panel
