#pragma once
// The FROM, SELECT list, GROUP BY and ORDER BY clause texts. Each begins with its keyword and
// one blank, holds no line break, and is empty when the clause is absent (a select list of
// exactly "SELECT " stays: it means nothing is selected yet). Names and expressions are copied
// exactly as the model holds them.
#include "core/SqlModel.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace tvl::sqlgen {

struct FromInput {
    QStringList selectedTables;  // gSelectedTables, in selection order
    int tableListCount = 0;      // items of the selected-tables list
    bool allowTableSelection = true;
    bool qualifiedTableNames = false;
    QString leftQuote = QStringLiteral("[");
    QString rightQuote = QStringLiteral("]");
    bool hasJoins = false;         // rsJoins has rows
    QString joinChain;             // mJoinChain
    QSet<QString> joinTablesUsed;  // TableName of rsJoinTablesUsed
};
// With no table in the list while the user chooses the tables, the empty text.
QString FromClauseText(const FromInput& in);

struct SelectInput {
    int tableListCount = 0;
    bool allowTableSelection = true;
    QStringList selectedFields;  // the output fields (already defaulted when needed)
    bool distinct = false;       // chkDistinct
    std::vector<GroupByRow> groupBy;
    std::vector<CalcFieldRow> calcFields;
    std::vector<AliasRow> aliases;
};
// A grouped query (grouping rows) shows the grouping rows marked for output and every calculated
// field marked "YES": an aggregate or a constant as it is, any other expression grouped on, so
// that each group has one value of it to show.
QString SelectClauseText(const SelectInput& in);

// What a grouped query groups on: the plain grouping rows' fields, then the expressions of the
// calculated fields it shows and groups on (GroupsOnCalcField), each once; nothing without
// grouping rows.
QStringList GroupedExpressions(const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields);

// "GROUP BY " and the GroupedExpressions, or the empty text when there are none.
QString GroupByClauseText(const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields);

// Whether a grouped query groups on the calculated field: it is shown ("YES") and is neither an
// aggregate (HasAggregateCall) nor a constant.
bool GroupsOnCalcField(const CalcFieldRow& c);

// Whether an expression names nothing that varies from row to row: literals (with NULL, TRUE,
// FALSE and prefixed literals such as X'00'), operators and parentheses only. A constant needs no
// grouping, and may not be grouped on: PostgreSQL refuses a literal in GROUP BY, and both
// SQLite and PostgreSQL read a bare number there as the position of an output column.
bool IsConstantExpression(const QString& expression);

QString OrderByClauseText(const std::vector<OrderByRow>& orderBy, const std::vector<GroupByRow>& groupBy,
                          const std::vector<CalcFieldRow>& calcFields);

}  // namespace tvl::sqlgen
