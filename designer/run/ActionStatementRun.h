#pragma once
// The part of an Execute click that deals with the action statements UPDATE, DELETE, APPEND and
// MAKE TABLE. The query run (QueryRun) hands over to it at three points:
//
//   runScratchStatement  a statement typed into the scratch pad that is no query (its kind read by
//                        ScratchStatementKind), at once, without preview; the run then enables
//                        TabSQL and ends the click;
//   confirmAndExecute    a built action statement (statement kind 1 to 4) after its preview has
//                        been opened and fully fetched, asynchronously or synchronously alike:
//                        rsQueryResults holds the rows the statement would touch. A failure is
//                        returned to the run, whose error handling shows it (a preview closed or
//                        cancelled by Stop ends in the run's warning box);
//   reportCompletion     the report of a built action statement to the host, for every outcome
//                        of confirmAndExecute; the results grid is not rebound.
//
// This version counts nothing and executes nothing: the preview must be readable, and the report
// closes it and hands the statement's text to the host. The confirmation, the runner and the
// table catalogue after a MAKE TABLE come with the action statement run.
#include "designer/form/DesignerUi.h"
#include "designer/run/rules/RunStatement.h"
#include "platform/runtime/Error.h"

class QWidget;

namespace tvl::run {

class ActionStatementRun {
public:
    ActionStatementRun(QWidget& form, window::DesignerUi& ui) : form_(form), ui_(ui) {}

    void runScratchStatement(PadStatement statement);
    Status confirmAndExecute(StatementKind kind);
    Status reportCompletion(StatementKind kind);

private:
    QWidget& form_;
    window::DesignerUi& ui_;
};

}  // namespace tvl::run
