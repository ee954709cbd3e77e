#pragma once
// The window side of the SQL window: the tab strip TabSQL, the statement-kind options and the
// Distinct box. The texts are the generator's (designer/sqlgen); the criteria grid around the tab
// change is the panel's.
namespace tvl::window {

class frmDesigner;

class SqlWindowTabs {
public:
    explicit SqlWindowTabs(frmDesigner& form) : form_(form) {}
    void connect();

    // Runs whenever TabSQL's current tab changes (user or code).
    void TabSQL_Click(int PreviousTab);
    // Makes statement kind index the only statement tab shown and selects it.
    void optSQLCom_Click(int Index);
    // The Distinct box: the select list and the SELECT text, nothing else.
    void chkDistinct_Click();

private:
    frmDesigner& form_;
};

}  // namespace tvl::window
