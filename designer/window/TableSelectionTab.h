#pragma once
// Tab 0, Select Tables: moving tables between the available and the selected list.
namespace tvl::window {

class frmDesigner;

class TableSelectionTab {
public:
    explicit TableSelectionTab(frmDesigner& form) : form_(form) {}
    void connect();

    void cmdPMWTableRight_Click();
    void cmdPMWTableRightAll_Click();
    void cmdPMWTableLeft_Click();
    void cmdPMWTableLeftAll_Click();
    void lstPMWTableSelection_Click();
    void lstPMWTableTo_Click();

    // gRemovedTables follows the moves: a table moved back is added (item and key its name), a
    // table selected again is removed, so its grouping, ordering and calculated rows stay.
    void AddRemovedTable(int Index);
    void DropRemovedTable(int Index);

private:
    void afterBackMove();
    frmDesigner& form_;
};

}  // namespace tvl::window
