#pragma once
// The commit button: in WHERE mode the pending criterion goes into the criteria (rsWhere), in
// GROUP and ORDER mode a grouping or ordering row is added; then every statement text follows
// and the panel waits for the next entry with the field (and in WHERE and ORDER mode the
// operator) still chosen.
#include "platform/runtime/Error.h"

namespace tvl::panel {

class QueryPanel;

class CriterionCommit {
public:
    explicit CriterionCommit(QueryPanel& panel) : panel_(panel) {}

    void cmdCommit_Click();
    // Builds the condition of the pending criterion and writes it where the AND/OR choice puts
    // it, then refreshes the WHERE and HAVING texts. A criterion that cannot be stored (no
    // operator, no column for the field, a cell that would grow past its column's size) is
    // refused before anything is written.
    Status CommitWhereCriterion();

private:
    // After a refused commit: the user is told, the values stay in the panel.
    void refuse(const Status& why);
    void restorePointer();

    QueryPanel& panel_;
};

}  // namespace tvl::panel
