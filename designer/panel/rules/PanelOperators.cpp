/*
 * Holds the operator lists that the Build Query panel offers in WHERE, GROUP and ORDER mode, and
 * the rules that depend on the chosen entry. These rules decide which SQL operator a shown name
 * stands for and whether it needs values. They also decide whether the panel may commit after each
 * value box and what preview text it shows. kWhere is the single table behind FindWhereOperator,
 * OperatorEntries and DefaultJoinIsAnd. The GROUP entries are "GROUP BY" followed by
 * GroupingFunctionNames.
 */
#include "designer/panel/rules/PanelOperators.h"

#include "core/AggregateFunctions.h"

namespace tvl::panel {

namespace {

using L = QLatin1String;

// Each row gives the shown name, the SQL operator, the number of values, the wildcard placement
// and the stackable flag, followed by a last text that is empty except on the six comparisons.
// Several shown names share one SQL operator: DOES NOT CONTAIN is NOT LIKE with wildcards on both
// sides. Only <>, the ordering comparisons and the NOT LIKE forms stack.
constexpr std::array<WhereOperator, 18> kWhere = {{
    {L("="), L("="), 1, Wildcard::None, false, L("IS EQUAL TO")},
    {L("<>"), L("<>"), 1, Wildcard::None, true, L("IS NOT EQUAL TO")},
    {L(">"), L(">"), 1, Wildcard::None, true, L("IS GREATER THAN")},
    {L(">="), L(">="), 1, Wildcard::None, true, L("IS GREATER THAN OR EQUAL TO")},
    {L("<"), L("<"), 1, Wildcard::None, true, L("IS LESS THAN")},
    {L("<="), L("<="), 1, Wildcard::None, true, L("IS LESS THAN OR EQUAL TO")},
    {L("BETWEEN"), L("BETWEEN"), 2, Wildcard::None, false, L("")},
    {L("NOT BETWEEN"), L("NOT BETWEEN"), 2, Wildcard::None, false, L("")},
    {L("LIKE"), L("LIKE"), 1, Wildcard::None, false, L("")},
    {L("NOT LIKE"), L("NOT LIKE"), 1, Wildcard::None, true, L("")},
    {L("CONTAINS"), L("LIKE"), 1, Wildcard::Both, false, L("")},
    {L("DOES NOT CONTAIN"), L("NOT LIKE"), 1, Wildcard::Both, true, L("")},
    {L("BEGINS WITH"), L("LIKE"), 1, Wildcard::Back, false, L("")},
    {L("DOES NOT BEGIN WITH"), L("NOT LIKE"), 1, Wildcard::Back, true, L("")},
    {L("ENDS WITH"), L("LIKE"), 1, Wildcard::Front, false, L("")},
    {L("DOES NOT END WITH"), L("NOT LIKE"), 1, Wildcard::Front, true, L("")},
    {L("IS NULL"), L("IS NULL"), 0, Wildcard::None, false, L("")},
    {L("IS NOT NULL"), L("IS NOT NULL"), 0, Wildcard::None, false, L("")},
}};

// GROUP BY, then the grouping functions.
const QStringList& groupEntries()
{
    // As a function-local static, the list is built once, on the first call.
    static const QStringList entries = QStringList{QStringLiteral("GROUP BY")} + GroupingFunctionNames();
    return entries;
}

constexpr std::array<L, 2> kOrder = {L("ASC"), L("DESC")};

}  // namespace

const std::array<WhereOperator, 18>& WhereOperatorTable() { return kWhere; }

const WhereOperator* FindWhereOperator(const QString& shown)
{
    for (const WhereOperator& op : kWhere)
        if (shown == op.shown) return &op;
    return nullptr;
}

QStringList OperatorEntries(int mode, bool starLine)
{
    QStringList out;
    switch (mode) {
    case sqlgen::cmWhere:
        for (const WhereOperator& op : kWhere) out << op.shown;
        break;
    case sqlgen::cmGroup:
        // A "*" line offers only COUNT, which matches PlanGroupRow turning down GROUP BY on "*".
        if (starLine) return {QStringLiteral("COUNT")};
        return groupEntries();
    case sqlgen::cmOrder:
        for (L e : kOrder) out << e;
        break;
    default: break;
    }
    return out;
}

bool DefaultJoinIsAnd(const QString& entry)
{
    const WhereOperator* op = FindWhereOperator(entry);
    // GROUP and ORDER entries are not in the table, so they give false.
    return op && op->stackable;
}

bool NeedsNoValue(const QString& entry)
{
    // Besides the two IS NULL forms, every GROUP entry, aggregates included, and ASC/DESC need no
    // value.
    if (entry == QLatin1String("IS NULL") || entry == QLatin1String("IS NOT NULL")) return true;
    if (groupEntries().contains(entry)) return true;
    for (L e : kOrder)
        if (entry == e) return true;
    return false;
}

bool IsBetween(const QString& entry)
{
    return entry == QLatin1String("BETWEEN") || entry == QLatin1String("NOT BETWEEN");
}

bool CommitAfterValue1(const QString& entry, const QString& value1, const QString& value2)
{
    return CommitAfterValue1(entry, !value1.isEmpty(), !value2.isEmpty());
}

bool CommitAfterValue2(const QString& entry, const QString& value1, const QString& value2)
{
    return CommitAfterValue2(entry, !value1.isEmpty(), !value2.isEmpty());
}

bool CommitAfterValue1(const QString& entry, bool value1, bool value2)
{
    // With value1 empty, only an entry that needs no value commits.
    if (!value1) return NeedsNoValue(entry);
    // BETWEEN waits for both values: BETWEEN with 1 and an empty value2 gives false.
    return !IsBetween(entry) || value2;
}

bool CommitAfterValue2(const QString& entry, bool value1, bool value2)
{
    // An empty value2 never commits from the second box.
    if (!value2) return false;
    return !IsBetween(entry) || value1;
}

QString CriterionPreview(int mode, const QString& field, const QString& entry, const QString& word,
                         const QString& value1, const QString& value2)
{
    const QChar blank(u' ');
    switch (mode) {
    case sqlgen::cmWhere: {
        // A non-empty word replaces the entry: "Price IS GREATER THAN 5" rather than "Price > 5".
        QString text = field + blank + (word.isEmpty() ? entry : word) + blank + value1;
        if (!value2.isEmpty()) text += QLatin1String(" AND ") + value2;
        return text;
    }
    case sqlgen::cmGroup:
        // GROUP BY previews just the field, while an aggregate gives, for example, "SUM Freight".
        if (entry.isEmpty() || entry == QLatin1String("GROUP BY")) return field;
        return entry + blank + field;
    // ORDER mode gives, for example, "Freight DESC"; an unknown mode is shown the same way.
    default: return field + blank + entry;
    }
}

}  // namespace tvl::panel
