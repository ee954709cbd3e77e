#include "core/clsCalcFieldFunctions.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/HostReference.h"
#include "core/clsFunctions.h"

namespace tvl {

std::shared_ptr<clsFunctions> clsCalcFieldFunctions::FunctionsPtr() { return G().gFunctions(); }

// A property read: LastError... keep describing the last method call.
QSharedPointer<clsFunctions> clsCalcFieldFunctions::Functions() { return hostReference(FunctionsPtr()); }

}  // namespace tvl
