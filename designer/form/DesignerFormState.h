#pragma once
// The designer window's form-level variables, shared by the window and its handler classes.
// A fresh instance comes with every window, so each load starts from these values.
#include "platform/runtime/Collection.h"

#include <QString>
#include <memory>

namespace tvl::window {

struct DesignerFormState {
    // Every column of the criteria grid (and of the UPDATE SET grid) is shown.
    bool mShowAllFields = true;
    // The condition operators, as the form lists them (MakeOperators).
    std::shared_ptr<Collection<QString>> mOperators;
    // The table selection changed since the table tab was last left: the field lists are stale.
    bool mTablesChanged = false;
    // Results grid column chosen by a click on its heading (sorting).
    int mResultsColumn = 0;
    bool mResultsColumnChosen = false;
    // The nested join text built from rsJoins.
    QString mJoinChain;

    // ---- Build Query panel ----
    QString mCurrentField;
    int mFieldCriteriaCount = 0;
    QString mCommitField;
    QString mCommitCriterion;
    // The criteria could not be written (WHERE / HAVING side): until a rebuild writes them, a step
    // that only assembles the statements leaves them empty instead of writing them without.
    bool mWhereBuildFailed = false;
    bool mHavingBuildFailed = false;
    // The SET list could not be written: until it can, the UPDATE statement stays empty.
    bool mUpdateSetFailed = false;
    // The reason the status bar was last given for criteria or a SET list that could not be
    // written; once they can, the status bar no longer names it.
    QString mRefusalStatus;
    bool mSkipTabSwitch = false;
    QString mOldCellValue;
    bool mGridKeyNav = false;
    int mAppendColumn = 0;

    // ---- runs and the scratch pad ----
    QString mScratchSavedSQL;
    bool mQueryStopRequested = false;

    // ---- window ----
    // The query's own archive: the one it was opened from or last saved to ("" for a new query).
    QString mQueryFile;
    // The archive of the query on display was deleted while it was open: the query now exists only
    // in the window, so a close asks about saving it as it asks for a changed query. A save clears it.
    bool mQueryFileDeleted = false;
    // A saved query was opened by the load: the first show walks the main tabs once.
    bool mOpenQueryWalkPending = false;
};

// The form's list of the condition operators (kConditionOperators, core/CriterionReading.h).
std::shared_ptr<Collection<QString>> MakeOperators();

}  // namespace tvl::window
