/*
 * Turns join rows into the nested join text of FROM and builds the row one Add Join writes.
 * ReadJoinRows copies rsJoins into rows of six texts, which JoinChainText then strings together.
 * MakeJoinRow uses JoinWord and TextBeforeLastPoint to fill a new row. MatchFieldPair pairs a From
 * field with a To field by the name after its last point.
 */
#include "designer/join/JoinChain.h"

#include "platform/data/RecordsetRows.h"

namespace tvl::join {

namespace {
// A row whose TableTo position holds exactly "AND" adds a condition to the join row before it.
bool isAndRow(const JoinRow& r) { return r[2] == QLatin1String("AND"); }
}  // namespace

QString JoinChainText(const std::vector<JoinRow>& rows)
{
    QString text;
    // All opening brackets come first, one per join row, so with two join rows the text starts
    // "((" and the first join closes inside the second. One join with one AND row gives "(a INNER
    // JOIN b ON x = y AND p = q)".
    for (const JoinRow& r : rows)
        if (!isAndRow(r)) text += QLatin1Char('(');
    for (size_t i = 0; i < rows.size(); ++i) {
        const JoinRow& r = rows[i];
        if (i > 0) text += QLatin1Char(' ');
        if (isAndRow(r))
            text += r[2] + QLatin1Char(' ') + r[3] + QLatin1Char(' ') + r[4] + QLatin1Char(' ') + r[5];
        else
            text += r[0] + QLatin1Char(' ') + r[1] + QLatin1Char(' ') + r[2] + QLatin1Char(' ') + r[3] +
                    QLatin1Char(' ') + r[4] + QLatin1Char(' ') + r[5];
        // A join's bracket closes after its last condition: the row before the next non-AND row,
        // or the final row.
        const bool lastOfJoin = i + 1 == rows.size() || !isAndRow(rows[i + 1]);
        if (lastOfJoin) text += QLatin1Char(')');
    }
    return text;
}

std::vector<JoinRow> ReadJoinRows(const RecordsetPtr& rsJoins)
{
    std::vector<JoinRow> rows;
    // No rows, fewer than six fields or a failed move to the first row give an empty list.
    if (!rows::hasRows(rsJoins) || rsJoins->FieldCount() < 6) return rows;
    if (!rsJoins->MoveFirst()) return rows;
    // A failed MoveNext ends the loop early; whatever row it stopped on, the position is moved
    // back to the first row afterwards.
    while (!rsJoins->EOF()) {
        JoinRow r;
        for (int c = 0; c < 6; ++c) r[size_t(c)] = rsJoins->Value(c).toString();
        rows.push_back(r);
        if (!rsJoins->MoveNext()) break;
    }
    (void)rsJoins->MoveFirst();
    return rows;
}

QString JoinWord(const QString& symbol)
{
    if (symbol == QLatin1String("=")) return QStringLiteral("INNER JOIN");
    if (symbol == QLatin1String(">=")) return QStringLiteral("LEFT OUTER JOIN");
    if (symbol == QLatin1String("<>")) return QStringLiteral("FULL OUTER JOIN");
    return {};
}

QString TextBeforeLastPoint(const QString& field)
{
    const qsizetype p = field.lastIndexOf(QLatin1Char('.'));
    return p < 0 ? QString() : field.left(p);
}

JoinRow MakeJoinRow(const NewJoinCondition& c)
{
    JoinRow r;
    const auto qualified = [&](const QString& table, const QString& field) {
        // With qualified names the table is followed by its field's prefix: table "t" with field
        // "db.t.x" gives "t db.t".
        return c.qualifiedTableNames ? table + QLatin1Char(' ') + TextBeforeLastPoint(field) : table;
    };
    if (c.firstRowOfJoins) r[0] = qualified(c.fromTable, c.fromField);
    if (c.andRow) {
        r[2] = QStringLiteral("AND");
    } else {
        r[1] = JoinWord(c.symbol);
        // The ON goes with the TableTo text, so a join row reads "b ON" before its fields.
        r[2] = qualified(c.toTable, c.toField) + QStringLiteral(" ON");
    }
    r[3] = c.fromField;
    r[4] = QStringLiteral("=");
    r[5] = c.toField;
    return r;
}

std::pair<int, int> MatchFieldPair(const QStringList& fromFields, const QString& toTable, const QStringList& toFields)
{
    for (int i = 0; i < fromFields.size(); ++i) {
        const qsizetype p = fromFields[i].lastIndexOf(QLatin1Char('.'));
        if (p < 0) continue;  // no point: nothing to take the name from
        // mid(p) keeps the point: From field "a.id" and To table "b" give the candidate "b.id".
        const QString candidate = toTable + fromFields[i].mid(p);
        for (int j = 0; j < toFields.size(); ++j)
            if (toFields[j] == candidate) return {i, j};
    }
    return {-1, -1};
}

}  // namespace tvl::join
