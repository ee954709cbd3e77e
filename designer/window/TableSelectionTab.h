#pragma once
// Tab 0, Select Tables: moving tables between the available and the selected list.
namespace tvl::window {

class frmDesigner;

class TableSelectionTab {
public:
    explicit TableSelectionTab(frmDesigner& form) : form_(form) {}
    void connect();

    void lstPMWTableSelection_Click();
    void lstPMWTableTo_Click();

private:
    frmDesigner& form_;
};

}  // namespace tvl::window
