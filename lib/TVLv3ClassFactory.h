#pragma once
// The plugin's root object: the class factory of the control library.
#include "platform/component/ClassFactory.h"

namespace tvl {

class TVLv3ClassFactory : public component::ClassFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVL_CONTROL_FACTORY_IID FILE "TVLv3.json")

public:
    explicit TVLv3ClassFactory(QObject* parent = nullptr);
};

}  // namespace tvl
