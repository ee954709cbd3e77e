#pragma once
// The APPEND page's inner tab strip TabAppend (0 the APPEND text and its target, 1 the mapping)
// and the mapping grid dgrAppend over rsAppend: one column per output field, one row naming the
// target field each goes into. A cell's button drops the target table's field list under the
// cell; a pick writes the field into the cell and the APPEND head follows. A target typed into a
// cell is taken as well (the head quotes it as one name).
namespace tvl::targets {

class StatementTargets;

class AppendMapGrid {
public:
    explicit AppendMapGrid(StatementTargets& hub) : hub_(hub) {}

    void connect();

    // Tab 1 brings rsAppend in step with the output fields (made at its first showing, targets
    // kept by field name afterwards) and binds the grid; tab 0 rebuilds the APPEND head and text.
    void TabAppend_Click(int PreviousTab);
    // The grid shows rsAppend with a button in every cell (nothing once rsAppend is closed).
    void BindAppendGrid();
    void SetAppendCellButtons();
    // Shows the field list under the cell of column ColIndex, or hides it when it is shown; either
    // way the list's pick goes into that column.
    void dgrAppend_ButtonClick(int ColIndex);
    // A target typed into a cell: the APPEND head and text follow.
    void dgrAppend_AfterColUpdate(int ColIndex);
    // The pick of a target field: into the cell, the list hidden, the APPEND head and text.
    void lstAppendFields_Click();
    // The grid scrolled or was pressed outside a cell button: the list is put away.
    void hideFieldList();

private:
    StatementTargets& hub_;
};

}  // namespace tvl::targets
