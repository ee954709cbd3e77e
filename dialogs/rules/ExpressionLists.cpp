/*
 * Builds the expression editors' fields list from the query fields, the aggregate grouping rows
 * and the calculated fields, in that order.
 */
#include "dialogs/rules/ExpressionLists.h"

#include "core/QueryFieldLines.h"

namespace tvl::dialogs {

QList<FieldListEntry> FieldListEntries(const QStringList& queryFields, const QString& q,
                                       const std::vector<GroupByRow>& groupBy,
                                       const std::vector<CalcFieldRow>& calcFields)
{
    QList<FieldListEntry> out;
    const QStringList lines = QueryFieldLines(queryFields, q);
    // lines is indexed by the positions in queryFields; the shown line is trimmed, while the
    // inserted text is the field as stored.
    for (qsizetype i = 0; i < queryFields.size(); ++i) out.push_back({lines[i].trimmed(), queryFields[i]});
    for (const auto& r : groupBy)
        if (!r.GroupBy.isEmpty() && r.GroupBy != r.FieldName) out.push_back({r.GroupBy, r.GroupBy});
    for (const auto& r : calcFields) out.push_back({r.CalcField, r.CalcField});
    return out;
}

}  // namespace tvl::dialogs
