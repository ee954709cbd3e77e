#pragma once
// The Build Query panel's procedures that the designer window calls. This version holds the
// return to the SQL window and the criteria grid binding; the panel's own handlers (clause modes,
// operators, values, commit, value search, reset) come with the panel.
#include "designer/panel/PanelHost.h"
#include "platform/data/Recordset.h"
#include "designer/form/DesignerFormState.h"
#include "designer/form/DesignerUi.h"

namespace tvl::panel {

class QueryPanel {
public:
    QueryPanel(window::DesignerUi& ui, window::DesignerFormState& form, PanelHost& host)
        : ui_(ui), form_(form), host_(host) {}

    // "Return to SQL Window": clears the pending criterion, drops empty criteria rows, refills the
    // Query Fields list, rebuilds every SQL text and binds the criteria grid, with the window's
    // redraw frozen meanwhile.
    void cmdSQLView_Click();
    // Binds dgrSQL to rsWhere (or, in HAVING mode, the HAVING recordset) with a cell button on
    // every column; an empty recordset returns the grid to showing every column, and in hide mode
    // the columns without criteria are hidden again.
    void BindCriteriaGrid();
    void SetCriteriaCellButtons();
    // 0: hide the columns without criteria (hide mode); 1: show every column.
    void cmdHideFields_Click(int Index);
    // Opens the criteria grid: tab 5 (unless mSkipTabSwitch), a full rebuild, the grid bound.
    void cmdEditWhere_Click();
    // What BindCriteriaGrid binds.
    RecordsetPtr criteriaRecordset() const;

private:
    void clearPendingCriterion();

    window::DesignerUi& ui_;
    window::DesignerFormState& form_;
    PanelHost& host_;
};

}  // namespace tvl::panel
