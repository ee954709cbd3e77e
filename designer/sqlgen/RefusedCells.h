#pragma once
// The criteria cells the clause writer cannot write, each with why: what the typed cell would be
// refused for (StoredCellRefusal, CriteriaText.h). A refused text stays in its cell as typed; the
// criteria grid marks these cells, and while one is there no statement is written
// (CriteriaClauseText).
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
