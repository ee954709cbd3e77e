#pragma once
// The list of calculated-field function names a host offers its users (host-extensible: the
// host adds its own names). The names live in the thread's gFunctionList, 1-based, with
// optional keys compared without regard to case; the calculated-field editors list them by
// position. The designer's unload empties the list, so a host adds its names before each
// designer it opens.
//
// Hosts obtain the thread's instance (gFunctions) through clsCalcFieldFunctions.Functions.
// See clsAutomationBase.h for the two faces (try... members and the automation surface).
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsAutomationBase.h"

#include <QVariant>

namespace tvl {

class clsFunctions : public clsAutomationBase {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
public:
    clsFunctions() = default;

    // ---- automation face ----
    Q_INVOKABLE void Add(const QString& Item, const QString& Key = QString());
    // Index: a number is a 1-based position, a text is a key.
    Q_INVOKABLE void Remove(const QVariant& Index);
    Q_INVOKABLE QString Item(const QVariant& Index);
    int Count();
    Q_INVOKABLE void RemoveAll();

    // ---- C++ face ----
    Status tryAdd(const QString& Item, const QString& Key = QString());  // 1009 for a key in use
    Status tryRemove(const QVariant& Index);                             // 1007 when absent
    Result<QString> tryItem(const QVariant& Index);                      // 1008 when absent
};

}  // namespace tvl
