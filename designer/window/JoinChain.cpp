/*
 * Turns join rows into the nested join text of FROM. ReadJoinRows copies rsJoins into rows, which
 * JoinChainText then formats.
 */
#include "designer/window/JoinChain.h"

namespace tvl::window {

namespace {
bool isAndRow(const JoinRow& r) { return r[2] == QLatin1String("AND"); }
}  // namespace

QString JoinChainText(const std::vector<JoinRow>& rows)
{
    QString text;
    // Every "(" is written before any row's text. For rows J1, AND, J2 this gives "((J1 AND …)
    // J2)", where J1 is closed after its AND row and J2 by its own ")".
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
        // A join's conditions end at the last row or wherever a non-AND row follows.
        const bool lastOfJoin = i + 1 == rows.size() || !isAndRow(rows[i + 1]);
        if (lastOfJoin) text += QLatin1Char(')');
    }
    return text;
}

std::vector<JoinRow> ReadJoinRows(const RecordsetPtr& rsJoins)
{
    std::vector<JoinRow> rows;
    // A missing or closed recordset, fewer than six fields, no records or a failed MoveFirst each
    // give an empty list.
    if (!rsJoins || rsJoins->State() != adStateOpen || rsJoins->FieldCount() < 6) return rows;
    if (rsJoins->RecordCount() <= 0) return rows;
    if (!rsJoins->MoveFirst()) return rows;
    while (!rsJoins->EOF()) {
        JoinRow r;
        for (int c = 0; c < 6; ++c) r[size_t(c)] = rsJoins->Value(c).toString();
        rows.push_back(r);
        if (!rsJoins->MoveNext()) break;
    }
    (void)rsJoins->MoveFirst();
    return rows;
}

}  // namespace tvl::window
