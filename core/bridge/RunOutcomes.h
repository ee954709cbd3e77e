#pragma once
// What QueryExecuted tells the host when no statement ran to its end, beside the failures the
// database reports itself: the error number and text of each case; and why a close waits for a
// run.
#include "platform/data/Recordset.h"

#include <QList>
#include <QString>

namespace tvl {

struct RunOutcome {
    qint32 number = 0;
    QString text;
};

// Execute without a database connection (unbound mode): the host gets the statement to run.
RunOutcome NotRunWithoutConnection();
// Execute while the designer's connection is not open (its connect failed, or the host closed it).
RunOutcome NotRunConnectionClosed();
// A saved query's stored connection failed, or was refused before it was tried (sealed for another
// user, a key that loads code, a driver path): the designer's connection object then (null: none
// failed). Execute on that connection says it could not be opened, not that the designer has
// none; the designer's unload releases the connection, which ends the mark.
void MarkStoredConnectionFailed(const ConnectionPtr& connection);
bool StoredConnectionFailed(const ConnectionPtr& connection);
// Execute while the host turned runs off (TVLCreateQueryRecordset False).
RunOutcome NotRunWhileRunsAreOff();
// Execute refused: the query has no output fields (the user is told in a box).
RunOutcome NotRunWithoutOutputFields();
// Execute while a criteria cell holds a value that cannot stand (refused, it stays in its cell as
// typed): no statement is written without it, so nothing runs.
RunOutcome NotRunWithRefusedCriterion();
// A run the user stopped before its statement finished.
RunOutcome RunStoppedByUser();
// A run whose statement was still going when the designer was closed.
RunOutcome RunEndedByDesignerClose();
// A run whose statement was still going when the control was deleted.
RunOutcome RunEndedByControlEnd();

// Whether a failure of a run ends it with the designer's warning to the user instead of the
// database's error text: the connection or the results found closed (the host disconnected
// during the run) or already open, a connection that cannot be used, and a step after the
// statement (counting, reporting or running a confirmed action: afterStatement) that failed
// without a number of its own. QueryExecuted tells the host the failure's own number all the
// same, but for an unusable connection that is not open, which is NotRunConnectionClosed.
bool EndsRunWithWarning(long number, bool afterStatement);

// Every number QueryExecuted carries that is the designer's own rather than the database's: the
// outcomes above and the failures that end a run with the warning. The help's table of what
// QueryExecuted says lists each.
QList<qint32> DesignersOwnRunNumbers();

// A close the designer refuses because a run (or a field value search) is under way or being
// stopped and the close would ask about saving: what the user is told and TVLCloseTarvell
// records for the host.
RunOutcome CloseRefusedWhileRunning();
RunOutcome CloseRefusedWhileRetrievingValues();

}  // namespace tvl
