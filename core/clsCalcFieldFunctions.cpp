#include "core/clsCalcFieldFunctions.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/HostReference.h"
#include "core/clsFunctions.h"

namespace tvl {

std::shared_ptr<clsFunctions> clsCalcFieldFunctions::FunctionsPtr() { return G().gFunctions(); }

QSharedPointer<clsFunctions> clsCalcFieldFunctions::Functions()
{
    clearLastError();
    return hostReference(FunctionsPtr());
}

}  // namespace tvl
