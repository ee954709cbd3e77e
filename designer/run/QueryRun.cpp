#include "designer/run/QueryRun.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/TranslateAliasSQL.h"
#include "core/UIMessage.h"
#include "core/bridge/RunOutcomes.h"
#include "core/bridge/clsBridge.h"
#include "core/widgets/DesignerStatus.h"
#include "core/widgets/DesignerTabs.h"
#include "designer/run/ActiveWork.h"
#include "designer/run/DropQueuedInput.h"
#include "designer/run/StatementChoice.h"
#include "designer/run/StatementWait.h"
#include "designer/run/rules/ActionTexts.h"
#include "designer/run/rules/RunTexts.h"
#include "platform/data/DataErrors.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PaintHold.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

#include <QDateTime>
#include <QGroupBox>
#include <QScopeGuard>
#include <QWidget>
#include <algorithm>

namespace tvl::run {

namespace {

const QString kForm = QString::fromLatin1(kDesignerObjectName);

UIMessage runMessage(int index)
{
    return GetUIMessage(QString::fromLatin1(kRunMessageKey), QVariant(index), kForm).valueOr(UIMessage());
}

QString statusTitle(const char* key, const char* english)
{
    return UIMessageTitle(QString::fromLatin1(key), kForm, QString::fromLatin1(english));
}

void setStatus(const char* key, const char* english) { (void)SetStatusText(statusTitle(key, english)); }
void setReady() { setStatus("Ready_Status", "Ready .."); }

// Colours the first `length` characters of the outcome text and leaves the rest black.
void writeOutcome(ui::RichTextBox& box, const OutcomeText& outcome, const QColor& colour)
{
    box.setText(outcome.text);
    QFont font = box.font();
    font.setPointSize(8);
    box.setFont(font);
    box.resetColours(Qt::black);
    box.colour(0, outcome.highlightLength, colour);
    box.setSelStart(0);
    box.setSelLength(0);
}

Status openStatement(Recordset& rs, const QString& sql, const ConnectionPtr& connection, bool async)
{
    if (async) return rs.Open(sql, connection, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute);
    return rs.Open(sql, connection, adOpenStatic, adLockReadOnly, adCmdText);
}

}  // namespace

QueryRun::QueryRun(QWidget& form, window::DesignerUi& ui, window::DesignerFormState& state)
    : form_(form), ui_(ui), state_(state), actions_(form, ui), opener_(openStatement)
{}

void QueryRun::connect()
{
    for (int i = 0; i < 2; ++i)
        QObject::connect(
            ui_.cmdRunQuery[size_t(i)], &ui::CommandButton::Click, &form_, [this, i] { cmdRunQuery_Click(i); },
            Qt::DirectConnection);
}

void QueryRun::cmdRunQuery_Click(int Index)
{
    switch (Index) {
    case 0:
        // One press at a time: Execute pressed while the designer is busy (a run, or the host's
        // BeforeQueryExecution handler of the press before) is ignored.
        if (ActiveWork::isRunning()) return;
        ui_.TabSQL->setEnabled(false);
        if (announce()) execute();
        break;
    case 1:
        // Stop ends the run of an earlier press, whose QueryExecuted answers that press; it raises
        // nothing of its own.
        stop();
        break;
    default: break;
    }
}

namespace {

// A criterion that cannot be written (a refused value stays in its cell): the statements are
// cleared and Execute is off, but an Execute may still come (a host, a saved query opened). Nothing
// runs; the host hears why, the status bar says it already.
void refuseWithoutCriteria(DesignerGlobalDeclarations& g)
{
    const RunOutcome refused = NotRunWithRefusedCriterion();
    if (const std::shared_ptr<clsBridge> bridge = g.gBridge)
        bridge->PassSQLandResultRecordset(refused.number, refused.text, QString(), Recordset::create(), g.rsWhere(),
                                          g.rsHaving());
}

}  // namespace

bool QueryRun::announce()
{
    DesignerGlobalDeclarations& g = G();
    g.gExecutedSQL.clear();  // this press has chosen no statement yet
    bool closing = false;
    {
        // The press is the designer's running work while the host handles BeforeQueryExecution: a
        // close from the handler waits until the host has heard how the press ended, and a second
        // press meanwhile is ignored. A control deleted from the handler tells its host itself.
        const ActiveWorkScope work([] {});
        g.gQueryRunWaiting = true;
        // Held here: a control deleted from the handler lets go of the bridge while it raises.
        if (const std::shared_ptr<clsBridge> bridge = g.gBridge) bridge->RaiseBeforeQueryExecution();
        g.gQueryRunWaiting = false;
        closing = DesignerClosing();
        if (closing) reportEnded(RunEndedByDesignerClose());
    }
    // A close asked for in the handler has unloaded the designer as the scope ended.
    return !closing;
}

void QueryRun::stop()
{
    DesignerGlobalDeclarations& g = G();
    showProgress(false);
    setStatus("StopQuery_Status", "Please Wait - Stopping Query ..");
    if (g.rsQueryResults) (void)g.rsQueryResults->Cancel();
    if (padStatement_) (void)padStatement_->Cancel();
    if (wait_) wait_->stopAsked();
    state_.mQueryStopRequested = true;
    ui_.TabSQL->setEnabled(true);
}

void QueryRun::execute()
{
    DesignerGlobalDeclarations& g = G();
    if (RunRefused(g.gSelectClause, g.gScratchSQL)) {
        // The host hears this press too, with the reason; then the user.
        const RunOutcome refused = NotRunWithoutOutputFields();
        if (const std::shared_ptr<clsBridge> bridge = g.gBridge)
            bridge->PassSQLandResultRecordset(refused.number, refused.text, QString(), Recordset::create(), g.rsWhere(),
                                              g.rsHaving());
        if (DesignerClosing()) return;
        ui::MsgBox(RefusalText(runMessage(kRefusalMessage), g.gLanguageOffset), ui::vbCritical,
                   g.gRunTimeControlCaption, &form_);
        ui_.TabSQL->setEnabled(true);
        return;
    }
    if (g.gScratchSQL.isEmpty() && (state_.mWhereBuildFailed || state_.mHavingBuildFailed)) {
        refuseWithoutCriteria(g);
        if (!DesignerClosing()) ui_.TabSQL->setEnabled(true);
        return;
    }
    g.gQueryExecuted = true;

    Run run;
    run.kind = ChosenStatementKind(ui_);
    QString sql;
    if (!g.gScratchSQL.isEmpty()) {
        const PadStatement pad = ScratchStatementKind(g.gScratchSQL);
        if (pad != PadStatement::Rows) {
            runPadStatement(pad);
            return;
        }
        // The pad's query gives rows whatever statement kind is chosen: its rows are no preview
        // of the built action statement, which would then run in its place.
        run.kind = StatementKind::Select;
        sql = g.gScratchSQL;  // run as typed
        run.sourceLine = SourceLine(true, g.gQueryFileTitle, runMessage(kScratchSourceMessage));
    } else {
        // A kind without a select list (UPDATE, DELETE) previews the rows it would touch; every
        // other kind runs the SELECT statement, which is also the row source of APPEND and MAKE TABLE.
        sql = !holdsSelectList(run.kind)
                  ? QStringLiteral("SELECT * ") + g.gFromClause + QLatin1Char(' ') + g.gWhereClause
                  : ui_.txtSQL->text();
        if (g.gUseAliasTablesAndFields) sql = TranslateAliasSQL(g, sql, StatementKind::Select);
        run.sourceLine = SourceLine(false, QString(), UIMessage());
    }

    // The previous run's rows and report go as this one starts: the user never sees them beside
    // the new run, and their memory is free before the new rows come.
    clearResults();
    ui_.txtSQLErrors->setText(QString());
    setStatus("ExecuteQuery_Status", "Executing Query");
    // The statement runs with its line breaks, so a "--" comment ends at its line; the host gets
    // the one-line form from the bridge.
    g.gExecutedSQL = sql;
    g.rsQueryResults = Recordset::create();
    run.rs = g.rsQueryResults;

    const ConnectionPtr& connection = g.gConnection.peek();
    if (connection && !connection->ConnectionString().isEmpty() && g.gCreateQueryRecordset) {
        run.connection = connection;
        runWithConnection(run);
    } else {
        runWithoutConnection(run);
    }
}

void QueryRun::runWithConnection(Run& run)
{
    DesignerGlobalDeclarations& g = G();
    ui::HourglassGuard hourglass;
    RecordsetPtr rs = run.rs;                   // both stay alive until the run has returned,
    ConnectionPtr connection = run.connection;  // whatever the window does meanwhile
    // The row limit is for the rows shown; an action statement's preview counts all it touches.
    if (g.gMaxRecords > 0 && run.kind == StatementKind::Select) rs->SetMaxRecords(g.gMaxRecords);
    rs->SetCursorLocation(adUseClient);
    if (run.kind == StatementKind::Select && g.gShowQueryResults) rs->SetFirstRowsWanted(kFirstRows);

    StatementWait wait(form_, ui_, kTickMs);
    ActiveWorkScope work([rs, &wait] {
        (void)rs->Cancel();
        wait.end();
    });
    // Stop follows the user between the two tabs a run leaves usable.
    const QMetaObject::Connection followTabs = QObject::connect(
        ui_.TabDesigner, &ui::TabStrip::Click, &form_,
        [this] {
            if (!ui_.cmdRunQuery[1]->isHidden()) placeStop();
        },
        Qt::DirectConnection);
    const auto stopFollowing = qScopeGuard([followTabs] { QObject::disconnect(followTabs); });

    // A provider that cannot run it asynchronously opens it while the window waits.
    if (const Status opened = OpenAsyncOrWaiting(opener_, *rs, g.gExecutedSQL, connection, run.async);
        opened.failed()) {
        (void)fail(run, opened, Origin::Statement);
        return;
    }

    if (run.async) {
        holdForRun(true, true);
        ui_.fraProgress->setEnabled(true);  // a display, not a control
        form_.repaint();
        setStatus("ExecuteQuery_Status", "Executing SQL ..");
        g.gQueryRunWaiting = true;
        const ui::WaitOutcome outcome = waitFor(wait, rs, [this, &run] { showFirstRows(run); });
        g.gQueryRunWaiting = false;
        // The window is gone, or closing and waiting for this run: leave everything as it is,
        // but tell the host that the run did not finish (a control that ended has told it).
        if (outcome == ui::WaitOutcome::WindowGone || DesignerClosing()) {
            reportEnded(RunEndedByDesignerClose());
            return;
        }
    }
    if (!afterWait(run)) return;
    reportAndShow(run);
}

void QueryRun::runPadStatement(PadStatement pad)
{
    bool closing = false;
    {
        // The statement is the running work until its report: a close while it runs stops it, and
        // a close under its success or error box unloads the designer only after the host has
        // heard QueryExecuted.
        std::function<void()> cancel;
        const ActiveWorkScope work([&cancel] {
            if (cancel) cancel();
        });
        bool ended = false;  // the run ended without an outcome: the window may be gone
        actions_.runScratchStatement(pad, [this, &cancel, &ended](const ConnectionPtr& connection, const QString& sql) {
            std::optional<ActionStatementRun::PadRan> ran = waitForPadStatement(connection, sql, cancel);
            ended = !ran;
            return ran;
        });
        if (ended) return;
        closing = DesignerClosing();
    }
    if (!closing) ui_.TabSQL->setEnabled(true);
}

std::optional<ActionStatementRun::PadRan>
QueryRun::waitForPadStatement(const ConnectionPtr& connection, const QString& sql, std::function<void()>& cancel)
{
    DesignerGlobalDeclarations& g = G();
    if (connection->State() != adStateOpen) return {{errors::connectionInvalid(QStringLiteral("QueryRun.Execute"))}};
    g.gExecutedSQL = sql;
    const RecordsetPtr progress = Recordset::create();
    if (const Status started = connection->ExecuteAsync(progress, sql); started.failed()) return {{started}};
    StatementWait wait(form_, ui_, kTickMs);
    cancel = [progress, &wait] {
        (void)progress->Cancel();
        wait.end();
    };
    padStatement_ = progress;
    holdForRun(true, true);
    ui_.fraProgress->setEnabled(true);  // a display, not a control
    setStatus("ExecuteQuery_Status", "Executing SQL ..");
    g.gQueryRunWaiting = true;
    const ui::WaitOutcome outcome = waitFor(wait, progress);
    g.gQueryRunWaiting = false;
    cancel = nullptr;
    // The window is gone, or closing and waiting for this run: nothing of it is touched.
    if (outcome == ui::WaitOutcome::WindowGone || DesignerClosing()) {
        reportEnded(RunEndedByDesignerClose());
        return std::nullopt;
    }
    padStatement_.reset();
    showProgress(false);
    ActionStatementRun::PadRan ran{connection->LastAsyncError(), connection->LastAsyncRecordsAffected()};
    // A statement still running after Stop (its driver does not return) ends the run as stopped.
    const bool unended = progress->State() == adStateExecuting;
    if (state_.mQueryStopRequested && (ran.status.failed() || unended)) {
        Run run;
        run.sourceLine = SourceLine(true, g.gQueryFileTitle, runMessage(kScratchSourceMessage));
        (void)endStopped(run);  // the host hears that the run was stopped
        return std::nullopt;
    }
    // A Stop that came once the statement had run stopped nothing: its outcome is shown.
    state_.mQueryStopRequested = false;
    holdForRun(false);
    setReady();
    return ran;
}

void QueryRun::showFirstRows(Run& run)
{
    // After a Stop no rows are shown: the stopped run ends with none, and the user stays on the
    // tab where Stop was pressed, however far the fetch had come.
    if (state_.mQueryStopRequested) return;
    const RecordsetPtr first = run.rs->FirstRows();
    if (!first || first == run.shownFirstRows) return;
    const bool firstShown = !run.shownFirstRows;
    run.shownFirstRows = first;
    // The results tab shows the rows already fetched while the rest come; the Build Query tab
    // keeps the Stop button. The user is taken to the results once: a later, longer copy of the
    // first rows (how many copies come depends on the machine's speed) refreshes the grid and
    // leaves the user on the tab they chose meanwhile.
    (void)ui_.dgrQueryResults->setDataSource(first);
    ui_.TabDesigner->setTabVisible(kResultsTab, true);
    if (firstShown) ui_.TabDesigner->setTab(kResultsTab);
    // The tab controller enables some frames as the tab changes: the designer stays disabled but
    // for the grid, which may be scrolled.
    EnableDesignerUI(false, ui_.fraQRGrid);
    ui_.TabDesigner->setTabEnabled(kResultsTab, true);
    ui_.fraQRGrid->setEnabled(true);
    ui_.fraProgress->setEnabled(true);
}

bool QueryRun::afterWait(Run& run)
{
    // Stopped, and the statement still not ended (its driver does not return): the run ends as
    // stopped; the connection refuses other work until the call returns.
    if (state_.mQueryStopRequested && run.rs->State() == adStateExecuting) return endStopped(run);
    // A statement the provider rejected while it ran is reported with its own error.
    if (run.async && run.rs->State() == adStateClosed && !state_.mQueryStopRequested) {
        const Status error = run.connection->LastAsyncError();
        if (error.failed()) return fail(run, error, Origin::Statement);
    }
    // A Stop pressed as the preview's last row came still stops an action statement: it runs
    // nothing, and the user is not asked to run it.
    if (run.kind != StatementKind::Select && state_.mQueryStopRequested && run.rs->State() == adStateOpen)
        return endStopped(run);
    if (run.kind != StatementKind::Select) {
        const Status confirmed = actions_.confirmAndExecute(run.kind);
        if (confirmed.failed() &&
            !fail(run, confirmed, Origin::Step, [this, &run] { return actions_.confirmAndExecute(run.kind); }))
            return false;
        if (DesignerClosing()) {
            // Closed under a box of the statement: the host still hears of this press of Execute,
            // before the designer's unload. A question left unanswered ran nothing.
            if (actions_.endedUnasked())
                reportEnded(RunEndedByDesignerClose());
            else
                (void)actions_.reportCompletion(run.kind);
            return false;
        }
    }
    showProgress(false);
    run.rs->SetActiveConnection(nullptr);  // the fetched rows stay, disconnected
    if (!state_.mQueryStopRequested) return true;
    // A Stop that came after the last row had arrived stopped nothing: the run completes and its
    // report says so. One that ended the statement, or left no records to show (a statement still
    // executing when it was stopped), ends the run as stopped, where the user pressed Stop.
    if (run.kind == StatementKind::Select && run.rs->State() == adStateOpen && run.rs->RecordCount() > 0) {
        noteStopAfterLastRow(run);
        return true;
    }
    return endStopped(run);
}

bool QueryRun::endStopped(const Run& run)
{
    showProgress(false);
    {
        const ui::PaintHold oneChange(form_);
        holdForRun(false);
        stopCleanUp(run);
    }
    reportEnded(RunStoppedByUser());
    return false;
}

void QueryRun::noteStopAfterLastRow(Run& run)
{
    state_.mQueryStopRequested = false;
    run.stopAfterLastRow = true;
    // The status bar said the query was being stopped: it is executing again until it ends.
    setStatus("ExecuteQuery_Status", "Executing SQL ..");
}

Status QueryRun::reportToHost(const Run& run)
{
    DesignerGlobalDeclarations& g = G();
    // The statement is done with the model and the connection: a close asked for from here on
    // (the host's handler, the input it held up) waits for this run instead of being refused.
    ActiveWork::releaseModel();
    Status s;
    if (run.kind == StatementKind::Select) {
        if (g.gBridge)
            g.gBridge->PassSQLandResultRecordset(0, QString(), g.gExecutedSQL, run.rs, g.rsWhere(), g.rsHaving());
    } else {
        s = actions_.reportCompletion(run.kind);
    }
    return s;
}

void QueryRun::dropHeldInput(Run& run)
{
    // Clicks and keys that waited for the host's handler (or for the rows being shown) were aimed
    // at a designer that looked busy: none of them may start anything once it is usable again. A
    // click on the Stop it offered still counts, for a run that then says its Stop came too late.
    if (DesignerClosing()) return;
    DropQueuedInput(form_, ui_.cmdRunQuery[1]);
    if (state_.mQueryStopRequested && !DesignerClosing()) noteStopAfterLastRow(run);
}

void QueryRun::reportAndShow(Run& run)
{
    // A statement that ran without giving rows has nothing to report as a result.
    if (run.kind == StatementKind::Select && run.rs->State() != adStateOpen) {
        (void)fail(run, errors::notAllowedClosed("RecordCount"), Origin::Step);
        return;
    }
    // Until the host's handler of QueryExecuted has returned and the rows are in the grid, the
    // designer stays as the run left it (a statement opened while the window waited showed no
    // Stop: none is offered then either).
    if (!run.async) holdForRun(true, false);
    const Status reported = reportToHost(run);
    if (DesignerClosing()) return;  // the host closed the designer from its QueryExecuted handler
    if (reported.failed()) {
        dropHeldInput(run);
        if (!DesignerClosing()) (void)fail(run, reported, Origin::Step);
        return;
    }
    std::optional<OutcomeText> outcome;
    if (run.kind == StatementKind::Select) outcome = showRows(run);
    dropHeldInput(run);
    if (DesignerClosing()) return;

    // From busy to done in one change on the screen: the report is there when the designer is usable.
    const ui::PaintHold oneChange(form_);
    holdForRun(false);
    ui_.txtWhereCriteria->setText(QString());
    setReady();
    if (outcome) {
        if (G().gEnableDataExportButton) ui_.cmdExcel->setEnabled(true);
        writeOutcome(*ui_.txtSQLErrors, run.stopAfterLastRow ? WithStopAfterLastRow(*outcome) : *outcome,
                     QColor(0, 64, 0));
    }
    ui::setMousePointer(ui::vbDefault);
    finish(run);
}

OutcomeText QueryRun::showRows(Run& run)
{
    const long count = run.rs->RecordCount();
    if (count > 0) (void)run.rs->MovePrevious();  // before the first record
    (void)ui_.dgrQueryResults->setDataSource(run.rs);
    run.shownFirstRows.reset();
    const QString stamp = TimeStamp(QDateTime::currentDateTime(), G().gDateFormat);
    return SuccessText(runMessage(kSuccessMessage), count, run.sourceLine, stamp);
}

void QueryRun::runWithoutConnection(Run& run)
{
    DesignerGlobalDeclarations& g = G();
    setReady();
    const QString sql =
        run.kind == StatementKind::Select ? g.gExecutedSQL : window::statementBox(ui_, run.kind)->text();
    // Nothing ran: the host hears why, with the statement it may run itself.
    const ConnectionPtr& connection = g.gConnection.peek();
    const RunOutcome outcome = connection && !connection->ConnectionString().isEmpty() ? NotRunWhileRunsAreOff()
                               : StoredConnectionFailed(connection)                    ? NotRunConnectionClosed()
                                                                                       : NotRunWithoutConnection();
    if (g.gBridge)
        g.gBridge->PassSQLandResultRecordset(outcome.number, outcome.text, sql, run.rs, g.rsWhere(), g.rsHaving());
    if (DesignerClosing()) {
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    finish(run);
}

void QueryRun::reportEnded(const RunOutcome& outcome)
{
    DesignerGlobalDeclarations& g = G();
    if (!g.gBridge) return;
    // No rows: the host gets an empty, unopened recordset.
    g.gBridge->PassSQLandResultRecordset(outcome.number, outcome.text, g.gExecutedSQL, Recordset::create(), g.rsWhere(),
                                         g.rsHaving());
}

void QueryRun::finish(const Run& run)
{
    const DesignerGlobalDeclarations& g = G();
    ui_.TabSQL->setEnabled(true);
    if (g.gForcedClose) return;
    if (run.kind == StatementKind::Select) {
        ui_.TabDesigner->setTabVisible(kResultsTab, g.gShowQueryResults);
        if (g.gShowQueryResults) ui_.TabDesigner->setTab(kResultsTab);
    }
    if (g.gMinWindowOnQueryExecution) form_.setWindowState(form_.windowState() | Qt::WindowMinimized);
}

ui::WaitOutcome QueryRun::waitFor(StatementWait& wait, const RecordsetPtr& rs, const std::function<void()>& onTick)
{
    wait_ = &wait;
    const auto forget = qScopeGuard([this] { wait_ = nullptr; });
    return wait.run(rs, onTick);
}

void QueryRun::stopCleanUp(const Run& run)
{
    clearAfterStop();
    // The results box tells why no rows are shown, and the status bar says it on every tab.
    writeOutcome(*ui_.txtSQLErrors,
                 StoppedText(run.sourceLine, TimeStamp(QDateTime::currentDateTime(), G().gDateFormat)),
                 QColor(128, 64, 0));
    (void)SetStatusText(StoppedStatus(statusTitle("Ready_Status", "Ready ..")));
    ui_.TabSQL->setEnabled(true);
}

void QueryRun::holdForRun(bool hold, bool offerStop)
{
    if (hold && offerStop) {
        ui_.cmdRunQuery[0]->hide();
        showStop(true);
    } else if (!hold) {
        showStop(false);
        ui_.cmdRunQuery[0]->show();
    }
    EnableDesignerUI(!hold);
    holdBuildQuery(hold);
}

void QueryRun::showStop(bool visible)
{
    ui::CommandButton* stop = ui_.cmdRunQuery[1];
    if (visible) {
        stop->show();
        placeStop();
        return;
    }
    stop->hide();
    // At rest Stop waits in Execute's place on Build Query.
    if (QWidget* buildPage = ui_.cmdRunQuery[0]->parentWidget(); stop->parentWidget() != buildPage) {
        stop->setParent(buildPage);
        stop->hide();
    }
    stop->setGeometry(ui_.cmdRunQuery[0]->geometry());
}

void QueryRun::placeStop()
{
    ui::CommandButton* stop = ui_.cmdRunQuery[1];
    QWidget* buildPage = ui_.cmdRunQuery[0]->parentWidget();
    QWidget* resultsPage = ui_.fraQRGrid->parentWidget();
    const bool onResults = ui_.TabDesigner->page(ui_.TabDesigner->Tab()) == resultsPage;
    // Stop lies on the tab strip, over the page in front: the Build Query page is held disabled
    // while the statement runs, and Stop stays usable on either page.
    QWidget* strip = ui_.TabDesigner;
    if (stop->parentWidget() != strip) stop->setParent(strip);  // hides it until shown below
    stop->resize(ui_.cmdRunQuery[0]->size());
    if (onResults) {
        // Under the row beneath the grid, level with the grid's right edge.
        int bottom = 0;
        for (const QWidget* w :
             {static_cast<QWidget*>(ui_.txtSQLErrors), ui_.picSortSplit, static_cast<QWidget*>(ui_.fraExcel)})
            bottom = std::max(bottom, w->geometry().bottom());
        const QPoint onPage(ui_.fraQRGrid->geometry().right() + 1 - stop->width(),
                            bottom + 1 + ui::twipsToPixelsY(90, stop));
        stop->move(resultsPage->mapTo(strip, onPage));
    } else {
        stop->move(buildPage->mapTo(strip, ui_.cmdRunQuery[0]->geometry().topLeft()));
    }
    stop->show();
    stop->raise();
}

void QueryRun::holdBuildQuery(bool hold)
{
    // A disabled page keeps every control on it disabled, whatever the tab controller or a
    // handler enables meanwhile; each control takes the state last asked for once the page is
    // enabled again.
    QWidget* buildPage = ui_.TabDesigner->page(kQueryTab);
    buildPage->setEnabled(!hold && ui_.TabDesigner->TabEnabled(kQueryTab));
}

void QueryRun::clearResults()
{
    (void)ui_.dgrQueryResults->setDataSource(nullptr);
    ui_.cmdAsc->setEnabled(false);
    ui_.cmdDesc->setEnabled(false);
    ui_.cmdExcel->setEnabled(false);
}

void QueryRun::clearAfterStop()
{
    state_.mQueryStopRequested = false;
    const RecordsetPtr& rs = G().rsQueryResults;
    if (rs && rs->State() == adStateOpen) (void)rs->Close();
    clearResults();
    ui_.txtSQLErrors->setText(QString());
    setReady();
    showProgress(false);
    ui::setMousePointer(ui::vbDefault);
}

void QueryRun::showProgress(bool visible) { ShowProgress(ui_, visible); }

bool QueryRun::fail(Run& run, const Status& error, Origin origin, const std::function<Status()>& retry)
{
    DesignerGlobalDeclarations& g = G();
    Status current = error;
    // After a Stop: the stop's clean-up, then the failed step once more.
    if (state_.mQueryStopRequested) {
        clearAfterStop();
        if (retry) {
            current = retry();
            if (current.isOk()) return true;
        }
    }

    const long number = current.number();
    // A closed or cancelled execution, an unusable connection: the warning, nothing reported. An
    // error of the statement itself is always reported with its number and text.
    const bool warning = EndsRunWithWarning(number, origin == Origin::Step);
    if (warning) {
        // The host hears every press of Execute, this one too, with the reason; then the user.
        const ConnectionPtr& connection = g.gConnection.peek();
        const bool closed =
            number == data_errors::kConnectionInvalid && (!connection || connection->State() != adStateOpen);
        const RunOutcome why = closed ? NotRunConnectionClosed() : RunOutcome{qint32(number), current.description()};
        if (g.gBridge)
            g.gBridge->PassSQLandResultRecordset(why.number, why.text, g.gExecutedSQL, run.rs, g.rsWhere(),
                                                 g.rsHaving());
        ui::MsgBox(WarningText(runMessage(kWarningMessage), run.sourceLine, g.gLanguageOffset), ui::vbInformation,
                   WarningTitle(g.gRunTimeControlCaption), &form_);
        ui_.txtSQLErrors->setText(QString());
    } else if (run.kind == StatementKind::Select) {
        writeOutcome(*ui_.txtSQLErrors,
                     SelectFailureText(runMessage(kSelectErrorMessage), number, current.description(), run.sourceLine),
                     QColor(255, 0, 0));
        clearResults();
        setReady();
        showProgress(false);
        if (g.gShowQueryResults) ui_.TabDesigner->setTab(kResultsTab);
        if (g.gBridge)
            g.gBridge->PassSQLandResultRecordset(qint32(number), current.description(), g.gExecutedSQL, run.rs,
                                                 g.rsWhere(), g.rsHaving());
    } else {
        ui::MsgBox(ActionErrorText(std::nullopt, current.description()), ui::vbCritical, ActionErrorTitle(std::nullopt),
                   &form_);
        if (g.gBridge)
            g.gBridge->PassSQLandResultRecordset(qint32(number), current.description(), g.gExecutedSQL, run.rs,
                                                 g.rsWhere(), g.rsHaving());
    }
    ui::setMousePointer(ui::vbDefault);
    if (DesignerClosing()) return false;
    ui_.TabSQL->setEnabled(true);
    holdForRun(false);
    setReady();
    showProgress(false);
    g.gQueryExecuted = false;
    return false;
}

}  // namespace tvl::run
