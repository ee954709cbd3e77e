#include "designer/window/SqlWindowTabs.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/ApplyUILanguage.h"
#include "designer/panel/QueryPanel.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TabStrip.h"

namespace tvl::window {

namespace {
constexpr int kCriteriaTab = 5;
constexpr int kScratchTab = 6;
}  // namespace

void SqlWindowTabs::connect()
{
    DesignerUi& ui = form_.ui();
    QObject::connect(ui.TabSQL, &ui::TabStrip::Click, &form_, [this](int previous) { TabSQL_Click(previous); },
                     Qt::DirectConnection);
    for (int i = 0; i < 5; ++i)
        QObject::connect(ui.optSQLCom[size_t(i)], &ui::OptionButton::Click, &form_, [this, i] { optSQLCom_Click(i); },
                         Qt::DirectConnection);
}

void SqlWindowTabs::TabSQL_Click(int PreviousTab)
{
    DesignerUi& ui = form_.ui();
    if (PreviousTab == kCriteriaTab) form_.panel().cmdSQLView_Click();
    const int tab = ui.TabSQL->Tab();
    form_.runGenerator([PreviousTab, tab](sqlgen::SqlViewState& v) {
        v.TabSQLTab = tab;
        sqlgen::TabSQL_Click(v, PreviousTab);
    });
    SetExecuteButtonToolTip(tab == kScratchTab ? kScratchTab : 0);
}

void SqlWindowTabs::optSQLCom_Click(int Index)
{
    if (Index < 0 || Index > 4) return;
    DesignerUi& ui = form_.ui();
    for (int t = 0; t < 5; ++t) ui.TabSQL->setTabVisible(t, t == Index);
    if (ui.TabSQL->Tab() != Index) ui.TabSQL->setTab(Index);  // runs TabSQL_Click
    form_.runGenerator([Index](sqlgen::SqlViewState& v) { sqlgen::optSQLCom_Click(v, Index); });
}

}  // namespace tvl::window
