#include "designer/window/SqlView.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/UIMessage.h"
#include "core/bridge/clsBridge.h"
#include "core/widgets/DesignerStatus.h"
#include "core/widgets/DesignerTabs.h"
#include "designer/colour/Highlight.h"
#include "designer/panel/QueryPanel.h"
#include "designer/sqlgen/StatementKindTable.h"
#include "designer/targets/StatementTargets.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"

#include <QGroupBox>
#include <QSignalBlocker>

namespace tvl::window {

namespace {

using sqlgen::PanelEnabling;
using sqlgen::SqlViewState;

QStringList listItems(const ui::ListBox* l) { return l->ListItems(); }

// Whether the list shows exactly these entries, read in place (the Query Fields list may hold a
// line for each of a hundred thousand fields).
bool listShows(const ui::ListBox* l, const QStringList& items)
{
    if (l->ListCount() != items.size()) return false;
    for (int i = 0; i < int(items.size()); ++i)
        if (l->List(i) != items[i]) return false;
    return true;
}

QStringList comboItems(const ui::ComboBox* c) { return c->ListItems(); }

template <size_t N>
int chosen(const std::array<ui::OptionButton*, N>& options, int fallback)
{
    for (size_t i = 0; i < N; ++i)
        if (options[i] && options[i]->Value()) return int(i);
    return fallback;
}

// A control's own enabled flag: isEnabled() also answers false while its tab page is disabled,
// and writing that back would leave the control disabled when the page comes back.
bool ownEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

void setList(ui::ListBox* l, const QStringList& items)
{
    if (listShows(l, items)) return;
    const QSignalBlocker block(l);
    const bool sorted = l->Sorted();
    l->setSorted(false);  // the generator gives the order
    l->Clear();
    l->AddItems(items);
    l->setSorted(sorted);
}

void setCombo(ui::ComboBox* c, const QStringList& items, int index)
{
    const QSignalBlocker block(c);
    if (comboItems(c) != items) {
        const bool sorted = c->Sorted();
        c->setSorted(false);
        c->Clear();
        c->AddItems(items);
        c->setSorted(sorted);
    }
    if (c->ListIndex() != index) (void)c->setListIndex(index < c->ListCount() ? index : -1);
}

void setText(ui::RichTextBox* box, const QString& text)
{
    if (box->text() != text) box->setText(text);
}

PanelEnabling readEnabling(const DesignerUi& ui)
{
    PanelEnabling e;
    e.cmdAddMakeTable0 = ownEnabled(ui.cmdAddMakeTable[0]);
    e.cmdRunQuery0 = ownEnabled(ui.cmdRunQuery[0]);
    e.TabAppendTab1 = ui.TabAppend->TabEnabled(kAppendMapTab);
    e.optQuery1 = ownEnabled(ui.optQuery[1]);
    e.optQuery2 = ownEnabled(ui.optQuery[2]);
    e.cmdEditGroup = ownEnabled(ui.cmdEditGroup);
    e.cmdEditOrder = ownEnabled(ui.cmdEditOrder);
    e.cmdEditCalcField = ownEnabled(ui.cmdEditCalcField);
    e.fraQueryOptions = ownEnabled(ui.fraQueryOptions);
    e.cmdCreateView = ownEnabled(ui.cmdCreateView);
    e.lstOperands = ownEnabled(ui.lstOperands);
    e.cmbAvailableValues1 = ownEnabled(ui.cmbAvailableValues1);
    e.cmbAvailableValues2 = ownEnabled(ui.cmbAvailableValues2);
    e.cmdFieldValues = ownEnabled(ui.cmdFieldValues);
    return e;
}

void writeEnabling(DesignerUi& ui, const PanelEnabling& e)
{
    ui.cmdAddMakeTable[0]->setEnabled(e.cmdAddMakeTable0);
    ui.cmdRunQuery[0]->setEnabled(e.cmdRunQuery0);
    ui.TabAppend->setTabEnabled(kAppendMapTab, e.TabAppendTab1);
    ui.optQuery[1]->setEnabled(e.optQuery1);
    ui.optQuery[2]->setEnabled(e.optQuery2);
    ui.cmdEditGroup->setEnabled(e.cmdEditGroup);
    ui.cmdEditOrder->setEnabled(e.cmdEditOrder);
    ui.cmdEditCalcField->setEnabled(e.cmdEditCalcField);
    ui.fraQueryOptions->setEnabled(e.fraQueryOptions);
    ui.cmdCreateView->setEnabled(e.cmdCreateView);
    ui.lstOperands->setEnabled(e.lstOperands);
    ui.cmbAvailableValues1->setEnabled(e.cmbAvailableValues1);
    ui.cmbAvailableValues2->setEnabled(e.cmbAvailableValues2);
    ui.cmdFieldValues->setEnabled(e.cmdFieldValues);
}

// While the criteria cannot be written (a refused value stays in its cell) nothing runs or becomes
// a view without them; the scratch pad runs its own text. Mended, Execute is as the chosen kind's
// row says, and a view of a SELECT is offered again.
void followCriteria(const DesignerUi& ui, SqlViewState& v, bool failedBefore)
{
    if (v.TabSQLTab == sqlgen::kScratchTab) return;
    if (v.criteriaFailed()) {
        v.enabled.cmdRunQuery0 = false;
        v.enabled.cmdCreateView = false;
    } else if (failedBefore) {
        sqlgen::statementKindRow(v.optSQLCom).enableRun(G(), v);
        v.enabled.cmdCreateView = !ui.txtSQL->text().isEmpty();
    }
}

// The status bar follows the criteria and the SET list: it names why they cannot be written while
// they cannot, and once they can it no longer names the old reason (unless something else has
// spoken since).
void followRefusalStatus(DesignerFormState& state, const SqlViewState& v)
{
    const bool refused = v.criteriaFailed() || v.updateSetFailed;
    if (!v.statusText.isEmpty()) {
        (void)SetStatusText(v.statusText);
        state.mRefusalStatus = refused ? v.statusText : QString();
        return;
    }
    if (refused || state.mRefusalStatus.isEmpty()) return;
    if (StatusText() == QLatin1Char(' ') + state.mRefusalStatus)
        (void)SetStatusText(
            UIMessageTitle(QStringLiteral("Ready_Status"), QStringLiteral("frmDesigner"), QStringLiteral("Ready ..")));
    state.mRefusalStatus.clear();
}

}  // namespace

void ReportQueryModified(const QString& sql)
{
    DesignerGlobalDeclarations& g = G();
    if (!g.gBridge) return;
    QString text = sql;
    g.gBridge->SQLModified(text);
}

SqlViewState ReadSqlView(const DesignerUi& ui, const DesignerFormState& form)
{
    SqlViewState v;
    v.optSQLCom = statementKindAt(chosen(ui.optSQLCom, indexOf(StatementKind::Select))).value_or(StatementKind::Select);
    v.optQuery = chosen(ui.optQuery, sqlgen::cmWhere);
    v.chkDistinct = ui.chkDistinct->Value() == ui::vbChecked;
    v.lstPMWTableTo = listItems(ui.lstPMWTableTo);
    v.mJoinChain = form.mJoinChain;
    v.mCommitField = form.mCommitField;
    v.mCommitCriterion = form.mCommitCriterion;
    v.whereBuildFailed = form.mWhereBuildFailed;
    v.havingBuildFailed = form.mHavingBuildFailed;
    v.updateSetFailed = form.mUpdateSetFailed;
    v.txtSQLScratchPad = ui.txtSQLScratchPad->text();

    v.TabSQLTab = ui.TabSQL->Tab();
    v.cmbDelTableItems = comboItems(ui.cmbDelTable);
    v.cmbDelTableListIndex = ui.cmbDelTable->ListIndex();
    v.cmbAppendTableItems = comboItems(ui.cmbAppendTable);
    v.cmbAppendTableListIndex = ui.cmbAppendTable->ListIndex();
    v.txtMakeTable = ui.txtMakeTable->Text();
    v.txtMakeTableLocked = ui.txtMakeTable->Locked();
    v.cmdAddMakeTable1Visible = !ui.cmdAddMakeTable[1]->isHidden();
    v.enabled = readEnabling(ui);

    for (const sqlgen::StatementKindRow& row : sqlgen::kStatementKindTable)
        v.*row.text = statementBox(ui, row.kind)->text();
    v.lstSelectedFields = listItems(ui.lstSelectedFields);
    v.lstAppendFields = listItems(ui.lstAppendFields);
    v.QueryModified = ReportQueryModified;
    return v;
}

savedquery::SaveFormView ReadSaveFormView(const DesignerUi& ui)
{
    savedquery::SaveFormView view;
    savedquery::QueryValues& f = view.form;
    f.Distinct = ui.chkDistinct->Value() == ui::vbChecked ? 1 : 0;
    f.DeleteTable = ui.cmbDelTable->ListIndex();
    f.MakeTable = ui.txtMakeTable->Text();
    f.AppendTable = ui.cmbAppendTable->ListIndex();
    const StatementKind kind =
        statementKindAt(chosen(ui.optSQLCom, indexOf(StatementKind::Select))).value_or(StatementKind::Select);
    f.SQLCom = indexOf(kind);
    f.UnselTables = listItems(ui.lstPMWTableSelection);
    f.UnselFields = listItems(ui.lstPMWFieldFrom);
    view.txtSQL = ui.txtSQL->text();
    view.statementText = statementBox(ui, kind)->text();
    return view;
}

void WriteSqlView(QWidget& form, DesignerUi& ui, DesignerFormState& state, SqlViewState&& v)
{
    const bool criteriaFailedBefore = state.mWhereBuildFailed || state.mHavingBuildFailed;
    state.mCommitField = v.mCommitField;
    state.mCommitCriterion = v.mCommitCriterion;
    state.mWhereBuildFailed = v.whereBuildFailed;
    state.mHavingBuildFailed = v.havingBuildFailed;
    state.mUpdateSetFailed = v.updateSetFailed;
    const bool selectAssembled = v.boxesToColour & kindBit(StatementKind::Select);
    // The SELECT box stays out of sight while its text and colours are replaced.
    if (selectAssembled) ui.txtSQL->hide();
    for (const sqlgen::StatementKindRow& row : sqlgen::kStatementKindTable) {
        setText(statementBox(ui, row.kind), v.*row.text);
        v.*row.text = QString();  // the box holds it now
    }
    // A box behind another page is coloured when it comes to the front.
    for (StatementKind k : kStatementKinds)
        if (v.boxesToColour & kindBit(k))
            if (ui::RichTextBox* box = statementBox(ui, k))
                box->runWhenShown([box, k] { colour::colourStatementBox(*box, k); });
    if (selectAssembled) ui.txtSQL->show();

    setList(ui.lstSelectedFields, v.lstSelectedFields);
    setList(ui.lstAppendFields, v.lstAppendFields);
    // The lists hold their lines now. The copies go before the clicks below may run the generator
    // again: a hundred thousand lines would otherwise be held twice while it runs.
    v.lstSelectedFields = QStringList();
    v.lstAppendFields = QStringList();
    setCombo(ui.cmbDelTable, v.cmbDelTableItems, v.cmbDelTableListIndex);
    setCombo(ui.cmbAppendTable, v.cmbAppendTableItems, v.cmbAppendTableListIndex);
    // A target list tells its choice in its tool tip.
    ui.cmbDelTable->setToolTip(v.chosenDeleteTable());
    ui.cmbAppendTable->setToolTip(v.chosenAppendTable());
    if (ui.txtMakeTable->Text() != v.txtMakeTable) {
        const QSignalBlocker block(ui.txtMakeTable);
        ui.txtMakeTable->setText(v.txtMakeTable);
    }
    ui.txtMakeTable->setLocked(v.txtMakeTableLocked);

    ui.cmdAddMakeTable[1]->setVisible(v.cmdAddMakeTable1Visible);
    ui.cmdAddMakeTable[0]->setVisible(!v.cmdAddMakeTable1Visible);
    followCriteria(ui, v, criteriaFailedBefore);
    writeEnabling(ui, v.enabled);

    // The generator ran the tab handler's text side itself: only the strip follows.
    if (ui.TabSQL->Tab() != v.TabSQLTab) {
        const QSignalBlocker block(ui.TabSQL);
        ui.TabSQL->setTab(v.TabSQLTab);
    }
    if (ui::OptionButton* chosenKind = ui.optSQLCom[size_t(indexOf(v.optSQLCom))]; !chosenKind->Value()) {
        const QSignalBlocker block(chosenKind);
        chosenKind->setChecked(true);
    }
    if (v.selectWhereMode) ui.optQuery[0]->setValue(true);
    // A rebuild may replace rsWhere by one with the new columns, and rsUpdate or rsAppend: the
    // grids follow them.
    if (auto* designer = qobject_cast<frmDesigner*>(&form)) {
        if (ui.dgrSQL->DataSource() != designer->panel().criteriaRecordset()) designer->panel().BindCriteriaGrid();
        designer->statementTargets().FollowModel();
    }
    followRefusalStatus(state, v);
    if (!v.focusControl.isEmpty())
        if (auto* w = form.findChild<QWidget*>(v.focusControl); w && w->isEnabled()) w->setFocus();
}

}  // namespace tvl::window
