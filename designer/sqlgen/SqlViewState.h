#pragma once
// What the statement generator reads from and writes to the designer window, without widgets.
//
// The window copies its controls into the members below before calling a generator procedure
// and writes the results back afterwards (texts into the statement boxes, enabled flags into
// the buttons, list lines into the lists). Members are named by the control or form-level
// variable they stand for. The enabled state of the controls the generator switches on and off
// is kept apart from the texts, in PanelEnabling. A combo's click that the generator runs itself (a restored target
// chosen again) is its text side; the window's part of it (the tool tip of the chosen item)
// follows from what is written back.
#include "core/StatementKind.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tvl::sqlgen {

// The SQL window's tabs: tabs 0 to 4 hold the statement boxes (the tab of a kind is its number,
// indexOf), then the criteria grid and the scratch pad.
constexpr int tabOf(StatementKind kind) { return indexOf(kind); }
// The kind whose statement box is on the tab; nothing for the criteria grid and the scratch pad.
constexpr std::optional<StatementKind> kindOnTab(int tab) { return statementKindAt(tab); }
inline constexpr int kCriteriaTab = kStatementKindCount;
inline constexpr int kScratchTab = kCriteriaTab + 1;

// Clause modes of the Build Query panel (optQuery index).
enum ClauseMode : int { cmWhere = 0, cmGroup = 1, cmOrder = 2 };

// The enabled state of the controls the generator switches on and off, read from the window and
// written back: each flag is named by its control (the array index appended).
struct PanelEnabling {
    bool cmdAddMakeTable0 = false;  // Add of the MAKE TABLE name
    bool cmdRunQuery0 = false;      // Execute
    bool TabAppendTab1 = false;     // the APPEND mapping tab
    bool optQuery1 = true;          // GROUP clause mode option
    bool optQuery2 = true;          // ORDER clause mode option
    bool cmdEditGroup = false;
    bool cmdEditOrder = false;
    bool cmdEditCalcField = false;
    bool fraQueryOptions = false;
    bool cmdCreateView = false;
    bool lstOperands = false;
    bool cmbAvailableValues1 = false;
    bool cmbAvailableValues2 = false;
    bool cmdFieldValues = false;
};

struct SqlViewState {
    // ---- read: the window's controls and form-level variables ----
    StatementKind optSQLCom = StatementKind::Select;  // chosen statement kind
    int optQuery = cmWhere;                           // chosen clause mode
    bool chkDistinct = false;                         // "  Distinct :" ticked
    QStringList lstPMWTableTo;                        // the selected tables list, in list order
    QStringList lstPMWFieldTo;                        // output fields a caller sets; the window leaves it empty
    QString mJoinChain;                               // the nested join text of the joins
    QString mCommitField;                             // pending criterion commit: its column ("" = none)
    QString mCommitCriterion;                         // ... and the cell's text after the commit
    QString txtSQLScratchPad;                         // the scratch pad's text

    // ---- read and written: controls the generator may change ----
    int TabSQLTab = 0;                // selected tab of the SQL window
    QStringList cmbDelTableItems;     // DELETE targets: "" first, then the tables
    int cmbDelTableListIndex = -1;    // chosen item (-1 none)
    QStringList cmbAppendTableItems;  // APPEND targets
    int cmbAppendTableListIndex = -1;
    QString txtMakeTable;                  // MAKE TABLE name as typed
    bool txtMakeTableLocked = false;       // the name box takes no typing (the name is committed)
    bool cmdAddMakeTable1Visible = false;  // the MAKE TABLE name is committed
    PanelEnabling enabled;                 // which buttons, options and lists take input

    // ---- written ----
    QString txtSQL;  // the five statement boxes
    QString txtSQLUpdate;
    QString txtSQLDelete;
    QString txtSQLAppend;
    QString txtSQLInto;
    unsigned boxesToColour = 0;      // kindBit(kind) per box assembled since cleared
    QStringList lstSelectedFields;   // the Query Fields list
    QStringList lstAppendFields;     // field names of the chosen APPEND table
    bool selectWhereMode = false;    // the window sets optQuery(0), running its click handler
    QString focusControl;            // control that takes the focus after a kind switch
    QString statusText;              // for SetStatusText when not empty
    bool whereBuildFailed = false;   // the last WHERE text could not be built
    bool havingBuildFailed = false;  // the last HAVING text could not be built
    bool updateSetFailed = false;    // the last SET list could not be written (UnwritableSetValue)

    // ---- callbacks (each may be empty) ----
    // The host's QueryModified, through the bridge: the statement in database names, one line.
    std::function<void(const QString& sql)> QueryModified;

    bool criteriaFailed() const { return whereBuildFailed || havingBuildFailed; }

    // The chosen item's text ("" when none).
    QString chosenDeleteTable() const
    {
        return cmbDelTableListIndex >= 0 && cmbDelTableListIndex < cmbDelTableItems.size()
                   ? cmbDelTableItems[cmbDelTableListIndex]
                   : QString();
    }
    QString chosenAppendTable() const
    {
        return cmbAppendTableListIndex >= 0 && cmbAppendTableListIndex < cmbAppendTableItems.size()
                   ? cmbAppendTableItems[cmbAppendTableListIndex]
                   : QString();
    }
};

}  // namespace tvl::sqlgen
