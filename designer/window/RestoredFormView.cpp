/*
 * Copies a restored saved query onto the designer's controls. Four lists are cleared and refilled,
 * restored append tables are added to the combo box, and each optional setting is applied only
 * when the restore holds a value.
 */
#include "designer/window/RestoredFormView.h"

#include "designer/form/DesignerUi.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"

#include <QSignalBlocker>

namespace tvl::window {

void ShowRestoredForm(DesignerUi& ui, const savedquery::RestoredForm& form)
{
    const auto refill = [](ui::ListBox* list, const QStringList& items) {
        list->Clear();
        list->AddItems(items);
    };
    refill(ui.lstPMWTableTo, form.lstPMWTableTo);
    refill(ui.lstPMWFieldTo, form.lstPMWFieldTo);
    refill(ui.lstPMWFieldFrom, form.lstPMWFieldFrom);
    refill(ui.lstPMWTableSelection, form.lstPMWTableSelection);
    // Appended to whatever the combo already holds, not replacing it.
    for (const QString& table : form.cmbAppendTableAdded) ui.cmbAppendTable->AddItem(table);
    if (form.Distinct) {
        // The model is only half restored here: the box changes without its Click handler.
        const QSignalBlocker quiet(ui.chkDistinct);
        ui.chkDistinct->setValue(*form.Distinct);
    }
    // A setting the restore left unset keeps the button's current enabled state.
    if (form.cmdEditGroupEnabled) ui.cmdEditGroup->setEnabled(*form.cmdEditGroupEnabled);
    if (form.cmdEditOrderEnabled) ui.cmdEditOrder->setEnabled(*form.cmdEditOrderEnabled);
    if (form.cmdEditCalcFieldEnabled) ui.cmdEditCalcField->setEnabled(*form.cmdEditCalcFieldEnabled);
    if (form.cmdResetJoinsEnabled) ui.cmdResetJoins->setEnabled(*form.cmdResetJoinsEnabled);
}

}  // namespace tvl::window
