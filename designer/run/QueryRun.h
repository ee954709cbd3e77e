#pragma once
// The query run: the Execute and Stop buttons (cmdRunQuery 0 and 1) of the Build Query tab.
//
// Execute runs the scratch pad's text when the pad holds one (gScratchSQL), else the built
// statement of the chosen kind. With a connection (and result recordsets enabled) the statement
// is opened asynchronously as a static, read-only, client-side recordset (rsQueryResults); the
// run waits in a timer-driven local event loop, so the window stays usable and Stop answers at
// once, shows progress, and hands a SELECT's rows to the results grid with a success text. The
// previous run's rows and report go when a run starts. The grid shows the first rows while the
// rest are still being fetched, and Stop follows the user to the results tab. Until the run ends
// the designer holds still, whichever of the two tabs is in front: every frame and the whole
// Build Query page stay disabled, and only Stop, the window's Exit and Help buttons, the two tabs
// and the results grid can be used, so no question of the designer can wait for an answer while
// the rows keep coming. The run ends only once the host's handler of QueryExecuted has returned
// and the rows are in the grid: until then the designer still says it is executing, and the
// clicks and keys that waited meanwhile are dropped, but a click on Stop. The end reaches the
// screen as one change, with its report: a run stopped before its last row says so under the grid
// and in the status bar; a Stop that came after the last row stopped nothing, and the run's
// success text says so; a Stop that left no records (the statement was still executing) ends the
// run as stopped where the user pressed it, and so does a Stop the statement does not answer
// within StatementWait::kStopPatienceMs (its driver does not return: the connection refuses other
// work until the call returns). A statement of the scratch pad that gives no rows runs the same
// way, off the window's thread with Stop offered (Connection::ExecuteAsync), and the action
// statement run shows and reports its outcome. A built action statement's preview goes to the
// action statement run (ActionStatementRun). Without a connection nothing is executed and the
// host only receives the statement's text.
//
// Host events of one Execute press, in order: BeforeQueryExecution, TableCreated after a MAKE
// TABLE (ActionStatementRun tells where), and exactly one QueryExecuted, whatever came of the
// press: also after a refusal, a stop, before the warning box, and when the designer is closed (or
// the control deleted) from the BeforeQueryExecution handler or under a box of the run. Stop
// raises nothing of its own. Execute pressed while the designer is busy, the host's
// BeforeQueryExecution handler included, is ignored.
//
// Lifetime: the run registers itself as the designer's running work (ActiveWork) from the open
// to its end. A close of the designer meanwhile (its Exit button, TVLCloseTarvell, also from the
// host's QueryExecuted handler) cancels the run and waits for it: the run then ends without
// touching the window, and the unload follows once it has returned. The recordset and the
// connection the run uses are held by the run until then. A window destroyed outright during
// the wait ends the run at once, with nothing touched.
//
// Thread: the designer's user-interface thread; the provider fetches on its own worker.
#include "designer/form/DesignerFormState.h"
#include "designer/form/DesignerUi.h"
#include "designer/run/ActionStatementRun.h"
#include "designer/run/StatementWait.h"
#include "designer/run/rules/RunTexts.h"
#include "platform/data/Connection.h"

#include <functional>
#include <optional>

class QWidget;

namespace tvl {
struct RunOutcome;
}

namespace tvl::run {

class QueryRun {
public:
    QueryRun(QWidget& form, window::DesignerUi& ui, window::DesignerFormState& state);

    // Connects the two buttons to cmdRunQuery_Click.
    void connect();

    // 0 Execute, 1 Stop; any other index does nothing.
    void cmdRunQuery_Click(int Index);

    ActionStatementRun& actions() { return actions_; }

    // Opens a statement on a connection (StatementWait.h); the default opens rs on the connection.
    using Opener = StatementOpener;
    void setOpener(Opener opener) { opener_ = std::move(opener); }

    // Rows the results grid shows while the rest of a SELECT's rows are being fetched.
    static constexpr long kFirstRows = 1000;
    // Milliseconds between two looks at a running statement (progress, first rows, its end).
    static constexpr int kTickMs = 10;

private:
    // One Execute click.
    struct Run {
        StatementKind kind = StatementKind::Select;
        QString sourceLine;
        RecordsetPtr rs;
        ConnectionPtr connection;
        bool async = false;
        RecordsetPtr shownFirstRows;    // what the grid shows while the fetch goes on
        bool stopAfterLastRow = false;  // Stop was pressed once every row had arrived
    };
    // Where a failure came from: the statement itself (the provider's open, also asynchronous)
    // or a later step of the run.
    enum class Origin { Statement, Step };

    // BeforeQueryExecution for an Execute press; false when the host closed the designer from its
    // handler (the host has then heard that the press ended).
    bool announce();
    void execute();
    void stop();
    void runWithConnection(Run& run);
    // A statement of the scratch pad that gives no rows: run off the window's thread like a query,
    // with Stop, then reported by the action statement run.
    void runPadStatement(PadStatement pad);
    std::optional<ActionStatementRun::PadRan> waitForPadStatement(const ConnectionPtr& connection, const QString& sql,
                                                                  std::function<void()>& cancel);
    void runWithoutConnection(Run& run);
    bool afterWait(Run& run);
    // QueryExecuted, or an action statement's completion report; the input held up meanwhile is
    // dropped once the host's handler has returned.
    Status reportToHost(const Run& run);
    // Drops the input held up while the designer looked busy, but a click on its Stop.
    void dropHeldInput(Run& run);
    // A Stop with every row there: the run goes on to its report, which says the Stop came late.
    void noteStopAfterLastRow(Run& run);
    // The run ends as stopped, in one change on the screen, and the host hears so; false.
    bool endStopped(const Run& run);
    void reportAndShow(Run& run);
    // The rows bound to the grid, before the first; the success text to show.
    OutcomeText showRows(Run& run);
    void showFirstRows(Run& run);
    void stopCleanUp(const Run& run);
    // The designer while a run goes on, until the host has handled its outcome: Execute hidden
    // and Stop offered (when offerStop), every frame and the Build Query page held; or at rest.
    void holdForRun(bool hold, bool offerStop = true);
    // Stop shown where the user is (placeStop), or hidden at rest in Execute's place on Build Query.
    void showStop(bool visible);
    // Stop over the tab in front: on Build Query in Execute's place, on Query Results (where the
    // first rows show while the rest come) under the controls beneath the grid.
    void placeStop();
    // While a statement runs the Build Query page is disabled as a whole (its lists, buttons and
    // frames, the SQL window), so that no tab change or handler can make it usable; Stop lies
    // over it on the tab strip.
    void holdBuildQuery(bool hold);
    void clearResults();    // the grid unbound, the sort and export buttons disabled
    void clearAfterStop();  // what a stop leaves: no results, no text, status Ready
    // The error handling of a failed step: true when a retried step went through and the run
    // goes on, false when the run has ended.
    bool fail(Run& run, const Status& error, Origin origin, const std::function<Status()>& retry = {});
    void finish(const Run& run);
    // Tells the host (QueryExecuted) that a run ended before its statement finished.
    static void reportEnded(const RunOutcome& outcome);
    void showProgress(bool visible);
    // Runs the wait for rs, where Stop reaches it (stopAsked).
    ui::WaitOutcome waitFor(StatementWait& wait, const RecordsetPtr& rs, const std::function<void()>& onTick = {});

    QWidget& form_;
    window::DesignerUi& ui_;
    window::DesignerFormState& state_;
    ActionStatementRun actions_;
    Opener opener_;
    RecordsetPtr padStatement_;      // stands for the pad statement that runs, for Stop
    StatementWait* wait_ = nullptr;  // the wait of the statement that runs, for Stop
};

}  // namespace tvl::run
