#pragma once
// The buttons of the Build Query panel that hand the query model to the model dialogs:
// cmdCalcField (a new calculated field) and the Edit buttons of the grouping rows, the ordering
// rows and the calculated fields (the field list editor in its mode). Each puts the panel back
// to rest, opens its dialog, and afterwards brings the criteria columns, the Query Fields list,
// every statement text and the criteria grid up to date, however the dialog was closed.
namespace tvl::panel {

class QueryPanel;

class ModelEditCommands {
public:
    explicit ModelEditCommands(QueryPanel& panel) : panel_(panel) {}

    // Connects cmdCalcField, cmdEditGroup, cmdEditOrder and cmdEditCalcField.
    void connect();

    void cmdCalcField_Click();
    void cmdEditGroup_Click();
    void cmdEditOrder_Click();
    void cmdEditCalcField_Click();

private:
    // The Edit family: mode is "Group", "Order" or "Calc"; the grouping one shows the busy
    // pointer while it works.
    void editList(const char* mode, bool busyPointer);

    QueryPanel& panel_;
};

}  // namespace tvl::panel
