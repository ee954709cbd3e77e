// Pictures of each statement page with its target controls (TVL_SCREENSHOT_DIR): the UPDATE text
// and its SET grid, the DELETE target, the APPEND target, its mapping grid with the field list
// dropped down, and the MAKE TABLE name committed, the SQL window at its normal and expanded size.
#include "tests/designer/targets/TargetsOnCopy.h"

#include "designer/window/MainTabs.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"

using namespace tvl;
using tvltest::TargetsOnCopy;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

TEST_F(TargetsOnCopy, ScreenshotOfEachStatementPage)
{
    const QString dir = tvltest::screenshotFolder();
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    QWidget* page = ui().TabDesigner->page(3);
    tvltest::TargetsUser user(ui());
    for (bool expanded : {false, true}) {
        const QString size = expanded ? q("-expanded") : QString();
        if (expanded) f->mainTabs().cmdExpand_Click(0);

        user.kind(1);
        ASSERT_TRUE(user.setValue(q("Orders.ShipRegion"), q("'Checked'")));
        ASSERT_TRUE(user.setValue(q("Orders.Freight"), q("Orders.Freight*2")));
        tvltest::saveScreenshot(page, dir, q("update-set-grid") + size);
        ASSERT_TRUE(ui().TabSQLUpdate->setTab(0));
        tvltest::saveScreenshot(page, dir, q("update-text") + size);

        user.kind(2);
        ASSERT_TRUE(tvltest::pick(ui().cmbDelTable, q("Orders")));
        tvltest::saveScreenshot(page, dir, q("delete") + size);

        user.kind(3);
        ASSERT_TRUE(tvltest::pick(ui().cmbAppendTable, q("Archive")));
        ASSERT_TRUE(user.mapTo(q("Orders.OrderID"), q("ArchID")));
        tvltest::pressCellButton(*ui().dgrAppend, 0, 1);
        ASSERT_FALSE(ui().lstAppendFields->isHidden());
        tvltest::saveScreenshot(page, dir, q("append-mapping-list") + size);
        tvltest::pressCellButton(*ui().dgrAppend, 0, 1);
        ASSERT_TRUE(ui().TabAppend->setTab(0));
        tvltest::saveScreenshot(page, dir, q("append-text") + size);

        user.kind(4);
        if (ui().cmdAddMakeTable[0]->isHidden()) QTest::mouseClick(ui().cmdAddMakeTable[1], Qt::LeftButton);
        ASSERT_TRUE(user.makeTable(q("Big Orders")));
        tvltest::saveScreenshot(page, dir, q("make-table") + size);
    }
}

}  // namespace
