#pragma once
// Where a committed WHERE criterion goes in the criteria recordset (rsWhere): the rows are
// alternatives (OR), the filled cells of a row hold together (AND).
//
// - The first criterion makes the first row.
// - OR on a field without criteria adds a row holding only the new condition.
// - OR on a field that already holds criteria copies every row with the new condition in the
//   field's cell (repeated rows are then removed), so the other conditions of each alternative
//   stay.
// - AND appends the condition to the field's cell of the last row and spreads it over the rows
//   before: a row receives it when its cell is Null or when the operator stacks (>, <>, NOT
//   LIKE ...), so "= 1" in an earlier row is never AND-ed with "= 2".
//
// A commit whose cells would not fit their column, or whose field has no column, is refused
// before anything is written.
#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlModel.h"
#include "designer/panel/rules/CriterionCondition.h"
#include "designer/sqlgen/SqlViewState.h"
#include "platform/runtime/Error.h"

#include <utility>
#include <vector>

namespace tvl::panel {

struct WhereCommitRequest {
    QString field;  // the column (mCurrentField), matched exactly
    CriterionCondition condition;
    bool joinWithAnd = false;        // AND chosen (otherwise OR)
    bool fieldHeldCriteria = false;  // mFieldCriteriaCount > 0
};

struct WhereCommitPlan {
    int column = -1;
    bool appendRow = false;                      // a new last row holding the condition alone
    bool copyRows = false;                       // every row copied with the condition in the column
    std::vector<std::pair<int, QString>> cells;  // existing rows (0-based) whose cell becomes the text
    QString committed;                           // the cell text of the row that took the criterion (mCommitCriterion)
};

// The plan over the rows as they are; maxCellLength is the column's size (0: no limit).
Result<WhereCommitPlan> PlanWhereCommit(const tvl::CriteriaGrid& grid, const WhereCommitRequest& request,
                                        long maxCellLength);

// Plans and writes the commit into g's rsWhere, then rebuilds the WHERE and HAVING texts
// (v.mCommitField and v.mCommitCriterion carry the pending commit to the generator). A refused
// commit writes nothing and leaves the texts as they were.
Status CommitWhereCriterion(DesignerGlobalDeclarations& g, sqlgen::SqlViewState& v, const WhereCommitRequest& request);

}  // namespace tvl::panel
