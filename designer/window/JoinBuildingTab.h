#pragma once
// Tab 1, Build Joins: the table pair, its lock, the join rows and the join text of FROM.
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

private:
    frmDesigner& form_;
};

}  // namespace tvl::window
