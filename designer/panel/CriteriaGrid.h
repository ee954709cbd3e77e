#pragma once
// The criteria grid dgrSQL: criteria edited in place. A typed cell, or a text the keypad dialog
// hands back, is brought into condition form (designer/panel/rules/TypedCriterion.h) and the
// grid re-opened, which rebuilds every statement text; a refused text is reported and the cell
// keeps what it held. The hide / show-all buttons, the Edit button of the WHERE option, the
// header click widths and the key flag of the Down keys are wired here too.
//
// A cell is always read from the record the grid has just written (the bound recordset's
// current record), not from the grid's current row: Down or Page Down commits the edit after the
// grid has already moved on. The re-opening after a typed cell runs once the grid has finished
// committing its editor (the next turn of the event loop); after the keypad it runs at once.
#include "designer/panel/rules/TypedCriterion.h"
#include "platform/runtime/Error.h"

#include <QVariant>
#include <functional>

namespace tvl::ui {
class DataGrid;
}

namespace tvl::panel {

class QueryPanel;

// The header click of the designer's editing grids: the column as wide as 110 twips per character
// of its cell in the current row, or half as wide again when that cell is empty.
void WidenColumnToCell(ui::DataGrid& grid, int ColIndex);
// A write the grid's recordset refused (a text longer than its column), told to the user.
void ShowGridWriteError(ui::DataGrid& grid, const Status& error);

class CriteriaGrid {
public:
    explicit CriteriaGrid(QueryPanel& panel) : panel_(panel) {}

    // Connects dgrSQL's events, cmdHideFields(0) and (1) and cmdEditWhere.
    void connect();

    void dgrSQL_BeforeColUpdate(int ColIndex, const QVariant& OldValue, bool& Cancel);
    // Normalises the cell just written in column ColIndex, or puts back its text from before the
    // edit when the text is refused; re-opens the grid after every outcome but a refusal.
    void dgrSQL_AfterColUpdate(int ColIndex);
    // The keypad dialog over the current cell. A changed text goes through the same path as a
    // typed one, on the new-row line too (there it adds a row only when accepted).
    void dgrSQL_ButtonClick(int ColIndex);
    // A write the recordset refused: the user is told. A text typed longer than the cell holds
    // stands refused (DesignerGlobalDeclarations::gRefusedCriteriaEntry): no statement is written
    // until a criteria cell is written again.
    void dgrSQL_Error(const Status& DataError);
    // The column as wide as 110 twips per character of its current cell, or half as wide again
    // when that cell is empty.
    void dgrSQL_HeadClick(int ColIndex);
    void dgrSQL_KeyDown(int KeyCode, int Shift);

private:
    // The refusal's message box; true when the outcome was a refusal.
    bool reportRefusal(const TypedCriterion& typed);
    // A criterion typed into column ColIndex that the cell could not hold: the user is told, and
    // no statement is written until a criteria cell is written again.
    void refuseEntry(int ColIndex);
    // A criterion typed or from the keypad that the recordset did not take: refuseEntry for a
    // text too long, the error told otherwise.
    void entryNotWritten(const Status& error, int ColIndex);
    // Writes the current record's cell through the grid, so it shows the new text at once.
    Status writeCurrentRecord(int col, const QVariant& value);
    void reopen();
    // Runs work at once, or, inside the grid's own commit of an edit, as soon as it has ended.
    void afterCommit(const std::function<void()>& work);

    QueryPanel& panel_;
    bool inGridCommit_ = false;
    // Records of the grid's recordset when the edit began; -1 outside a typed edit.
    long recordsBeforeEdit_ = -1;
    int editColumn_ = -1;  // the column of the typed edit
};

}  // namespace tvl::panel
