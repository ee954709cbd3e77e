#include "core/clsCalcFieldFunctions.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsFunctions.h"

namespace tvl {

std::shared_ptr<clsFunctions> clsCalcFieldFunctions::FunctionsPtr() { return G().gFunctions(); }

clsFunctions* clsCalcFieldFunctions::Functions()
{
    clearLastError();
    return FunctionsPtr().get();
}

}  // namespace tvl
