#include "designer/window/SqlWindowTabs.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlModel.h"
#include "core/widgets/ApplyUILanguage.h"
#include "core/widgets/DesignerTabs.h"
#include "designer/panel/QueryPanel.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TabStrip.h"

namespace tvl::window {

using sqlgen::kCriteriaTab;
using sqlgen::kScratchTab;
using sqlgen::tabOf;

namespace {

// The criteria grid opens on its criteria: the first column that holds one is brought into view.
void showCriteriaColumns(ui::DataGrid& grid)
{
    const Result<tvl::CriteriaGrid> criteria = ReadCriteria(grid.DataSource());
    if (!criteria.isOk()) return;
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        if (!grid.ColumnVisible(c)) continue;
        for (const std::vector<QString>& row : criteria.value().rows) {
            if (size_t(c) < row.size() && IsFilled(row[size_t(c)])) {
                grid.scrollToColumn(c);
                return;
            }
        }
    }
}

}  // namespace

void SqlWindowTabs::connect()
{
    DesignerUi& ui = form_.ui();
    QObject::connect(
        ui.TabSQL, &ui::TabStrip::Click, &form_, [this](int previous) { TabSQL_Click(previous); },
        Qt::DirectConnection);
    for (int i = 0; i < kStatementKindCount; ++i)
        QObject::connect(
            ui.optSQLCom[size_t(i)], &ui::OptionButton::Click, &form_, [this, i] { optSQLCom_Click(i); },
            Qt::DirectConnection);
    QObject::connect(
        ui.chkDistinct, &ui::CheckBox::Click, &form_, [this] { chkDistinct_Click(); }, Qt::DirectConnection);
}

void SqlWindowTabs::chkDistinct_Click()
{
    form_.runGenerator([](sqlgen::SqlViewState& v) { sqlgen::ApplyDistinct(G(), v); });
}

void SqlWindowTabs::TabSQL_Click(int PreviousTab)
{
    DesignerUi& ui = form_.ui();
    const int tab = ui.TabSQL->Tab();
    ui.dgrSQL->hide();
    if (PreviousTab == tabOf(StatementKind::Select) && tab == kCriteriaTab) {
        // The grid edits WHERE criteria: the panel's WHERE mode, then the grid opened on this tab.
        ui.optQuery[0]->setValue(true);
        form_.formState().mSkipTabSwitch = true;
        form_.panel().cmdEditWhere_Click();
        ui.dgrSQL->hide();
    } else if (PreviousTab == kCriteriaTab) {
        form_.panel().cmdSQLView_Click();
        ui.dgrSQL->hide();
    }
    // The inner tabs open on their statement text (their own handlers run).
    if (tab == tabOf(StatementKind::Update)) (void)ui.TabSQLUpdate->setTab(kUpdateTextTab);
    form_.runGenerator([PreviousTab, tab](sqlgen::SqlViewState& v) {
        v.TabSQLTab = tab;
        sqlgen::EnterSqlTab(G(), v, PreviousTab);
    });
    if (tab == tabOf(StatementKind::Append)) (void)ui.TabAppend->setTab(kAppendTextTab);
    if (tab == kCriteriaTab) showCriteriaColumns(*ui.dgrSQL);
    // The run source: the scratch pad while its tab is entered, the built statement after it.
    if (tab == kScratchTab)
        SetExecuteButtonToolTip(kScratchTab);
    else if (PreviousTab == kScratchTab || tab == tabOf(StatementKind::Select) || tab == kCriteriaTab)
        SetExecuteButtonToolTip(0);
    ui.dgrSQL->show();
    form_.LockWindow(false);
}

void SqlWindowTabs::optSQLCom_Click(int Index)
{
    const std::optional<StatementKind> kind = statementKindAt(Index);
    if (!kind) return;
    DesignerUi& ui = form_.ui();
    // Hiding the current tab runs nothing; selecting the shown one runs TabSQL_Click once.
    for (StatementKind k : kStatementKinds) ui.TabSQL->setTabVisible(tabOf(k), k == *kind);
    if (ui.TabSQL->Tab() != tabOf(*kind)) (void)ui.TabSQL->setTab(tabOf(*kind));
    form_.runGenerator([Index](sqlgen::SqlViewState& v) { sqlgen::SelectStatementKind(G(), v, Index); });
}

}  // namespace tvl::window
