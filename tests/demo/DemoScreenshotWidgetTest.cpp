// Renders the demonstration program's windows into the folder named by TVL_SCREENSHOT_DIR
// (skipped without it): the start window, the host window with results, both tabs of the
// connection dialog and the sample-code viewer. A look at the layout, not a check of it.
#include "DemoFixture.h"
#include "Screenshots.h"
#include "demo/ResultsGrid.h"
#include "demo/frmDemoExampleCode.h"
#include "demo/frmNewQuery.h"
#include "demo/frmTVLv3Main.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"

#include <QMenu>

using namespace tvl::demo;
using tvltest::DemoHost;

namespace {

class Screenshots : public DemoHost {
protected:
    // The base SetUp runs first; when the screenshot folder is empty the skip stops the test
    // before its body renders anything.
    void SetUp() override
    {
        DemoHost::SetUp();
        dir = tvltest::screenshotFolder();
        if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    }
    void save(QWidget* w, const QString& name) { tvltest::saveScreenshot(w, dir, name); }
    QString dir;
};

TEST_F(Screenshots, EveryWindow)
{
    frmTVLv3Main start(context);
    start.show();
    save(&start, QStringLiteral("demo-start"));

    frmDemoExampleCode viewer(context.settings.InstallFolder);
    viewer.show();
    save(&viewer, QStringLiteral("demo-viewer"));

    auto host = openHost();
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    tvltest::ModalScript script;
    // The dialog is saved before and after Connect, which gives its two tab pictures; the click
    // slots are called directly instead of clicking the buttons.
    script.on(tvltest::named(QStringLiteral("frmNewQuery")), [&](QWidget* w) {
        auto* d = qobject_cast<frmNewQuery*>(w);
        save(d, QStringLiteral("demo-connection-tab0"));
        d->txtConnectionString->setText(QStringLiteral("Provider=SQLite;Data Source=") + copy.path);
        d->cmdConnect_Click();
        save(d, QStringLiteral("demo-connection-tab1"));
        d->cmdOK_Click();
    });
    script.on(tvltest::named(QStringLiteral("frmDesigner")), [&](QWidget* designer) {
        ASSERT_NO_FATAL_FAILURE(tvltest::buildCustomersOrdersJoin(designer));
        ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
        save(designer, QStringLiteral("demo-designer"));
        // The designer is closed through the control's TVLCloseTarvell instead of its exit button,
        // and this script registers no message-box handler.
        QMetaObject::invokeMethod(host->TVLv3Example(), "TVLCloseTarvell", Q_ARG(bool, false));
    });
    script.run([&] { host->mnuBound->trigger(); });
    // EXPECT rather than ASSERT, so the host window and its menus are still saved when a scripted
    // step failed.
    EXPECT_EQ(script.failures(), QStringList());
    save(host.get(), QStringLiteral("demo-host"));
    // Each menu pops up at the host's top-left corner and is hidden again before the next one
    // opens, so each picture shows a single menu.
    host->mnuOptions->popup(host->mapToGlobal(QPoint(0, 0)));
    save(host->mnuOptions, QStringLiteral("demo-options-menu"));
    host->mnuOptions->hide();
    host->mnuFile->popup(host->mapToGlobal(QPoint(0, 0)));
    save(host->mnuFile, QStringLiteral("demo-file-menu"));
    host->mnuFile->hide();
}

}  // namespace
