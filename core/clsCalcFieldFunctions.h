#pragma once
// What a host receives from the control's TVLCalcFieldFunctions: a new object on every read,
// whose Functions is always the thread's one function list (gFunctions), handed out as a shared
// reference (core/HostReference.h) that stays valid while the host keeps it.
#include "core/clsAutomationBase.h"
#include "core/clsFunctions.h"

#include <QSharedPointer>
#include <memory>

namespace tvl {

class clsCalcFieldFunctions : public clsAutomationBase {
    Q_OBJECT
    Q_PROPERTY(QSharedPointer<tvl::clsFunctions> Functions READ Functions)
public:
    clsCalcFieldFunctions() = default;
    QSharedPointer<clsFunctions> Functions();
    std::shared_ptr<clsFunctions> FunctionsPtr();
};

}  // namespace tvl
