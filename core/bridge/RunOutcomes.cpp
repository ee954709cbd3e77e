/*
 * Builds the outcomes a designer run or close reports when nothing runs or a run ends early, each
 * an error number with a text for the user. Stop, designer close and control deletion share one
 * cancelled number and differ only in their text. A thread-local weak pointer remembers the one
 * stored connection marked failed without keeping it alive. EndsRunWithWarning sorts step
 * failures, and DesignersOwnRunNumbers gathers the numbers these outcomes and warnings use, once
 * each.
 */
#include "core/bridge/RunOutcomes.h"

#include "platform/data/DataTypes.h"

#include <algorithm>
#include <array>

namespace tvl {

RunOutcome NotRunWithoutConnection()
{
    return {qint32(data_errors::kConnectionInvalid),
            QStringLiteral("Nothing was run: the designer has no database connection (unbound mode). "
                           "SQL holds the statement.")};
}

RunOutcome NotRunConnectionClosed()
{
    return {qint32(data_errors::kConnectionInvalid),
            QStringLiteral("Nothing was run: the database connection is not open (it could not be opened when the "
                           "designer started, or it was closed since). SQL holds the statement.")};
}

namespace {
// At most one connection per thread; weak, so a marked connection that is released stops matching
// instead of being held open.
thread_local std::weak_ptr<Connection> tFailedStoredConnection;
}  // namespace

// Marking another connection replaces the earlier mark.
void MarkStoredConnectionFailed(const ConnectionPtr& connection) { tFailedStoredConnection = connection; }

bool StoredConnectionFailed(const ConnectionPtr& connection)
{
    // The null check matters: once the marked connection is gone lock() gives null, and a null
    // argument would otherwise compare equal to it.
    return connection && tFailedStoredConnection.lock() == connection;
}

RunOutcome NotRunWhileRunsAreOff()
{
    return {qint32(data_errors::kNotSupported),
            QStringLiteral("Nothing was run: TVLCreateQueryRecordset is False. SQL holds the statement.")};
}

RunOutcome NotRunWithoutOutputFields()
{
    return {qint32(data_errors::kOperationNotAllowed),
            QStringLiteral("Nothing was run: the query has no output fields. Choose fields, or type a SELECT "
                           "statement into the SQL scratch pad.")};
}

RunOutcome NotRunWithRefusedCriterion()
{
    return {qint32(data_errors::kOperationNotAllowed),
            QStringLiteral("Nothing was run: a criteria cell holds a value that cannot stand, and no statement is "
                           "written without it. The status bar and the cell's tool tip say why; correct or clear "
                           "the cell.")};
}

// A run ended early: the same number for every cause, the text says which.
static RunOutcome RunEndedBy(const char* cause)
{
    // For example, RunStoppedByUser gives "The run was ended before the statement finished: the
    // user pressed Stop."
    return {qint32(provider_errors::kCancelled),
            QStringLiteral("The run was ended before the statement finished: %1.").arg(QLatin1String(cause))};
}

RunOutcome RunStoppedByUser() { return RunEndedBy("the user pressed Stop"); }

RunOutcome RunEndedByDesignerClose() { return RunEndedBy("the designer was closed"); }

RunOutcome RunEndedByControlEnd() { return RunEndedBy("the control was deleted"); }

namespace {
// The failures of any step that end a run with the warning: the connection or the results found
// closed or already open, a connection that cannot be used; and the one that does after the
// statement only.
constexpr long kFoundClosed = data_errors::kNotAllowedClosed;
constexpr long kFoundOpen = data_errors::kNotAllowedOpen;
constexpr long kUnusable = data_errors::kConnectionInvalid;
constexpr std::array<long, 3> kWarnings = {kFoundClosed, kFoundOpen, kUnusable};
constexpr long kFailedWithoutNumber = -2147467259;  // 0x80004005: a failure without a number of its own
}  // namespace

bool EndsRunWithWarning(long number, bool afterStatement)
{
    // A warning number ends the run at any step; the numberless failure does so only when
    // afterStatement is true, and before the statement the same number returns false.
    return std::find(kWarnings.begin(), kWarnings.end(), number) != kWarnings.end() ||
           (afterStatement && number == kFailedWithoutNumber);
}

QList<qint32> DesignersOwnRunNumbers()
{
    QList<qint32> numbers;
    // Keeps first-seen order and skips repeats: kConnectionInvalid comes from both not-run
    // connection outcomes and again as kUnusable, yet is listed once.
    const auto add = [&numbers](long number) {
        if (!numbers.contains(qint32(number))) numbers << qint32(number);
    };
    // Covers every not-run and ended-early outcome here; the two close refusals are left out.
    for (const RunOutcome& outcome :
         {NotRunWithoutConnection(), NotRunConnectionClosed(), NotRunWhileRunsAreOff(), NotRunWithoutOutputFields(),
          NotRunWithRefusedCriterion(), RunStoppedByUser(), RunEndedByDesignerClose(), RunEndedByControlEnd()})
        add(outcome.number);
    for (const long warning : kWarnings) add(warning);
    add(kFailedWithoutNumber);
    return numbers;
}

RunOutcome CloseRefusedWhileRunning()
{
    // Both close refusals share kStillExecuting; only the text tells a running query from a value
    // retrieval.
    return {qint32(data_errors::kStillExecuting),
            QStringLiteral("The designer stays open while its query runs. Press Stop, or wait until the query has "
                           "finished, then close the designer.")};
}

RunOutcome CloseRefusedWhileRetrievingValues()
{
    return {qint32(data_errors::kStillExecuting),
            QStringLiteral("The designer stays open while it retrieves the values of a field. Stop the retrieval, "
                           "or wait until it has finished, then close the designer.")};
}

}  // namespace tvl
