#pragma once
// The targets of DELETE, APPEND and MAKE TABLE on their statement pages. Both target lists take
// only choices from their lists (they are locked: a user picks, never types), and each choice
// assembles its statement again. The MAKE TABLE name is committed and withdrawn together with
// Execute; a name that cannot be one table name is refused at its commit with a message.
namespace tvl::targets {

class StatementTargets;

class ActionTargets {
public:
    explicit ActionTargets(StatementTargets& hub) : hub_(hub) {}

    void connect();

    // DELETE target chosen: the DELETE text, and Execute on the DELETE page.
    void cmbDelTable_Click();
    // APPEND target chosen: the bare head, the target's fields in the mapping list, a blank
    // mapping, the mapping tab enabled when there is a target and a select list.
    void cmbAppendTable_Click();
    // 0 commits the MAKE TABLE name, 1 withdraws it; other indexes do nothing.
    void cmdAddMakeTable_Click(int Index);
    // "Add Table to SQL" is enabled exactly while the name box holds a text.
    void txtMakeTable_Change();

private:
    StatementTargets& hub_;
};

}  // namespace tvl::targets
