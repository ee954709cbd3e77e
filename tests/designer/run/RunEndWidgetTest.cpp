// How a run ends on the screen, with the control's defaults on the sample database: a Stop pressed
// at the moment the last row arrives, and the window painted from the press of Execute to the
// end of the run. The statement is opened by a stand-in that holds every row but says it is still
// executing until the test lets its last row arrive, so the moment is the test's, not the clock's.
#include "RunFixture.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/bridge/RunOutcomes.h"
#include "designer/run/ActiveWork.h"
#include "platform/ui/OptionButton.h"

#include <QEvent>

using namespace tvl;
using tvltest::RunHost;

namespace {

// What the window looks like at each paint of any of its widgets once the press is under way
// (the pressed button paints at once, over a designer that has not run anything): usable again (Execute shown,
// Stop hidden, the status bar at Ready) without a report under the grid is a moment that looks
// idle and tells nothing.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(window::frmDesigner* f) : f_(f) { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    bool armed = false;  // from the press's BeforeQueryExecution on
    int paints = 0;
    QStringList idleWithoutReport;  // the status text at each such paint

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !receiver->isWidgetType()) return false;
        if (!armed || static_cast<QWidget*>(receiver)->window() != f_) return false;
        ++paints;
        window::DesignerUi& ui = f_->ui();
        const QString status = ui.stbTVL->PanelText(1);
        if (ui.cmdRunQuery[1]->isHidden() && !ui.cmdRunQuery[0]->isHidden() &&
            status.contains(QLatin1String("Ready")) && ui.txtSQLErrors->text().isEmpty())
            idleWithoutReport << status;
        return false;
    }

private:
    window::frmDesigner* f_;
};

enum class StopAt { None, BeforeTheLastRow, AsTheLastRowArrives };

struct EndCase {
    StopAt stop;
    qint32 number;           // of the one QueryExecuted
    qint64 records;          // its results' RecordCount, -1 when closed
    const char* reportHead;  // how the text under the grid begins
    bool saysStopCameLate;
};

class RunEnd : public RunHost, public ::testing::WithParamInterface<EndCase> {
protected:
    // Opens the statement at once, then says it is still executing: the rows "arrive" when the
    // test calls arrive(); a cancel before that closes it, as a statement stopped mid-way.
    void standInOpener(window::frmDesigner* f)
    {
        f->queryRun().setOpener([this](Recordset& rs, const QString& sql, const ConnectionPtr& c, bool async) {
            const Status opened = rs.Open(sql, c, adOpenStatic, adLockReadOnly, adCmdText);
            if (opened.failed() || !async) return opened;
            rs.SetState(adStateExecuting);
            rs.SetCancelHook([&rs] { rs.SetState(adStateClosed); });
            pending_ = &rs;
            return opened;
        });
    }
    void arrive()
    {
        pending_->SetCancelHook(nullptr);
        pending_->MarkOpen(false);
    }

private:
    Recordset* pending_ = nullptr;
};

TEST_P(RunEnd, TheRunEndsInOneChangeWithItsReport)
{
    const EndCase c = GetParam();
    ctl->InitProperties();  // a new control's settings
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    standInOpener(f);
    events.clear();
    QCoreApplication::processEvents();  // what was waiting to be painted before the press
    PaintWatch watch(f);
    QObject::connect(
        ctl.get(), &control::Tarvellv3::BeforeQueryExecution, ctl.get(), [&watch] { watch.armed = true; },
        Qt::DirectConnection);

    EXPECT_TRUE(tvltest::whileWaiting(
        f, [&] { QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton); }, [&] { return stopShown(f); },
        [&] {
            if (c.stop == StopAt::BeforeTheLastRow) {
                QTest::mouseClick(ui.cmdRunQuery[1], Qt::LeftButton);
                return;
            }
            arrive();
            // The user's Stop lands in the same moment, before the run has looked again.
            if (c.stop == StopAt::AsTheLastRowArrives) QTest::mouseClick(ui.cmdRunQuery[1], Qt::LeftButton);
        },
        [&] { QTest::mouseClick(ui.cmdRunQuery[1], Qt::LeftButton); }));

    EXPECT_EQ(events, QStringList({QStringLiteral("BeforeQueryExecution"), QStringLiteral("QueryExecuted")}));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, c.number) << executed[0].error.toStdString();
    EXPECT_EQ(executed[0].records, c.records);
    const QString report = ui.txtSQLErrors->text();
    EXPECT_TRUE(report.startsWith(QString::fromLatin1(c.reportHead))) << report.toStdString();
    EXPECT_EQ(report.contains(QStringLiteral("Stop came after the last record")), c.saysStopCameLate)
        << report.toStdString();
    EXPECT_EQ(ui.dgrQueryResults->DataSource() ? ui.dgrQueryResults->model()->rowCount() : -1, c.records);
    EXPECT_EQ(ui.cmdExcel->isEnabled(), c.records >= 0);
    EXPECT_TRUE(ui.cmdRunQuery[1]->isHidden());
    EXPECT_FALSE(f->formState().mQueryStopRequested);
    EXPECT_FALSE(run::ActiveWork::isRunning());
    QCoreApplication::processEvents();  // the paint that follows the end
    if (const QString dir = tvltest::screenshotFolder(); !dir.isEmpty() && c.saysStopCameLate)
        tvltest::saveScreenshot(f, dir, QStringLiteral("run-stop-after-the-last-row"));
    EXPECT_GT(watch.paints, 0);
    EXPECT_EQ(watch.idleWithoutReport, QStringList());
}

// A built action statement's preview whose last row comes with the Stop: the statement does not
// run (it would only after the user's Yes), the user is not asked, and the run ends stopped.
TEST_F(RunEnd, AStopAsThePreviewsLastRowArrivesStopsTheActionStatement)
{
    ctl->InitProperties();
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    ui.optSQLCom[indexOf(StatementKind::Delete)]->setValue(true);
    ASSERT_TRUE(tvltest::pick(ui.cmbDelTable, QStringLiteral("Shippers")));
    standInOpener(f);
    events.clear();

    EXPECT_TRUE(tvltest::whileWaiting(
        f, [&] { QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton); }, [&] { return stopShown(f); },
        [&] {
            arrive();
            QTest::mouseClick(ui.cmdRunQuery[1], Qt::LeftButton);
        },
        [&] { QTest::mouseClick(ui.cmdRunQuery[1], Qt::LeftButton); }));

    EXPECT_TRUE(msg.asked().empty());
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, RunStoppedByUser().number);
    EXPECT_TRUE(ui.txtSQLErrors->text().startsWith(QStringLiteral("QUERY STOPPED - ")))
        << ui.txtSQLErrors->text().toStdString();
    EXPECT_EQ(status(f), QStringLiteral(" QUERY STOPPED - Ready .."));
    EXPECT_FALSE(run::ActiveWork::isRunning());
}

// Stop pressed on Build Query while the statement is still executing (a sort that has not given
// its first row) ends the run as stopped and leaves the user where Stop was pressed.
TEST_F(RunHost, AStopBeforeTheFirstRowLeavesTheUserOnBuildQuery)
{
    ctl->InitProperties();
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    padText(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 50000000) "
                           "SELECT x FROM c ORDER BY CAST(x AS TEXT) DESC"));
    events.clear();
    auto stillExecuting = [&] {
        const RecordsetPtr& rs = G().rsQueryResults;
        return stopShown(f) && rs && rs->State() == adStateExecuting && !rs->FirstRows();
    };

    EXPECT_TRUE(executeAndWhileRunning(f, stillExecuting, [&] {
        EXPECT_EQ(ui.TabDesigner->Tab(), 3);
        QTest::mouseClick(ui.cmdRunQuery[1], Qt::LeftButton);
    }));

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, RunStoppedByUser().number) << executed[0].error.toStdString();
    EXPECT_EQ(ui.TabDesigner->Tab(), 3);  // Build Query
    EXPECT_FALSE(ui.dgrQueryResults->DataSource());
    EXPECT_TRUE(ui.txtSQLErrors->text().startsWith(QStringLiteral("QUERY STOPPED - No Records Returned")))
        << ui.txtSQLErrors->text().toStdString();
    EXPECT_EQ(status(f), QStringLiteral(" QUERY STOPPED - Ready .."));
    EXPECT_FALSE(run::ActiveWork::isRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunEnd,
    ::testing::Values(EndCase{StopAt::None, 0, 3, "QUERY SUCCESSFUL - 3 Records Returned\r\n", false},
                      EndCase{StopAt::BeforeTheLastRow, RunStoppedByUser().number, -1,
                              "QUERY STOPPED - No Records Returned\r\n", false},
                      EndCase{StopAt::AsTheLastRowArrives, 0, 3, "QUERY SUCCESSFUL - 3 Records Returned\r\n", true}));

}  // namespace
