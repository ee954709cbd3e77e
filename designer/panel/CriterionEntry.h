#pragma once
// The operator, the two values and the preview of the pending entry, and the AND/OR default.
// Which boxes an operator enables, when the commit button may be pressed, the preview text and
// the default come from the rules (designer/panel/rules/PanelOperators.h); the handlers here
// read the controls and set them.
namespace tvl::panel {

class QueryPanel;

class CriterionEntry {
public:
    explicit CriterionEntry(QueryPanel& panel) : panel_(panel) {}

    void lstOperands_Click();
    void cmbAvailableValues1_Change();
    void cmbAvailableValues2_Change();
    // txtClause := the chosen clause's caption; txtWhereCriteria := the pending entry in words
    // (left as it is while the Query Results tab is shown).
    void ShowCriterionPreview();
    // Chooses AND for the stackable operators, OR for every other entry and for none.
    void SetDefaultAndOr();

private:
    QueryPanel& panel_;
};

}  // namespace tvl::panel
