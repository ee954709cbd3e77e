/*
 * Works on the criteria grid, a list of column names with rows of text cells. It fixes the grid's
 * columns: the query fields, then the group aliases, then the calculated-field aliases, with
 * repeats dropped. It can carry rows over to a new column list, and it sorts each column to the
 * HAVING side (aggregate) or the WHERE side. It then takes one side, drops empty and repeated
 * rows, and decides whether the whole criteria must move to HAVING. Three of these steps, the side
 * extraction, SplitCriteria and PlanDuplicateRemoval, compare rows by the content key of rowKey.
 * Each key is built only from filled cells, and a row with no filled cell has the empty key.
 */
#include "designer/sqlgen/CriteriaModel.h"

#include "core/AggregateFunctions.h"
#include "designer/sqlgen/ClauseTexts.h"
#include "platform/runtime/FoldedIndex.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>

namespace tvl::sqlgen {

namespace {

// One key per row content, Null and "" alike: the filled cells with their column and length
// (rows are wide and mostly empty). A filled cell adds its part, written without a temporary
// text per number.
void addToRowKey(QString& key, size_t column, const QString& cell)
{
    // digits10 + 2 leaves room for every digit of the widest qsizetype and a minus sign, so
    // to_chars never runs out of space.
    char digits[std::numeric_limits<qsizetype>::digits10 + 2];
    const auto appendNumber = [&key, &digits](qsizetype n) {
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        key += QLatin1StringView(digits, end - digits);
    };
    // Each part is written as column, length and text: cell "ab" in column 1 and "x" in column 3
    // give "1,2:ab3,1:x". The length says where a cell ends, so a cell that itself holds "3,1:x"
    // cannot make two different rows share a key.
    appendNumber(qsizetype(column));
    key += QLatin1Char(',');
    appendNumber(cell.size());
    key += QLatin1Char(':');
    key += cell;
}

// A Null cell and "" both count as empty and add nothing. A row with no filled cell gets the empty
// key, which callers treat as an empty row.
QString rowKey(const std::vector<QString>& row)
{
    QString key;
    for (size_t c = 0; c < row.size(); ++c)
        if (!row[c].isEmpty()) addToRowKey(key, c, row[c]);
    return key;
}

// Name characters for NamesTable's boundary test; any other character, such as a point, a blank or
// a bracket, ends a name.
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

namespace {

// The query fields, then every non-empty group alias, then every calculated-field alias, each
// left out when the index finds it among those kept before. One pass, written through one
// pointer (a model may have a hundred thousand fields).
QStringList schemeNames(const QStringList& queryFields, const std::vector<GroupByRow>& groupBy,
                        const std::vector<CalcFieldRow>& calcFields, Qt::CaseSensitivity cs)
{
    // Sized for the case where every name is kept, then cut down to `kept` at the end.
    QStringList columns(queryFields.size() + qsizetype(groupBy.size() + calcFields.size()));
    QString* const out = columns.data();
    int kept = 0;
    FoldedIndex seen(cs);
    const auto at = [out](int i) -> const QString& { return out[i]; };
    seen.reserve(int(columns.size()), at);
    const auto add = [&](const QString& name) {
        // A name is written and counted only where addIfAbsent returns a negative value. In a
        // case-insensitive pass, fields "A" and "a" give just "A"; in a case-sensitive pass both
        // stay.
        if (seen.addIfAbsent(kept, name, at) < 0) out[kept++] = name;
    };
    for (const QString& f : queryFields) add(f);
    for (const GroupByRow& g : groupBy)
        if (!g.FieldAlias.isEmpty()) add(g.FieldAlias);
    for (const CalcFieldRow& c : calcFields) add(c.Alias);
    columns.resize(kept);
    return columns;
}

}  // namespace

QStringList CriteriaColumnScheme(const QStringList& queryFields, const std::vector<GroupByRow>& groupBy,
                                 const std::vector<CalcFieldRow>& calcFields)
{
    return schemeNames(queryFields, groupBy, calcFields, Qt::CaseSensitive);
}

QStringList CriteriaColumns(const QStringList& queryFields, const std::vector<GroupByRow>& groupBy,
                            const std::vector<CalcFieldRow>& calcFields)
{
    // Names equal without regard to case are equal exactly too: one pass ignoring case leaves
    // what the exact scheme followed by AcceptedColumnNames leaves.
    return schemeNames(queryFields, groupBy, calcFields, Qt::CaseInsensitive);
}

QStringList AcceptedColumnNames(const QStringList& names)
{
    // Ignoring case, as the recordset's field names compare.
    return schemeNames(names, {}, {}, Qt::CaseInsensitive);
}

CriteriaGrid RemapCriteria(const CriteriaGrid& grid, const QStringList& columns)
{
    CriteriaGrid out;
    out.columns = columns;
    QHash<QString, int> oldIndex;
    // Filled from the last column back, so that with a repeated old name the first index
    // overwrites the others and wins.
    for (int i = int(grid.columns.size()) - 1; i >= 0; --i) oldIndex.insert(grid.columns[i], i);
    std::vector<int> from;
    from.reserve(size_t(columns.size()));
    // A column missing from the old grid gets -1, and its cells stay empty in every row.
    for (const QString& c : columns) from.push_back(oldIndex.value(c, -1));
    out.rows.reserve(grid.rows.size());
    for (const auto& row : grid.rows) {
        std::vector<QString> cells(size_t(columns.size()));
        for (size_t c = 0; c < from.size(); ++c) {
            const int f = from[c];
            // Old rows may be shorter than the old column list; cells past their end, and cells
            // that IsFilled rejects, stay empty.
            if (f >= 0 && size_t(f) < row.size() && IsFilled(row[size_t(f)])) cells[c] = row[size_t(f)];
        }
        out.rows.push_back(std::move(cells));
    }
    return out;
}

bool IsAggregateColumn(const QString& column, const std::vector<AliasRow>& aliases,
                       const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields)
{
    // The output name is turned into its field or expression first. The first grouping row that
    // matches makes the column an aggregate column. Failing that, the first calculated field with
    // that expression decides through IsAggregate. Anything else belongs to the WHERE side.
    const QString n = ResolveAlias(column, aliases);
    for (const GroupByRow& g : groupBy) {
        // A grouped field (empty alias, not a missing one) or the expression of an aggregate row.
        if ((g.FieldName == n && g.FieldAlias.isEmpty() && !g.fieldAliasNull) || g.GroupBy == n) return true;
    }
    for (const CalcFieldRow& c : calcFields)
        if (c.CalcField == n) return IsAggregate(n);
    return false;
}

namespace {

// The chosen columns of the criteria: rows without a filled cell there dropped, of each group of
// equal rows only the last kept.
CriteriaGrid criteriaOfColumns(const CriteriaGrid& where, const std::vector<int>& chosen)
{
    CriteriaGrid side;
    for (int c : chosen) side.columns << where.columns[c];
    if (chosen.empty()) return side;
    std::vector<std::vector<QString>> rows;
    // The key uses each cell's position among the chosen columns, so rows that differ only in
    // columns left out still count as equal.
    std::vector<QString> keys;  // rowKey of each row, made while its cells are copied
    rows.reserve(where.rows.size());
    keys.reserve(where.rows.size());
    for (const auto& row : where.rows) {
        std::vector<QString> cells;
        cells.reserve(chosen.size());
        QString key;
        for (int c : chosen) {
            cells.push_back(size_t(c) < row.size() ? row[size_t(c)] : QString());
            if (!cells.back().isEmpty()) addToRowKey(key, cells.size() - 1, cells.back());
        }
        if (key.isEmpty()) continue;  // no filled cell
        rows.push_back(std::move(cells));
        keys.push_back(std::move(key));
    }
    // Of equal rows the last survives, in its own place.
    QSet<QString> seen;
    std::vector<bool> keep(rows.size(), false);
    // Scanning backward marks the last row of each equal group. The forward pass after it keeps
    // those rows in their own order: rows A, B, A′, where A′ equals A, give B, A′.
    for (size_t i = rows.size(); i-- > 0;) {
        if (seen.contains(keys[i])) continue;
        seen.insert(keys[i]);
        keep[i] = true;
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (keep[i]) side.rows.push_back(std::move(rows[i]));
    return side;
}

}  // namespace

CriteriaGrid CriteriaSide(const CriteriaGrid& where, bool havingSide, const std::vector<AliasRow>& aliases,
                          const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields)
{
    std::vector<int> chosen;
    for (int c = 0; c < int(where.columns.size()); ++c)
        if (IsAggregateColumn(where.columns[c], aliases, groupBy, calcFields) == havingSide) chosen.push_back(c);
    return criteriaOfColumns(where, chosen);
}

CriteriaGrid WholeCriteria(const CriteriaGrid& where)
{
    // Every column is taken, so only empty rows and earlier repeats drop out.
    std::vector<int> all(size_t(where.columns.size()));
    std::iota(all.begin(), all.end(), 0);
    return criteriaOfColumns(where, all);
}

CriteriaSplit SplitCriteria(const CriteriaGrid& where, const std::vector<AliasRow>& aliases,
                            const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields)
{
    std::vector<bool> havingSide;
    for (const QString& column : where.columns)
        havingSide.push_back(IsAggregateColumn(column, aliases, groupBy, calcFields));
    QSet<QString> rows;  // the distinct filled rows: a repeated row adds no alternative
    std::vector<bool> whereUsed(havingSide.size(), false);
    bool havingUsed = false;
    for (const auto& row : where.rows) {
        const QString key = rowKey(row);
        if (key.isEmpty()) continue;
        rows.insert(key);
        for (size_t c = 0; c < row.size() && c < havingSide.size(); ++c) {
            if (row[c].isEmpty()) continue;
            if (havingSide[c])
                havingUsed = true;
            else
                whereUsed[c] = true;
        }
    }
    CriteriaSplit split;
    const bool whereSideUsed = std::find(whereUsed.begin(), whereUsed.end(), true) != whereUsed.end();
    // The default split, neither refused nor whole, is returned when there are fewer than two
    // distinct rows or when only one side has filled cells. Example: one row filters Region and
    // another Sum(x), so both sides are used.
    if (rows.size() < 2 || !havingUsed || !whereSideUsed) return split;
    const QStringList grouped = GroupedExpressions(groupBy, calcFields);
    // Moving the whole criteria to HAVING needs every WHERE-side column in use to be grouped on.
    // The first one that is not, taken in column order, is reported and nothing is moved.
    for (size_t c = 0; c < whereUsed.size(); ++c) {
        if (whereUsed[c] && !grouped.contains(ResolveAlias(where.columns[qsizetype(c)], aliases))) {
            split.refusedColumn = where.columns[qsizetype(c)];
            return split;
        }
    }
    split.wholeInHaving = true;
    return split;
}

DuplicateRemoval PlanDuplicateRemoval(const CriteriaGrid& where, const QString& commitField,
                                      const QString& commitCriterion)
{
    DuplicateRemoval plan;
    if (!commitField.isEmpty()) {
        const int column = int(where.columns.indexOf(commitField));
        for (const auto& row : where.rows) {
            std::vector<QString> copy = row;
            // Where commitField is not a column, each appended row is an unchanged copy.
            if (column >= 0 && size_t(column) < copy.size()) copy[size_t(column)] = commitCriterion;
            plan.appended.push_back(std::move(copy));
        }
    }
    QSet<QString> seen;
    int position = 0;
    // Positions run through the grid's rows and then the appended rows. A row whose key was seen
    // earlier is listed for deletion, so the first of each group stays, unlike criteriaOfColumns.
    // Every empty row after the first shares the empty key and is listed too.
    auto visit = [&](const std::vector<QString>& row) {
        const QString key = rowKey(row);
        if (seen.contains(key))
            plan.deleted.push_back(position);
        else
            seen.insert(key);
        ++position;
    };
    for (const auto& row : where.rows) visit(row);
    for (const auto& row : plan.appended) visit(row);
    return plan;
}

bool NamesTable(const QString& text, const QString& table)
{
    if (table.isEmpty()) return false;
    qsizetype from = 0;
    while (true) {
        const qsizetype pos = text.indexOf(table, from);
        if (pos < 0) return false;
        const qsizetype end = pos + table.size();
        // A boundary is needed only where the table name's own edge character is a name character.
        // With table "Order" and text "OrderLines.ID", the match at 0 is followed by 'L', so the
        // search goes on from 1. A name such as "[T]" matches wherever its text occurs.
        const bool startOk = pos == 0 || !isNamePart(text.at(pos - 1)) || !isNamePart(table.front());
        const bool endOk = end >= text.size() || !isNamePart(text.at(end)) || !isNamePart(table.back());
        if (startOk && endOk) return true;
        from = pos + 1;
    }
}

std::vector<int> RowsOfRemovedTables(const QStringList& firstFields, const QStringList& removedTables, bool starRule)
{
    std::vector<int> rows;
    if (removedTables.isEmpty()) return rows;
    for (int r = 0; r < int(firstFields.size()); ++r) {
        const QString& field = firstFields[r];
        // Under starRule a "*" row is removed whenever any table is removed. Indices come out in
        // ascending order.
        bool remove = starRule && field == QLatin1String("*");
        for (const QString& t : removedTables) {
            if (remove) break;
            remove = NamesTable(field, t);
        }
        if (remove) rows.push_back(r);
    }
    return rows;
}

QStringList QueryFieldsListEntries(const QStringList& queryFields, const std::vector<GroupByRow>& groupBy,
                                   const std::vector<CalcFieldRow>& calcFields, const QString& q,
                                   const QStringList& shown)
{
    QStringList lines = QueryFieldLines(queryFields, q, shown);
    // Only a non-empty group alias is listed. A calculated field is listed unless its alias is
    // Null, so an empty but non-Null alias still gives a line.
    lines.reserve(queryFields.size() + qsizetype(groupBy.size() + calcFields.size()));
    for (const GroupByRow& g : groupBy)
        if (!g.FieldAlias.isEmpty()) lines << g.FieldAlias;
    for (const CalcFieldRow& c : calcFields)
        if (!c.Alias.isNull()) lines << c.Alias;
    return lines;
}

QStringList GroupQueryFieldsListEntries(const QStringList& queryFields, const std::vector<CalcFieldRow>& calcFields,
                                        const QString& q, const QStringList& shown)
{
    QStringList lines = QueryFieldLines(queryFields, q, shown);
    // The "*" entry follows the field lines, and aggregate calculated fields are left out of this
    // list.
    lines << QStringLiteral("*");
    for (const CalcFieldRow& c : calcFields)
        if (!c.Alias.isNull() && !HasAggregateCall(c.CalcField)) lines << c.Alias;
    return lines;
}

}  // namespace tvl::sqlgen
