#pragma once
// One search of the distinct values of a field in the connected database; the value search
// command makes a new one for every search and keeps it, so the stop button reaches it.
//
// The statement names the table and field the catalog or the alias field map holds for the
// chosen field, every part wrapped in the quoting characters (ValueSearchRules.h). It opens
// asynchronously on the shared connection (a provider that cannot do that opens it while the
// window waits) and the designer waits timer-driven with the progress bar moving: the rest of
// the designer is disabled but the value frame (the field and operator lists too), the search
// button gives its place to the stop button, and the status bar shows the value-search text. The
// caller restores all of that.
//
// Failures show their message (by error number) and return nothing; a stop, or a close of the
// designer, returns nothing without a message. A statement that fails while it executes is
// reported like one that fails at once.
#include "designer/form/DesignerUi.h"
#include "designer/run/StatementWait.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <functional>

namespace tvl::panel {

class FieldValues {
public:
    // Opens a statement, asynchronously or not (StatementWait.h).
    using Opener = run::StatementOpener;

    FieldValues(window::DesignerUi& ui, Opener opener = {});
    ~FieldValues();

    // The values of the chosen field (as the designer shows it, table and field): one column,
    // one row per distinct value in the order asked for (gCriteriaValueSortAsc), at most
    // gCriteriaValueMaxRecords rows when that is above 0; read-only and without a connection.
    // Nothing when the search failed, was stopped or the designer is closing.
    RecordsetPtr GetFieldValues(const QString& FieldName);
    // The stop button: hides the progress, cancels the statement; safe at any time.
    void CancelValuesSearch();
    // The designer is closing: cancels the statement and ends the wait at once.
    void abandon();
    // True once the search was stopped or failed.
    bool Stopped() const { return mStopped; }
    // The statement of the last attempt (for tests and the benchmark).
    const QString& statement() const { return statement_; }

private:
    void failed(const Status& error, const QString& field);
    void cleanUp();

    window::DesignerUi& ui_;
    Opener opener_;
    RecordsetPtr mValueRecordset;
    bool mStopped = false;
    QString statement_;
    run::StatementWait* wait_ = nullptr;  // while the asynchronous wait runs
};

}  // namespace tvl::panel
