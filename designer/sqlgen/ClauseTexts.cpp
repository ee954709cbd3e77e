#include "designer/sqlgen/ClauseTexts.h"

#include "core/AggregateFunctions.h"

#include <algorithm>

namespace tvl::sqlgen {

namespace {

// The text a table name contributes after a blank in the FROM clause: the name before its
// last (or first) point, the closing quote added when the name begins with the opening one.
QString secondWord(const QString& table, bool beforeLastPoint, const FromInput& in)
{
    const qsizetype p = beforeLastPoint ? table.lastIndexOf(QLatin1Char('.')) : table.indexOf(QLatin1Char('.'));
    if (p < 0) return QString();
    QString word = table.left(p);
    if (!in.leftQuote.isEmpty() && table.startsWith(in.leftQuote)) word += in.rightQuote;
    return word;
}

// Joins items after a head: ", " between them.
void appendItem(QString& text, qsizetype headLength, const QString& item)
{
    if (text.size() > headLength) text += QLatin1String(", ");
    text += item;
}

}  // namespace

QString FromClauseText(const FromInput& in)
{
    // With every table removed the statements must not keep naming the old tables.
    if (in.tableListCount == 0 && in.allowTableSelection) return QString();
    QString from = QStringLiteral("FROM ");
    if (!in.hasJoins) {
        for (const QString& t : in.selectedTables) {
            appendItem(from, 5, t);
            if (in.qualifiedTableNames) {
                const QString w = secondWord(t, true, in);
                if (!w.isEmpty()) from += QLatin1Char(' ') + w;
            }
        }
        return from;
    }
    from += in.joinChain;
    for (const QString& t : in.selectedTables) {
        if (in.joinTablesUsed.isEmpty() || in.joinTablesUsed.contains(t)) continue;
        from += QLatin1String(", ") + t;
        const QString w = secondWord(t, false, in);
        if (!w.isEmpty()) from += QLatin1Char(' ') + w;
    }
    return from;
}

namespace {

// The select-list entry of an output grouping row: an aggregate with its output name, a grouping
// expression, or a field with the output name rsAlias gives it; "" when the row has none.
QString groupedSelectItem(const GroupByRow& g, const std::vector<AliasRow>& aliases)
{
    if (g.isAggregateRow()) return g.GroupBy + QLatin1String(" AS ") + g.FieldAlias;
    if (!g.GroupBy.isEmpty()) return g.GroupBy;
    if (g.FieldName.isEmpty()) return QString();
    const auto named =
        std::find_if(aliases.begin(), aliases.end(), [&](const AliasRow& a) { return a.FieldName == g.FieldName; });
    const QString alias = named == aliases.end() ? QString() : named->Alias;
    // Without an output name the field stands alone ("x AS " is no SQL).
    return alias.isEmpty() ? g.FieldName : g.FieldName + QLatin1String(" AS ") + alias;
}

}  // namespace

QString SelectClauseText(const SelectInput& in)
{
    if (in.tableListCount == 0 && in.allowTableSelection) return QString();
    const bool grouped = !in.groupBy.empty();
    QString select = (!grouped && in.distinct) ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    const qsizetype head = select.size();
    if (!grouped) {
        for (const QString& f : in.selectedFields) appendItem(select, head, f);
    } else {
        for (const GroupByRow& g : in.groupBy) {
            if (g.OutputYesNo.toUpper() != QLatin1String("YES")) continue;
            if (const QString item = groupedSelectItem(g, in.aliases); !item.isEmpty()) appendItem(select, head, item);
        }
    }
    for (const CalcFieldRow& c : in.calcFields) {
        if (c.OutputYesNo != QLatin1String("YES")) continue;
        if (grouped && !HasAggregateCall(c.CalcField)) continue;
        appendItem(select, head, c.CalcField + QLatin1String(" AS ") + c.Alias);
    }
    return select;
}

QString GroupByClauseText(const std::vector<GroupByRow>& groupBy)
{
    QString text = QStringLiteral("GROUP BY ");
    const qsizetype head = text.size();
    for (const GroupByRow& g : groupBy) {
        if (!g.FieldAlias.isEmpty() || HasAggregateCall(g.FieldName)) continue;
        appendItem(text, head, g.FieldName);
    }
    return text.size() == head ? QString() : text;
}

namespace {

// Whether an ordering row of a grouped query names what the query outputs. With calculated
// fields: a grouping row by field or expression, or an aggregate calculated field; without them:
// a grouping expression, or the field of a row that has none.
bool ordersAnOutput(const OrderByRow& r, const std::vector<GroupByRow>& groupBy,
                    const std::vector<CalcFieldRow>& calcFields)
{
    const auto any = [](const auto& rows, auto match) { return std::any_of(rows.begin(), rows.end(), match); };
    if (calcFields.empty())
        return any(groupBy, [&](const GroupByRow& g) {
            return g.GroupBy == r.FieldName || (g.GroupBy.isEmpty() && g.FieldName == r.FieldName);
        });
    return any(groupBy, [&](const GroupByRow& g) { return g.FieldName == r.FieldName || g.GroupBy == r.FieldName; }) ||
           (HasAggregateCall(r.FieldName) &&
            any(calcFields, [&](const CalcFieldRow& c) { return c.CalcField == r.FieldName; }));
}

}  // namespace

QString OrderByClauseText(const std::vector<OrderByRow>& orderBy, const std::vector<GroupByRow>& groupBy,
                          const std::vector<CalcFieldRow>& calcFields)
{
    if (orderBy.empty()) return QString();
    QString text = QStringLiteral("ORDER BY ");
    const qsizetype head = text.size();
    QSet<QString> added;
    const bool haveGroups = !groupBy.empty();
    // With calculated fields and no grouping every row is written, repeats included.
    const bool keepRepeats = !haveGroups && !calcFields.empty();
    for (const OrderByRow& r : orderBy) {
        if (haveGroups && !ordersAnOutput(r, groupBy, calcFields)) continue;
        // Repeats are whole entries: "T.ID ASC" is not a repeat of "XT.ID ASC".
        if (!keepRepeats && added.contains(r.OrderBy)) continue;
        added.insert(r.OrderBy);
        appendItem(text, head, r.OrderBy);
    }
    return text.size() == head ? QString() : text;
}

}  // namespace tvl::sqlgen
