/*
 * Moves table names between the available list (lstPMWTableSelection) and the chosen list
 * (lstPMWTableTo), one at a time or all at once, by button or double click. Each move marks the
 * form state's tables as changed, keeps gRemovedTables in step, and has the main tabs re-enable
 * their buttons and tabs. Moves back also reset any joins, set the APPEND box to its first entry,
 * close rsAppend when it is set and let the statement targets follow the model. With
 * gAllowJoinCreation off, the chosen list holds one table at most.
 */
#include "designer/window/TableSelectionTab.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/targets/StatementTargets.h"
#include "designer/window/JoinBuildingTab.h"
#include "designer/window/ListMoveButtons.h"
#include "designer/window/MainTabs.h"
#include "designer/window/WindowStrings.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"

namespace tvl::window {

void TableSelectionTab::connect()
{
    DesignerUi& ui = form_.ui();
    QObject::connect(
        ui.lstPMWTableSelection, &ui::ListBox::Click, &form_, [this] { lstPMWTableSelection_Click(); },
        Qt::DirectConnection);
    QObject::connect(
        ui.lstPMWTableTo, &ui::ListBox::Click, &form_, [this] { lstPMWTableTo_Click(); }, Qt::DirectConnection);
    // A double click on the available list runs the same handler as the right button, including
    // its one-table check.
    QObject::connect(ui.cmdPMWTableRight, &ui::CommandButton::Click, &form_, [this] { cmdPMWTableRight_Click(); });
    QObject::connect(ui.cmdPMWTableRightAll, &ui::CommandButton::Click, &form_,
                     [this] { cmdPMWTableRightAll_Click(); });
    QObject::connect(ui.cmdPMWTableLeft, &ui::CommandButton::Click, &form_, [this] { cmdPMWTableLeft_Click(); });
    QObject::connect(ui.cmdPMWTableLeftAll, &ui::CommandButton::Click, &form_, [this] { cmdPMWTableLeftAll_Click(); });
    QObject::connect(ui.lstPMWTableSelection, &ui::ListBox::DblClick, &form_, [this] { cmdPMWTableRight_Click(); });
    QObject::connect(ui.lstPMWTableTo, &ui::ListBox::DblClick, &form_, [this] {
        cmdPMWTableLeft_Click();
        form_.joinTab().ResetJoinsIfAny();
    });
}

void TableSelectionTab::AddRemovedTable(int Index)
{
    // Reads the name from the chosen list, so it must run before that item is removed or the list
    // cleared; both left moves call it first.
    const QString name = form_.ui().lstPMWTableTo->List(Index);
    (void)G().gRemovedTables()->Add(name, name);
}

void TableSelectionTab::DropRemovedTable(int Index)
{
    // Reads the name from the available list at Index, so callers drop it before RemoveItem or
    // Clear shifts the items.
    const QString name = form_.ui().lstPMWTableSelection->List(Index);
    DesignerGlobalDeclarations& g = G();
    // Only when gRemovedTables is set; AddRemovedTable dereferences it without this check.
    if (g.gRemovedTables.isSet()) (void)g.gRemovedTables()->Remove(name);
}

void TableSelectionTab::cmdPMWTableRight_Click()
{
    DesignerUi& ui = form_.ui();
    DesignerGlobalDeclarations& g = G();
    form_.formState().mTablesChanged = true;
    // For example, with one table already chosen and join creation off, the box is shown and
    // nothing moves, but the tail below still enables the tabs and picks the first SQL command
    // option.
    if (!g.gAllowJoinCreation && ui.lstPMWTableTo->ListCount() > 0) {
        ui::MsgBox(LoadResString(kStrOneTableAtATime) + QStringLiteral("\r\n") + LoadResString(kStrDeselectTableFirst),
                   ui::vbInformation, g.gRunTimeControlCaption, &form_);
    } else {
        // ListIndex is -1 when nothing is selected; the guard then skips the move, but
        // FollowSingleMove and the tab calls below still run.
        const int n = ui.lstPMWTableSelection->ListIndex();
        if (ui.lstPMWTableSelection->ListCount() > 0 && n >= 0) {
            ui.lstPMWTableTo->AddItem(ui.lstPMWTableSelection->List(n));
            DropRemovedTable(n);
            (void)ui.lstPMWTableSelection->RemoveItem(n);
        }
        FollowSingleMove(ui.lstPMWTableSelection, n, ui.cmdPMWTableRight, ui.cmdPMWTableRightAll,
                         ui.cmdPMWTableLeftAll);
        form_.mainTabs().AdvanceMainTab();
        form_.mainTabs().EnableTableButtons();
    }
    (void)form_.mainTabs().EnableMainTabs(true, QString());
    // Both right moves end with the first SQL command option selected.
    ui.optSQLCom[0]->setValue(true);
}

void TableSelectionTab::cmdPMWTableRightAll_Click()
{
    DesignerUi& ui = form_.ui();
    form_.formState().mTablesChanged = true;
    // The source list stays intact during the loop, so index i names the same item for AddItem and
    // DropRemovedTable; it is cleared only afterwards.
    for (int i = 0; i < ui.lstPMWTableSelection->ListCount(); ++i) {
        ui.lstPMWTableTo->AddItem(ui.lstPMWTableSelection->List(i));
        DropRemovedTable(i);
    }
    ui.lstPMWTableSelection->Clear();
    FollowMoveAll(ui.cmdPMWTableRightAll, ui.cmdPMWTableRight, ui.cmdPMWTableLeftAll);
    form_.mainTabs().EnableTableButtons();
    (void)form_.mainTabs().EnableMainTabs(true, QString());
    ui.optSQLCom[0]->setValue(true);
}

// The shared tail of both left moves, run even when nothing was moved.
void TableSelectionTab::afterBackMove()
{
    DesignerUi& ui = form_.ui();
    form_.joinTab().ResetJoinsIfAny();
    (void)ui.cmbAppendTable->setListIndex(0);  // its handler: no APPEND target
    // Closed only when set, since it may not have been opened.
    if (G().rsAppend.isSet()) (void)G().rsAppend()->Close();
    form_.statementTargets().FollowModel();  // the mapping grid lets the closed mapping go
}

void TableSelectionTab::cmdPMWTableLeft_Click()
{
    DesignerUi& ui = form_.ui();
    form_.formState().mTablesChanged = true;
    const int n = ui.lstPMWTableTo->ListIndex();
    // A move needs a non-empty list and a selection; unlike the right move, FollowSingleMove runs
    // only when an item actually moved.
    if (ui.lstPMWTableTo->ListCount() > 0 && n >= 0) {
        ui.lstPMWTableSelection->AddItem(ui.lstPMWTableTo->List(n));
        AddRemovedTable(n);
        (void)ui.lstPMWTableTo->RemoveItem(n);
        FollowSingleMove(ui.lstPMWTableTo, n, ui.cmdPMWTableLeft, ui.cmdPMWTableLeftAll, ui.cmdPMWTableRightAll);
    }
    (void)form_.mainTabs().EnableMainTabs(ui.lstPMWTableTo->ListCount() > 0, QString());
    form_.mainTabs().EnableTableButtons();
    // After the tabs are enabled by what is left in the chosen list, any joins and the APPEND
    // target are reset.
    afterBackMove();
}

void TableSelectionTab::cmdPMWTableLeftAll_Click()
{
    DesignerUi& ui = form_.ui();
    form_.formState().mTablesChanged = true;
    // The same index-before-clear order as the right-all loop: every name is added back and
    // recorded before the chosen list is emptied.
    for (int i = 0; i < ui.lstPMWTableTo->ListCount(); ++i) {
        ui.lstPMWTableSelection->AddItem(ui.lstPMWTableTo->List(i));
        AddRemovedTable(i);
    }
    ui.lstPMWTableTo->Clear();
    FollowMoveAll(ui.cmdPMWTableLeftAll, ui.cmdPMWTableLeft, ui.cmdPMWTableRightAll);
    (void)form_.mainTabs().EnableMainTabs(false, QString());
    form_.mainTabs().EnableTableButtons();
    afterBackMove();
}

void TableSelectionTab::lstPMWTableSelection_Click()
{
    DesignerUi& ui = form_.ui();
    // The tooltip repeats the clicked item's text.
    ui.lstPMWTableSelection->setToolTip(ui.lstPMWTableSelection->Text());
    // Selecting an available table enables both right buttons.
    ui.cmdPMWTableRight->setEnabled(true);
    ui.cmdPMWTableRightAll->setEnabled(true);
    form_.mainTabs().EnableTableButtons();
}

void TableSelectionTab::lstPMWTableTo_Click()
{
    DesignerUi& ui = form_.ui();
    ui.lstPMWTableTo->setToolTip(ui.lstPMWTableTo->Text());
    // Selecting a chosen table enables both left buttons.
    ui.cmdPMWTableLeft->setEnabled(true);
    ui.cmdPMWTableLeftAll->setEnabled(true);
    form_.mainTabs().EnableTableButtons();
}

}  // namespace tvl::window
