#pragma once
// The members of the shared state the dialogs' rules read and write, passed to them instead of
// the whole state. Each is made from the shared state where a caller passes it (G()), so the
// constructors are not explicit. They hold references: a view lives no longer than its state.
#include "core/DesignerGlobalDeclarations.h"

namespace tvl::dialogs {

// The model lists the expression editors show and the field list editor changes.
struct ModelLists {
    ModelLists(DesignerGlobalDeclarations& g)  // not explicit: callers pass G()
        : functionList(g.gFunctionList), queryFields(g.gQueryFields), groupBy(g.rsGroupBy), orderBy(g.rsOrderBy),
          calcFields(g.rsCalcFields), alias(g.rsAlias), rightQuote(g.gRightFieldorTableSpaceChr)
    {}
    const OnFirstUse<TextCollection>& functionList;  // gFunctionList
    const OnFirstUse<TextCollection>& queryFields;   // gQueryFields
    OnFirstUse<Recordset>& groupBy;                  // rsGroupBy
    OnFirstUse<Recordset>& orderBy;                  // rsOrderBy
    OnFirstUse<Recordset>& calcFields;               // rsCalcFields
    OnFirstUse<Recordset>& alias;                    // rsAlias
    const QVariant& rightQuote;                      // gRightFieldorTableSpaceChr
};

// The values handed to and from the calculated-field and UPDATE SET value editors.
struct CalcExchange {
    CalcExchange(DesignerGlobalDeclarations& g)  // not explicit: callers pass G()
        : editExpression(g.gCalcEditExpression), editAlias(g.gCalcEditAlias), editOutput(g.gCalcEditOutput),
          editOK(g.gCalcEditOK), expression(g.gCalcExpression)
    {}
    QString& editExpression;  // gCalcEditExpression
    QString& editAlias;       // gCalcEditAlias
    int& editOutput;          // gCalcEditOutput
    bool& editOK;             // gCalcEditOK
    QString& expression;      // gCalcExpression
};

// The values handed to and from the criteria keypad.
struct CriteriaExchange {
    CriteriaExchange(DesignerGlobalDeclarations& g)  // not explicit: callers pass G()
        : text(g.gCriteriaText), changed(g.gCriteriaChanged)
    {}
    QString& text;  // gCriteriaText
    bool& changed;  // gCriteriaChanged
};

// What the field editors read and write: the model lists and the calculated-field exchange.
struct EditorState {
    EditorState(DesignerGlobalDeclarations& g) : lists(g), calc(g) {}  // not explicit: callers pass G()
    ModelLists lists;
    CalcExchange calc;
};

}  // namespace tvl::dialogs
