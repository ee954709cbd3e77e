#pragma once
// The three lists an expression is built from: the host's functions, the fields list and the
// operators. The fields list is made of three runs, in this order: the query fields (shown
// as the Query Fields list shows them, inserted qualified), the grouping aggregates, and the calculated
// fields; an entry's run is told by its position alone.
#include "core/SqlModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace tvl::dialogs {

// The operators, in list order.
inline const QStringList kExpressionOperators = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("/"),
                                                 QStringLiteral("*"), QStringLiteral("&"), QStringLiteral("="),
                                                 QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("("),
                                                 QStringLiteral(")"), QStringLiteral("'")};

struct FieldListEntry {
    QString shown;  // the list's line
    QString full;   // what a double-click inserts and the tool tip shows
};

// The fields list: one entry per query field, shown as the Query Fields list shows it (its
// field part, with its table where another field shows the same part; q is the closing quoting
// character) and inserted qualified, then the GroupBy text of each aggregate row (GroupBy not
// empty and different from FieldName), then the CalcField of each calculated field.
QList<FieldListEntry> FieldListEntries(const QStringList& queryFields, const QString& q,
                                       const std::vector<GroupByRow>& groupBy,
                                       const std::vector<CalcFieldRow>& calcFields);

// What both expression editors list, read from the model when they open.
struct ExpressionSources {
    QStringList functions;         // gFunctionList, in the order added
    QList<FieldListEntry> fields;  // FieldListEntries
};

}  // namespace tvl::dialogs
