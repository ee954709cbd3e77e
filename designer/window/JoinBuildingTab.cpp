#include "designer/window/JoinBuildingTab.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/join/JoinChain.h"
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

namespace {

bool hasRows(const RecordsetPtr& rs) { return rs && rs->State() == adStateOpen && rs->RecordCount() > 0; }

void deleteAllRows(const RecordsetPtr& rs)
{
    if (!hasRows(rs)) return;
    while (rs->RecordCount() > 0) {
        if (!rs->MoveFirst() || !rs->Delete()) break;
    }
}

void addJoinTableRow(const RecordsetPtr& rs, const QString& table)
{
    if (!rs->AddNew()) return;
    (void)rs->SetValue(0, table);
    (void)rs->SetValue(1, true);
    if (!rs->Update()) (void)rs->CancelUpdate();
}

}  // namespace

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
    const RecordsetPtr joinTable = g.rsJoinTable();
    const TextCollection& selected = *g.gSelectedTables();
    if (!hasRows(g.rsJoins())) {
        deleteAllRows(joinTable);
        for (const QString& t : selected) {
            addJoinTableRow(joinTable, t);
            for (ui::ComboBox* c : ui.cmbJoinTables) c->AddItem(t);
        }
    } else {
        const int k = selected.Count() - int(joinTable->RecordCount());
        for (int i = 0; i < k; ++i) {
            const QString t = selected.at(selected.Count() - i);
            addJoinTableRow(joinTable, t);
            for (ui::ComboBox* c : ui.cmbJoinTables) c->AddItem(t);
        }
    }
    (void)ui.dgrJoins->setDataSource(g.rsJoins());
    SetJoinGridWidths();
}

void JoinBuildingTab::SetJoinGridWidths()
{
    ui::DataGrid* grid = form_.ui().dgrJoins;
    const int widths[] = {1500, 1550, 1500, 2000, 1000, 2000};
    for (int c = 0; c < 6 && c < grid->ColumnCount(); ++c) grid->setColumnWidth(c, widths[c]);
    // Operators change only through the Compare drop-down, which rebuilds the join text; typed
    // cells and new rows would leave the text behind the rows. Restored joins get the drop-down too.
    grid->setAllowUpdate(false);
    grid->setAllowAddNew(false);
    if (grid->ColumnCount() > 4) grid->setColumnButton(4, true);
}

void JoinBuildingTab::FillJoinFromTables()
{
    DesignerGlobalDeclarations& g = G();
    ui::ComboBox* from = form_.ui().cmbJoinTables[0];
    from->Clear();
    const RecordsetPtr source = hasRows(g.rsJoinTablesUsed()) ? g.rsJoinTablesUsed() : g.rsJoinTable();
    if (!hasRows(source) || !source->MoveFirst()) return;
    while (!source->EOF()) {
        from->AddItem(source->Value(0).toString());
        if (!source->MoveNext()) break;
    }
}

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

void JoinBuildingTab::cmdlockTables_Click()
{
    DesignerUi& ui = form_.ui();
    ui::setMousePointer(ui::vbHourglass);
    const bool locked = ui.cmdlockTables->property("Tag").toString().trimmed().toInt() != 0;
    if (locked) {
        ui.cmdlockTables->setIcon(QIcon(ui.imgUnlock->pixmap()));
        ui.cmdlockTables->setProperty("Tag", QStringLiteral("0"));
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
        deleteAllRows(G().rsJoinFields());
    } else {
        ui.cmdlockTables->setIcon(QIcon(ui.imgLock->pixmap()));
        ui.cmdlockTables->setProperty("Tag", QStringLiteral("1"));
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
    if (hasRows(G().rsJoins())) ClearJoins();
}

// Leaves the lock state, rsJoinFields and the tab enabling alone: its callers see to those.
void JoinBuildingTab::ClearJoins()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = form_.ui();
    form_.formState().mJoinChain.clear();
    deleteAllRows(g.rsJoins());
    // Every selected table is free to be joined again.
    const RecordsetPtr joinTable = g.rsJoinTable();
    if (hasRows(joinTable) && joinTable->MoveFirst()) {
        while (!joinTable->EOF()) {
            (void)joinTable->SetValue(1, true);
            (void)joinTable->Update();
            if (!joinTable->MoveNext()) break;
        }
        (void)joinTable->MoveFirst();
    }
    deleteAllRows(g.rsJoinTablesUsed());
    ui.cmdResetJoins->setEnabled(false);
    (void)ui.cmbJoinType->setText(QStringLiteral("="));
    (void)ui.dgrJoins->setDataSource(g.rsJoins());
    SetJoinGridWidths();
}

void JoinBuildingTab::BuildJoinChain()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = form_.ui();
    form_.formState().mJoinChain = join::JoinChainText(join::ReadJoinRows(g.rsJoins()));
    const auto count = [](const RecordsetPtr& rs) { return hasRows(rs) ? rs->RecordCount() : 0; };
    const bool allJoined = count(g.rsJoinTable()) == count(g.rsJoinTablesUsed());
    for (int t = 2; t <= 4; ++t) ui.TabDesigner->setTabEnabled(t, allJoined);
}

}  // namespace tvl::window
