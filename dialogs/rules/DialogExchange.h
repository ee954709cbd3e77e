#pragma once
// The model dialogs' exchange with the shared state. A dialog takes a request in and gives its
// result out; these procedures read the request from the state's exchange variables and model
// when a dialog opens, and write its result back when it has closed, so every way of opening a
// dialog (the real one, a scripted one in tests) leaves the state the same. Each takes only the
// members it reads and writes (DialogState.h).
//
// Thread: the user-interface thread that owns the shared state.
#include "dialogs/rules/CalcFieldRules.h"
#include "dialogs/rules/DialogState.h"
#include "dialogs/rules/ExpressionLists.h"

#include <optional>

namespace tvl::dialogs {

// The lists both expression editors show: gFunctionList, gQueryFields, the aggregates of
// rsGroupBy and the calculated fields of rsCalcFields.
ExpressionSources ReadExpressionSources(const ModelLists& m);

// ---- calculated-field editor ----
struct CalcFieldRequest {
    QString editExpression;  // gCalcEditExpression: the field to edit; empty for a new field
    QString editAlias;       // gCalcEditAlias
    int editOutput = 0;      // gCalcEditOutput: 1 shown in the results, 0 not
    ExpressionSources sources;
    CalcFieldModel model;  // what OK checks the entry against
    bool isEdit() const { return !editExpression.isEmpty(); }
};
CalcFieldRequest ReadCalcFieldRequest(EditorState s);

// After OK: writes the field into rsCalcFields and rsAlias (PlanCalcFieldSave decides the rows),
// sets gCalcExpression to the stored expression and gCalcEditOK True, and clears the three edit
// inputs. A refused or failed save changes no exchange variable and says why; the caller then
// treats the dialog as cancelled.
Status CommitCalcField(EditorState s, const CalcFieldEntry& entry);
// After Cancel or the close box: gCalcEditOK False, the three edit inputs cleared, so the next
// opening is one for a new field.
void CancelCalcField(CalcExchange c);

// ---- UPDATE SET value editor ----
struct CalcUpdateRequest {
    QString value;       // gCalcExpression: the cell's text
    long maxLength = 0;  // the size of the cell's column (0: no limit)
    ExpressionSources sources;
};
CalcUpdateRequest ReadCalcUpdateRequest(EditorState s, long maxLength);
// OK gives the value (leading blanks removed) into gCalcExpression; Cancel (nullopt) leaves
// gCalcExpression as the opener set it, so writing it back keeps the cell as it was.
void CommitCalcUpdate(CalcExchange c, const std::optional<QString>& accepted);

// ---- criteria keypad ----
// gCriteriaChanged becomes True only for OK with a text that differs (exactly) from the text
// at opening; gCriteriaText then holds it. Cancel and an unchanged OK leave gCriteriaText alone
// and set gCriteriaChanged False.
void CommitCriteria(CriteriaExchange c, const QString& passedIn, const std::optional<QString>& accepted);

}  // namespace tvl::dialogs
