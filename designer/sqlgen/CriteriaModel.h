#pragma once
// The criteria model: the columns of the criteria recordset, the split of its columns between
// WHERE and HAVING, the removal of repeated rows, the rows that go with a removed table and the
// lines of the Query Fields list.
#include "core/QueryFieldLines.h"
#include "core/SqlModel.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tvl::sqlgen {

// Column names of the criteria recordset: the query fields, then every non-empty group alias,
// then every calculated-field alias; a name already present (exactly) is not repeated.
QStringList CriteriaColumnScheme(const QStringList& queryFields, const std::vector<GroupByRow>& groupBy,
                                 const std::vector<CalcFieldRow>& calcFields);

// The names a recordset's fields collection takes: a name equal to an earlier one without
// regard to letter case is refused there, so it is left out here.
QStringList AcceptedColumnNames(const QStringList& names);

// The columns a criteria recordset takes: AcceptedColumnNames of CriteriaColumnScheme, in one
// pass.
QStringList CriteriaColumns(const QStringList& queryFields, const std::vector<GroupByRow>& groupBy,
                            const std::vector<CalcFieldRow>& calcFields);

// The grid with the given columns; every row kept, in order, cells copied by exact name.
// An empty text becomes no value.
CriteriaGrid RemapCriteria(const CriteriaGrid& grid, const QStringList& columns);

// Whether a criteria column holds conditions on an aggregate or a grouped field (HAVING side).
bool IsAggregateColumn(const QString& column, const std::vector<AliasRow>& aliases,
                       const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields);

// One side of the criteria for its clause: the columns of that side, rows without a filled
// cell there dropped, and of each group of equal rows only the last kept. A side without
// columns has no rows.
CriteriaGrid CriteriaSide(const CriteriaGrid& where, bool havingSide, const std::vector<AliasRow>& aliases,
                          const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields);

// How the criteria go into WHERE and HAVING. The rows are joined by OR and the cells of a row by
// AND: one row's conditions split between the two clauses keep their meaning, but rows that hold
// conditions of both sides do not ((a AND s) OR b is not (a OR b) AND s, nor is a OR s the same
// as a AND s). Such criteria go whole into HAVING when every column of the WHERE side that holds
// a condition is one the query groups on (GroupedExpressions); otherwise they cannot be written,
// and refusedColumn names the first column that stops them.
struct CriteriaSplit {
    bool wholeInHaving = false;
    QString refusedColumn;
};
CriteriaSplit SplitCriteria(const CriteriaGrid& where, const std::vector<AliasRow>& aliases,
                            const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields);

// The criteria with every column, for a HAVING clause that takes them whole (SplitCriteria): rows
// without a filled cell dropped, of each group of equal rows only the last kept.
CriteriaGrid WholeCriteria(const CriteriaGrid& where);

// What removing repeated criteria rows does to the criteria recordset: with a pending commit
// (commitField not empty) one copy of every row is appended, holding commitCriterion in the
// commit column; then of each group of equal rows (Null and "" equal) only the first stays.
struct DuplicateRemoval {
    std::vector<std::vector<QString>> appended;  // rows to append, in order
    std::vector<int> deleted;                    // positions (0-based, after appending) to delete
};
DuplicateRemoval PlanDuplicateRemoval(const CriteriaGrid& where, const QString& commitField,
                                      const QString& commitCriterion);

// Whether a model text names the table as a whole name part: the table's name not run
// together with letters, digits or underscores on either side ("Orders" names
// "SUM(Orders.Freight)" and "Orders.Qty*2" but neither "OrdersArchive.ID" nor "Order").
bool NamesTable(const QString& text, const QString& table);

// Rows of the grouping, ordering and calculated-field lists that survive the removal of the
// tables: a row goes when its first field names a removed table; while tables are removed a
// grouping or ordering row whose field is exactly "*" goes too. Returns the positions to delete.
std::vector<int> RowsOfRemovedTables(const QStringList& firstFields, const QStringList& removedTables, bool starRule);

// The lines of the Query Fields list for WHERE and ORDER mode, and for GROUP mode.
QStringList QueryFieldsListEntries(const QStringList& queryFields, const std::vector<GroupByRow>& groupBy,
                                   const std::vector<CalcFieldRow>& calcFields, const QString& q,
                                   const QStringList& shown = {});
QStringList GroupQueryFieldsListEntries(const QStringList& queryFields, const std::vector<CalcFieldRow>& calcFields,
                                        const QString& q, const QStringList& shown = {});

}  // namespace tvl::sqlgen
