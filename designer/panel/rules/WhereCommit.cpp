/*
 * Splits a WHERE commit into a planning step and a writing step. PlanWhereCommit reads a snapshot
 * of the criteria grid and decides which rows or cells change, without writing anything.
 * CommitWhereCriterion reads rsWhere into that snapshot and plans with the column's defined size
 * as the length limit. It then appends a row or updates cells, sets the pending commit on the view
 * state and rebuilds the WHERE and HAVING texts. The column and length checks all run inside the
 * plan, so a refused plan reaches no write.
 */
#include "designer/panel/rules/WhereCommit.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "platform/data/DataErrors.h"
#include "platform/data/DataTypes.h"
#include "platform/data/RecordsetRows.h"

namespace tvl::panel {

namespace {

// Reported as the source of both refusal errors below.
const QString kSource = QStringLiteral("CommitWhereCriterion");

Status noColumn(const QString& field)
{
    return errors::notInCollection(
        kSource, QStringLiteral("The criterion was not added: the criteria have no column for %1.").arg(field));
}

Status tooLong(const QString& field, long max)
{
    return errors::dataTooLongAt(
        kSource, QStringLiteral("The criterion was not added: the conditions on %1 would be longer than %2 "
                                "characters.")
                     .arg(field)
                     .arg(max));
}

// An unfilled cell yields the condition alone; for example, cell "> 1" with condition "< 5" gives
// "> 1 AND < 5".
QString anded(const QString& cell, const QString& condition)
{
    return IsFilled(cell) ? cell + QLatin1String(" AND ") + condition : condition;
}

}  // namespace

Result<WhereCommitPlan> PlanWhereCommit(const tvl::CriteriaGrid& grid, const WhereCommitRequest& request,
                                        long maxCellLength)
{
    WhereCommitPlan plan;
    // indexOf gives -1 for a field that has no column.
    plan.column = int(grid.columns.indexOf(request.field));  // exact, case-sensitive
    // An empty field is refused even if the grid has a column with an empty name.
    if (plan.column < 0 || request.field.isEmpty()) return noColumn(request.field);
    const QString& condition = request.condition.text;
    // A limit of 0 or less means no limit; with a limit of 10, "Qty = 1" (7 characters) fits and
    // "Qty <> 12345" (12) does not.
    auto fits = [&](const QString& text) { return maxCellLength <= 0 || text.size() <= maxCellLength; };
    // The bare condition is checked first, because the append and copy paths store only it.
    if (!fits(condition)) return tooLong(request.field, maxCellLength);
    const size_t col = size_t(plan.column);
    // A row shorter than the column gives a null QString, which the loop below treats like a Null
    // cell.
    auto cellOf = [&](size_t row) { return col < grid.rows[row].size() ? grid.rows[row][col] : QString(); };

    plan.committed = condition;
    // The first criterion appends a row whether AND or OR was chosen.
    if (grid.rows.empty()) {
        plan.appendRow = true;
        return plan;
    }
    if (!request.joinWithAnd) {
        if (request.fieldHeldCriteria)
            plan.copyRows = true;
        else
            plan.appendRow = true;
        return plan;
    }
    // The last row always takes the condition, so its combined text becomes the committed text.
    const size_t target = grid.rows.size() - 1;
    plan.committed = anded(cellOf(target), condition);
    if (!fits(plan.committed)) return tooLong(request.field, maxCellLength);
    // An empty but non-null cell counts as set here and is skipped unless the condition stacks.
    for (size_t r = 0; r < target; ++r) {
        const QString cell = cellOf(r);
        if (!cell.isNull() && !request.condition.stackable) continue;
        QString text = anded(cell, condition);
        // One spread cell that is too long refuses the whole commit.
        if (!fits(text)) return tooLong(request.field, maxCellLength);
        plan.cells.emplace_back(int(r), std::move(text));
    }
    // The last row is added after the loop, so the cells stay in row order.
    plan.cells.emplace_back(int(target), plan.committed);
    return plan;
}

Status CommitWhereCriterion(DesignerGlobalDeclarations& g, sqlgen::SqlViewState& v, const WhereCommitRequest& request)
{
    const RecordsetPtr rs = g.rsWhere();
    const Result<tvl::CriteriaGrid> grid = ReadCriteria(rs);
    // A failed read or a recordset that is not open is reported the same way as a missing column.
    if (!grid || rs->State() != adStateOpen) return noColumn(request.field);
    const int column = int(grid.value().columns.indexOf(request.field));
    // A missing column gives size 0, that is no limit, but the plan refuses that field anyway.
    const long size = column >= 0 ? rs->FieldAt(column).definedSize : 0;
    const Result<WhereCommitPlan> planned = PlanWhereCommit(grid.value(), request, size);
    if (!planned) return planned.status();
    const WhereCommitPlan& plan = planned.value();

    if (plan.appendRow) {
        // The new row is null in every column but the field's.
        std::vector<QString> cells(size_t(grid.value().columns.size()));
        cells[size_t(plan.column)] = request.condition.text;
        if (Status s = AppendRow(*rs, cells); !s) return s;
    }
    if (!plan.cells.empty()) {
        // Written through a clone: a grid bound to rsWhere keeps its place.
        Result<RecordsetPtr> copy = rs->Clone();
        if (!copy) return copy.status();
        // Updates stop at the first row that fails, and its status is returned.
        for (const auto& [row, text] : plan.cells)
            if (Status s = rows::updateRow(*copy.value(), row, {{plan.column, text}}); !s) return s;
    }
    v.mCommitField = request.field;
    v.mCommitCriterion = plan.committed;
    // The copyRows path writes no rows in this function; the pending commit fields are set before
    // this call.
    if (plan.copyRows) sqlgen::RemoveDuplicateCriteria(g.rsWhere(), v);
    sqlgen::RefreshWhereSQL(g, v);
    sqlgen::RefreshHavingSQL(g, v);
    // mCommitField is cleared only after both texts were rebuilt with it set.
    v.mCommitField.clear();  // no commit stays pending, also when a text could not be built
    return {};
}

}  // namespace tvl::panel
