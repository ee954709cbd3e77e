#pragma once
// The field list editor's work on the query model, without widgets: the lines of one list
// (rsGroupBy, rsOrderBy or rsCalcFields, by mode), each bound to its own row, and what the
// dialog's commands do to the model.
//
// The output flag, a delete and an edit are written into the recordsets at once; moves change
// only the lines, whose order reaches the model through Accept (OK). The dialog shows the lines
// and calls these operations; a scripted launcher calls them directly.
//
// Thread: the user-interface thread that owns the shared state.
#include "dialogs/rules/DialogState.h"
#include "dialogs/rules/FieldListRules.h"
#include "platform/runtime/Error.h"

#include <functional>
#include <vector>

namespace tvl::dialogs {

class FieldListEditor {
public:
    // Works on the model lists and the calculated-field exchange of the state given (DialogState.h).
    // Reads nothing yet: call Fill.
    FieldListEditor(EditorState state, FieldListMode mode);

    FieldListMode mode() const { return mode_; }
    const std::vector<FieldListLine>& lines() const { return lines_; }
    int count() const { return int(lines_.size()); }
    // The line's text; empty for a line that does not exist.
    QString text(int line) const;

    // The lines anew from the mode's recordset, in row order (each list scan leaves the
    // recordset on its first row). A recordset that cannot be read gives no lines.
    Status Fill();

    // Whether the mode has an output flag (Group and Calc).
    bool HasOutput() const;
    // The line's row shows in the results (its output column is exactly "YES").
    bool Output(int line) const;
    // Writes "YES" or "NO" into the line's row; nothing when the flag means that already, for
    // Order mode, or for a line that does not exist.
    Status SetOutput(int line, bool shown);
    // The alias shown beside the line (FieldListAlias).
    QString Alias(int line) const;

    // Moves a line to another place; false when either place is outside the list. The model is
    // not touched.
    bool Move(int from, int to);

    // OK: the mode's recordset is replaced by a new one with the same fields holding the rows
    // of the lines in list order (each line's own row, whatever its text). A recordset without
    // fields or rows stays as it is; on a failure the old recordset stays.
    Status Accept();

    // Deletes the line's entry with its cascade (PlanFieldListDelete) and fills the lines anew;
    // the lines that stay keep the order the user gave them (moves not yet written by Accept).
    // Returns the lists that had rows before and have none now.
    Result<std::vector<FieldListMode>> Delete(int line);
    // Every list that a delete of this editor has left without rows, in the order emptied.
    const std::vector<FieldListMode>& emptiedLists() const { return emptied_; }

    // Edit, around the calculated-field editor (Calc mode). BeginEdit hands the editor the
    // line's expression, alias and output flag (an empty expression when the line does not
    // exist, which opens it for a new field) and sets gCalcEditOK False. FinishEdit, when the
    // editor was closed with OK, carries the new expression (gCalcExpression) into the grouping
    // and ordering rows that used the old one (PlanEditCarry) and sets gCalcEditOK False; in
    // every case it fills the lines anew, in the order the user gave them (moves not yet written
    // by Accept stay), and empties gCalcExpression. The editor stores an edited field as the last
    // row: its line then comes last. editedLine tells where the line of the field is after
    // FinishEdit (the line that was edited, or the new last line; -1 for none).
    void BeginEdit(int line);
    Status FinishEdit();
    int editedLine() const { return editedLine_; }

private:
    Result<FieldListModel> read() const;
    // An edit saved by the editor: the new expression into the grouping and ordering rows that
    // used the old one.
    Status carryEdit();
    // The rows of the lines, in list order.
    std::vector<int> rowsInOrder() const;
    // Puts the lines just filled back in the order of `previous` (rows in list order before the
    // change), each row taken to the row newRow gives it (-1: gone); rows added meanwhile come
    // last.
    void keepOrder(const std::vector<int>& previous, const std::function<int(int)>& newRow);

    ModelLists lists_;
    CalcExchange calc_;
    FieldListMode mode_;
    std::vector<FieldListLine> lines_;
    FieldListModel model_;  // as of the last Fill
    QString editedText_;
    std::vector<int> rowsBeforeEdit_;
    int editedRow_ = -1;
    int editedLine_ = -1;
    std::vector<FieldListMode> emptied_;
};

}  // namespace tvl::dialogs
