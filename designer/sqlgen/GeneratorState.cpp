/*
 * Reads the designer's shared declarations into the values the generator procedures take. Most
 * grids become model rows, and an unreadable one gives none. The criteria inputs keep each read's
 * failure instead. The file also enables Run from mapping cells and deletes recordset rows by
 * position.
 */
#include "designer/sqlgen/GeneratorState.h"

#include "core/clsField.h"
#include "designer/sqlgen/CalcFieldTypes.h"

#include <algorithm>

namespace tvl::sqlgen::detail {

QStringList toList(const TextCollection& items)
{
    return items.values();  // shared, not copied: a hundred thousand fields
}

QStringList queryFields(DesignerGlobalDeclarations& g) { return toList(*g.gQueryFields()); }

// valueOr({}) makes an unreadable grid look the same as an empty one.
std::vector<GroupByRow> groupByRows(DesignerGlobalDeclarations& g) { return ReadGroupBy(g.rsGroupBy()).valueOr({}); }
std::vector<OrderByRow> orderByRows(DesignerGlobalDeclarations& g) { return ReadOrderBy(g.rsOrderBy()).valueOr({}); }
std::vector<CalcFieldRow> calcFieldRows(DesignerGlobalDeclarations& g)
{
    return ReadCalcFields(g.rsCalcFields()).valueOr({});
}
std::vector<AliasRow> aliasRows(DesignerGlobalDeclarations& g) { return ReadAlias(g.rsAlias()).valueOr({}); }

// The type lookup captures g by reference, so the inputs must not outlive g.
CriteriaInputs readCriteriaInputs(DesignerGlobalDeclarations& g)
{
    // A calculated field's type is asked of the engine once (CalcFieldTypes.h).
    return {ReadCriteria(g.rsWhere()),
            ReadAlias(g.rsAlias()),
            ReadGroupBy(g.rsGroupBy()),
            ReadCalcFields(g.rsCalcFields()),
            [&g](const QString& column) { return CriteriaColumnType(g, column); },
            g.refusedCriteriaEntry()};
}

void enableRunWhenAnySet(PanelEnabling& enabled, const NamedCells& cells)
{
    if (cells.columns.isEmpty()) return;
    // Set false when columns exist but every cell fails IsFilled.
    enabled.cmdRunQuery0 =
        std::any_of(cells.cells.begin(), cells.cells.end(), [](const QString& c) { return IsFilled(c); });
}

void enableRunWhenAnySet(PanelEnabling& enabled, const FilledCells& cells)
{
    if (cells.hasFields) enabled.cmdRunQuery0 = !cells.filled.cells.empty();
}

FilledCells updateCells(DesignerGlobalDeclarations& g) { return ReadFilledFirstRow(g.rsUpdate()).valueOr({}); }

// Positions must be increasing: each row is matched only against the next position, so {1, 3}
// deletes the second and fourth rows but {3, 1} only the fourth.
void deleteRowsAt(const RecordsetPtr& rs, const std::vector<int>& positions)
{
    if (positions.empty() || !rows::hasRows(rs)) return;
    Result<RecordsetPtr> copy = rs->Clone();
    if (!copy) return;
    Recordset& r = *copy.value();
    if (r.MoveFirst().failed()) return;
    int position = 0;
    size_t next = 0;
    while (!r.EOF() && next < positions.size()) {
        if (position == positions[next]) {
            (void)r.Delete();
            ++next;
        }
        ++position;
        if (r.MoveNext().failed()) break;
    }
    if (rows::hasRows(rs)) (void)rs->MoveFirst();
}

}  // namespace tvl::sqlgen::detail
