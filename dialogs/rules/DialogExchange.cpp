/*
 * Moves values between the shared designer state and the calculated-field, UPDATE SET and criteria
 * dialogs. The Read functions build a request from the exchange variables and model lists, and the
 * Commit and Cancel functions write the outcome back. The lists are taken through peek().
 */
#include "dialogs/rules/DialogExchange.h"

#include "platform/runtime/Text.h"

namespace tvl::dialogs {

namespace {

// When peek() gives nothing, the result is an empty list.
QStringList texts(const OnFirstUse<TextCollection>& items)
{
    QStringList out;
    if (const auto& c = items.peek())
        for (const QString& s : *c) out << s;
    return out;
}

RecordsetPtr peek(const OnFirstUse<Recordset>& rs) { return rs.peek(); }

// Clearing these inputs makes the next opening of the calculated-field editor one for a new field.
void clearEditInputs(const CalcExchange& c)
{
    c.editExpression.clear();
    c.editAlias.clear();
    c.editOutput = 0;
}

}  // namespace

ExpressionSources ReadExpressionSources(const ModelLists& m)
{
    ExpressionSources s;
    s.functions = texts(m.functionList);
    // A failed read of rsGroupBy or rsCalcFields falls back to an empty list, so the editor still
    // opens with the query fields.
    s.fields = FieldListEntries(texts(m.queryFields), m.rightQuote.toString(), ReadGroupBy(peek(m.groupBy)).valueOr({}),
                                ReadCalcFields(peek(m.calcFields)).valueOr({}));
    return s;
}

CalcFieldRequest ReadCalcFieldRequest(EditorState s)
{
    CalcFieldRequest r;
    r.editExpression = s.calc.editExpression;
    r.editAlias = s.calc.editAlias;
    r.editOutput = s.calc.editOutput;
    r.sources = ReadExpressionSources(s.lists);
    // A model that cannot be read becomes an empty one. CommitCalcField reads the model again
    // rather than using this copy.
    r.model = ReadCalcFieldModel(peek(s.lists.groupBy), peek(s.lists.calcFields), peek(s.lists.alias)).valueOr({});
    return r;
}

Status CommitCalcField(EditorState s, const CalcFieldEntry& entry)
{
    const RecordsetPtr calc = peek(s.lists.calcFields);
    const RecordsetPtr alias = peek(s.lists.alias);
    // The model is read afresh at commit, so the plan's row positions match the recordsets it is
    // applied to.
    Result<CalcFieldModel> model = ReadCalcFieldModel(peek(s.lists.groupBy), calc, alias);
    if (!model) return model.status();
    const CalcFieldSave save = PlanCalcFieldSave(model.value(), s.calc.editExpression, entry);
    // A refused or failed save returns here, before any exchange variable changes.
    if (Status st = ApplyCalcFieldSave(save, calc, alias); st.failed()) return st;
    s.calc.expression = save.expression;
    s.calc.editOK = true;
    clearEditInputs(s.calc);
    return {};
}

void CancelCalcField(CalcExchange c)
{
    c.editOK = false;
    clearEditInputs(c);
}

CalcUpdateRequest ReadCalcUpdateRequest(EditorState s, long maxLength)
{
    return {s.calc.expression, maxLength, ReadExpressionSources(s.lists)};
}

void CommitCalcUpdate(CalcExchange c, const std::optional<QString>& accepted)
{
    if (accepted) c.expression = LTrim(*accepted);
}

void CommitCriteria(CriteriaExchange c, const QString& passedIn, const std::optional<QString>& accepted)
{
    // changed is written on every call, so Cancel resets it to false.
    c.changed = accepted && *accepted != passedIn;
    if (c.changed) c.text = *accepted;
}

}  // namespace tvl::dialogs
