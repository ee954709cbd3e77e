#include "designer/panel/rules/TypedSetValue.h"

#include "designer/panel/rules/TypedCriterion.h"
#include "designer/sqlgen/StatementTexts.h"

namespace tvl::panel {

namespace {

TypedSetValue refusal(const QString& prompt)
{
    TypedSetValue r;
    r.refused = true;
    r.prompt = prompt;
    return r;
}

}  // namespace

TypedSetValue NormaliseTypedSetValue(const QString& typed, const ConditionSettings& settings, long fieldType)
{
    if (!IsSingleStatementFragment(typed)) return refusal(SeparatorRefusalPrompt());
    TypedSetValue r;
    r.text = sqlgen::SetValueText(typed);
    const TypedValue v = RewriteTypedValue(r.text, fieldType, settings);
    if (!v.refusal.isEmpty()) return refusal(QStringLiteral("The value was not changed: ") + v.refusal);
    if (v.text) r.text = *v.text;
    return r;
}

}  // namespace tvl::panel
