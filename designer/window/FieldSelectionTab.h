#pragma once
// Tab 2, Select Fields, and the field collections that follow the table selection.
namespace tvl::window {

class frmDesigner;

class FieldSelectionTab {
public:
    explicit FieldSelectionTab(frmDesigner& form) : form_(form) {}
    void connect();

    // gSelectedTables (with table selection), gQueryFields and gSelectedFields from the selected
    // tables; the field lists refilled; the join lists reset. Without any field: the "No Fields"
    // message, the table tab, tabs 2 to 4 disabled, collections and lists left as they were.
    void LoadFieldCollections();
    // gSelectedFields := the output list, in order, without keys.
    void CollectSelectedFields();
    // Output fields no longer of a selected table leave the output list; the rest of the fields
    // of the selected tables fill the available list.
    void FillAvailableFields();

    void cmdPMWFieldRight_Click();
    void cmdPMWFieldRightAll_Click();
    void cmdPMWFieldLeft_Click();
    void cmdPMWFieldLeftAll_Click();
    void cmdUpDown_Click(int Index);
    void lstPMWFieldFrom_Click();
    void lstPMWFieldTo_Click();

private:
    // Rightwards: from the available to the output list; back: from the output list.
    enum class Towards { Output, Available };
    // The one-field and all-fields moves of both directions.
    void moveChosenField(Towards towards);
    void moveAllFields(Towards towards);
    void refreshUpDown();
    frmDesigner& form_;
};

}  // namespace tvl::window
