#pragma once
// The criteria cells the clause writer cannot write, each with why: a cell that is not one closed
// condition (UnwritableCellFault) or holds a value the value rule refuses (StoredCriterionRefusal).
// A refused value stays in its cell as typed; the criteria grid marks these cells, and while one is
// there no statement is written (CriteriaClauseText).
#include <QString>
#include <vector>

namespace tvl {
class DesignerGlobalDeclarations;
}

namespace tvl::sqlgen {

struct RefusedCell {
    int row = 0;     // the row of rsWhere, from 0
    int column = 0;  // its field
    QString reason;
};

std::vector<RefusedCell> RefusedCriteriaCells(DesignerGlobalDeclarations& g);

}  // namespace tvl::sqlgen
