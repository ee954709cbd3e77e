#pragma once
// What QueryExecuted tells the host when no statement ran to its end, beside the failures the
// database reports itself: the error number and text of each case.
#include <QString>

namespace tvl {

struct RunOutcome {
    qint32 number = 0;
    QString text;
};

// Execute without a database connection (unbound mode): the host gets the statement to run.
RunOutcome NotRunWithoutConnection();
// Execute while the host turned runs off (TVLCreateQueryRecordset False).
RunOutcome NotRunWhileRunsAreOff();
// A run the user stopped before its statement finished.
RunOutcome RunStoppedByUser();
// A run whose statement was still going when the designer was closed.
RunOutcome RunEndedByDesignerClose();
// A run whose statement was still going when the control was deleted.
RunOutcome RunEndedByControlEnd();

}  // namespace tvl
