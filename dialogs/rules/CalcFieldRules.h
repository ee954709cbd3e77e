#pragma once
// The calculated-field editor's decisions: whether an expression's aggregates are known, whether
// its alias may be used, and which rows of rsCalcFields and rsAlias a save writes.
//
// The rules work on plain copies of the model (CalcFieldModel), so the editor can check an entry
// while it is open and its opener can write the same rows afterwards (ApplyCalcFieldSave).
#include "core/SqlModel.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tvl::dialogs {

// True when the expression contains the grouping text (compared without regard to case) of a
// grouping row that has an alias: an aggregate the user built with the Group function.
bool UsesGroupAggregate(const QString& expression, const std::vector<GroupByRow>& groupBy);

// True when the expression holds no aggregate opener, or uses a grouping aggregate.
bool ValidateAggregates(const QString& expression, const std::vector<GroupByRow>& groupBy);

// The rows a save checks and writes, and the sizes of the columns it writes (0: no limit).
struct CalcFieldModel {
    std::vector<GroupByRow> groupBy;
    std::vector<CalcFieldRow> calcFields;
    std::vector<AliasRow> aliases;
    long calcFieldSize = 0;       // rsCalcFields.CalcField
    long calcAliasSize = 0;       // rsCalcFields.Alias
    long aliasFieldNameSize = 0;  // rsAlias.FieldName
    long aliasAliasSize = 0;      // rsAlias.Alias
};
Result<CalcFieldModel> ReadCalcFieldModel(const RecordsetPtr& rsGroupBy, const RecordsetPtr& rsCalcFields,
                                          const RecordsetPtr& rsAlias);

// What the user entered: the texts as typed and the "Show in Query Results" box.
struct CalcFieldEntry {
    QString expression;
    QString alias;
    bool show = true;
};

enum class CalcFieldRefusal {
    None,
    Blank,             // the expression or the alias holds nothing but blanks
    UnknownAggregate,  // an aggregate that no grouping row provides
    DuplicateAlias,    // a new field named like an existing calculated field or aggregate
    TooLong,           // a text longer than the column it goes into
};

// One save, decided: the texts stored and the rows written.
struct CalcFieldSave {
    CalcFieldRefusal refusal = CalcFieldRefusal::None;
    long limit = 0;      // TooLong: the size of the column that is too small
    QString expression;  // leading blanks removed, trailing ones kept
    QString alias;       // the same
    QString output;      // "YES" shown, "No" not
    int calcRow = -1;    // edit: the rsCalcFields row the new last row replaces; -1 for none
    int aliasRow = -1;   // the rsAlias row (exactly this alias) that gets the expression; -1 appends
    std::vector<std::pair<int, QString>> aggregateRewrites;  // rsAlias rows and their new FieldName
    bool saved() const { return refusal == CalcFieldRefusal::None; }
};

// Decides a save. editExpression is the expression of the field being edited (empty for a new
// field).
// - Refusals, in this order: Blank; UnknownAggregate (ValidateAggregates); DuplicateAlias for a
//   new field whose alias equals (exactly, case-sensitively) the alias of a calculated field or
//   of an aggregate grouping row; TooLong.
// - The edited field becomes the last calculated field: the first calculated field with the
//   alias is replaced by a new last row (the field moves to the end of the SELECT list).
// - rsAlias: the row whose Alias equals the alias gets the expression; a row is appended only
//   when there is none. When editing, an aggregate over the field (a row whose Alias contains the
//   alias, ignoring case, and whose FieldName is exactly COUNT(, SUM(, AVG(, MIN( or MAX( around
//   the old expression) is carried over to the new expression; no other row changes.
CalcFieldSave PlanCalcFieldSave(const CalcFieldModel& model, const QString& editExpression,
                                const CalcFieldEntry& entry);

// Writes a decided save into the recordsets and moves both back to their first row. The plan
// must have been made from these recordsets' rows. Nothing is written for a refused plan (the
// error says why); a write that fails is reported, the rows written before it stay. An edited
// field's new row is appended before its old row is deleted, so a failure never loses it.
Status ApplyCalcFieldSave(const CalcFieldSave& save, const RecordsetPtr& rsCalcFields, const RecordsetPtr& rsAlias);

}  // namespace tvl::dialogs
