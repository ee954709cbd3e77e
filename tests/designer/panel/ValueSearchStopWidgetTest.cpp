// The value search of a field of a table of 1,000,000 rows (Large.db beside the sample database):
// Stop during the wait and during the filling, a second press of the search button, and the
// designer closed during the search. Each leaves the window at rest, or unloaded, untouched.
#include "tests/designer/panel/ValueSearchFixture.h"

#include "core/DesignerGlobalDeclarations.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressBar.h"

#include <QAbstractItemView>

#include <QDir>
#include <QFileInfo>

using namespace tvl;
using tvltest::u;

namespace {

class SlowValueSearch : public tvltest::ValueSearchHost {
protected:
    void SetUp() override
    {
        ValueSearchHost::SetUp();
        const QString large = QFileInfo(tvltest::sampleDatabasePath()).dir().filePath(u("Large.db"));
        // Large.db must lie beside the sample database; a failed assertion here ends SetUp, so
        // each test of the suite fails at once and none waits on a missing table.
        ASSERT_TRUE(QFileInfo::exists(large)) << "the build writes " << large.toStdString();
        ctl->InitProperties();
        set("TVLAllowSaveDeleteQuery", false);  // a close asks nothing
        ASSERT_NO_FATAL_FAILURE(connectBound(large));
        ASSERT_NO_FATAL_FAILURE(open({u("BigTable")}, {u("BigTable.Name"), u("BigTable.Active")}));
    }
    // Whether the designer but the value frame is disabled.
    bool designerDisabled()
    {
        // TabDesigner tab 2, the options frame and both lists must be disabled while fraValues
        // stays enabled, since the stop button is pressed while the rest is locked.
        return !ui().TabDesigner->TabEnabled(2) && !ui().fraQueryOptions->isEnabled() &&
               !ui().lstSelectedFields->isEnabled() && !ui().lstOperands->isEnabled() && ui().fraValues->isEnabled();
    }
};

TEST_F(SlowValueSearch, StopDuringTheWaitLeavesTheListsEmptyAndTheWindowAtRest)
{
    ASSERT_TRUE(choose(u("Name"), u("BETWEEN")));
    bool busyWhileWaiting = false;
    // The first lambda is the moment to act (here the stop button shown); the second acts then.
    // The whole call is expected to return true.
    EXPECT_TRUE(pressAndWhileRunning([&] { return stopShown(); },
                                     [&] {
                                         // The state is recorded into a flag and checked after the
                                         // run, together with the other outcomes of the stop.
                                         busyWhileWaiting = designerDisabled() && status() == u(" Retrieving Values") &&
                                                            StatusShowsBusyState() &&
                                                            !ui().cmdRunQuery[0]->isEnabled() &&
                                                            !ui().TabSQL->isEnabled();
                                         QTest::mouseClick(ui().cmdStopValueSearch, Qt::LeftButton);
                                         // The status changes on the click itself, before the
                                         // search has ended.
                                         EXPECT_EQ(status(), u(" Stopping Value Retrieval .."));
                                     }));
    EXPECT_TRUE(busyWhileWaiting);
    EXPECT_TRUE(msg.asked().empty());
    // Stopped before any row arrived, neither list receives a value.
    EXPECT_EQ(list(1), QStringList());
    EXPECT_EQ(list(2), QStringList());
    EXPECT_TRUE(search().fieldValues()->Stopped());
    EXPECT_TRUE(atRest());

    // The connection serves the next search.
    ASSERT_TRUE(choose(u("Active")));
    // A field with only two values searched on the same connection shows that the stop left it
    // usable; False sorts before True.
    press();
    EXPECT_EQ(list(1), QStringList({u("False"), u("True")}));
    EXPECT_TRUE(atRest());
}

TEST_F(SlowValueSearch, StopDuringTheFillingKeepsTheValuesAlreadyAdded)
{
    ASSERT_TRUE(choose(u("Name")));
    int shownWhenStopped = 0;
    // Acting as soon as the first list holds anything places the stop inside the filling, not the
    // wait.
    EXPECT_TRUE(pressAndWhileRunning([&] { return ui().cmbAvailableValues1->ListCount() > 0; },
                                     [&] {
                                         shownWhenStopped = ui().cmbAvailableValues1->ListCount();
                                         QTest::mouseClick(ui().cmdStopValueSearch, Qt::LeftButton);
                                     }));
    const QStringList values = list(1);
    EXPECT_GT(values.size(), 0);
    EXPECT_EQ(values.size(), shownWhenStopped);  // nothing after the press
    // With 1,000,000 rows, a count this far below the table's size shows that the stop cut the
    // filling short.
    EXPECT_LT(values.size(), 500000);
    // The first value already added becomes the list's text, as it does after a full search.
    EXPECT_EQ(ui().cmbAvailableValues1->Text(), values[0]);
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_TRUE(atRest());
}

TEST_F(SlowValueSearch, ASecondPressStopsTheRunningSearch)
{
    ASSERT_TRUE(choose(u("Name")));
    bool searchButtonOffered = true;
    EXPECT_TRUE(pressAndWhileRunning([&] { return stopShown(); },
                                     [&] {
                                         // The search button is disabled while a search runs, so a
                                         // real click could not reach it.
                                         searchButtonOffered = ui().cmdFieldValues->isEnabled();
                                         asked.clear();
                                         // The handler is called directly to stand for a second
                                         // press; an empty asked afterwards means the host was not
                                         // offered a new search.
                                         search().cmdFieldValues_Click();
                                     }));
    EXPECT_FALSE(searchButtonOffered);
    EXPECT_TRUE(asked.empty());  // no second search began
    EXPECT_EQ(list(1), QStringList());
    EXPECT_TRUE(atRest());
}

TEST_F(SlowValueSearch, ClosingTheDesignerDuringTheSearchUnloadsItAfterTheWait)
{
    ASSERT_TRUE(choose(u("Name")));
    // The QPointer turns null once the form is deleted, which lets closedAndGone tell a deleted
    // window from a hidden one.
    QPointer<window::frmDesigner> form(f);
    events.clear();
    EXPECT_TRUE(pressAndWhileRunning([&] { return stopShown(); }, [&] { ctl->TVLCloseTarvell(false); }));
    // The unload is asked and done only once, in this order.
    EXPECT_EQ(events, QStringList({u("TVLQueryUnload(False)"), u("TVLUnloaded()")}));
    EXPECT_TRUE(closedAndGone(form));
}

TEST_F(SlowValueSearch, TheCloseBoxIsRefusedWhileTheSearchRuns)
{
    // This overrides the false set in SetUp, so the close goes through the busy check and not
    // straight out.
    G().gAllowSaveDeleteQuery = true;  // the close box goes through the busy check
    ASSERT_TRUE(choose(u("Name")));
    bool refused = false;
    EXPECT_TRUE(pressAndWhileRunning([&] { return stopShown(); },
                                     [&] {
                                         f->close();
                                         // Refused means the designer is still loaded and the
                                         // window still shown right after the close request.
                                         refused = IsDesignerLoaded() && f->isVisible();
                                         // The search is stopped afterwards so the test can check
                                         // that the window ends at rest.
                                         QTest::mouseClick(ui().cmdStopValueSearch, Qt::LeftButton);
                                     }));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(atRest());
}

TEST_F(SlowValueSearch, TheHostClosingTheDesignerFromItsEventEndsTheSearch)
{
    ASSERT_TRUE(choose(u("Name")));
    QPointer<window::frmDesigner> form(f);
    // The host closes the designer from inside the event that offers it the search, before any
    // statement is opened.
    onSearch = [this](QString*, clsValueCollection**) { ctl->TVLCloseTarvell(false); };
    QTest::mouseClick(ui().cmdFieldValues, Qt::LeftButton);
    EXPECT_TRUE(closedAndGone(form));
}

}  // namespace

namespace {

// Pictures into TVL_SCREENSHOT_DIR (skipped without it): the window while a search waits (stop
// button in the search button's place, progress bar), and the value list filled and open.
TEST_F(SlowValueSearch, Screenshots)
{
    const QString dir = tvltest::screenshotFolder();
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    auto save = [&](QWidget* w, const QString& name) { tvltest::saveScreenshot(w, dir, name); };
    ASSERT_TRUE(choose(u("Name")));
    // Waiting until the progress bar reaches 30 as well puts visible progress in the picture.
    EXPECT_TRUE(pressAndWhileRunning([&] { return stopShown() && ui().prgbTVL->Value() >= 30; },
                                     [&] {
                                         save(f, u("value-search-waiting"));
                                         save(ui().fraValues, u("value-search-waiting-frame"));
                                         QTest::mouseClick(ui().cmdStopValueSearch, Qt::LeftButton);
                                     }));
    // BETWEEN is chosen so that both value lists are filled for the picture of the frame.
    ASSERT_TRUE(choose(u("Name"), u("BETWEEN")));
    press();
    save(ui().fraValues, u("value-search-filled-frame"));
    // The popup is opened so that its list window can be captured; it is closed again at the end.
    ui().cmbAvailableValues1->showPopup();
    save(ui().cmbAvailableValues1->view()->window(), u("value-search-list-open"));
    save(f, u("value-search-filled"));
    ui().cmbAvailableValues1->hidePopup();
}

}  // namespace
