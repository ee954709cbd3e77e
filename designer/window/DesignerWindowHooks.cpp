#include "designer/window/DesignerWindowHooks.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "savedquery/clsQuery.h"

#include <QPointer>

namespace tvl::window {

frmDesigner* LoadedDesigner() { return qobject_cast<frmDesigner*>(DesignerInstance()); }

frmDesigner* ShowDesigner(bool modal)
{
    if (IsDesignerLoaded()) return nullptr;
    QPointer<frmDesigner> form = new frmDesigner;
    form->Form_Load();
    if (!form || form->isUnloaded()) return nullptr;
    form->showDesigner(modal);
    return form && !form->isUnloaded() ? form.data() : nullptr;
}

void InstallDesignerWindowHooks()
{
    DesignerHooks hooks;
    hooks.show = [](bool modal) { (void)ShowDesigner(modal); };
    hooks.unload = [] {
        if (frmDesigner* f = LoadedDesigner()) f->Unload();
    };
    hooks.chooseStatementKind = [](int kind) {
        frmDesigner* f = LoadedDesigner();
        if (f && kind >= 0 && kind <= 4) f->ui().optSQLCom[size_t(kind)]->setValue(true);
    };
    hooks.chosenStatementKind = []() -> int {
        if (frmDesigner* f = LoadedDesigner())
            for (int k = 0; k < 5; ++k)
                if (f->ui().optSQLCom[size_t(k)]->Value()) return k;
        return -1;
    };
    hooks.statementText = [](int kind) -> QString {
        frmDesigner* f = LoadedDesigner();
        if (!f) return {};
        switch (kind) {
        case 0: return f->ui().txtSQL->text();
        case 1: return f->ui().txtSQLUpdate->text();
        case 2: return f->ui().txtSQLDelete->text();
        default: return {};
        }
    };
    hooks.saveQuery = [](const QString& name, bool userDialog) { (void)savedquery::clsQuery().SaveQuery(name, userDialog); };
    hooks.deleteQuery = [](const QString& name) { savedquery::clsQuery().DeleteQuery(name, false); };
    SetDesignerHooks(std::move(hooks));
}

}  // namespace tvl::window
