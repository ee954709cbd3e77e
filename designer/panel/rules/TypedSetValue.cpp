#include "designer/panel/rules/TypedSetValue.h"

#include "designer/panel/rules/TypedCriterion.h"
#include "designer/sqlgen/StatementTexts.h"
#include "platform/runtime/Convert.h"

namespace tvl::panel {

TypedSetValue NormaliseTypedSetValue(const QString& typed, const ConditionSettings& settings, long fieldType)
{
    TypedSetValue r;
    if (!IsSingleStatementFragment(typed)) {
        r.refused = true;
        return r;
    }
    r.text = sqlgen::SetValueText(typed);
    if (!ReadsIsoDates(settings.engine) || r.text.contains(QLatin1Char('\'')) || IsNumeric(r.text)) return r;
    if (const std::optional<QDateTime> d = ToDate(r.text)) r.text = DateLiteral(*d, fieldType, settings);
    return r;
}

}  // namespace tvl::panel
