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
QString SelectClauseText(const SelectInput& in);

QString GroupByClauseText(const std::vector<GroupByRow>& groupBy);

QString OrderByClauseText(const std::vector<OrderByRow>& orderBy, const std::vector<GroupByRow>& groupBy,
                          const std::vector<CalcFieldRow>& calcFields);

}  // namespace tvl::sqlgen
