// The query run in the real designer on the sample SQLite database: Execute and Stop, the
// results tab, the outcome texts and the host's events, closing the designer during a run.
#include "RunFixture.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/bridge/RunOutcomes.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/run/ActiveWork.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextBox.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QPointer>
#include <QTabBar>

using namespace tvl;
using tvltest::RunHost;

namespace {

const QString kBefore = QStringLiteral("BeforeQueryExecution");
const QString kExecuted = QStringLiteral("QueryExecuted");

const QString kShippersLine =
    QStringLiteral("SELECT Shippers.ShipperID, Shippers.CompanyName, Shippers.Phone FROM Shippers ");

// One report of the Shippers SELECT as a success, with results in the given state.
// Reported as run (no outcome given) or with what came of it instead.
void expectShippersReported(const std::vector<tvltest::Executed>& executed, int state, const RunOutcome& outcome = {})
{
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, outcome.number);
    EXPECT_EQ(executed[0].error, outcome.text);
    EXPECT_EQ(executed[0].sql, kShippersLine);
    EXPECT_EQ(executed[0].state, state);
}

// Where a control shows on the screen.
QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Rows without end: a run of it ends only by Stop or a close.
const QString kEndless =
    QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c");

TEST_F(RunHost, ExecuteShowsTheRowsWithTheSuccessTextAndTellsTheHost)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    const QString sql = ui.txtSQL->text();
    events.clear();

    execute(f);

    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));
    ASSERT_NO_FATAL_FAILURE(expectShippersReported(executed, adStateOpen));
    EXPECT_EQ(executed[0].records, 3);
    EXPECT_EQ(G().gExecutedSQL, sql);  // run with its line breaks
    EXPECT_TRUE(G().gQueryExecuted);

    ASSERT_TRUE(ui.dgrQueryResults->DataSource());
    EXPECT_EQ(ui.dgrQueryResults->DataSource(), G().rsQueryResults);
    EXPECT_EQ(ui.dgrQueryResults->model()->rowCount(), 3);
    EXPECT_TRUE(G().rsQueryResults->BOF());  // before the first record
    EXPECT_FALSE(G().rsQueryResults->ActiveConnection());
    const QString text = ui.txtSQLErrors->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("QUERY SUCCESSFUL - 3 Records Returned\r\nQuery Source - Tarvell\r\n"
                                               "Query Executed @ ")))
        << text.toStdString();
    EXPECT_EQ(ui.txtSQLErrors->colourAt(0), QColor(0, 64, 0));
    EXPECT_EQ(ui.txtSQLErrors->colourAt(30), QColor(Qt::black));
    EXPECT_EQ(ui.TabDesigner->Tab(), 4);
    EXPECT_TRUE(ui.cmdExcel->isEnabled());
    EXPECT_EQ(status(f), QStringLiteral(" Ready .."));
    EXPECT_FALSE(ui.cmdRunQuery[0]->isHidden());
    EXPECT_TRUE(ui.cmdRunQuery[1]->isHidden());
    EXPECT_TRUE(ui.fraProgress->isHidden());
    EXPECT_TRUE(ui.TabSQL->isEnabled());
    EXPECT_TRUE(ui.TabDesigner->TabEnabled(0));
    EXPECT_TRUE(ui.fraQueryOptions->isEnabled());
}

TEST_F(RunHost, AnEmptySelectListIsRefusedBeforeAnythingChanges)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    G().gSelectClause = QStringLiteral("SELECT ");
    G().gQueryExecuted = false;
    events.clear();

    execute(f);

    // The host hears the press was refused, and why.
    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, NotRunWithoutOutputFields().number);
    EXPECT_EQ(executed[0].error, NotRunWithoutOutputFields().text);
    EXPECT_EQ(executed[0].sql, QString());
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, QStringLiteral("No SELECT fields specified.\r\nUnable to execute the SQL."));
    EXPECT_EQ(msg.asked()[0].style, ui::vbCritical);
    EXPECT_EQ(msg.asked()[0].title, G().gRunTimeControlCaption);
    EXPECT_FALSE(G().gQueryExecuted);
    EXPECT_FALSE(G().rsQueryResults);
    EXPECT_TRUE(f->ui().TabSQL->isEnabled());
    EXPECT_EQ(f->ui().TabDesigner->Tab(), 3);
}

TEST_F(RunHost, WithoutResultRecordsetsTheHostReceivesTheStatementText)
{
    set("TVLCreateQueryRecordset", false);
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    events.clear();

    execute(f);

    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));
    // Nothing ran, and the host hears so (number 3251) with the statement.
    ASSERT_NO_FATAL_FAILURE(expectShippersReported(executed, adStateClosed, NotRunWhileRunsAreOff()));
    EXPECT_EQ(executed[0].number, 3251);
    EXPECT_EQ(G().rsQueryResults->State(), adStateClosed);  // nothing was opened
    // Without result recordsets there are no results to show.
    EXPECT_FALSE(f->ui().TabDesigner->TabVisible(4));
    EXPECT_EQ(f->ui().TabDesigner->Tab(), 3);
    EXPECT_EQ(status(f), QStringLiteral(" Ready .."));
}

TEST_F(RunHost, WithoutAConnectionTheHostReceivesTheTextAndTheResultsTabIsSelected)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    G().gConnection.release();
    events.clear();

    execute(f);

    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));
    // Nothing ran (unbound): the host hears so (number 3709) with the statement to run itself.
    ASSERT_NO_FATAL_FAILURE(expectShippersReported(executed, adStateClosed, NotRunWithoutConnection()));
    EXPECT_EQ(executed[0].number, 3709);
    EXPECT_TRUE(f->ui().TabDesigner->TabVisible(4));
    EXPECT_EQ(f->ui().TabDesigner->Tab(), 4);
}

TEST_F(RunHost, WithoutResultRecordsetsAnActionKindReportsItsStatementBox)
{
    set("TVLCreateQueryRecordset", false);
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    f->ui().optSQLCom[indexOf(StatementKind::Delete)]->setValue(true);
    const QString box = f->ui().txtSQLDelete->text();
    events.clear();

    execute(f);

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].sql, QString(box).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    EXPECT_EQ(f->ui().TabDesigner->Tab(), 3);  // only a SELECT shows the results tab
}

TEST_F(RunHost, AStatementWithLineCommentsRunsWithItsLineBreaks)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    padText(QStringLiteral("SELECT ShipperID -- the number\r\n, CompanyName -- and the name\r\nFROM Shippers"));
    events.clear();

    execute(f);

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
    EXPECT_EQ(executed[0].records, 3);
    EXPECT_EQ(executed[0].sql,
              QStringLiteral("SELECT ShipperID -- the number , CompanyName -- and the name FROM Shippers"));
    EXPECT_TRUE(f->ui().txtSQLErrors->text().contains(QStringLiteral("\r\nQuery Source - SQL Scratch Pad [")));
}

struct Counted {
    const char* sql;
    int maxRecords;
    long records;
};

class CountedRows : public RunHost, public ::testing::WithParamInterface<Counted> {};

// The success text counts the rows the run returned: all of them, none, or MaxRecords at most.
TEST_P(CountedRows, AreTheSuccessTextsCount)
{
    ASSERT_NO_FATAL_FAILURE(connectBound(tvltest::sampleDatabasePath(), GetParam().maxRecords));
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    padText(QString::fromUtf8(GetParam().sql));

    execute(f);

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].records, GetParam().records);
    EXPECT_EQ(f->ui().dgrQueryResults->model()->rowCount(), GetParam().records);
    EXPECT_TRUE(f->ui().txtSQLErrors->text().startsWith(
        QStringLiteral("QUERY SUCCESSFUL - %1 Records Returned\r\n").arg(GetParam().records)));
}

INSTANTIATE_TEST_SUITE_P(Cases, CountedRows,
                         ::testing::Values(Counted{"SELECT * FROM Products", 0, 66},
                                           Counted{"SELECT * FROM Products", 5, 5},
                                           Counted{"SELECT * FROM Shippers WHERE ShipperID < 0", 0, 0}));

struct Rejected {
    const char* sql;
    const char* description;  // part of the provider's text
};

class RejectedStatement : public RunHost, public ::testing::WithParamInterface<Rejected> {};

// Rejected when prepared, and while running (an overflow met on the first row): each is reported
// once, with the provider's number and text, never as a success.
TEST_P(RejectedStatement, IsShownAndReportedWithItsError)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    padText(QString::fromUtf8(GetParam().sql));
    events.clear();

    execute(f);

    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_NE(executed[0].number, 0);
    EXPECT_TRUE(executed[0].error.contains(QString::fromUtf8(GetParam().description)))
        << executed[0].error.toStdString();
    EXPECT_EQ(executed[0].sql, QString::fromUtf8(GetParam().sql));
    const QString text = ui.txtSQLErrors->text();
    EXPECT_EQ(text, QStringLiteral("SQL Syntax Error - [") + executed[0].error +
                        QStringLiteral("]\r\nQuery Source - SQL Scratch Pad [") + G().gQueryFileTitle +
                        QStringLiteral("]"));
    EXPECT_EQ(ui.txtSQLErrors->colourAt(0), QColor(255, 0, 0));
    EXPECT_EQ(ui.txtSQLErrors->colourAt(17), QColor(255, 0, 0));
    EXPECT_EQ(ui.txtSQLErrors->colourAt(18), QColor(Qt::black));
    EXPECT_FALSE(ui.dgrQueryResults->DataSource());
    EXPECT_FALSE(ui.cmdAsc->isEnabled());
    EXPECT_FALSE(ui.cmdExcel->isEnabled());
    EXPECT_EQ(ui.TabDesigner->Tab(), 4);
    EXPECT_EQ(status(f), QStringLiteral(" Ready .."));
    EXPECT_FALSE(G().gQueryExecuted);
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_FALSE(ui.cmdRunQuery[0]->isHidden());
    EXPECT_TRUE(ui.TabDesigner->TabEnabled(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, RejectedStatement,
                         ::testing::Values(Rejected{"SELECT * FROM NoSuchTable", "no such table"},
                                           Rejected{"SELECT abs(-9223372036854775807 - (OrderID * 0 + 1)) FROM Orders",
                                                    "overflow"}));

TEST_F(RunHost, StopDuringASlowStatementLeavesTheGridUnboundAndTellsTheHostItWasStopped)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    padText(kEndless);
    events.clear();
    bool disabledWhileRunning = false;
    bool stopInPlace = false;
    long firstRows = 0;

    // Once the first rows are on the results tab, the user goes back to Build Query and stops. On a
    // busy machine a smaller early copy may come first; the test waits for the full first rows.
    EXPECT_TRUE(executeAndWhileRunning(
        f, [&] { return stopShown(f) && ui.dgrQueryResults->model()->rowCount() >= run::QueryRun::kFirstRows; },
        [&] {
            disabledWhileRunning = !ui.TabDesigner->TabEnabled(0) && !ui.fraQueryOptions->isEnabled() &&
                                   !ui.fraQueryResults->isEnabled() && ui.fraQRGrid->isEnabled();
            firstRows = ui.dgrQueryResults->model()->rowCount();
            EXPECT_EQ(ui.TabDesigner->Tab(), 4);
            EXPECT_TRUE(StatusShowsBusyState()) << status(f).toStdString();
            ui.TabDesigner->setTab(3);
            stopInPlace = ui.cmdRunQuery[1]->isVisible() && onScreen(ui.cmdRunQuery[1]) == onScreen(ui.cmdRunQuery[0]);
            QTest::mouseClick(ui.cmdRunQuery[1], Qt::LeftButton);
        }));

    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(stopInPlace);  // where Execute stood
    EXPECT_EQ(firstRows, run::QueryRun::kFirstRows);
    // The run's end tells the host it was stopped; Stop itself raises nothing.
    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, RunStoppedByUser().number);
    EXPECT_EQ(executed[0].error, RunStoppedByUser().text);
    EXPECT_EQ(executed[0].sql, kEndless);
    EXPECT_EQ(executed[0].state, adStateClosed);
    EXPECT_FALSE(ui.dgrQueryResults->DataSource());
    // The results box says the run was stopped.
    const QString text = ui.txtSQLErrors->text();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("QUERY STOPPED - No Records Returned\r\nQuery Source - SQL Scratch Pad [")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nQuery Stopped @ "))) << text.toStdString();
    EXPECT_EQ(status(f), QStringLiteral(" QUERY STOPPED - Ready .."));
    EXPECT_FALSE(ui.cmdAsc->isEnabled());
    EXPECT_FALSE(ui.cmdDesc->isEnabled());
    EXPECT_FALSE(ui.cmdExcel->isEnabled());
    EXPECT_FALSE(f->formState().mQueryStopRequested);
    EXPECT_FALSE(ui.cmdRunQuery[0]->isHidden());
    EXPECT_TRUE(ui.cmdRunQuery[1]->isHidden());
    EXPECT_TRUE(ui.TabSQL->isEnabled());
    EXPECT_TRUE(ui.TabDesigner->TabEnabled(0));
    EXPECT_TRUE(ui.fraQueryOptions->isEnabled());
    EXPECT_FALSE(run::ActiveWork::isRunning());

    // The designer runs the next statement as usual.
    executed.clear();
    padText(QStringLiteral("SELECT * FROM Shippers"));
    execute(f);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].records, 3);
}

// Bound to the sample database with a command timeout of one second: it bounds the wait for the
// first rows; rows once fetched stay, however long the rest takes.
TEST_F(RunHost, TheCommandTimeoutEndsOnlyAStatementThatGaveNoRowInTime)
{
    tvl::clsMakeConnection::NewQueryArgs args;
    args.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath();
    args.AutoPopulateTableCollection = true;
    args.TableQualifier = tvl::clsMakeConnection::tqNone;
    args.CommandTimeout = 1;
    const Status connected = G().gMakeConnection->tryNewQuery(args);
    ASSERT_TRUE(connected.isOk()) << connected.description().toStdString();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();

    // A cross join whose first rows come at once and whose last come seconds later.
    padText(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000000)\r\n"
                           "SELECT Shippers.CompanyName, c.x FROM c CROSS JOIN Shippers WHERE c.x % 400000 = 1"));
    QElapsedTimer took;
    took.start();
    execute(f);
    std::printf("the cross join ran for %lld ms with a command timeout of 1 s\n",
                static_cast<long long>(took.elapsed()));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
    EXPECT_EQ(executed[0].records, 30);
    EXPECT_EQ(ui.dgrQueryResults->model()->rowCount(), 30);
    EXPECT_TRUE(ui.txtSQLErrors->text().startsWith(QStringLiteral("QUERY SUCCESSFUL - 30 Records Returned\r\n")))
        << ui.txtSQLErrors->text().toStdString();

    // No row before the timeout: the statement ends with the timeout error.
    padText(QStringLiteral("SELECT count(*) FROM Orders AS a CROSS JOIN Orders AS b CROSS JOIN Orders AS c"));
    execute(f);
    ASSERT_EQ(executed.size(), 2u);
    EXPECT_EQ(executed[1].error, QStringLiteral("Query timeout expired."));
    EXPECT_TRUE(ui.txtSQLErrors->text().startsWith(QStringLiteral("QUERY TIMED OUT - [Query timeout expired.]\r\n")))
        << ui.txtSQLErrors->text().toStdString();
    EXPECT_FALSE(ui.dgrQueryResults->DataSource());
}

// With the defaults a new user has: the scratch pad open with rows without end, the user goes
// back to Build Query once the first rows show. Until the run ends nothing there can be used,
// however the tabs are chosen (so closing the pad cannot ask its question while rows keep
// coming); Stop can, and afterwards everything is as it was before the run.
TEST_F(RunHost, TheDesignerHoldsStillUntilTheRunEndsWhicheverTabIsInFront)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    QTest::mouseClick(ui.cmdEditSQL[0], Qt::LeftButton);
    ui.txtSQLScratchPad->setText(kEndless);
    // The controls of Build Query that a run holds, each usable before the run.
    const std::vector<QWidget*> held = {ui.lstSelectedFields, ui.cmdCalcField,    ui.cmdEditWhere,
                                        ui.cmdEditSQL[1],     ui.fraQueryOptions, ui.cmdResetSQL,
                                        ui.fraCriteria,       ui.cmdExpand[0],    ui.TabSQL};
    for (QWidget* w : held) ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    const auto clickTab = [&ui](int tab) {
        QTabBar* bar = ui.TabDesigner->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    };
    events.clear();
    QStringList usable;
    bool stopUsable = false;

    EXPECT_TRUE(tvltest::whileWaiting(
        f, [&] { QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton); },
        [&] { return stopShown(f) && ui.TabDesigner->Tab() == 4; },
        [&] {
            // Back and forth between the two tabs a run leaves open, then back to Build Query.
            clickTab(3);
            clickTab(4);
            clickTab(3);
            EXPECT_EQ(ui.TabDesigner->Tab(), 3);
            for (QWidget* w : held)
                if (w->isEnabled()) usable << w->objectName();
            if (const QString dir = tvltest::screenshotFolder(); !dir.isEmpty())
                tvltest::saveScreenshot(f, dir, QStringLiteral("run-holds-build-query"));
            QTest::mouseClick(ui.cmdEditSQL[1], Qt::LeftButton);  // nothing: no question
            stopUsable = ui.cmdRunQuery[1]->isVisible() && ui.cmdRunQuery[1]->isEnabled() &&
                         onScreen(ui.cmdRunQuery[1]) == onScreen(ui.cmdRunQuery[0]);
            QTest::mouseClick(ui.cmdRunQuery[1], Qt::LeftButton);
        },
        [&] { f->queryRun().cmdRunQuery_Click(1); }));

    EXPECT_EQ(usable, QStringList());
    EXPECT_TRUE(stopUsable);
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));  // the run's end says it was stopped
    EXPECT_FALSE(run::ActiveWork::isRunning());
    EXPECT_TRUE(ui.txtSQLErrors->text().startsWith(QStringLiteral("QUERY STOPPED - ")));
    // The pad is still open and everything held is usable again.
    EXPECT_FALSE(ui.cmdEditSQL[1]->isHidden());
    for (QWidget* w : held) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// The first rows bring the results tab to the front: Stop is there too, and stops the run.
TEST_F(RunHost, StopOnTheResultsTabStopsTheRun)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    padText(kEndless);
    events.clear();
    bool stopVisible = false;

    EXPECT_TRUE(executeAndWhileRunning(
        f, [&] { return stopShown(f) && ui.dgrQueryResults->model()->rowCount() > 0; },
        [&] {
            EXPECT_EQ(ui.TabDesigner->Tab(), 4);
            stopVisible = ui.cmdRunQuery[1]->isVisible() && ui.cmdRunQuery[1]->isEnabled();
            // Within the page, clear of the grid and the controls under it.
            const QRect stop = onScreen(ui.cmdRunQuery[1]);
            EXPECT_TRUE(onScreen(ui.TabDesigner->page(4)).contains(stop));
            for (QWidget* w : {static_cast<QWidget*>(ui.fraQRGrid), static_cast<QWidget*>(ui.txtSQLErrors),
                               ui.picSortSplit, static_cast<QWidget*>(ui.fraExcel)})
                EXPECT_FALSE(stop.intersects(onScreen(w))) << w->objectName().toStdString();
            QTest::mouseClick(ui.cmdRunQuery[1], Qt::LeftButton);
        }));

    EXPECT_TRUE(stopVisible);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].error, RunStoppedByUser().text);
    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));
    EXPECT_TRUE(ui.txtSQLErrors->text().startsWith(QStringLiteral("QUERY STOPPED - ")))
        << ui.txtSQLErrors->text().toStdString();
    EXPECT_EQ(ui.txtSQLErrors->colourAt(0), QColor(128, 64, 0));
    EXPECT_EQ(ui.txtSQLErrors->colourAt(20), QColor(Qt::black));
    EXPECT_EQ(status(f), QStringLiteral(" QUERY STOPPED - Ready .."));
    EXPECT_FALSE(run::ActiveWork::isRunning());
    // At rest Stop waits hidden in Execute's place.
    EXPECT_TRUE(ui.cmdRunQuery[1]->isHidden());
    EXPECT_EQ(ui.cmdRunQuery[1]->parentWidget(), ui.TabDesigner->page(3));
    EXPECT_EQ(ui.cmdRunQuery[1]->geometry(), ui.cmdRunQuery[0]->geometry());
    EXPECT_TRUE(ui.TabDesigner->TabEnabled(0));
}

class ProgressSetting : public RunHost, public ::testing::WithParamInterface<bool> {};

// The progress bar moves during a run, in its frame when the setting asks for it.
TEST_P(ProgressSetting, DecidesWhetherTheProgressFrameShows)
{
    set("TVLShowQueryProgress", GetParam());
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    padText(kEndless);
    std::vector<int> values;
    bool frameShown = false;

    EXPECT_TRUE(executeAndWhileRunning(
        f,
        [&] {
            if (stopShown(f) && (values.empty() || values.back() != ui.prgbTVL->Value()))
                values.push_back(ui.prgbTVL->Value());
            return values.size() >= 3;
        },
        [&] {
            frameShown = !ui.fraProgress->isHidden();
            f->queryRun().cmdRunQuery_Click(1);
        }));

    EXPECT_EQ(frameShown, GetParam());
    EXPECT_TRUE(ui.fraProgress->isHidden());  // hidden again after the run
    EXPECT_TRUE(ui.prgbTVL->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressSetting, ::testing::Bool());

// Without a language file the wait shows "Executing SQL ..": the close box is refused while
// it shows, as while any run goes on, the user is told why, and the run ends as usual.
TEST_F(RunHost, TheCloseBoxIsRefusedWhileAStatementRuns)
{
    set("TVLLanguageDatFileLocation", QStringLiteral("/nonexistent/TVLv3_UI.dat"));
    set("TVLPromptUserSave", false);  // the run is the only reason to stay open
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    padText(kEndless);
    QString shown;
    bool stillLoaded = false;

    EXPECT_TRUE(executeAndWhileRunning(
        f, [&] { return stopShown(f); },
        [&] {
            shown = status(f);
            f->close();
            stillLoaded = IsDesignerLoaded() && !f->isHidden();
            f->queryRun().cmdRunQuery_Click(1);
        }));

    EXPECT_EQ(shown, QStringLiteral(" Executing SQL .."));
    EXPECT_TRUE(stillLoaded);
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, CloseRefusedWhileRunning().text);
    EXPECT_EQ(msg.asked()[0].style, ui::vbInformation);
    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));  // no TVLQueryUnload: refused before it
    EXPECT_TRUE(IsDesignerLoaded());
    EXPECT_EQ(status(f), QStringLiteral(" QUERY STOPPED - Ready .."));
}

TEST_F(RunHost, ClosingTheDesignerDuringTheRunEndsItAndUnloadsAfterTheWait)
{
    set("TVLAllowSaveDeleteQuery", false);  // the close asks nothing
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    padText(kEndless);
    QPointer<window::frmDesigner> form(f);
    events.clear();

    EXPECT_TRUE(executeAndWhileRunning(
        f, [&] { return stopShown(f); }, [&] { ctl->TVLCloseTarvell(false); }));

    // The host hears that the run did not finish, before the designer's end.
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, -2147217842);
    EXPECT_EQ(executed[0].error, RunEndedByDesignerClose().text);
    EXPECT_EQ(executed[0].state, adStateClosed);
    EXPECT_EQ(events, QStringList({kBefore, QStringLiteral("TVLQueryUnload(True)"), kExecuted,
                                   QStringLiteral("TVLUnloaded()")}));
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_FALSE(G().gConnection.isSet());
    EXPECT_FALSE(run::ActiveWork::isRunning());
    flushDeletes();
    EXPECT_TRUE(form.isNull());
}

TEST_F(RunHost, DeletingTheControlDuringTheRunTellsTheHostTheRunEnded)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    padText(kEndless);
    QPointer<window::frmDesigner> form(f);
    events.clear();

    EXPECT_TRUE(executeAndWhileRunning(
        f, [&] { return stopShown(f); }, [&] { ctl.reset(); }));

    ASSERT_EQ(executed.size(), 1u);  // once, from the control, before it went
    EXPECT_EQ(executed[0].number, -2147217842);
    EXPECT_EQ(executed[0].error, RunEndedByControlEnd().text);
    EXPECT_EQ(executed[0].sql, kEndless);
    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));  // the control's end raises nothing else
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_FALSE(run::ActiveWork::isRunning());
    flushDeletes();
    EXPECT_TRUE(form.isNull());
}

TEST_F(RunHost, ClosingTheDesignerFromTheHostsQueryExecutedEndsTheRun)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    onExecuted = [this] { ctl->TVLCloseTarvell(false); };
    events.clear();

    execute(f);

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].records, 3);
    EXPECT_EQ(events, QStringList({kBefore, kExecuted, QStringLiteral("TVLQueryUnload(True)"),
                                   QStringLiteral("TVLUnloaded()")}));
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_FALSE(run::ActiveWork::isRunning());
}

TEST_F(RunHost, AProviderWithoutAsynchronousOpensRunsTheStatementInOneGo)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    bool stopSeen = false;
    f->queryRun().setOpener([&](Recordset& rs, const QString& sql, const ConnectionPtr& c, bool async) {
        if (async)
            return Status(data_errors::kNotSupported, QStringLiteral("test"), QStringLiteral("no asynchronous opens"));
        stopSeen = stopShown(f);
        return rs.Open(sql, c, adOpenStatic, adLockReadOnly, adCmdText);
    });

    execute(f);

    EXPECT_FALSE(stopSeen);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].records, 3);
    EXPECT_TRUE(f->ui().txtSQLErrors->text().startsWith(QStringLiteral("QUERY SUCCESSFUL - 3 Records Returned")));
    EXPECT_TRUE(f->ui().cmdRunQuery[1]->isHidden());
}

TEST_F(RunHost, ASynchronousPreviewOfAnActionStatementGoesThroughItsConfirmation)
{
    // The preview opens without rows: its confirmation cannot read them, and the run ends with the
    // warning box instead of reporting the statement as run; the host hears why first.
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    f->ui().optSQLCom[indexOf(StatementKind::Delete)]->setValue(true);
    f->queryRun().setOpener([](Recordset&, const QString&, const ConnectionPtr&, bool async) {
        if (async)
            return Status(data_errors::kNotSupported, QStringLiteral("test"), QStringLiteral("no asynchronous opens"));
        return Status();
    });
    events.clear();

    execute(f);

    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, data_errors::kNotAllowedClosed);
    EXPECT_FALSE(executed[0].error.isEmpty());
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_TRUE(msg.asked()[0].prompt.startsWith(QStringLiteral("One of 3 issues has occurred.")));
    EXPECT_TRUE(msg.asked()[0].prompt.endsWith(QStringLiteral("\r\nQuery Source - Tarvell")));
    EXPECT_EQ(msg.asked()[0].title, G().gRunTimeControlCaption + QStringLiteral(" - [Warning]"));
    EXPECT_EQ(msg.asked()[0].style, ui::vbInformation);
}

TEST_F(RunHost, SettingsDecideTheResultsTabAndTheWindowAfterTheRun)
{
    set("TVLShowQueryResults", false);
    set("TVLMinWindowOnQueryExecution", true);
    set("TVLEnableDataExportButton", false);
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);

    execute(f);

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_FALSE(f->ui().TabDesigner->TabVisible(4));
    EXPECT_EQ(f->ui().TabDesigner->Tab(), 3);
    EXPECT_FALSE(f->ui().cmdExcel->isEnabled());
    EXPECT_TRUE(f->windowState() & Qt::WindowMinimized);
}

}  // namespace
