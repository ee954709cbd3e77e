#include "designer/sqlgen/ClauseTexts.h"

#include "core/AggregateFunctions.h"
#include "platform/data/DialectLexer.h"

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

bool GroupsOnCalcField(const CalcFieldRow& c)
{
    return c.OutputYesNo == QLatin1String("YES") && !HasAggregateCall(c.CalcField) &&
           !IsConstantExpression(c.CalcField);
}

bool IsConstantExpression(const QString& expression)
{
    using dialect::TokenKind;
    const std::vector<dialect::Token> tokens = dialect::lex(expression, dialect::designerRules()).tokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const dialect::Token& t = tokens[i];
        switch (t.kind) {
        case TokenKind::Space:
        case TokenKind::Comment:
        case TokenKind::String:
        case TokenKind::Number:
        case TokenKind::Symbol: continue;
        case TokenKind::Word: {
            if (dialect::isWord(expression, t, "NULL") || dialect::isWord(expression, t, "TRUE") ||
                dialect::isWord(expression, t, "FALSE"))
                continue;
            // The letter of a prefixed literal, written against it: E'..', X'..', B'..', N'..'.
            const bool prefix = t.length == 1 && i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::String &&
                                tokens[i + 1].start == t.start + 1;
            if (prefix) continue;
            return false;
        }
        default: return false;
        }
    }
    return true;
}

QString SelectClauseText(const SelectInput& in)
{
    if (in.tableListCount == 0 && in.allowTableSelection) return QString();
    const bool grouped = !in.groupBy.empty();
    QString select = (!grouped && in.distinct) ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    const qsizetype head = select.size();
    QStringList groupedItems;
    if (!grouped) {
        for (const QString& f : in.selectedFields) appendItem(select, head, f);
    } else {
        for (const GroupByRow& g : in.groupBy) {
            if (g.OutputYesNo.toUpper() != QLatin1String("YES")) continue;
            if (const QString item = groupedSelectItem(g, in.aliases); !item.isEmpty()) {
                appendItem(select, head, item);
                groupedItems << item;
            }
        }
    }
    // A shown calculated field is output in a grouped query too: an aggregate or a constant as
    // it is, any other expression grouped on (GroupByClauseText). One that a grouping row on it
    // shows already is not written twice.
    for (const CalcFieldRow& c : in.calcFields) {
        if (c.OutputYesNo != QLatin1String("YES")) continue;
        const QString item = c.CalcField + QLatin1String(" AS ") + c.Alias;
        if (grouped && groupedItems.contains(item)) continue;
        appendItem(select, head, item);
    }
    return select;
}

QStringList GroupedExpressions(const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields)
{
    QStringList listed;
    for (const GroupByRow& g : groupBy) {
        if (!g.FieldAlias.isEmpty() || HasAggregateCall(g.FieldName)) continue;
        listed << g.FieldName;
    }
    if (!groupBy.empty()) {
        for (const CalcFieldRow& c : calcFields) {
            if (!GroupsOnCalcField(c) || listed.contains(c.CalcField)) continue;
            listed << c.CalcField;
        }
    }
    return listed;
}

QString GroupByClauseText(const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields)
{
    QString text = QStringLiteral("GROUP BY ");
    const qsizetype head = text.size();
    for (const QString& item : GroupedExpressions(groupBy, calcFields)) appendItem(text, head, item);
    return text.size() == head ? QString() : text;
}

namespace {

// Whether an ordering row of a grouped query names what the query outputs. With calculated
// fields: a grouping row by field or expression, an aggregate calculated field or one the query
// groups on; without them: a grouping expression, or the field of a row that has none.
bool ordersAnOutput(const OrderByRow& r, const std::vector<GroupByRow>& groupBy,
                    const std::vector<CalcFieldRow>& calcFields)
{
    const auto any = [](const auto& rows, auto match) { return std::any_of(rows.begin(), rows.end(), match); };
    if (calcFields.empty())
        return any(groupBy, [&](const GroupByRow& g) {
            return g.GroupBy == r.FieldName || (g.GroupBy.isEmpty() && g.FieldName == r.FieldName);
        });
    return any(groupBy, [&](const GroupByRow& g) { return g.FieldName == r.FieldName || g.GroupBy == r.FieldName; }) ||
           any(calcFields, [&](const CalcFieldRow& c) {
               return c.CalcField == r.FieldName && (HasAggregateCall(r.FieldName) || GroupsOnCalcField(c));
           });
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
