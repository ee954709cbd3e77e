// The designer while the host handles a run's outcome, and after a Stop: the host is written as a
// host author writes it (its handlers connected by the documented signatures, the results read
// through a plain QObject*), the user's clicks go to the real buttons of the designer on the
// sample database with the control's default settings.
#include "RunFixture.h"

#include "core/bridge/RunOutcomes.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/run/ActiveWork.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QWindow>

using namespace tvl;
using tvltest::RunHost;

namespace {

// The host's handlers.
class Host : public QObject {
    Q_OBJECT
public:
    QStringList heard;
    std::vector<qint64> records;          // RecordCount of each QueryExecuted's results, -1 closed
    QPointer<QObject> lastResults;        // a plain pointer, as a host that keeps nothing
    QSharedPointer<QObject> keptResults;  // set when the host keeps its results
    bool keep = false;
    std::function<void()> whileHandling;  // runs inside the QueryExecuted handler

    std::function<void()> whileBefore;    // runs once inside the BeforeQueryExecution handler
    std::function<void()> whileUnloaded;  // runs once inside the TVLUnloaded handler
    std::vector<qint32> numbers;          // ErrorNumber of each QueryExecuted
    QStringList errors;                   // Error of each QueryExecuted
    int boxesBefore = -1;

public slots:
    void onBefore()
    {
        heard << QStringLiteral("BeforeQueryExecution");
        if (const std::function<void()> once = std::exchange(whileBefore, nullptr)) once();
    }
    void onUnload(qint16*, bool*) { heard << QStringLiteral("TVLQueryUnload"); }
    void onUnloaded(QString*)
    {
        heard << QStringLiteral("TVLUnloaded");
        if (const std::function<void()> once = std::exchange(whileUnloaded, nullptr)) once();
    }
    void onExecuted(qint32* ErrorNumber, QString* Error, QString*, QSharedPointer<QObject> QueryResults)
    {
        heard << QStringLiteral("QueryExecuted(%1)").arg(*ErrorNumber);
        numbers.push_back(*ErrorNumber);
        errors << *Error;
        QObject* rs = QueryResults.data();
        records.push_back(rs && rs->property("State").toInt() == 1 ? rs->property("RecordCount").toLongLong() : -1);
        lastResults = rs;
        if (keep) keptResults = QueryResults;
        if (whileHandling) whileHandling();
    }
};

class RunHandler : public RunHost {
protected:
    void SetUp() override
    {
        RunHost::SetUp();
        QObject::connect(ctl.get(), SIGNAL(BeforeQueryExecution()), &host, SLOT(onBefore()), Qt::DirectConnection);
        QObject::connect(ctl.get(), SIGNAL(QueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), &host,
                         SLOT(onExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), Qt::DirectConnection);
    }

    static void clickTab(window::DesignerUi& ui, int tab)
    {
        QTabBar* bar = ui.TabDesigner->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    }

    // A click of the user at `at` (in the window) that the window system holds until the thread
    // is free again: it reaches the window's native window, which hands it to the widget there.
    static void queueClick(QWidget* window, QPoint at)
    {
        QWindow* native = window->windowHandle();
        ASSERT_NE(native, nullptr);
        const QPointF local(at);
        const QPointF global(window->mapToGlobal(at));
        QCoreApplication::postEvent(native, new QMouseEvent(QEvent::MouseButtonPress, local, local, global,
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(native, new QMouseEvent(QEvent::MouseButtonRelease, local, local, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }

    Host host;
};

const QString kBefore = QStringLiteral("BeforeQueryExecution");
const QString kExecuted = QStringLiteral("QueryExecuted(0)");

// What the user sees while the host handles the second run's rows: the run still going (Stop
// offered, the frames and Build Query held, "Executing" in the status bar) and nothing of the
// first run (its report and rows went when the second started).
TEST_F(RunHandler, TheDesignerStaysBusyWithThePreviousReportClearedUntilTheHandlerReturns)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    ASSERT_EQ(host.records, std::vector<qint64>({3}));
    ASSERT_TRUE(ui.txtSQLErrors->text().startsWith(QStringLiteral("QUERY SUCCESSFUL - 3")));
    clickTab(ui, 3);

    struct Seen {
        QString status, report;
        bool stopOffered = false, executeHidden = false, held = false, busy = false, rowsShown = true;
    } seen;
    host.whileHandling = [&] {
        seen.status = status(f);
        seen.report = ui.txtSQLErrors->text();
        seen.stopOffered = ui.cmdRunQuery[1]->isVisible() && ui.cmdRunQuery[1]->isEnabled();
        seen.executeHidden = !ui.cmdRunQuery[0]->isVisible();
        seen.held = !ui.fraQueryOptions->isEnabled() && !ui.fraCriteria->isEnabled() &&
                    !ui.TabDesigner->page(3)->isEnabled() && !ui.TabDesigner->TabEnabled(0);
        seen.busy = StatusShowsBusyState();
        seen.rowsShown = ui.dgrQueryResults->DataSource() != nullptr;
        if (const QString dir = tvltest::screenshotFolder(); !dir.isEmpty())
            tvltest::saveScreenshot(f, dir, QStringLiteral("run-while-the-host-handles-it"));
    };
    host.heard.clear();
    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);

    EXPECT_EQ(host.heard, QStringList({kBefore, kExecuted}));
    EXPECT_TRUE(seen.status.startsWith(QStringLiteral(" Executing "))) << seen.status.toStdString();
    EXPECT_TRUE(seen.busy);
    EXPECT_TRUE(seen.stopOffered);
    EXPECT_TRUE(seen.executeHidden);
    EXPECT_TRUE(seen.held);
    EXPECT_EQ(seen.report, QString());
    EXPECT_FALSE(seen.rowsShown);
    // Once the handler has returned the run ends as usual.
    EXPECT_EQ(status(f), QStringLiteral(" Ready .."));
    EXPECT_TRUE(ui.txtSQLErrors->text().startsWith(QStringLiteral("QUERY SUCCESSFUL - 3")))
        << ui.txtSQLErrors->text().toStdString();
    EXPECT_EQ(ui.dgrQueryResults->model()->rowCount(), 3);
    EXPECT_FALSE(ui.cmdRunQuery[0]->isHidden());
    EXPECT_TRUE(ui.cmdRunQuery[1]->isHidden());
    EXPECT_TRUE(ui.fraQueryOptions->isEnabled());
    EXPECT_FALSE(run::ActiveWork::isRunning());
}

// A handler that holds the thread leaves the user's clicks queued: a click on Build Query's tab
// and one on Execute made meanwhile are dropped, not replayed into a second run.
TEST_F(RunHandler, ClicksQueuedWhileTheHandlerRunsDoNotStartASecondRun)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    QTabBar* bar = ui.TabDesigner->tabBar();
    const QPoint buildQueryTab = bar->mapTo(f, bar->tabRect(3).center());
    const QPoint resultsTab = bar->mapTo(f, bar->tabRect(4).center());
    const QPoint execute = ui.cmdRunQuery[0]->mapTo(f, ui.cmdRunQuery[0]->rect().center());
    // Clicks queued so reach the designer when it is idle: the tab changes.
    ASSERT_NO_FATAL_FAILURE(queueClick(f, resultsTab));
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.TabDesigner->Tab(), 4);
    clickTab(ui, 3);

    host.whileHandling = [&] {
        queueClick(f, buildQueryTab);
        queueClick(f, execute);
    };
    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    host.whileHandling = nullptr;
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

    EXPECT_EQ(host.heard, QStringList({kBefore, kExecuted}));
    EXPECT_EQ(host.records, std::vector<qint64>({3}));
    EXPECT_EQ(ui.TabDesigner->Tab(), 4);  // the results, as after every run
    EXPECT_TRUE(ui.txtSQLErrors->text().startsWith(QStringLiteral("QUERY SUCCESSFUL - 3")));
    EXPECT_EQ(status(f), QStringLiteral(" Ready .."));
    EXPECT_FALSE(run::ActiveWork::isRunning());
    // The designer takes clicks again.
    ASSERT_NO_FATAL_FAILURE(queueClick(f, buildQueryTab));
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.TabDesigner->Tab(), 3);
}

// Stop is offered while the handler runs (a handler may let the user act, as a box of its own
// does, or hold the thread while the user clicks): pressed then, it comes after the last row, so
// the run completes, shows its rows and says so; the host, which has the rows, hears nothing more.
TEST_F(RunHandler, StopPressedWhileTheHandlerRunsComesAfterTheLastRow)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    const std::vector<std::pair<const char*, std::function<void()>>> presses = {
        {"clicked in a loop of the handler", [&] { QTest::mouseClick(ui.cmdRunQuery[1], Qt::LeftButton); }},
        {"clicked while the handler holds the thread",
         [&] { queueClick(f, ui.cmdRunQuery[1]->mapTo(f, ui.cmdRunQuery[1]->rect().center())); }},
    };
    for (const auto& [how, press] : presses) {
        SCOPED_TRACE(how);
        host.heard.clear();
        clickTab(ui, 3);
        host.whileHandling = press;
        QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
        host.whileHandling = nullptr;

        EXPECT_EQ(host.heard, QStringList({kBefore, kExecuted}));
        EXPECT_EQ(ui.dgrQueryResults->model()->rowCount(), 3);
        const QString report = ui.txtSQLErrors->text();
        EXPECT_TRUE(report.startsWith(QStringLiteral("QUERY SUCCESSFUL - 3 Records Returned\r\nStop came after the "
                                                     "last record: the query had completed.\r\nQuery Source - ")))
            << report.toStdString();
        EXPECT_EQ(status(f), QStringLiteral(" Ready .."));
        EXPECT_FALSE(f->formState().mQueryStopRequested);
        EXPECT_FALSE(run::ActiveWork::isRunning());
        EXPECT_FALSE(ui.cmdRunQuery[0]->isHidden());
        EXPECT_TRUE(ui.fraQueryOptions->isEnabled());
    }

    // The next run is a run like any other.
    host.heard.clear();
    clickTab(ui, 3);
    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    EXPECT_EQ(host.heard, QStringList({kBefore, kExecuted}));
    EXPECT_FALSE(ui.txtSQLErrors->text().contains(QStringLiteral("Stop came")));
}

// Whatever the host does in its BeforeQueryExecution handler, the press is answered by exactly one
// QueryExecuted: a close of the designer (before TVLUnloaded) or the control's deletion end it,
// and a second press of Execute meanwhile is ignored.
struct InBefore {
    const char* what;
    QStringList heard;
    qint32 number;
};

class BeforeHandler : public RunHandler, public ::testing::WithParamInterface<InBefore> {};

TEST_P(BeforeHandler, EveryPressIsAnsweredOnce)
{
    const InBefore c = GetParam();
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    QObject::connect(ctl.get(), SIGNAL(TVLQueryUnload(qint16*, bool*)), &host, SLOT(onUnload(qint16*, bool*)),
                     Qt::DirectConnection);
    QObject::connect(ctl.get(), SIGNAL(TVLUnloaded(QString*)), &host, SLOT(onUnloaded(QString*)), Qt::DirectConnection);
    const QString what = QString::fromLatin1(c.what);
    host.whileBefore = [&, what] {
        if (what.startsWith(QLatin1String("close"))) {
            // The host lets go of the control once the designer is gone, from that handler.
            if (what == QLatin1String("close, then delete")) host.whileUnloaded = [&] { ctl.reset(); };
            QMetaObject::invokeMethod(ctl.get(), "TVLCloseTarvell", Q_ARG(bool, false));
        } else if (what == QLatin1String("delete"))
            ctl.reset();
        else
            QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    };
    QPointer<window::frmDesigner> form(f);
    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);

    EXPECT_EQ(host.heard, c.heard);
    EXPECT_EQ(host.numbers, std::vector<qint32>({c.number}));
    EXPECT_FALSE(run::ActiveWork::isRunning());
    if (what == QLatin1String("execute")) {
        EXPECT_EQ(host.records, std::vector<qint64>({3}));
        EXPECT_EQ(ui.dgrQueryResults->model()->rowCount(), 3);
        return;
    }
    EXPECT_FALSE(IsDesignerLoaded());
    flushDeletes();
    EXPECT_TRUE(form.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeforeHandler,
    ::testing::Values(InBefore{"close",
                               {kBefore, QStringLiteral("TVLQueryUnload"), QStringLiteral("QueryExecuted(-2147217842)"),
                                QStringLiteral("TVLUnloaded")},
                               -2147217842},
                      InBefore{"close, then delete",
                               {kBefore, QStringLiteral("TVLQueryUnload"), QStringLiteral("QueryExecuted(-2147217842)"),
                                QStringLiteral("TVLUnloaded")},
                               -2147217842},
                      InBefore{"delete", {kBefore, QStringLiteral("QueryExecuted(-2147217842)")}, -2147217842},
                      InBefore{"execute", {kBefore, kExecuted}, 0}));

// A refused press (no output fields) is answered too, with the reason, before the user's box.
TEST_F(RunHandler, ARefusedPressIsAnsweredWithTheReason)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    G().gSelectClause = QStringLiteral("SELECT ");
    host.whileHandling = [&] { host.boxesBefore = int(msg.asked().size()); };
    QTest::mouseClick(f->ui().cmdRunQuery[0], Qt::LeftButton);

    EXPECT_EQ(host.heard, QStringList({kBefore, QStringLiteral("QueryExecuted(3219)")}));
    EXPECT_EQ(host.errors, QStringList({NotRunWithoutOutputFields().text}));
    EXPECT_EQ(host.boxesBefore, 0);
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, QStringLiteral("No SELECT fields specified.\r\nUnable to execute the SQL."));

    // A host that deletes the control in that handler: the designer goes with it, and no box.
    QPointer<window::frmDesigner> form(f);
    host.whileHandling = [&] { ctl.reset(); };
    QTest::mouseClick(f->ui().cmdRunQuery[0], Qt::LeftButton);
    EXPECT_EQ(msg.asked().size(), 1u);
    EXPECT_FALSE(IsDesignerLoaded());
    flushDeletes();
    EXPECT_TRUE(form.isNull());
}

// The run says it is executing until the handler returns, yet a host that closes the designer
// from its handler with the save question allowed (as the demonstration program does) is not
// refused as busy: the designer closes once the run has returned.
TEST_F(RunHandler, AHostsCloseWithTheSaveQuestionFromItsHandlerIsNotRefused)
{
    set("TVLPromptUserSave", false);
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    QPointer<window::frmDesigner> form(f);
    host.whileHandling = [&] { QMetaObject::invokeMethod(ctl.get(), "TVLCloseTarvell", Q_ARG(bool, true)); };
    events.clear();
    QTest::mouseClick(f->ui().cmdRunQuery[0], Qt::LeftButton);

    EXPECT_EQ(host.heard, QStringList({kBefore, kExecuted}));
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_FALSE(run::ActiveWork::isRunning());
    EXPECT_TRUE(events.contains(QStringLiteral("TVLUnloaded()"))) << events.join(u',').toStdString();
    flushDeletes();
    EXPECT_TRUE(form.isNull());
}

// Results the host does not keep (a plain pointer keeps nothing) close when the next run starts,
// and the last ones when the designer closes; results the host keeps stay open.
TEST_F(RunHandler, ResultsTheHostDoesNotKeepCloseWhenTheNextRunStartsAndWhenTheDesignerCloses)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    QPointer<QObject> first = host.lastResults;
    ASSERT_TRUE(first);
    ASSERT_EQ(first->property("State").toInt(), 1);

    int firstStateInSecondRun = -1;
    host.whileHandling = [&] { firstStateInSecondRun = first ? first->property("State").toInt() : -1; };
    clickTab(ui, 3);
    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    EXPECT_EQ(firstStateInSecondRun, 0);
    EXPECT_EQ(first->property("LastErrorNumber").toLongLong(), 0);

    // Kept by the host: open after the designer closed, closed once the control lets it go.
    host.keep = true;
    host.whileHandling = nullptr;
    clickTab(ui, 3);
    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    QPointer<QObject> plainLast = host.lastResults;
    QSharedPointer<QObject> kept = host.keptResults;
    host.keep = false;
    host.keptResults.reset();
    clickTab(ui, 3);
    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);  // the last results, not kept
    QPointer<QObject> last = host.lastResults;
    ASSERT_TRUE(kept && last && plainLast == kept.data());
    ctl->TVLCloseTarvell(false);
    ASSERT_FALSE(IsDesignerLoaded());
    EXPECT_EQ(last->property("State").toInt(), 0);
    EXPECT_EQ(kept->property("State").toInt(), 1);
    EXPECT_EQ(kept->property("RecordCount").toLongLong(), 3);
}

// A stop where the user is: Stop pressed on Build Query leaves the user there, whether the first
// rows had been shown on the results tab before or not, and the status bar says the query was
// stopped, in the words the results tab shows. Each moment is a state the test waits for, so the
// outcome is the same on a fast and on a slow machine.
TEST_F(RunHandler, AfterStopOnBuildQueryTheStatusBarSaysTheQueryStopped)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    padText(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c"));
    const struct {
        const char* moment;
        std::function<bool()> reached;
    } moments[] = {
        {"as soon as Stop is offered", [&] { return stopShown(f); }},
        {"once the first rows are on the results tab",
         [&] { return stopShown(f) && ui.TabDesigner->Tab() == 4 && ui.dgrQueryResults->model()->rowCount() > 0; }},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.moment);
        clickTab(ui, 3);
        EXPECT_TRUE(tvltest::whileWaiting(
            f, [&] { QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton); }, m.reached,
            [&] {
                clickTab(ui, 3);
                QTest::mouseClick(ui.cmdRunQuery[1], Qt::LeftButton);
            },
            [&] { f->queryRun().cmdRunQuery_Click(1); }));

        EXPECT_EQ(ui.TabDesigner->Tab(), 3);
        EXPECT_EQ(status(f), QStringLiteral(" QUERY STOPPED - Ready .."));
        EXPECT_FALSE(StatusShowsBusyState());
        EXPECT_TRUE(ui.txtSQLErrors->text().startsWith(QStringLiteral("QUERY STOPPED - No Records Returned")));
        EXPECT_FALSE(ui.dgrQueryResults->DataSource());
        EXPECT_FALSE(run::ActiveWork::isRunning());
    }
    if (const QString dir = tvltest::screenshotFolder(); !dir.isEmpty())
        tvltest::saveScreenshot(f, dir, QStringLiteral("run-stopped-on-build-query"));
}

}  // namespace

#include "RunHandlerWidgetTest.moc"
