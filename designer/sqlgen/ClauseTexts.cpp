#include "designer/sqlgen/ClauseTexts.h"

#include "designer/sqlgen/AggregateTest.h"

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
            if (g.isAggregateRow()) {
                appendItem(select, head, g.GroupBy + QLatin1String(" AS ") + g.FieldAlias);
            } else if (!g.GroupBy.isEmpty()) {
                appendItem(select, head, g.GroupBy);
            } else if (!g.FieldName.isEmpty()) {
                QString alias;
                for (const AliasRow& a : in.aliases) {
                    if (a.FieldName == g.FieldName) { alias = a.Alias; break; }
                }
                // Without an output name the field stands alone ("x AS " is no SQL).
                appendItem(select, head, alias.isEmpty() ? g.FieldName : g.FieldName + QLatin1String(" AS ") + alias);
            }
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

QString OrderByClauseText(const std::vector<OrderByRow>& orderBy, const std::vector<GroupByRow>& groupBy,
                          const std::vector<CalcFieldRow>& calcFields)
{
    if (orderBy.empty()) return QString();
    QString text = QStringLiteral("ORDER BY ");
    const qsizetype head = text.size();
    QSet<QString> added;
    // Repeats are whole entries: "T.ID ASC" is not a repeat of "XT.ID ASC".
    auto addOnce = [&](const QString& entry) {
        if (added.contains(entry)) return;
        added.insert(entry);
        appendItem(text, head, entry);
    };
    const bool haveGroups = !groupBy.empty();
    const bool haveCalcs = !calcFields.empty();
    for (const OrderByRow& r : orderBy) {
        if (haveGroups && haveCalcs) {
            for (const GroupByRow& g : groupBy) {
                if (g.FieldName == r.FieldName || g.GroupBy == r.FieldName) { addOnce(r.OrderBy); break; }
            }
            for (const CalcFieldRow& c : calcFields) {
                if (c.CalcField == r.FieldName && HasAggregateCall(r.FieldName)) { addOnce(r.OrderBy); break; }
            }
        } else if (haveGroups) {
            for (const GroupByRow& g : groupBy) {
                if (g.GroupBy == r.FieldName || (g.GroupBy.isEmpty() && g.FieldName == r.FieldName)) {
                    addOnce(r.OrderBy);
                    break;
                }
            }
        } else if (haveCalcs) {
            added.insert(r.OrderBy);
            appendItem(text, head, r.OrderBy);
        } else {
            addOnce(r.OrderBy);
        }
    }
    return text.size() == head ? QString() : text;
}

}  // namespace tvl::sqlgen
