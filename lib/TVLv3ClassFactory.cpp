#include "lib/TVLv3ClassFactory.h"

#include "control/Tarvellv3.h"
#include "platform/component/ComponentIds.h"

namespace tvl {

TVLv3ClassFactory::TVLv3ClassFactory(QObject* parent) : component::ClassFactory(parent)
{
    registerControl(component::kControlClassName, [](QWidget* parent) { return new control::Tarvellv3(parent); });
    // The library's public collection classes are reached through the control's properties;
    // none is creatable on its own.
}

}  // namespace tvl
