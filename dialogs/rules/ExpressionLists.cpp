#include "dialogs/rules/ExpressionLists.h"

namespace tvl::dialogs {

QString ShownQueryField(const QString& qualified)
{
    const qsizetype dot = qualified.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? qualified : qualified.mid(dot + 1)).trimmed();
}

QList<FieldListEntry> FieldListEntries(const QStringList& queryFields, const std::vector<GroupByRow>& groupBy,
                                       const std::vector<CalcFieldRow>& calcFields)
{
    QList<FieldListEntry> out;
    for (const QString& q : queryFields) out.push_back({ShownQueryField(q), q});
    for (const auto& r : groupBy)
        if (!r.GroupBy.isEmpty() && r.GroupBy != r.FieldName) out.push_back({r.GroupBy, r.GroupBy});
    for (const auto& r : calcFields) out.push_back({r.CalcField, r.CalcField});
    return out;
}

}  // namespace tvl::dialogs
