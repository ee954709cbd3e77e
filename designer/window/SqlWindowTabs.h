#pragma once
// The window side of the SQL window: the tab strip TabSQL and the statement-kind options. The
// texts are the generator's (designer/sqlgen); the criteria grid around the tab change is the
// panel's.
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

private:
    frmDesigner& form_;
};

}  // namespace tvl::window
