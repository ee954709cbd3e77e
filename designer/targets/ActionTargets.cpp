/*
 * Connects the DELETE and APPEND target lists, the MAKE TABLE name box and its button array to
 * handlers that each hand the SQL generator a view state through the hub's host. A target pick
 * only reassembles its statement. A MAKE TABLE button passes its index on, and only that path
 * reads back a Status, turning a failure into a warning box. Each connection is direct, so a
 * handler finishes before the click or setter that caused it returns.
 */
#include "designer/targets/ActionTargets.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/targets/StatementTargets.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"

namespace tvl::targets {

void ActionTargets::connect()
{
    window::DesignerUi& ui = hub_.ui();
    // Direct connections: each handler runs inside the pick or setter that causes it.
    QObject::connect(
        ui.cmbDelTable, &ui::ComboBox::Click, ui.cmbDelTable, [this] { cmbDelTable_Click(); }, Qt::DirectConnection);
    QObject::connect(
        ui.cmbAppendTable, &ui::ComboBox::Click, ui.cmbAppendTable, [this] { cmbAppendTable_Click(); },
        Qt::DirectConnection);
    // One connection per element of cmdAddMakeTable; the index is captured by value so each lambda
    // keeps its own button number.
    for (int i = 0; i < int(ui.cmdAddMakeTable.size()); ++i)
        QObject::connect(
            ui.cmdAddMakeTable[size_t(i)], &ui::CommandButton::Click, ui.cmdAddMakeTable[size_t(i)],
            [this, i] { cmdAddMakeTable_Click(i); }, Qt::DirectConnection);
    QObject::connect(
        ui.txtMakeTable, &ui::TextBox::Change, ui.txtMakeTable, [this] { txtMakeTable_Change(); },
        Qt::DirectConnection);
}

void ActionTargets::cmbDelTable_Click()
{
    hub_.host().runGenerator([](sqlgen::SqlViewState& v) { sqlgen::ApplyDeleteTarget(G(), v); });
}

void ActionTargets::cmbAppendTable_Click()
{
    hub_.host().runGenerator([](sqlgen::SqlViewState& v) { sqlgen::ApplyAppendTarget(G(), v); });
}

void ActionTargets::cmdAddMakeTable_Click(int Index)
{
    // The generator lambda writes the commit's result here by reference so it can be checked once
    // runGenerator has returned.
    Status refusal;
    hub_.host().runGenerator(
        [&refusal, Index](sqlgen::SqlViewState& v) { refusal = sqlgen::CommitMakeTableName(G(), v, Index); });
    if (refusal.failed())
        ui::MsgBox(refusal.description(), ui::vbExclamation, G().gRunTimeControlCaption,
                   hub_.ui().txtMakeTable->window());
}

void ActionTargets::txtMakeTable_Change()
{
    window::DesignerUi& ui = hub_.ui();
    // Only element 0 follows the text; element 1 is left as it is here.
    ui.cmdAddMakeTable[0]->setEnabled(!ui.txtMakeTable->Text().isEmpty());
}

}  // namespace tvl::targets
