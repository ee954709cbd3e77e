#include "designer/sqlgen/GeneratorState.h"

#include <algorithm>

namespace tvl::sqlgen::detail {

QStringList toList(const TextCollection& items)
{
    QStringList out;
    out.reserve(items.Count());
    for (const QString& s : items) out << s;
    return out;
}

QStringList queryFields() { return toList(*G().gQueryFields()); }
QString dateDelimiter() { return G().gDateDelimeter; }
QString rightQuote() { return G().gRightFieldorTableSpaceChr.toString(); }

std::vector<GroupByRow> groupByRows() { return ReadGroupBy(G().rsGroupBy()).valueOr({}); }
std::vector<OrderByRow> orderByRows() { return ReadOrderBy(G().rsOrderBy()).valueOr({}); }
std::vector<CalcFieldRow> calcFieldRows() { return ReadCalcFields(G().rsCalcFields()).valueOr({}); }
std::vector<AliasRow> aliasRows() { return ReadAlias(G().rsAlias()).valueOr({}); }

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
