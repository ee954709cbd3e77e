// A query saved from the designer that the host window opened in bound mode reopens in
// saved-query mode through the window's Open Query menu, with its tables, joins and statement;
// a file that is no saved query is told with its reason.
#include "DemoFixture.h"
#include "Screenshots.h"
#include "demo/frmNewQuery.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/StatusBar.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace tvl;
using namespace tvl::demo;
using tvltest::DemoHost;
using tvltest::ModalScript;

namespace {

// Saves the join of Customers and Orders on the sample's copy as `saved`, from the designer the
// host window opens in bound mode; answers the designer's SELECT text.
QString saveCustomerOrders(frmDemo& host, const tvltest::SampleCopy& copy, const QString& saved,
                           tvl::ui::ScriptedMessageBox& msg)
{
    QString statement;
    ModalScript save;
    save.on(
        tvltest::named(QStringLiteral("frmNewQuery")),
        [&](QWidget* w) {
            auto* d = qobject_cast<frmNewQuery*>(w);
            d->txtConnectionString->setText(QStringLiteral("Provider=SQLite;Data Source=") + copy.path);
            d->cmdConnect_Click();
            d->cmdOK_Click();
        },
        QStringLiteral("the connection dialog"));
    save.on(
        tvltest::named(QStringLiteral("frmDesigner")),
        [&](QWidget* designer) {
            ASSERT_NO_FATAL_FAILURE(tvltest::buildCustomersOrdersJoin(designer));
            statement = tvltest::selectText(designer);
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdSaveQuery"));  // answered by the next step
            msg.answer(ui::vbNo);                                     // the host's close question: nothing ran
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));
        },
        QStringLiteral("the designer"));
    save.on(tvltest::fileDialog(), tvltest::choose(saved), QStringLiteral("the save dialog"));
    save.run([&] { host.mnuBound->trigger(); });
    EXPECT_EQ(save.failures(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(saved));
    return statement;
}

TEST_F(DemoHost, AQuerySavedFromTheDesignerReopensInSavedQueryMode)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    const QString saved = copy.dir.filePath(QStringLiteral("Customer orders.tvl"));
    auto host = openHost();
    const QString statement = saveCustomerOrders(*host, copy, saved, msg);
    ASSERT_TRUE(QFileInfo::exists(saved));

    QString caption, reopened;
    QStringList tables;
    ModalScript open;
    open.on(tvltest::fileDialog(), tvltest::choose(saved), QStringLiteral("the open dialog"));
    open.on(
        tvltest::named(QStringLiteral("frmDesigner")),
        [&](QWidget* designer) {
            caption = designer->windowTitle();
            tables = tvltest::listEntries(designer, "lstPMWTableTo");
            reopened = tvltest::selectText(designer);
            msg.answer(ui::vbNo);
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));
        },
        QStringLiteral("the designer on the saved query"));
    open.run([&] { host->mnuOpen->trigger(); });

    EXPECT_EQ(open.failures(), QStringList());
    EXPECT_EQ(caption, QStringLiteral("Customer orders - Tarvell v3.0  [Open Query]"));  // the query's name first
    EXPECT_EQ(tables, (QStringList{QStringLiteral("Customers"), QStringLiteral("Orders")}));
    EXPECT_EQ(reopened, statement);
    for (const ui::MessageBoxRequest& r : msg.asked()) EXPECT_NE(r.title, QStringLiteral("Open Query Error"));
}

TEST_F(DemoHost, ASavedQueryThatCannotBeOpenedIsToldWithItsReasonWhichStaysInTheStatusBar)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("Damaged.tvl"));
    ASSERT_TRUE(tvltest::writeFile(bad, "not a query"));
    auto host = openHost();
    ASSERT_EQ(host->stbDemo->PanelText(1), QStringLiteral("TVL v3.0 Demo"));

    QString told;
    ModalScript open;
    open.on(tvltest::fileDialog(), tvltest::choose(bad), QStringLiteral("the open dialog"));
    open.on(tvltest::messageBox(), tvltest::press(QMessageBox::Ok, &told), QStringLiteral("the designer's message"));
    open.run([&] { host->mnuOpen->trigger(); });
    EXPECT_EQ(open.failures(), QStringList());

    // The designer said why before it closed; the window keeps the same words.
    EXPECT_TRUE(told.startsWith(bad + QStringLiteral(" is not a valid Query."))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("is not a saved query: "))) << told.toStdString();
    EXPECT_EQ(host->stbDemo->PanelText(1), told.section(QStringLiteral("\r\n"), -1));
    EXPECT_TRUE(host->stbDemo->PanelText(1).contains(QStringLiteral("is not a saved query: ")));
    EXPECT_EQ(host->stbDemo->panelLabel(1)->toolTip(), told);
    EXPECT_TRUE(msg.asked().empty()) << "the window adds no message of its own";
    if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
        tvltest::saveScreenshot(host.get(), shots, QStringLiteral("demo-refused-open-status"));
}

// With no room left to write a file, a good saved query opened through the window's menu is told
// as a full disk, not as a file that is no saved query; with room again it opens.
TEST_F(DemoHost, AGoodSavedQueryWithTheDiskFullSaysTheDiskIsFull)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    const QString saved = copy.dir.filePath(QStringLiteral("Customer orders.tvl"));
    auto host = openHost();
    (void)saveCustomerOrders(*host, copy, saved, msg);
    ASSERT_TRUE(QFileInfo::exists(saved));

    QString told;
    QPixmap box;
    ModalScript open;
    open.on(tvltest::fileDialog(), tvltest::choose(saved), QStringLiteral("the open dialog"));
    open.on(
        tvltest::messageBox(),
        [&](QWidget* w) {
            box = w->grab();
            tvltest::press(QMessageBox::Ok, &told)(w);
        },
        QStringLiteral("the designer's message"));
    {
        const tvltest::FileSizeLimit limit(256);  // as a full disk: no file grows past 256 bytes
        ASSERT_TRUE(limit.isSet());
        open.run([&] { host->mnuOpen->trigger(); });
    }
    EXPECT_EQ(open.failures(), QStringList());
    EXPECT_TRUE(told.startsWith(QStringLiteral("\"%1\" could not be opened: the disk is full").arg(saved)))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("not a saved query"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("valid Query"))) << told.toStdString();
    EXPECT_EQ(host->stbDemo->panelLabel(1)->toolTip(), told);
    if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
        EXPECT_TRUE(box.save(shots + QStringLiteral("/demo-disk-full-open.png")));

    QStringList tables;
    ModalScript again;
    again.on(tvltest::fileDialog(), tvltest::choose(saved), QStringLiteral("the open dialog"));
    again.on(
        tvltest::named(QStringLiteral("frmDesigner")),
        [&](QWidget* designer) {
            tables = tvltest::listEntries(designer, "lstPMWTableTo");
            msg.answer(ui::vbNo);
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));
        },
        QStringLiteral("the designer on the saved query"));
    again.run([&] { host->mnuOpen->trigger(); });
    EXPECT_EQ(again.failures(), QStringList());
    EXPECT_EQ(tables, (QStringList{QStringLiteral("Customers"), QStringLiteral("Orders")}));
}

}  // namespace
