#pragma once
// The UPDATE page's inner tab strip TabSQLUpdate (0 the UPDATE text, 1 the SET grid) and the SET
// grid dgrEditSetUpdate over rsUpdate: one column per query field, one row of values. A value typed
// into a cell, or built in the value editor a cell's button opens, becomes an assignment of the
// UPDATE head; a leading "=" typed as an operator is dropped, every other "=" is part of the value,
// and a date becomes a date literal (designer/panel/rules/TypedSetValue.h). A value that would
// add a second statement is refused with the criteria grid's reason and the cell keeps its text.
// The button pair hides the columns without a value or shows them all; the criteria grid, which
// shares the mode, follows.
#include "designer/panel/rules/TypedSetValue.h"

#include <QVariant>

namespace tvl::targets {

class StatementTargets;

class UpdateSetGrid {
public:
    explicit UpdateSetGrid(StatementTargets& hub) : hub_(hub) {}

    void connect();

    // Tab 1 binds the grid (BindUpdateGrid); tab 0 rebuilds the UPDATE head and text.
    void TabSQLUpdate_Click(int PreviousTab);
    // The grid shows rsUpdate with a button in every cell; while the columns without a value are
    // hidden, they are hidden again.
    void BindUpdateGrid();
    void SetUpdateCellButtons();
    // After a cell of column ColIndex was written: its value without a leading "=", the UPDATE
    // head and text, the grid bound again; a refused value puts back the cell's earlier text.
    void dgrEditSetUpdate_AfterColUpdate(int ColIndex);
    // The value editor over the cell. OK writes its text (an empty text clears the cell), Cancel
    // and a refused text leave the cell as it was.
    void dgrEditSetUpdate_ButtonClick(int ColIndex);
    void dgrEditSetUpdate_HeadClick(int ColIndex);
    // 0: hide the columns without a value (none is hidden while no value is set at all);
    // 1: show every column.
    void cmdHideUpdateFields_Click(int Index);

private:
    // The value as the SET list writes it; a refusal is reported here.
    panel::TypedSetValue normalise(int ColIndex, const QString& typed) const;

    StatementTargets& hub_;
    QVariant oldCellValue_;  // the cell's value before the grid's current edit
};

}  // namespace tvl::targets
