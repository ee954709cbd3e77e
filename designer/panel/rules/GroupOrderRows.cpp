/*
 * Plans and stores the rows that the Build Query panel adds to the grouping, alias and ordering
 * recordsets. ResolveGroupLine first resolves a chosen list line to a query field (by position),
 * "*", or a calculated field (by alias). PlanGroupRow combines the line with the entry into a
 * GroupRowPlan, or gives nothing when an equal row already exists. AddGroupRow writes the plan,
 * adding an rsAlias row for aggregates. Ordering follows the same plan-then-add path through
 * PlanOrderRow and AddOrderRow.
 */
#include "designer/panel/rules/GroupOrderRows.h"

#include "core/AggregateFunctions.h"
#include "core/CriterionReading.h"
#include "core/DesignerGlobalDeclarations.h"
#include "designer/panel/rules/FieldSeparator.h"
#include "platform/data/DataErrors.h"
#include "platform/data/RecordsetRows.h"

namespace tvl::panel {

namespace {

Status addNamedRow(const RecordsetPtr& rs, const std::vector<std::pair<QString, QString>>& cells)
{
    std::vector<std::pair<int, QVariant>> values;
    for (const auto& [name, text] : cells) {
        const int index = rs->FieldIndex(name);
        // Each name is checked before rows::addRow runs, so an unknown column name adds no row at
        // all.
        if (index < 0) return errors::notInCollection(QStringLiteral("AddRow"), QStringLiteral("No field ") + name);
        // Only a null QString is left out; an empty but non-null text is stored as an empty value.
        if (!text.isNull()) values.emplace_back(index, text);  // a null text stays Null
    }
    return rows::addRow(*rs, values);
}

}  // namespace

// For example, "[Net Unit Price]" gives NetUnitPrice and "Qty-2" gives Qty2. Letters and digits
// are judged by QChar, so non-ASCII letters stay.
QString IdentifierStem(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name)
        if (c.isLetterOrNumber() || c == u'_') out += c;
    return out;
}

QString FieldAliasStem(const QString& field, const QuoteChars& q)
{
    // When there is no separator, -1 + 1 keeps the whole text. "[Orders].[Item No.]" gives "[Item
    // No.]", then ItemNo.
    return IdentifierStem(field.mid(FieldSeparator(field, q) + 1));
}

ChosenLine ResolveGroupLine(int position, const QString& text, const QStringList& queryFields,
                            const std::vector<CalcFieldRow>& calcFields, const QuoteChars& q)
{
    ChosenLine line;
    line.text = text;
    // Position decides before text, so a line within the query-field count is a query field even
    // if it shows "*".
    if (position >= 0 && position < queryFields.size()) {
        line.kind = LineKind::QueryField;
        line.source = queryFields[position];
        line.stem = FieldAliasStem(line.source, q);  // the field's own name, however the line shows it
    } else if (text == QLatin1String("*")) {
        line.kind = LineKind::Star;
        line.source = text;
    } else {
        // The first calculated field with exactly this alias wins. Without a match the kind stays
        // None, which PlanGroupRow turns down.
        for (const CalcFieldRow& c : calcFields) {
            if (c.Alias != text) continue;
            line.kind = LineKind::CalcField;
            line.source = c.CalcField;
            line.stem = IdentifierStem(c.Alias);
            break;
        }
    }
    return line;
}

std::optional<GroupRowPlan> PlanGroupRow(const ChosenLine& line, const QString& entry,
                                         const std::vector<GroupByRow>& existing)
{
    if (line.kind == LineKind::None || line.source.isEmpty() || entry.isEmpty()) return std::nullopt;
    const bool groupBy = entry == QLatin1String("GROUP BY");
    // "*" can only be aggregated, never grouped.
    if (line.kind == LineKind::Star && groupBy) return std::nullopt;
    const QString expression = groupBy ? line.source : entry + QLatin1Char('(') + line.source + QLatin1Char(')');
    // For "*" the stem is empty, so this name is "COUNTOF" and the duplicate check below rests on
    // the expression COUNT(*).
    const QString alias = entry + QLatin1String("OF") + line.stem;
    for (const GroupByRow& row : existing) {
        switch (line.kind) {
        case LineKind::QueryField:
        case LineKind::Star:
            // A second SUM on [Freight], or another field whose stem also gives SUMOFFreight,
            // counts as a duplicate.
            if (row.GroupBy == expression || row.FieldAlias == alias) return std::nullopt;
            break;
        case LineKind::CalcField:
            // A calculated field already grouped is found by FieldName; its aggregates count as
            // duplicates only when the expression is identical.
            if (groupBy ? row.FieldName == line.source : row.GroupBy == expression) return std::nullopt;
            break;
        case LineKind::None: break;
        }
    }
    GroupRowPlan plan;
    plan.FieldName = line.source;
    if (groupBy) {
        // GROUP BY on a calculated field leaves GroupBy null, so that column is stored without a
        // value.
        if (line.kind == LineKind::QueryField) plan.GroupBy = line.source;
        return plan;
    }
    plan.GroupBy = expression;
    // For example, SUM with stem Freight gives SUMOFFreight, and COUNT over "*" gives
    // COUNTOFAllRows.
    plan.FieldAlias = entry + QLatin1String("OF") + (line.stem.isEmpty() ? QStringLiteral("AllRows") : line.stem);
    plan.aliasRow = true;
    return plan;
}

bool AddsHiddenGroupRow(const QString& entry, long fieldType)
{
    // The result is false only for a function that TotalsNumbers flags on a text column; family
    // Unknown (type 0) still adds the row.
    return !TotalsNumbers(entry) || FamilyOf(fieldType) != ValueFamily::Text;
}

QString GroupOutputQuestion(const QString& entry, const QString& lineText, bool fromLanguageFile, const QString& first,
                            const QString& second)
{
    // The call is shown as entry(line), for example SUM([Freight]).
    const QString call = entry + QLatin1Char('(') + lineText + QLatin1Char(')');
    // The second piece of the question usually begins with its own blank: one blank, not two.
    if (fromLanguageFile && !second.startsWith(QLatin1Char(' ')))
        return first + QLatin1Char(' ') + call + QLatin1Char(' ') + second;
    return first + QLatin1Char(' ') + call + second;
}

Status AddGroupRow(GroupOrderRecordsets rs, const GroupRowPlan& plan, bool output)
{
    // The grouping row comes first, and a failure returns before the alias row, so no rsAlias row
    // is added without its grouping row.
    if (Status s = addNamedRow(
            rs.groupBy(), {{QStringLiteral("FieldName"), plan.FieldName},
                           {QStringLiteral("GroupBy"), plan.GroupBy},
                           {QStringLiteral("FieldAlias"), plan.FieldAlias},
                           {QStringLiteral("OutputYes/No"), output ? QStringLiteral("YES") : QStringLiteral("NO")}});
        !s)
        return s;
    if (!plan.aliasRow) return {};
    // The alias row maps the output name back to its expression: FieldName SUM([Freight]), Alias
    // SUMOFFreight.
    return addNamedRow(rs.alias(), {{QStringLiteral("FieldName"), plan.GroupBy},
                                    {QStringLiteral("Alias"), plan.FieldAlias},
                                    {QStringLiteral("RecordsetType"), QStringLiteral("rsGroupBy")}});
}

std::optional<OrderRowPlan> PlanOrderRow(int position, const QString& text, const QString& entry,
                                         const QStringList& queryFields, const std::vector<AliasRow>& aliases)
{
    if (entry.isEmpty()) return std::nullopt;
    QString field;
    if (position >= 0 && position < queryFields.size()) {
        field = queryFields[position];
    } else {
        // This is reached only for lines beyond the query fields; the first alias with the shown
        // text wins.
        for (const AliasRow& a : aliases)
            if (a.Alias == text) {
                field = a.FieldName;
                break;
            }
    }
    if (field.isEmpty()) return std::nullopt;
    // For example, [Orders].[Freight] with DESC gives OrderBy "[Orders].[Freight] DESC".
    return OrderRowPlan{field, field + QLatin1Char(' ') + entry};
}

Status AddOrderRow(GroupOrderRecordsets rs, const OrderRowPlan& plan)
{
    return addNamedRow(rs.orderBy(),
                       {{QStringLiteral("FieldName"), plan.FieldName}, {QStringLiteral("OrderBy"), plan.OrderBy}});
}

}  // namespace tvl::panel
