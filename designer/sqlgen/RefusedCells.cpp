/*
 * Reads the criteria grid once from rsWhere and asks StoredCellRefusal about each filled cell,
 * using a reader built from the generator's criterion syntax and the type of the cell's column.
 * Each refusal becomes a RefusedCell holding the row, the column and the reason. A grid that
 * cannot be read yields no cells.
 */
#include "designer/sqlgen/RefusedCells.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlModel.h"
#include "designer/sqlgen/CalcFieldTypes.h"
#include "designer/sqlgen/CriteriaText.h"
#include "designer/sqlgen/GeneratorSettings.h"

#include <optional>

namespace tvl::sqlgen {

std::vector<RefusedCell> RefusedCriteriaCells(DesignerGlobalDeclarations& g)
{
    std::vector<RefusedCell> out;
    const Result<CriteriaGrid> grid = ReadCriteria(g.rsWhere());
    if (!grid) return out;
    const CriterionReader reader(GeneratorSettings::fromGlobals(g).criterionSyntax());
    std::vector<std::optional<long>> types(size_t(grid.value().columns.size()));
    for (size_t r = 0; r < grid.value().rows.size(); ++r) {
        const std::vector<QString>& row = grid.value().rows[r];
        for (size_t c = 0; c < row.size() && c < types.size(); ++c) {
            if (!IsFilled(row[c])) continue;
            // A column's type is looked up once, at its first filled cell, and a column with no
            // filled cell is never looked up.
            if (!types[c]) types[c] = CriteriaColumnType(g, grid.value().columns[qsizetype(c)]);
            if (QString reason = StoredCellRefusal(row[c], reader, *types[c]); !reason.isEmpty())
                out.push_back({int(r), int(c), std::move(reason)});
        }
    }
    return out;
}

}  // namespace tvl::sqlgen
