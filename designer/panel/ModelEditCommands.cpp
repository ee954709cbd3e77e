#include "designer/panel/ModelEditCommands.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/panel/QueryPanel.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "dialogs/DialogLauncher.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OwnedModals.h"
#include "platform/ui/TextBox.h"

namespace tvl::panel {

void ModelEditCommands::connect()
{
    window::DesignerUi& ui = panel_.ui();
    auto wire = [](ui::CommandButton* b, auto handler) {
        if (b) QObject::connect(b, &ui::CommandButton::Click, b, handler, Qt::DirectConnection);
    };
    wire(ui.cmdCalcField, [this] { cmdCalcField_Click(); });
    wire(ui.cmdEditGroup, [this] { cmdEditGroup_Click(); });
    wire(ui.cmdEditOrder, [this] { cmdEditOrder_Click(); });
    wire(ui.cmdEditCalcField, [this] { cmdEditCalcField_Click(); });
}

void ModelEditCommands::cmdCalcField_Click()
{
    window::DesignerUi& ui = panel_.ui();
    DesignerGlobalDeclarations& g = G();
    ui.dgrSQL->hide();
    panel_.cmdSQLView_Click();
    ui.cmdCommit->setEnabled(false);
    // This button always makes a new field: no edit left over from elsewhere may reach the dialog.
    g.gCalcEditExpression.clear();
    g.gCalcEditAlias.clear();
    g.gCalcEditOutput = 0;
    (void)dialogs::Dialogs().ShowCalcFields(ui.dgrSQL->window());
    if (ui::OwnerClosed(ui.dgrSQL)) return;  // the designer closed under the dialog
    const bool groupMode = panel_.clauseMode() == sqlgen::cmGroup;
    // A new field is a new output: every statement built from the select list follows it.
    panel_.host().runGenerator([&g, groupMode](sqlgen::SqlViewState& v) {
        const sqlgen::QueryFieldsInput fields = sqlgen::QueryFieldsInput::fromGlobals(g);
        sqlgen::SyncWhereColumns(g.rsWhere, fields);
        sqlgen::BuildSelectSQL(g, v);
        if (groupMode)
            sqlgen::FillGroupQueryFields(fields, v);
        else
            sqlgen::FillQueryFields(fields, v);
        sqlgen::AssembleAllStatements(g, v);
    });
    panel_.BindCriteriaGrid();
    ui.dgrSQL->show();
    panel_.host().LockWindow(false);
}

void ModelEditCommands::editList(const char* mode, bool busyPointer)
{
    window::DesignerUi& ui = panel_.ui();
    window::DesignerFormState& form = panel_.form();
    DesignerGlobalDeclarations& g = G();
    PanelHost& host = panel_.host();
    if (busyPointer) {
        host.LockWindow(true);
        ui.dgrSQL->hide();
        ui::setMousePointer(ui::vbHourglass);
    } else {
        ui.dgrSQL->hide();
        host.LockWindow(true);
    }
    ui.cmdCommit->setEnabled(false);
    ui.txtWhereCriteria->setText(QString());
    form.mCurrentField.clear();
    panel_.cmdSQLView_Click();
    ui.dgrSQL->hide();
    host.LockWindow(true);
    const bool values = !ui.lstOperands->Text().isEmpty();
    ui.cmbAvailableValues1->setEnabled(values);
    ui.cmbAvailableValues2->setEnabled(values);
    host.runGenerator([&g](sqlgen::SqlViewState& v) { sqlgen::RebuildAllSQL(g, v); });
    g.gEditMode = QString::fromLatin1(mode);
    // The dialog releases the window and shows the grid while it is open, and freezes and hides
    // them again when it closes; its edits stand however it closes.
    (void)dialogs::Dialogs().ShowFieldOrder(ui.dgrSQL->window());
    if (ui::OwnerClosed(ui.dgrSQL)) return;  // the designer closed under the dialog
    panel_.cmdSQLView_Click();
    if (busyPointer && !StatusShowsBusyState()) ui::setMousePointer(ui::vbDefault);
    ui.dgrSQL->show();
    host.LockWindow(false);
    ui.lstOperands->update();
}

void ModelEditCommands::cmdEditGroup_Click() { editList("Group", true); }
void ModelEditCommands::cmdEditOrder_Click() { editList("Order", false); }
void ModelEditCommands::cmdEditCalcField_Click() { editList("Calc", false); }

}  // namespace tvl::panel
