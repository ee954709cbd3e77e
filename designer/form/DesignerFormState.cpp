/*
 * Fills a new shared collection with each text of kConditionOperators, in its order, ignoring each
 * Add's result.
 */
#include "designer/form/DesignerFormState.h"

#include "core/CriterionReading.h"

namespace tvl::window {

std::shared_ptr<Collection<QString>> MakeOperators()
{
    auto ops = std::make_shared<Collection<QString>>();
    for (const QLatin1String& op : kConditionOperators) (void)ops->Add(QString(op));
    return ops;
}

}  // namespace tvl::window
