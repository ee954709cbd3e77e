#pragma once
// Plain copies of the query-model rows the generator reads, and their readers.
//
// The text builders work on these values, not on recordsets, so they can be tested from tiny
// fixtures and run fast on large models. A cell without a value is a null QString; "filled"
// always means a non-empty text (Null and "" are both empty, a text of blanks is filled).
#include "platform/data/Recordset.h"
#include "platform/data/RecordsetRows.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tvl {

// A row of rsGroupBy. FieldAlias without a value differs from an empty FieldAlias in one rule
// only (which side of the criteria a column belongs to), hence the flag.
struct GroupByRow {
    QString FieldName;
    QString GroupBy;
    QString FieldAlias;
    QString OutputYesNo;
    bool fieldAliasNull = false;
    bool isAggregateRow() const { return !FieldAlias.isEmpty(); }
};

// A row of rsOrderBy.
struct OrderByRow {
    QString FieldName;
    QString OrderBy;
};

// A row of rsCalcFields.
struct CalcFieldRow {
    QString CalcField;
    QString Alias;
    QString OutputYesNo;
};

// A row of rsAlias: the expression behind an output name.
struct AliasRow {
    QString FieldName;
    QString Alias;
};

// The columns and rows of a criteria recordset (rsWhere), or one side of it.
struct CriteriaGrid {
    QStringList columns;
    std::vector<std::vector<QString>> rows;  // rows[r][c]; a null QString is no value
};

// One row of cells by column (rsUpdate and rsAppend have exactly one).
struct NamedCells {
    QStringList columns;
    std::vector<QString> cells;  // empty when the recordset has no row
};

inline bool IsFilled(const QString& cell) { return !cell.isEmpty(); }

// The filled cells of a one-row grid's first row (rsUpdate, rsAppend), beside their columns'
// names in column order: what the row sets, without a text per empty column of a grid that has
// one column per output field.
struct FilledCells {
    bool hasFields = false;  // the recordset has columns, filled or not
    NamedCells filled;       // only the filled cells (IsFilled)
};

// The first rsAlias row whose Alias equals the name exactly; its FieldName when that is not
// empty, otherwise the name itself.
QString ResolveAlias(const QString& name, const std::vector<AliasRow>& aliases);

// ---- readers ----
// Each reads every row in order through a clone, so the recordset's own position (a grid may
// be bound to it) is left alone. A recordset that is not open, or has no rows, gives no rows.
// A missing column or an unreadable cell fails.
Result<std::vector<GroupByRow>> ReadGroupBy(const RecordsetPtr& rs);
Result<std::vector<OrderByRow>> ReadOrderBy(const RecordsetPtr& rs);
Result<std::vector<CalcFieldRow>> ReadCalcFields(const RecordsetPtr& rs);
Result<std::vector<AliasRow>> ReadAlias(const RecordsetPtr& rs);
Result<CriteriaGrid> ReadCriteria(const RecordsetPtr& rs);
// The columns and the first row.
Result<NamedCells> ReadFirstRow(const RecordsetPtr& rs);
// The first row's filled cells only.
Result<FilledCells> ReadFilledFirstRow(const RecordsetPtr& rs);

// ---- writers ----
// A new, open criteria-style recordset: one text column per name (adVarChar, 550, updatable and
// nullable), a name already present skipped (the fields collection refuses it).
RecordsetPtr NewCriteriaRecordset(const QStringList& columns);
// The same for columns already distinct without regard to case (CriteriaColumns makes them so):
// their names are not looked up again.
RecordsetPtr NewDistinctCriteriaRecordset(const QStringList& columns);
// Whether the recordset's first fields are criteria columns of these names, in this order.
bool StartsWithCriteriaColumns(const Recordset& rs, const QStringList& names);
// Appends one row (rows::addRow); cells without a value stay Null.
Status AppendRow(Recordset& rs, const std::vector<QString>& cells);

}  // namespace tvl
