#include "dialogs/rules/DialogExchange.h"

#include "platform/runtime/Text.h"

namespace tvl::dialogs {

namespace {

QStringList texts(const OnFirstUse<TextCollection>& items)
{
    QStringList out;
    if (const auto& c = items.peek())
        for (const QString& s : *c) out << s;
    return out;
}

RecordsetPtr peek(const OnFirstUse<Recordset>& rs) { return rs.peek(); }

void clearEditInputs(DesignerGlobalDeclarations& g)
{
    g.gCalcEditExpression.clear();
    g.gCalcEditAlias.clear();
    g.gCalcEditOutput = 0;
}

}  // namespace

ExpressionSources ReadExpressionSources(DesignerGlobalDeclarations& g)
{
    ExpressionSources s;
    s.functions = texts(g.gFunctionList);
    s.fields = FieldListEntries(texts(g.gQueryFields), ReadGroupBy(peek(g.rsGroupBy)).valueOr({}),
                                ReadCalcFields(peek(g.rsCalcFields)).valueOr({}));
    return s;
}

CalcFieldRequest ReadCalcFieldRequest(DesignerGlobalDeclarations& g)
{
    CalcFieldRequest r;
    r.editExpression = g.gCalcEditExpression;
    r.editAlias = g.gCalcEditAlias;
    r.editOutput = g.gCalcEditOutput;
    r.sources = ReadExpressionSources(g);
    r.model = ReadCalcFieldModel(peek(g.rsGroupBy), peek(g.rsCalcFields), peek(g.rsAlias)).valueOr({});
    return r;
}

Status CommitCalcField(DesignerGlobalDeclarations& g, const CalcFieldEntry& entry)
{
    const RecordsetPtr calc = peek(g.rsCalcFields);
    const RecordsetPtr alias = peek(g.rsAlias);
    Result<CalcFieldModel> model = ReadCalcFieldModel(peek(g.rsGroupBy), calc, alias);
    if (!model) return model.status();
    const CalcFieldSave save = PlanCalcFieldSave(model.value(), g.gCalcEditExpression, entry);
    if (Status s = ApplyCalcFieldSave(save, calc, alias); s.failed()) return s;
    g.gCalcExpression = save.expression;
    g.gCalcEditOK = true;
    clearEditInputs(g);
    return {};
}

void CancelCalcField(DesignerGlobalDeclarations& g)
{
    g.gCalcEditOK = false;
    clearEditInputs(g);
}

CalcUpdateRequest ReadCalcUpdateRequest(DesignerGlobalDeclarations& g, long maxLength)
{
    return {g.gCalcExpression, maxLength, ReadExpressionSources(g)};
}

void CommitCalcUpdate(DesignerGlobalDeclarations& g, const std::optional<QString>& accepted)
{
    if (accepted) g.gCalcExpression = LTrim(*accepted);
}

void CommitCriteria(DesignerGlobalDeclarations& g, const QString& passedIn, const std::optional<QString>& accepted)
{
    g.gCriteriaChanged = accepted && *accepted != passedIn;
    if (g.gCriteriaChanged) g.gCriteriaText = *accepted;
}

}  // namespace tvl::dialogs
