#include "designer/panel/rules/CriterionCondition.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "designer/panel/rules/PanelOperators.h"
#include "platform/data/EngineDialect.h"
#include "platform/runtime/Text.h"

namespace tvl::panel {

namespace {

// A value the panel gives, written for the field by the one value rule; a value that cannot
// stand gives the first refusal instead.
QString valueText(const QString& value, long type, const ConditionSettings& s, QString& refusal)
{
    const ValueMeaning m = MeanValue(value, type, ValuePlace::Alone, s);
    if (m.refused() && refusal.isEmpty()) refusal = m.refusal;
    return m.text;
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

std::optional<CriterionCondition> BuildCriterionCondition(const QString& shownOperator, const QString& value1,
                                                          const QString& value2, long fieldType,
                                                          const ConditionSettings& settings)
{
    const WhereOperator* op = FindWhereOperator(shownOperator);
    if (!op) return std::nullopt;
    CriterionCondition c;
    c.stackable = op->stackable;
    const QString sql = op->sql;
    if (op->values == 0) {
        c.text = sql;
        return c;
    }
    QString v1 = Trim(value1);
    if (op->isLike()) {
        if (!v1.isValidUtf16()) {
            c.refusal = ReasonOfNotText();
            return c;
        }
        const QString& w = settings.likeOperator;
        switch (op->wildcard) {
        case Wildcard::Front: v1 = w + v1; break;
        case Wildcard::Back: v1 += w; break;
        case Wildcard::Both: v1 = w + v1 + w; break;
        case Wildcard::None: break;
        }
        c.text = sql + QLatin1Char(' ') + QuoteLiteral(v1, settings.engine);
        return c;
    }
    c.text = sql + QLatin1Char(' ') + valueText(v1, fieldType, settings, c.refusal);
    if (op->values == 2) c.text += QLatin1String(" AND ") + valueText(Trim(value2), fieldType, settings, c.refusal);
    if (!c.refusal.isEmpty()) c.text.clear();
    return c;
}

}  // namespace tvl::panel
