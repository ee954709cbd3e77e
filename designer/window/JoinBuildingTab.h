#pragma once
// Tab 1, Build Joins: the table pair, its lock, the join rows and the join text of FROM.
#include "platform/runtime/Error.h"

#include <QString>

namespace tvl::window {

class frmDesigner;

class JoinBuildingTab {
public:
    explicit JoinBuildingTab(frmDesigner& form) : form_(form) {}
    void connect();

    // After the table selection changed: the combos and lists refilled, rsJoinTable follows the
    // selection, the grid bound to rsJoins.
    void ResetJoinLists();
    // Locks the chosen pair (Tag "0") or unlocks it (any other Tag).
    void cmdlockTables_Click();
    // mJoinChain from rsJoins; tabs 2 to 4 enabled exactly when every selected table is joined.
    void BuildJoinChain();
    // Every join removed when any exists (a table left the selection).
    void ResetJoinsIfAny();
    void ClearJoins();
    void FillJoinFromTables();
    void FillJoinFields(const QString& Table, int ListIndex);
    void SetJoinGridWidths();

    // Picking the pair: typed text is undone at once, so a table or a symbol can only be picked.
    void cmbJoinTables_Change(int Index);
    void cmbJoinTables_Click(int Index);
    void cmbJoinType_Change();
    void cmbJoinType_Click();
    // The join kind's tool tip for the chosen pair.
    void JoinType();
    // Locking preselects a From and a To field with the same name.
    void MatchJoinFields();
    void lstJoinFields_Click(int Index);
    // One join condition into rsJoins: a join row for the first of a locked pair, AND rows after.
    void cmdAddJoin_Click();
    void RecordJoinFields();
    // Asks first; Yes removes every join and unlocks the pair.
    void cmdResetJoins_Click();
    // The operator drop-down over the Compare column of the joins grid.
    void dgrJoins_ButtonClick(int ColIndex);
    void lstJoinCompare_Click();
    void dgrJoins_Click();

private:
    void connectJoinHandlers();
    frmDesigner& form_;
    bool placingCompareList_ = false;  // the drop-down's choice is being reset, not picked
};

}  // namespace tvl::window
