/*
 * Backs the field list editor for one of the grouping, ordering or calculated-field recordsets,
 * chosen by the mode. Fill reads the model lists into model_ and builds lines_, each line pointing
 * at a 0-based row of its recordset. Move only reorders lines_, and Accept rebuilds the recordset
 * in line order. SetOutput, Delete and the BeginEdit/FinishEdit pair write to the recordsets at
 * once, then refill and use keepOrder to restore the user's line order with the row numbers
 * shifted. FinishEdit must follow BeginEdit once the calculated-field dialog has closed.
 */
#include "dialogs/rules/FieldListEditor.h"

#include "platform/data/RecordsetRows.h"
#include "platform/runtime/Errors.h"

#include <algorithm>

namespace tvl::dialogs {

namespace {

OnFirstUse<Recordset>* recordsetOf(const ModelLists& m, FieldListMode mode)
{
    // None maps to no recordset, so callers get null.
    switch (mode) {
    case FieldListMode::Group: return &m.groupBy;
    case FieldListMode::Order: return &m.orderBy;
    case FieldListMode::Calc: return &m.calcFields;
    case FieldListMode::None: break;
    }
    return nullptr;
}

RecordsetPtr peekOf(const ModelLists& m, FieldListMode mode)
{
    OnFirstUse<Recordset>* rs = recordsetOf(m, mode);
    return rs ? rs->peek() : nullptr;
}

void toFirstRow(const RecordsetPtr& rs)
{
    if (rows::hasRows(rs)) (void)rs->MoveFirst();
}

// Writes named columns of the row at a 0-based position and commits it.
Status writeRow(const RecordsetPtr& rs, int row, const std::vector<std::pair<const char*, QString>>& values)
{
    if (!rs) return errors::objectNotSet(QStringLiteral("FieldListEditor"));
    // SetAbsolutePosition counts from 1, hence row + 1. Each step runs only while the previous one
    // succeeded; on failure the pending edit is cancelled, and the recordset returns to its first
    // row in every case.
    Status s = rs->SetAbsolutePosition(row + 1);
    for (const auto& [column, value] : values)
        if (s) s = rs->SetValue(QString::fromLatin1(column), value);
    if (s) s = rs->Update();
    if (!s) (void)rs->CancelUpdate();
    toFirstRow(rs);
    return s;
}

// Deletes the rows at these 0-based positions (ascending) in one walk.
Status deleteRows(const RecordsetPtr& rs, const std::vector<int>& positions)
{
    // Positions must be ascending: the predicate advances through them in step with the row
    // counter, so positions {1,3} delete rows 1 and 3, and an out-of-order position is never
    // matched.
    if (positions.empty() || !rows::hasRows(rs)) return {};
    int position = -1;
    size_t next = 0;
    Result<int> deleted = rows::deleteRowsWhere(*rs, [&](Recordset&) {
        ++position;
        if (next < positions.size() && positions[next] == position) {
            ++next;
            return true;
        }
        return false;
    });
    return deleted.status();
}

}  // namespace

FieldListEditor::FieldListEditor(EditorState state, FieldListMode mode)
    : lists_(state.lists), calc_(state.calc), mode_(mode)
{}

QString FieldListEditor::text(int line) const
{
    return line >= 0 && line < count() ? lines_[size_t(line)].text : QString();
}

Result<FieldListModel> FieldListEditor::read() const
{
    FieldListModel m;
    auto groupBy = ReadGroupBy(lists_.groupBy.peek());
    auto orderBy = ReadOrderBy(lists_.orderBy.peek());
    auto calcFields = ReadCalcFields(lists_.calcFields.peek());
    auto aliases = ReadAlias(lists_.alias.peek());
    // All four reads happen before any status is checked; the first failure, in group, order,
    // calc, alias order, is returned.
    for (const Status* s : {&groupBy.status(), &orderBy.status(), &calcFields.status(), &aliases.status()})
        if (s->failed()) return *s;
    m.groupBy = std::move(groupBy.value());
    m.orderBy = std::move(orderBy.value());
    m.calcFields = std::move(calcFields.value());
    m.aliases = std::move(aliases.value());
    return m;
}

Status FieldListEditor::Fill()
{
    // lines_ is cleared first, so a failed read leaves an empty list and an empty model rather
    // than stale lines.
    lines_.clear();
    Result<FieldListModel> m = read();
    if (!m) {
        model_ = {};
        return m.status();
    }
    model_ = std::move(m.value());
    lines_ = FieldListLines(model_, mode_);
    // The mode's recordset is put back on its first row after the read.
    toFirstRow(peekOf(lists_, mode_));
    return {};
}

std::vector<int> FieldListEditor::rowsInOrder() const
{
    std::vector<int> rows;
    rows.reserve(lines_.size());
    for (const FieldListLine& line : lines_) rows.push_back(line.row);
    return rows;
}

void FieldListEditor::keepOrder(const std::vector<int>& previous, const std::function<int(int)>& newRow)
{
    // Each previously shown row is mapped through newRow, rows mapped to a negative value are
    // dropped, and LinesInOrder orders the fresh lines by the rest. Example: with previous {2,0,1}
    // and row 0 deleted, the mapping gives {1,-1,0}, so the order becomes {1,0}.
    std::vector<int> rows;
    rows.reserve(previous.size());
    for (const int row : previous)
        if (const int now = newRow(row); now >= 0) rows.push_back(now);
    lines_ = LinesInOrder(lines_, rows);
}

// Ordering rows have no output flag.
bool FieldListEditor::HasOutput() const { return mode_ == FieldListMode::Group || mode_ == FieldListMode::Calc; }

bool FieldListEditor::Output(int line) const
{
    return line >= 0 && line < count() && RowIsOutput(model_, mode_, lines_[size_t(line)].row);
}

Status FieldListEditor::SetOutput(int line, bool shown)
{
    // An out-of-range line, a mode without output, or an unchanged flag does nothing and reports
    // success.
    if (!HasOutput() || line < 0 || line >= count() || Output(line) == shown) return {};
    const int row = lines_[size_t(line)].row;
    const QString flag = shown ? QStringLiteral("YES") : QStringLiteral("NO");
    if (Status s = writeRow(peekOf(lists_, mode_), row, {{"OutputYes/No", flag}}); s.failed()) return s;
    // model_ is updated only after the write succeeded, so the shown flag follows what was stored.
    if (mode_ == FieldListMode::Group)
        model_.groupBy[size_t(row)].OutputYesNo = flag;
    else
        model_.calcFields[size_t(row)].OutputYesNo = flag;
    return {};
}

QString FieldListEditor::Alias(int line) const
{
    return line >= 0 && line < count() ? FieldListAlias(model_, mode_, lines_[size_t(line)].row) : QString();
}

bool FieldListEditor::Move(int from, int to)
{
    // Only lines_ changes; the recordset keeps its order until Accept. Example: lines A B C with
    // Move(0,2) give B C A.
    if (from < 0 || from >= count() || to < 0 || to >= count()) return false;
    FieldListLine moved = lines_[size_t(from)];
    lines_.erase(lines_.begin() + from);
    lines_.insert(lines_.begin() + to, std::move(moved));
    return true;
}

Status FieldListEditor::Accept()
{
    OnFirstUse<Recordset>* holder = recordsetOf(lists_, mode_);
    const RecordsetPtr old = holder ? holder->peek() : nullptr;
    // A recordset without fields or rows is left as it is, and Accept succeeds.
    if (!rows::hasFields(old) || !rows::hasRows(old)) return {};
    // A new recordset with the same field definitions is filled in line order and replaces the old
    // one only at the end, so any failure before that leaves the old recordset in the holder.
    RecordsetPtr reordered = Recordset::create();
    for (int c = 0; c < old->FieldCount(); ++c) {
        const FieldInfo& f = old->FieldAt(c);
        if (Status s = reordered->AppendField(f.name, f.type, f.definedSize, f.attributes); s.failed()) return s;
    }
    if (Status s = reordered->Open(); s.failed()) return s;
    for (const FieldListLine& line : lines_) {
        std::vector<std::pair<int, QVariant>> values;
        for (int c = 0; c < old->FieldCount(); ++c) {
            // ValueAt takes 1-based row numbers, hence line.row + 1.
            Result<QVariant> v = old->ValueAt(line.row + 1, c);
            if (!v) return v.status();
            values.emplace_back(c, v.value());
        }
        if (Status s = rows::addRow(*reordered, values); s.failed()) return s;
    }
    toFirstRow(reordered);
    *holder = reordered;
    return {};
}

Result<std::vector<FieldListMode>> FieldListEditor::Delete(int line)
{
    // An out-of-range line deletes nothing and reports no emptied lists.
    if (line < 0 || line >= count()) return std::vector<FieldListMode>{};
    // The model is read afresh, so the plan's positions match the recordsets as they are now.
    Result<FieldListModel> m = read();
    if (!m) return m.status();
    const FieldListDeletePlan plan = PlanFieldListDelete(m.value(), mode_, lines_[size_t(line)].row);
    const std::vector<int> previous = rowsInOrder();
    const std::pair<FieldListMode, RecordsetPtr> lists[] = {{FieldListMode::Group, lists_.groupBy.peek()},
                                                            {FieldListMode::Order, lists_.orderBy.peek()},
                                                            {FieldListMode::Calc, lists_.calcFields.peek()}};
    // Records which lists had rows before the deletion, so that only lists this call emptied are
    // reported.
    bool hadRows[3];
    for (int i = 0; i < 3; ++i) hadRows[i] = rows::hasRows(lists[i].second);

    // Each list on its own: a list that fails to delete leaves the others' deletions standing.
    Status result;
    for (const auto& [rs, positions] :
         {std::pair{lists[0].second, &plan.groupRows}, std::pair{lists[1].second, &plan.orderRows},
          std::pair{lists[2].second, &plan.calcRows}, std::pair{lists_.alias.peek(), &plan.aliasRows}}) {
        if (Status s = deleteRows(rs, *positions); s.failed() && result.isOk()) result = s;
    }
    // The rows of this list that went, ascending: a row that stays moves up by those before it.
    const std::vector<int>& gone = mode_ == FieldListMode::Group   ? plan.groupRows
                                   : mode_ == FieldListMode::Order ? plan.orderRows
                                                                   : plan.calcRows;
    (void)Fill();
    // Example: with gone {1,3}, row 4 has two gone rows before it and becomes 2, row 3 is gone and
    // maps to -1, and row 0 stays 0.
    keepOrder(previous, [&gone](int row) {
        const auto before = std::lower_bound(gone.begin(), gone.end(), row);
        if (before != gone.end() && *before == row) return -1;
        return row - int(before - gone.begin());
    });
    // The line order is restored even when a deletion failed; the error is then returned and
    // emptied_ is not extended.
    if (result.failed()) return result;
    std::vector<FieldListMode> emptied;
    for (int i = 0; i < 3; ++i)
        if (hadRows[i] && !rows::hasRows(lists[i].second)) emptied.push_back(lists[i].first);
    // emptied_ accumulates over calls, while the return value holds only this call's lists.
    emptied_.insert(emptied_.end(), emptied.begin(), emptied.end());
    return emptied;
}

void FieldListEditor::BeginEdit(int line)
{
    // Captures the line's text, its row and the current row order before the dialog opens. An
    // out-of-range line gives an empty text and row -1, so the dialog opens for a new field.
    editedText_ = text(line);
    rowsBeforeEdit_ = rowsInOrder();
    editedRow_ = line >= 0 && line < count() ? lines_[size_t(line)].row : -1;
    editedLine_ = editedRow_ >= 0 ? line : -1;
    calc_.editExpression = editedText_;
    calc_.editOutput = Output(line) ? 1 : 0;
    calc_.editAlias = line >= 0 && line < count() ? lines_[size_t(line)].alias : QString();
    // editOK starts false, so only an OK in the dialog marks the edit as saved.
    calc_.editOK = false;
}

Status FieldListEditor::carryEdit()
{
    Result<FieldListModel> m = read();
    if (!m) return m.status();
    Status result;
    // PlanEditCarry gives the grouping and ordering rows to rewrite from the old text and the
    // stored expression. Every write is tried even after a failure, and the first failure is
    // returned.
    const EditCarryPlan plan = PlanEditCarry(m.value(), editedText_, calc_.expression);
    for (const auto& [row, r] : plan.groupRows) {
        std::vector<std::pair<const char*, QString>> values = {{"FieldName", r.FieldName}};
        // GroupBy is written only when the plan gives a non-empty one.
        if (!r.GroupBy.isEmpty()) values.emplace_back("GroupBy", r.GroupBy);
        if (Status s = writeRow(lists_.groupBy.peek(), row, values); s.failed() && result.isOk()) result = s;
    }
    for (const auto& [row, r] : plan.orderRows) {
        if (Status s = writeRow(lists_.orderBy.peek(), row, {{"FieldName", r.FieldName}, {"OrderBy", r.OrderBy}});
            s.failed() && result.isOk())
            result = s;
    }
    return result;
}

Status FieldListEditor::FinishEdit()
{
    Status result;
    const bool saved = calc_.editOK;
    if (saved) {
        // editOK is reset at once, so a second FinishEdit does not carry the edit again.
        calc_.editOK = false;
        result = carryEdit();
    }
    editedText_.clear();
    (void)Fill();
    // A saved edit replaced the field's row by a new last row: the rows after it moved up one.
    const int edited = saved && count() == int(rowsBeforeEdit_.size()) ? editedRow_ : -1;
    keepOrder(rowsBeforeEdit_, [edited](int row) {
        if (edited < 0 || row < edited) return row;
        return row == edited ? -1 : row - 1;
    });
    // After a save, editedLine_ points at the last line, the edited field's new last row.
    if (saved) editedLine_ = count() - 1;
    rowsBeforeEdit_.clear();
    editedRow_ = -1;
    // gCalcExpression is cleared so that the next edit does not carry a stale expression.
    calc_.expression.clear();
    return result;
}

}  // namespace tvl::dialogs
