#pragma once
// The main tab strip and the window frame: the tab controller (the rebuild when a tab is left),
// the enabling of tabs, buttons and frames, exit, help and the expansion of the SQL window area.
#include "platform/runtime/Error.h"

#include <QString>

namespace tvl::window {

class frmDesigner;

class MainTabs {
public:
    explicit MainTabs(frmDesigner& form) : form_(form) {}
    void connect();

    // Runs whenever TabDesigner's current tab changes; does the work of the tab that was left.
    void TabDesigner_Click(int PreviousTab);
    // Tabs 1 to 4 by the number of selected tables and the mode ("OpenQuery" or ""); then the
    // DELETE target list follows the selection.
    Status EnableMainTabs(bool Enabled, const QString& Mode);
    void EnableQueryOptions(long SelectedTableCount);
    // One-table mode of the table tab (joins not allowed).
    void EnableTableButtons();
    // Joins not allowed: the choice of the table moves on to the field tab (or Build Query).
    void AdvanceMainTab();
    void cmdExit_Click();
    void cmdHelp_Click();
    void cmdExpand_Click(int Index);
    Status EnableQueryFrames(bool Enabled);

private:
    void leaveTableTab();
    void leaveJoinTab();
    void leaveFieldTab();
    void leaveQueryTab();

    frmDesigner& form_;
};

}  // namespace tvl::window
