#pragma once
// The join text of FROM from the join rows (widget-free).
#include "platform/data/Recordset.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <array>
#include <vector>

namespace tvl::join {

// One row of rsJoins, by position: TableFrom, Join, TableTo, FieldFrom, Compare, FieldTo.
using JoinRow = std::array<QString, 6>;

// The nested join expression: one "(" per join row (TableTo not "AND"), the rows' pieces
// separated by one blank, a ")" after each join's last condition.
QString JoinChainText(const std::vector<JoinRow>& rows);

// The rows of rsJoins in row order (a field without a value reads as ""); the recordset's
// position is left on its first row.
std::vector<JoinRow> ReadJoinRows(const RecordsetPtr& rsJoins);

// The join word of a join-kind symbol: "=" INNER JOIN, ">=" LEFT OUTER JOIN, "<>" FULL OUTER
// JOIN; any other text the empty word.
QString JoinWord(const QString& symbol);

// The text before the last point of a qualified field ("a.b.x" gives "a.b"); "" without a point.
QString TextBeforeLastPoint(const QString& field);

// The row one Add Join writes. TableFrom only for the very first row of rsJoins; an AND row
// (the locked pair has a condition already) leaves TableFrom and Join empty. With qualified
// table names each table is followed by a blank and its field's text before the last point.
struct NewJoinCondition {
    QString fromTable, toTable, fromField, toField, symbol;
    bool firstRowOfJoins = false;
    bool andRow = false;
    bool qualifiedTableNames = false;
};
JoinRow MakeJoinRow(const NewJoinCondition& c);

// The first From field (in list order) whose name after its last point, appended to toTable,
// equals a To field exactly (the To list searched in its order); {-1, -1} when none.
std::pair<int, int> MatchFieldPair(const QStringList& fromFields, const QString& toTable, const QStringList& toFields);

}  // namespace tvl::join
