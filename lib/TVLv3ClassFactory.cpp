#include "lib/TVLv3ClassFactory.h"

#include "control/Tarvellv3.h"
#include "control/connectionbuilder/frmConnectionBuilder.h"
#include "control/propertypage/TVLConnection.h"
#include "core/bridge/clsValueCollection.h"
#include "designer/window/DesignerWindowHooks.h"
#include "platform/component/ComponentIds.h"
#include "platform/runtime/WorkFiles.h"

namespace tvl {

TVLv3ClassFactory::TVLv3ClassFactory(QObject* parent) : component::ClassFactory(parent)
{
    registerControl(component::kControlClassName, [](QWidget* parent) { return new control::Tarvellv3(parent); });
    // The control's design-time property page, opened by a host for a control instance, and the
    // connection-string builder it uses, which any host may use on its own.
    registerControl(QStringLiteral("TVLConnection"),
                    [](QWidget* parent) { return new propertypage::TVLConnection(parent); });
    registerControl(QStringLiteral("frmConnectionBuilder"),
                    [](QWidget* parent) { return new dialogs::frmConnectionBuilder(parent); });
    // The library's public collection classes are reached through the control's properties;
    // the one a host may create itself is the value collection it answers a value search with.
    registerObject(QStringLiteral("clsValueCollection"), [] { return new clsValueCollection(); });
    // The control opens, reads and closes the designer window through these hooks.
    window::InstallDesignerWindowHooks();
    // What a process killed during a save, an open or an export left (beside a workbook the
    // user chose, too) goes when a program loads the library again, not only at its next export.
    (void)workfiles::RemoveStaleWork();
}

}  // namespace tvl
