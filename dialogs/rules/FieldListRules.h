#pragma once
// The field list editor's decisions over plain copies of the query model: which list a mode
// shows and how each row reads as a line, the alias shown beside a line, and which rows a
// delete or a changed calculated-field expression touches in the other lists.
//
// Rows are named by their 0-based position in their recordset. Comparisons are exact and
// case-sensitive; a cell without a value reads as the empty text.
#include "core/SqlModel.h"

#include <QString>
#include <utility>
#include <vector>

namespace tvl::dialogs {

// The list the editor works on, chosen by gEditMode ("Group", "Order", "Calc"; anything else
// is None and shows nothing).
enum class FieldListMode { None, Group, Order, Calc };
FieldListMode FieldListModeOf(const QString& editMode);
// The mode's index for the language file's captions (0, 1, 2; -1 for None).
int FieldListModeIndex(FieldListMode mode);
// The string-table id of the mode's caption (239, 240, 241; 0 for None).
int FieldListCaptionId(FieldListMode mode);

struct FieldListModel {
    std::vector<GroupByRow> groupBy;
    std::vector<OrderByRow> orderBy;
    std::vector<CalcFieldRow> calcFields;
    std::vector<AliasRow> aliases;
};

// One line of the list: its text, the row behind it and (Calc) that row's alias.
struct FieldListLine {
    QString text;
    QString alias;
    int row = -1;
};

// The mode's rows as lines, in row order: Group shows GroupBy, or FieldName when GroupBy is
// empty; Order shows OrderBy; Calc shows CalcField with its Alias.
std::vector<FieldListLine> FieldListLines(const FieldListModel& m, FieldListMode mode);

// The lines of a list just filled in row order (byRow: line i shows row i), put back into an
// order the user gave before the list changed: first the lines of `rows`, in that order, then
// the lines of every other row (a row added meanwhile) in row order. A row that no longer exists
// or comes twice is passed over.
std::vector<FieldListLine> LinesInOrder(const std::vector<FieldListLine>& byRow, const std::vector<int>& rows);

// The output flag of a row (Group and Calc): exactly "YES" is shown. False for Order, None or
// a row that does not exist.
bool RowIsOutput(const FieldListModel& m, FieldListMode mode, int row);

// The alias shown for a line: the first rsAlias row whose FieldName is the line's expression,
// preferring one whose Alias is the row's own output name (a grouping row's FieldAlias, a
// calculated field's Alias). The expression of an ordering line is its row's FieldName, so a
// direction word is never taken for part of a name. Empty when none matches.
QString FieldListAlias(const FieldListModel& m, FieldListMode mode, int row);

// Whether needle occurs in text as a whole: no letter, digit, underscore or point touches it on
// either side (SUM(Orders.ID) is not found in XSUM(Orders.ID), Orders.ID not in Orders.IDX).
bool ContainsAsName(const QString& text, const QString& needle);

// The rows a delete removes, each list's positions in ascending order.
struct FieldListDeletePlan {
    std::vector<int> groupRows, orderRows, calcRows, aliasRows;
};

// Deleting the line of row `row` in the mode's list:
// - Group, a plain grouping row (GroupBy empty or equal to FieldName): that row and every
//   grouping row with the same line text (GroupBy equal to it, or FieldName equal to it with
//   GroupBy empty); nothing else.
// - Group, an aggregate row: that row and every grouping row with the same GroupBy, each with
//   its rsAlias row (FieldName its GroupBy and Alias its FieldAlias); every calculated field
//   whose expression holds the aggregate as a whole (ContainsAsName), each with its rsAlias
//   row (FieldName its CalcField and Alias its Alias); the ordering rows whose FieldName is
//   exactly the aggregate or one of those expressions.
// - Calc: that calculated field with its rsAlias row; every grouping row whose FieldName is
//   exactly its expression, an aggregate one with its rsAlias row; the ordering rows whose
//   FieldName is exactly the expression or the GroupBy of a deleted aggregate.
// - Order: that ordering row.
FieldListDeletePlan PlanFieldListDelete(const FieldListModel& m, FieldListMode mode, int row);

// What a changed calculated-field expression rewrites: grouping and ordering rows by position
// with their new contents.
struct EditCarryPlan {
    std::vector<std::pair<int, GroupByRow>> groupRows;
    std::vector<std::pair<int, OrderByRow>> orderRows;
};

// The expression oldText became newText:
// - every grouping row whose FieldName is exactly oldText gets newText as FieldName; its
//   GroupBy, when not empty, gets the new expression in place of the old one (a plain GroupBy
//   equal to the old text, an aggregate call around it, else each whole-name occurrence);
// - every ordering row whose FieldName is exactly oldText, or the old GroupBy of a grouping row
//   rewritten above, gets the new text in FieldName and at the head of OrderBy, which keeps its
//   " ASC" or " DESC".
// FieldAlias, the ordering rows' Field and rsAlias are not touched. Nothing for an empty or
// unchanged text.
EditCarryPlan PlanEditCarry(const FieldListModel& m, const QString& oldText, const QString& newText);

}  // namespace tvl::dialogs
