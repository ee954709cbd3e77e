// Renders the designer on the sample database, one picture per main tab, into the folder named
// by TVL_SCREENSHOT_DIR (skipped without it): a look at the layout, not a check of it.
#include "DesignerFixture.h"

#include "designer/window/JoinBuildingTab.h"
#include "designer/window/MainTabs.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"

#include <QDir>
#include <QPixmap>

using namespace tvl;
using tvltest::DesignerHost;

namespace {

void addJoin(const QStringList& row)
{
    RecordsetPtr rs = G().rsJoins();
    ASSERT_TRUE(rs->AddNew().isOk());
    for (int c = 0; c < 6; ++c)
        if (!row[c].isEmpty()) ASSERT_TRUE(rs->SetValue(c, row[c]).isOk());
    ASSERT_TRUE(rs->Update().isOk());
}

}  // namespace

TEST_F(DesignerHost, ScreenshotOfEveryMainTab)
{
    const QString dir = qEnvironmentVariable("TVL_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    for (const char* t : {"Customers", "Orders"}) {
        for (int i = 0; i < ui.lstPMWTableSelection->ListCount(); ++i)
            if (ui.lstPMWTableSelection->List(i) == QLatin1String(t)) (void)ui.lstPMWTableSelection->RemoveItem(i);
        ui.lstPMWTableTo->AddItem(QString::fromLatin1(t));
    }
    f->formState().mTablesChanged = true;
    ASSERT_TRUE(f->mainTabs().EnableMainTabs(true, QStringLiteral("OpenQuery")).isOk());
    ui.TabDesigner->setTabEnabled(1, true);
    ui.TabDesigner->setTab(2);
    for (int i = 0; i < 4; ++i) {
        (void)ui.lstPMWFieldFrom->setListIndex(0);
        ui.cmdPMWFieldRight->click();
    }
    addJoin({"Customers", "INNER JOIN", "Orders ON", "Customers.CustomerID", "=", "Orders.CustomerID"});
    for (const char* t : {"Customers", "Orders"}) {
        RecordsetPtr used = G().rsJoinTablesUsed();
        ASSERT_TRUE(used->AddNew().isOk());
        ASSERT_TRUE(used->SetValue(0, QString::fromLatin1(t)).isOk());
        ASSERT_TRUE(used->Update().isOk());
    }
    f->joinTab().BuildJoinChain();
    (void)ui.dgrJoins->setDataSource(G().rsJoins());
    f->joinTab().SetJoinGridWidths();
    ui.TabDesigner->setTab(3);

    RecordsetPtr results = Recordset::create();
    ASSERT_TRUE(results->Open(QStringLiteral("SELECT * FROM Customers"), G().gConnection()).isOk());
    G().rsQueryResults = results;
    (void)ui.dgrQueryResults->setDataSource(results);
    ui.txtSQLErrors->setText(QStringLiteral("Query executed successfully."));
    ui.cmdExcel->setEnabled(true);

    QDir().mkpath(dir);
    for (int tab = 0; tab <= 4; ++tab) {
        ui.TabDesigner->setTab(tab);
        QCoreApplication::processEvents();
        ASSERT_TRUE(f->grab().save(QDir(dir).filePath(QStringLiteral("designer-tab%1.png").arg(tab))));
    }
    ui.TabDesigner->setTab(3);
    f->mainTabs().cmdExpand_Click(0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->grab().save(QDir(dir).filePath(QStringLiteral("designer-tab3-expanded.png"))));
}
