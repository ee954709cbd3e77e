/*
 * Keeps the Build Joins tab's widgets in step with the join model. connect wires the lock button
 * first and then every other handler of the tab. The lock button's "Tag" property holds the pair's
 * state, and cmdlockTables_Click flips it: locking freezes the table combos and fills both field
 * lists, while unlocking empties them and refills the From combo. The tab reads and writes join
 * data in the global declarations from G(), with rsJoins bound to the grid. BuildJoinChain turns
 * that data into the form state's mJoinChain and decides whether the later tabs open.
 */
#include "designer/window/JoinBuildingTab.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/widgets/DesignerStatus.h"
#include "core/widgets/DesignerTabs.h"
#include "designer/join/JoinModel.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TabStrip.h"

#include <QGroupBox>
#include <QLabel>

namespace tvl::window {

void JoinBuildingTab::connect()
{
    DesignerUi& ui = form_.ui();
    QObject::connect(ui.cmdlockTables, &ui::CommandButton::Click, &form_, [this] { cmdlockTables_Click(); });
    connectJoinHandlers();
}

void JoinBuildingTab::ResetJoinLists()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = form_.ui();
    for (ui::ListBox* l : ui.lstJoinFields) l->Clear();
    for (ui::ComboBox* c : ui.cmbJoinTables) c->Clear();
    // In one insertion each: thousands of tables one by one cost a resize of the list each.
    const QStringList tables = join::FollowSelectedTables(g, *g.gSelectedTables());
    for (ui::ComboBox* c : ui.cmbJoinTables) c->AddItems(tables);
    (void)ui.dgrJoins->setDataSource(g.rsJoins());
    SetJoinGridWidths();
}

void JoinBuildingTab::SetJoinGridWidths()
{
    ui::DataGrid* grid = form_.ui().dgrJoins;
    // The grid sizes its columns to their captions and cells (set when it is built).
    // Operators change only through the Compare drop-down, which rebuilds the join text; typed
    // cells and new rows would leave the text behind the rows. Restored joins get the drop-down too.
    grid->setAllowUpdate(false);
    grid->setAllowAddNew(false);
    // Column 4 is Compare. It gets its drop-down button only when the bound data has at least five
    // columns.
    if (grid->ColumnCount() > 4) grid->setColumnButton(4, true);
}

void JoinBuildingTab::FillJoinFromTables()
{
    ui::ComboBox* from = form_.ui().cmbJoinTables[0];
    from->Clear();
    from->AddItems(join::FromTables(G()));  // in one insertion: thousands of tables
}

// Any index other than 0 or 1 is ignored. The names are appended without clearing the list, so a
// caller that needs a fresh list clears it first.
void JoinBuildingTab::FillJoinFields(const QString& Table, int ListIndex)
{
    if (ListIndex != 0 && ListIndex != 1) return;
    TextCollection one;
    (void)one.Add(Table);
    const auto fields = G().gFields->FieldsOfTables(one);
    QStringList names;
    for (const QString& f : *fields) names << f;
    form_.ui().lstJoinFields[size_t(ListIndex)]->AddItems(names);
}

// The cursor shows an hourglass for the whole switch and goes back to default only when the status
// bar is not showing a busy state.
void JoinBuildingTab::cmdlockTables_Click()
{
    DesignerUi& ui = form_.ui();
    ui::setMousePointer(ui::vbHourglass);
    const join::PairLock lock = join::PairLockFromTag(ui.cmdlockTables->property("Tag").toString());
    // The unlock branch empties the pair, disables the To combo and Add Join, refills From and
    // tells the model to forget the pair's fields.
    if (lock == join::PairLock::Locked) {
        ui.cmdlockTables->setIcon(QIcon(ui.imgUnlock->pixmap()));
        ui.cmdlockTables->setProperty("Tag", join::TagOf(join::PairLock::Unlocked));
        for (ui::ComboBox* c : ui.cmbJoinTables) c->setEnabled(true);
        for (ui::ListBox* l : ui.lstJoinFields) {
            l->Clear();
            l->setToolTip(QString());
        }
        ui.cmdAddJoin->setEnabled(false);
        ui.cmbJoinType->setEnabled(false);
        for (ui::ComboBox* c : ui.cmbJoinTables) (void)c->setText(QString());
        ui.cmbJoinTables[1]->Clear();
        ui.cmbJoinTables[1]->setEnabled(false);
        ui.fraJoinTableTo->setEnabled(false);
        FillJoinFromTables();
        if (ui.cmbJoinTables[0]->isEnabled()) ui.cmbJoinTables[0]->setFocus();
        join::ForgetPairFields(G());
    } else {
        ui.cmdlockTables->setIcon(QIcon(ui.imgLock->pixmap()));
        ui.cmdlockTables->setProperty("Tag", join::TagOf(join::PairLock::Locked));
        for (ui::ComboBox* c : ui.cmbJoinTables) c->setEnabled(false);
        (void)ui.cmbJoinType->setText(QStringLiteral("="));
        ui.cmbJoinType->setEnabled(true);
        FillJoinFields(ui.cmbJoinTables[0]->Text(), 0);
        FillJoinFields(ui.cmbJoinTables[1]->Text(), 1);
        ui.cmbJoinType->setToolTip(QString());
        JoinType();
        ui.lstJoinFields[0]->setFocus();
        MatchJoinFields();
    }
    if (!StatusShowsBusyState()) ui::setMousePointer(ui::vbDefault);
}

void JoinBuildingTab::ResetJoinsIfAny()
{
    // Nothing is cleared or reset while the model has no joins.
    if (join::HasJoins(G())) ClearJoins();
}

// Leaves the lock state, rsJoinFields and the tab enabling alone: its callers see to those.
void JoinBuildingTab::ClearJoins()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = form_.ui();
    // The join text is emptied along with the model's joins, so it never describes rows that are
    // gone.
    form_.formState().mJoinChain.clear();
    join::ClearJoins(g);
    ui.cmdResetJoins->setEnabled(false);
    (void)ui.cmbJoinType->setText(QStringLiteral("="));
    (void)ui.dgrJoins->setDataSource(g.rsJoins());
    SetJoinGridWidths();
}

void JoinBuildingTab::BuildJoinChain()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = form_.ui();
    form_.formState().mJoinChain = join::JoinChainOf(g);
    const bool allJoined = join::AllTablesJoined(g);
    // Tabs kFieldsTab through kResultsTab are enabled or disabled together, all by the one
    // allJoined result.
    for (int t = kFieldsTab; t <= kResultsTab; ++t) ui.TabDesigner->setTabEnabled(t, allJoined);
}

}  // namespace tvl::window
