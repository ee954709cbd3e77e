/*
 * Works out what the field list editor shows and what its commands touch, over plain copies of the
 * recordsets, and writes nothing. FieldListLines and FieldListAlias turn rows into lines, and
 * LinesInOrder puts a user's order back after a refill. PlanFieldListDelete and PlanEditCarry
 * return row positions and new row contents. A delete collects rows into the per-recordset sets of
 * DeleteSets, which absorb duplicates, then adds ordering rows by expression text and sorts every
 * set. Whole-name matching treats letters, digits, underscore and point as name characters, and a
 * match must touch none of them.
 */
#include "dialogs/rules/FieldListRules.h"

#include <QSet>
#include <algorithm>

namespace tvl::dialogs {

namespace {

const QString kYes = QStringLiteral("YES");

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'); }

bool wholeAt(const QString& text, qsizetype at, qsizetype length)
{
    // A side at the text's edge has no neighbour. Otherwise the characters just before and just
    // after must not be name characters: ID at position 7 of Orders.ID has '.' before it, so it is
    // not whole.
    return (at == 0 || !isNameChar(text.at(at - 1))) &&
           (at + length >= text.size() || !isNameChar(text.at(at + length)));
}

// Every whole-name occurrence of from replaced by to.
QString replaceAsName(const QString& text, const QString& from, const QString& to)
{
    // An empty name would match at every position, so the text comes back unchanged.
    if (from.isEmpty()) return text;
    QString out;
    qsizetype done = 0;
    // The search resumes one past each hit. A hit inside text already replaced, or one that is not
    // whole, is passed over: replacing ID by Key in "ID+XID" gives "Key+XID".
    for (qsizetype at = text.indexOf(from); at >= 0; at = text.indexOf(from, at + 1)) {
        if (at < done || !wholeAt(text, at, from.size())) continue;
        out += text.mid(done, at - done) + to;
        done = at + from.size();
    }
    return out + text.mid(done);
}

// The line text of a grouping row: its GroupBy, or its FieldName when GroupBy is empty. Deletes
// also compare by this text.
QString groupLine(const GroupByRow& r) { return r.GroupBy.isEmpty() ? r.FieldName : r.GroupBy; }

// A plain row wraps nothing around its field, so deleting it reaches no other recordset.
bool isPlainGroupRow(const GroupByRow& r) { return r.GroupBy.isEmpty() || r.GroupBy == r.FieldName; }

template <class Row>
bool inRange(const std::vector<Row>& rows, int row)
{
    return row >= 0 && row < int(rows.size());
}

// The rsAlias rows that name exactly this expression under exactly this alias.
void addAliasRows(const FieldListModel& m, const QString& expression, const QString& alias, QSet<int>& out)
{
    // An empty alias matches no rsAlias row, even one whose Alias is also empty.
    if (alias.isEmpty()) return;
    for (int i = 0; i < int(m.aliases.size()); ++i)
        if (m.aliases[size_t(i)].FieldName == expression && m.aliases[size_t(i)].Alias == alias) out.insert(i);
}

void addOrderRows(const FieldListModel& m, const QSet<QString>& fieldNames, QSet<int>& out)
{
    // Matches on FieldName rather than OrderBy, so the direction word never stops a match.
    for (int i = 0; i < int(m.orderBy.size()); ++i)
        if (fieldNames.contains(m.orderBy[size_t(i)].FieldName)) out.insert(i);
}

std::vector<int> sorted(const QSet<int>& rows)
{
    // QSet has no order; sorting gives the ascending positions the plan promises.
    std::vector<int> out(rows.begin(), rows.end());
    std::sort(out.begin(), out.end());
    return out;
}

// A GroupBy carried from the old expression to the new one.
QString carriedGroupBy(const QString& groupBy, const QString& oldText, const QString& newText)
{
    // A GroupBy equal to the old text is a plain grouping on it and takes the new text whole.
    if (groupBy == oldText) return newText;
    // An aggregate call around the expression, as the grouping commands write it: only the
    // argument changes, whatever the function's name spells.
    const QString argument = QLatin1Char('(') + oldText + QLatin1Char(')');
    // open is the length of the name in front of the bracketed argument. With GroupBy
    // "Sum(Price*Qty)" and old text "Price*Qty", the argument "(Price*Qty)" is 11 characters, so
    // open is 3 and the function is "Sum". open > 0 rules out a GroupBy that is only the bracketed
    // text.
    const qsizetype open = groupBy.size() - argument.size();
    if (open > 0 && groupBy.endsWith(argument)) {
        const QString function = groupBy.left(open);
        if (std::all_of(function.begin(), function.end(),
                        [](QChar c) { return c.isLetter() || c == QLatin1Char(' '); }))
            return function + QLatin1Char('(') + newText + QLatin1Char(')');
    }
    // Neither form applies, so each whole-name occurrence of the old text is replaced.
    return replaceAsName(groupBy, oldText, newText);
}

// The rows a deletion takes with it, gathered per recordset.
struct DeleteSets {
    // Holds a reference to the model, so it must not outlive it. Here it lives only inside
    // PlanFieldListDelete.
    explicit DeleteSets(const FieldListModel& model) : m(model) {}

    const FieldListModel& m;
    QSet<int> group, order, calc, alias;
    QSet<QString> orderedBy;  // ordering rows on these expressions go too

    // A grouping row goes with its aggregate's rsAlias row; its aggregate text orders nothing
    // any more.
    void deleteGroupRow(int i)
    {
        const auto& r = m.groupBy[size_t(i)];
        group.insert(i);
        if (!r.FieldAlias.isEmpty()) addAliasRows(m, r.GroupBy, r.FieldAlias, alias);
        if (!isPlainGroupRow(r)) orderedBy.insert(r.GroupBy);
    }

    void deleteCalcRow(int i)
    {
        const auto& c = m.calcFields[size_t(i)];
        calc.insert(i);
        addAliasRows(m, c.CalcField, c.Alias, alias);
        // An empty expression is not queued for ordering rows.
        if (!c.CalcField.isEmpty()) orderedBy.insert(c.CalcField);
    }

    void deleteGroupLine(int row)
    {
        if (!inRange(m.groupBy, row)) return;
        const auto& entry = m.groupBy[size_t(row)];
        // Every row with the same line text goes, so duplicate entries vanish together. An empty
        // text matches only the row itself.
        const QString text = groupLine(entry);
        for (int i = 0; i < int(m.groupBy.size()); ++i)
            if (i == row || (!text.isEmpty() && groupLine(m.groupBy[size_t(i)]) == text)) deleteGroupRow(i);
        // A plain entry ends here: no calculated field is searched and no ordering row follows.
        if (isPlainGroupRow(entry)) {
            orderedBy.clear();  // a plain grouping entry takes nothing else with it
            return;
        }
        // An aggregate takes every calculated field that uses it as a whole name: deleting
        // Sum(Qty) removes Sum(Qty)*2 but not XSum(Qty).
        for (int i = 0; i < int(m.calcFields.size()); ++i)
            if (ContainsAsName(m.calcFields[size_t(i)].CalcField, text)) deleteCalcRow(i);
    }

    void deleteCalcLine(int row)
    {
        if (!inRange(m.calcFields, row)) return;
        const QString expression = m.calcFields[size_t(row)].CalcField;
        deleteCalcRow(row);
        // An empty expression stops after its own row; otherwise it would match every grouping row
        // whose FieldName is empty.
        if (expression.isEmpty()) return;
        for (int i = 0; i < int(m.groupBy.size()); ++i)
            if (m.groupBy[size_t(i)].FieldName == expression) deleteGroupRow(i);
    }
};

}  // namespace

FieldListMode FieldListModeOf(const QString& editMode)
{
    // Exact, case-sensitive: "group" gives None.
    if (editMode == QLatin1String("Group")) return FieldListMode::Group;
    if (editMode == QLatin1String("Order")) return FieldListMode::Order;
    if (editMode == QLatin1String("Calc")) return FieldListMode::Calc;
    return FieldListMode::None;
}

int FieldListModeIndex(FieldListMode mode)
{
    switch (mode) {
    case FieldListMode::Group: return 0;
    case FieldListMode::Order: return 1;
    case FieldListMode::Calc: return 2;
    case FieldListMode::None: break;
    }
    return -1;
}

int FieldListCaptionId(FieldListMode mode)
{
    const int index = FieldListModeIndex(mode);
    // Captions follow one another from 239 in mode-index order. None has no caption and gives 0.
    return index < 0 ? 0 : 239 + index;
}

std::vector<FieldListLine> FieldListLines(const FieldListModel& m, FieldListMode mode)
{
    std::vector<FieldListLine> lines;
    switch (mode) {
    case FieldListMode::Group:
        // Each line keeps its row index, which later operations use instead of the line's position
        // in the list.
        for (int i = 0; i < int(m.groupBy.size()); ++i) lines.push_back({groupLine(m.groupBy[size_t(i)]), {}, i});
        break;
    case FieldListMode::Order:
        for (int i = 0; i < int(m.orderBy.size()); ++i) lines.push_back({m.orderBy[size_t(i)].OrderBy, {}, i});
        break;
    case FieldListMode::Calc:
        for (int i = 0; i < int(m.calcFields.size()); ++i)
            lines.push_back({m.calcFields[size_t(i)].CalcField, m.calcFields[size_t(i)].Alias, i});
        break;
    case FieldListMode::None: break;
    }
    return lines;
}

std::vector<FieldListLine> LinesInOrder(const std::vector<FieldListLine>& byRow, const std::vector<int>& rows)
{
    std::vector<FieldListLine> lines;
    lines.reserve(byRow.size());
    // placed marks the rows already taken, so a repeated row or one past the end is skipped. byRow
    // of 3 with rows {2,5,0,2} gives rows 2, 0, 1.
    std::vector<bool> placed(byRow.size(), false);
    for (const int row : rows) {
        if (row < 0 || row >= int(byRow.size()) || placed[size_t(row)]) continue;
        placed[size_t(row)] = true;
        lines.push_back(byRow[size_t(row)]);
    }
    for (size_t row = 0; row < byRow.size(); ++row)
        if (!placed[row]) lines.push_back(byRow[row]);
    return lines;
}

bool RowIsOutput(const FieldListModel& m, FieldListMode mode, int row)
{
    // Only the exact text YES counts. Order has no flag and falls through to false.
    if (mode == FieldListMode::Group && inRange(m.groupBy, row)) return m.groupBy[size_t(row)].OutputYesNo == kYes;
    if (mode == FieldListMode::Calc && inRange(m.calcFields, row)) return m.calcFields[size_t(row)].OutputYesNo == kYes;
    return false;
}

QString FieldListAlias(const FieldListModel& m, FieldListMode mode, int row)
{
    QString expression, own;
    if (mode == FieldListMode::Group && inRange(m.groupBy, row)) {
        expression = groupLine(m.groupBy[size_t(row)]);
        own = m.groupBy[size_t(row)].FieldAlias;
    } else if (mode == FieldListMode::Order && inRange(m.orderBy, row)) {
        expression = m.orderBy[size_t(row)].FieldName;
    } else if (mode == FieldListMode::Calc && inRange(m.calcFields, row)) {
        expression = m.calcFields[size_t(row)].CalcField;
        own = m.calcFields[size_t(row)].Alias;
    } else {
        return {};
    }
    // One pass over rsAlias: an alias equal to the row's own name returns at once, and the first
    // match is kept as a fallback. Aliases (X,a),(X,b) give b for own name b and a for own name c.
    const AliasRow* first = nullptr;
    for (const auto& a : m.aliases) {
        if (a.FieldName != expression) continue;
        if (!own.isEmpty() && a.Alias == own) return a.Alias;
        if (!first) first = &a;
    }
    return first ? first->Alias : QString();
}

bool ContainsAsName(const QString& text, const QString& needle)
{
    if (needle.isEmpty()) return false;
    // Every hit is checked, not just the first. In "XSUM(A)+SUM(A)" the first SUM(A) fails and the
    // second succeeds.
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1))
        if (wholeAt(text, at, needle.size())) return true;
    return false;
}

FieldListDeletePlan PlanFieldListDelete(const FieldListModel& m, FieldListMode mode, int row)
{
    DeleteSets sets(m);
    switch (mode) {
    case FieldListMode::Group: sets.deleteGroupLine(row); break;
    case FieldListMode::Calc: sets.deleteCalcLine(row); break;
    case FieldListMode::Order:
        // An ordering row takes nothing else with it.
        if (inRange(m.orderBy, row)) sets.order.insert(row);
        break;
    case FieldListMode::None: break;
    }
    // Dropping the empty text keeps ordering rows with an empty FieldName out of the plan.
    sets.orderedBy.remove(QString());
    // Ordering rows are matched only once every path has queued its texts.
    addOrderRows(m, sets.orderedBy, sets.order);
    return {sorted(sets.group), sorted(sets.order), sorted(sets.calc), sorted(sets.alias)};
}

EditCarryPlan PlanEditCarry(const FieldListModel& m, const QString& oldText, const QString& newText)
{
    EditCarryPlan plan;
    // There is nothing to carry for a new field (no old text) or for unchanged text.
    if (oldText.isEmpty() || oldText == newText) return plan;
    // Ordering rows follow their expression: the old text itself, or an aggregate over it.
    std::vector<std::pair<QString, QString>> orderFollows = {{oldText, newText}};
    for (int i = 0; i < int(m.groupBy.size()); ++i) {
        GroupByRow r = m.groupBy[size_t(i)];
        if (r.FieldName != oldText) continue;
        r.FieldName = newText;
        if (!r.GroupBy.isEmpty()) {
            const QString carried = carriedGroupBy(r.GroupBy, oldText, newText);
            // A GroupBy equal to oldText is already covered by the first pair.
            if (r.GroupBy != oldText) orderFollows.emplace_back(r.GroupBy, carried);
            r.GroupBy = carried;
        }
        plan.groupRows.emplace_back(i, r);
    }
    for (int i = 0; i < int(m.orderBy.size()); ++i) {
        OrderByRow r = m.orderBy[size_t(i)];
        const auto follow = std::find_if(orderFollows.begin(), orderFollows.end(),
                                         [&](const auto& f) { return f.first == r.FieldName; });
        if (follow == orderFollows.end()) continue;
        const auto& [from, to] = *follow;
        // An OrderBy headed by the old text and a space swaps only that head, keeping the
        // direction: "Qty DESC" becomes "Amount DESC". Other OrderBy text has each whole-name
        // occurrence replaced.
        r.OrderBy = r.OrderBy.startsWith(from + QLatin1Char(' ')) ? to + r.OrderBy.mid(from.size())
                                                                  : replaceAsName(r.OrderBy, from, to);
        r.FieldName = to;
        plan.orderRows.emplace_back(i, r);
    }
    return plan;
}

}  // namespace tvl::dialogs
