#pragma once
// What a host receives from the control's TVLCalcFieldFunctions: a new object on every read,
// whose Functions is always the thread's one function list (gFunctions).
#include "core/clsAutomationBase.h"
#include "core/clsFunctions.h"

#include <memory>

namespace tvl {

class clsCalcFieldFunctions : public clsAutomationBase {
    Q_OBJECT
    Q_PROPERTY(tvl::clsFunctions* Functions READ Functions)
public:
    clsCalcFieldFunctions() = default;
    clsFunctions* Functions();
    std::shared_ptr<clsFunctions> FunctionsPtr();
};

}  // namespace tvl
