#include "designer/window/MainTabs.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/DesignerStatus.h"
#include "core/widgets/DesignerTabs.h"
#include "designer/colour/Highlight.h"
#include "designer/join/JoinModel.h"
#include "designer/panel/QueryPanel.h"
#include "designer/run/ResultsGrid.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/sqlgen/SqlViewState.h"
#include "designer/window/DesignerBuild.h"
#include "designer/window/FieldSelectionTab.h"
#include "designer/window/JoinBuildingTab.h"
#include "designer/window/frmDesigner.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"

#include <QGroupBox>
#include <algorithm>
#include <optional>
#include <QLabel>

namespace tvl::window {

namespace {

void setHeightTwips(QWidget* w, int height) { w->resize(w->width(), ui::twipsToPixelsY(height, w)); }

// Moves a control to a top given in the coordinates of a tab strip with the given tab row.
void setTopTwips(QWidget* w, int top, int rowTwips)
{
    w->move(w->x(), ui::twipsToPixelsY(top > rowTwips ? top - rowTwips : 0, w));
}

}  // namespace

void MainTabs::connect()
{
    DesignerUi& ui = form_.ui();
    QObject::connect(
        ui.TabDesigner, &ui::TabStrip::Click, &form_, [this](int previous) { TabDesigner_Click(previous); },
        Qt::DirectConnection);
    QObject::connect(ui.cmdExit, &ui::CommandButton::Click, &form_, [this] { cmdExit_Click(); });
    QObject::connect(ui.cmdHelp, &ui::CommandButton::Click, &form_, [this] { cmdHelp_Click(); });
    for (int i = 0; i < 2; ++i)
        QObject::connect(ui.cmdExpand[size_t(i)], &ui::CommandButton::Click, &form_, [this, i] { cmdExpand_Click(i); });
}

void MainTabs::leaveTableTab()
{
    DesignerFormState& st = form_.formState();
    form_.panel().cmdSQLView_Click();
    form_.resultsGrid().ResetResultsColumn();
    if (!st.mTablesChanged) return;
    st.mTablesChanged = false;
    form_.fieldTab().LoadFieldCollections();
    if (G().gQueryFields()->Count() == 0) return;
    // The output fields are collected before the criteria columns: choosing WHERE mode at the end
    // of that rebuild rebuilds every text, which must already be the user's SELECT.
    form_.fieldTab().CollectSelectedFields();
    // With criteria columns in place the criteria rebuild rebuilds every text, and the WHERE mode
    // it asks for then finds them current. Without them, choosing WHERE mode (a click on the
    // option) rebuilds every text from the new columns; the texts are built here only when it did
    // not, so a hundred thousand fields are not listed and assembled twice.
    const bool rebuildsAll = rows::hasFields(G().rsWhere());
    const int rebuildsBefore = form_.panel().fullRebuilds();
    {
        std::optional<panel::QueryPanel::TextsCurrent> current;
        if (rebuildsAll) current.emplace(form_.panel());
        // The criteria rebuild fills the Query Fields lines in WHERE and ORDER mode; the WHERE
        // mode click then finds them current.
        std::optional<panel::QueryPanel::QueryFieldsCurrent> linesCurrent;
        if (!form_.ui().optQuery[sqlgen::cmGroup]->Value()) linesCurrent.emplace(form_.panel());
        form_.runGenerator([](sqlgen::SqlViewState& v) {
            sqlgen::BuildFromSQL(G(), v);
            sqlgen::RebuildCriteriaColumns(G(), v);
        });
    }
    if (!rebuildsAll && form_.panel().fullRebuilds() == rebuildsBefore)
        form_.runGenerator([](sqlgen::SqlViewState& v) {
            sqlgen::BuildSelectSQL(G(), v);
            sqlgen::BuildOrderBySQL(G());
            sqlgen::AssembleAllStatements(G(), v);
        });
    const bool andOr = !G().gWhereClause.isEmpty();
    for (ui::OptionButton* o : form_.ui().optAndOr) o->setEnabled(andOr);
}

void MainTabs::leaveJoinTab()
{
    form_.resultsGrid().ResetResultsColumn();
    G().gRemovedTables = std::make_shared<TextCollection>();
    form_.fieldTab().CollectSelectedFields();
    form_.runGenerator([](sqlgen::SqlViewState& v) {
        sqlgen::BuildFromSQL(G(), v);
        sqlgen::AssembleAllStatements(G(), v);
    });
    colour::HighlightSelectSQL(*form_.ui().txtSQL);
}

void MainTabs::leaveFieldTab()
{
    DesignerUi& ui = form_.ui();
    form_.resultsGrid().ResetResultsColumn();
    form_.fieldTab().CollectSelectedFields();
    form_.runGenerator([&ui](sqlgen::SqlViewState& v) {
        sqlgen::BuildFromSQL(G(), v);
        sqlgen::BuildSelectSQL(G(), v);
        sqlgen::BuildOrderBySQL(G());
        // Only the APPEND head below reads the map. The output fields are read for it alone: the
        // window copies them into no other run.
        sqlgen::RebuildAppendMap(G().rsAppend, ui.lstPMWFieldTo->ListItems());
        sqlgen::AssembleAllStatements(G(), v);
    });
    colour::HighlightSelectSQL(*ui.txtSQL);
    ui.TabAppend->setTab(kAppendTextTab);
    ui.TabSQLUpdate->setTab(kUpdateTextTab);
}

void MainTabs::leaveQueryTab()
{
    DesignerUi& ui = form_.ui();
    ui.lstOperands->setEnabled(false);
    form_.resultsGrid().ResetResultsColumn();
    for (ui::ComboBox* c : {ui.cmbAvailableValues1, ui.cmbAvailableValues2}) {
        c->setEnabled(false);
        c->Clear();
    }
    ui.cmdFieldValues->setEnabled(false);
    ui.cmdCommit->setEnabled(false);
    (void)ui.lstSelectedFields->setListIndex(-1);
    (void)ui.lstOperands->setListIndex(-1);
}

void MainTabs::TabDesigner_Click(int PreviousTab)
{
    DesignerUi& ui = form_.ui();
    DesignerGlobalDeclarations& g = G();
    ui.txtSQL->hide();
    ui.dgrSQL->hide();
    ui::setMousePointer(ui::vbHourglass);

    switch (PreviousTab) {
    case kTablesTab: leaveTableTab(); break;
    case kJoinsTab: leaveJoinTab(); break;
    case kFieldsTab: leaveFieldTab(); break;
    case kQueryTab: leaveQueryTab(); break;
    default: break;
    }

    // The join pair is unlocked whatever its state.
    ui.cmdlockTables->setProperty("Tag", join::TagOf(join::PairLock::Locked));
    form_.joinTab().cmdlockTables_Click();

    if (g.gAllowTableSelection) EnableQueryOptions(ui.lstPMWTableTo->ListCount());

    if (!StatusShowsBusyState()) ui::setMousePointer(ui::vbDefault);

    form_.panel().BindCriteriaGrid();
    ui.txtSQL->show();
    form_.LockWindow(false);
    ui.dgrSQL->show();

    ui.TabAppend->setTab(kAppendTextTab);
    const QString appendTable = ui.cmbAppendTable->ListIndex() >= 0 ? ui.cmbAppendTable->Text() : QString();
    ui.TabAppend->setTabEnabled(kAppendMapTab, sqlgen::AppendTargetReady(appendTable, g.gSelectClause));

    if (ui.TabSQL->Tab() == sqlgen::tabOf(StatementKind::MakeTable))
        ui.cmdRunQuery[0]->setEnabled(!ui.cmdAddMakeTable[1]->isHidden());
}

Status MainTabs::EnableMainTabs(bool Enabled, const QString& Mode)
{
    DesignerUi& ui = form_.ui();
    const int n = ui.lstPMWTableTo->ListCount();
    if (!Mode.isEmpty() || n <= 1) {
        ui.TabDesigner->setTabEnabled(kJoinsTab, false);
        for (int t = kFieldsTab; t <= kResultsTab; ++t) ui.TabDesigner->setTabEnabled(t, Enabled);
    } else {
        ui.TabDesigner->setTabEnabled(kJoinsTab, Enabled);
        for (int t = kFieldsTab; t <= kResultsTab; ++t) ui.TabDesigner->setTabEnabled(t, false);
    }
    form_.runGenerator([](sqlgen::SqlViewState& v) {
        sqlgen::FillDeleteTableCombo(G(), v);
        sqlgen::AssembleStatement(G(), v, StatementKind::Delete);
    });
    return {};
}

void MainTabs::EnableQueryOptions(long SelectedTableCount)
{
    DesignerUi& ui = form_.ui();
    const DesignerGlobalDeclarations& g = G();
    if (SelectedTableCount <= 0) {
        ui.cmdSaveQuery->setEnabled(false);
        ui.fraQueryOptions->setEnabled(false);
    } else {
        ui.cmdSaveQuery->setEnabled(g.gAllowSaveDeleteQuery);
        ui.fraQueryOptions->setEnabled(true);
    }
    ui.optQuery[1]->setEnabled(g.gAllowGroupByOption);
    ui.optQuery[2]->setEnabled(g.gAllowOrderByOption);
    ui.cmdCalcField->setEnabled(g.gAllowCalcFieldOption);
}

void MainTabs::EnableTableButtons()
{
    DesignerUi& ui = form_.ui();
    if (G().gAllowJoinCreation) return;
    if (ui.lstPMWTableTo->ListCount() > 0) ui.cmdPMWTableRight->setEnabled(false);
    ui.cmdPMWTableRightAll->setEnabled(false);
    ui.cmdPMWTableLeftAll->setEnabled(false);
}

void MainTabs::AdvanceMainTab()
{
    const DesignerGlobalDeclarations& g = G();
    if (g.gAllowJoinCreation) return;
    form_.ui().TabDesigner->setTab(g.gAllowFieldSelection ? kFieldsTab : kQueryTab);
}

void MainTabs::cmdExit_Click() { form_.UserClose(); }

void MainTabs::cmdHelp_Click()
{
    // The help file goes to the viewer as one argument; nothing is put on a command line.
    const QString path = G().gHelpFileLocation;
    if (const Status shown = ui::ShowHelp(path); shown.failed())
        ui::MsgBox(ui::HelpFailureText(shown, path), ui::vbCritical, QStringLiteral("Open Help file Error"), &form_);
}

void MainTabs::cmdExpand_Click(int Index)
{
    if (Index != 0 && Index != 1) return;
    DesignerUi& ui = form_.ui();
    const bool expand = Index == 0;
    // Expanded, the SQL window would reach up over the main tab row (top 170); on a tab page it
    // starts below that row, so what lies inside it is lifted by the part that does not fit.
    const int lift = expand ? std::max(0, kTabRowTwips - 170) : 0;
    auto h = [lift](int twips) { return twips - lift; };
    if (expand) {
        setTopTwips(ui.TabSQL, 170, kTabRowTwips);
        setHeightTwips(ui.TabSQL, h(6025));
    } else {
        setHeightTwips(ui.TabSQL, 2355);
        setTopTwips(ui.TabSQL, 3840, kTabRowTwips);
    }
    setHeightTwips(ui.lstAppendFields, expand ? h(2360) : 690);
    ui.cmdExpand[0]->setVisible(!expand);
    ui.cmdExpand[1]->setVisible(expand);
    // Heights by control: each statement box has a page of its own layout (a target list above
    // it, or a strip of its own around it), so each has its own height.
    setHeightTwips(ui.txtSQL, expand ? h(5335) : 1665);
    setHeightTwips(ui.txtSQLScratchPad, expand ? h(5335) : 1665);
    setHeightTwips(ui.txtSQLDelete, expand ? h(5250) : 1575);
    setHeightTwips(ui.txtSQLInto, expand ? h(5250) : 1575);
    setHeightTwips(ui.TabSQLUpdate, expand ? h(5565) : 1890);
    setHeightTwips(ui.txtSQLUpdate, expand ? h(5070) : 1395);
    setHeightTwips(ui.dgrEditSetUpdate, expand ? h(5070) : 1395);
    setHeightTwips(ui.TabAppend, expand ? h(5565) : 1890);
    setHeightTwips(ui.txtSQLAppend, expand ? h(4770) : 1095);
    setHeightTwips(ui.dgrAppend, expand ? h(5070) : 1395);
    setHeightTwips(ui.dgrSQL, expand ? h(5575) : 1905);
    setTopTwips(ui.chkDistinct, expand ? h(5740) : 2070, kTabSQLRowTwips);
    setTopTwips(ui.lblQueryName, expand ? h(5710) : 2040, kTabSQLRowTwips);
    setTopTwips(ui.fraSQLCom, expand ? 30 : 3690, kTabRowTwips);
    (void)EnableQueryFrames(!expand);
    // Expanded, the SQL window lies over the panel's frames.
    if (expand) ui.TabSQL->raise();
    ui.cmdExpand[expand ? 1 : 0]->raise();
    ui.cmdExpand[expand ? 1 : 0]->setFocus();
}

Status MainTabs::EnableQueryFrames(bool Enabled)
{
    DesignerUi& ui = form_.ui();
    ui.fraOpenSave->setEnabled(Enabled);
    ui.fraCriteria->setEnabled(Enabled);
    ui.fraQueryOptions->setEnabled(Enabled);
    return {};
}

}  // namespace tvl::window
