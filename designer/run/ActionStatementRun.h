#pragma once
// The part of an Execute click that deals with the action statements UPDATE, DELETE, APPEND and
// MAKE TABLE. The query run (QueryRun) hands over to it at three points:
//
//   runScratchStatement  a statement typed into the scratch pad that is no query (its kind read by
//                        ScratchStatementKind), at once, without preview or question, through the
//                        run's executor (off the window's thread, with Stop); the run then enables
//                        TabSQL and ends the click;
//   confirmAndExecute    a built action statement (statement kind 1 to 4) after its preview has
//                        been opened and fully fetched, asynchronously or synchronously alike:
//                        rsQueryResults holds the rows the statement would touch. It asks the
//                        user (Yes runs the statement, No and a preview without rows run nothing),
//                        runs the statement through the runner (clsUpdateDelete) and catalogues the
//                        table a MAKE TABLE made. A failure of its own steps is returned to the
//                        run, whose error handling shows it (a preview closed or cancelled by Stop
//                        ends in the run's warning box);
//   reportCompletion     the report of a built action statement to the host (QueryExecuted), for
//                        every outcome of confirmAndExecute, also when the designer closed under
//                        its zero-row, success or error box; the results grid is not rebound. A
//                        question closed with the designer ran nothing: the run reports instead
//                        that it was ended (endedUnasked).
//
// A statement that fails is shown in its kind's error box and reported to the host with its
// error number and text; a declined statement and one without rows are reported with error 0.
// A new table (MAKE TABLE) enters the table catalog, the available tables and the APPEND targets
// under the name the catalog stores, and the host receives TableCreated with that name: for a
// built statement before QueryExecuted, for one typed into the pad after it.
//
// Built statements are run in database names (the alias translation, in alias mode); a pad
// statement runs as typed, as the pad's copy of a statement is already in database names.
#include "designer/form/DesignerUi.h"
#include "designer/run/rules/RunStatement.h"
#include "platform/data/Connection.h"
#include "platform/runtime/Error.h"

#include <functional>
#include <optional>

class QWidget;

namespace tvl::run {

class ActionStatementRun {
public:
    ActionStatementRun(QWidget& form, window::DesignerUi& ui) : form_(form), ui_(ui) {}

    // How a pad statement ran: its outcome and the rows it changed (-1 when unknown).
    struct PadRan {
        Status status;
        long affected = -1;
    };
    // Runs the statement on the connection; nothing when the run ended without an outcome to show
    // (stopped, or the designer closed: the executor has told the host), after which nothing of
    // the designer is touched.
    using PadExecutor = std::function<std::optional<PadRan>(const ConnectionPtr& connection, const QString& sql)>;
    void runScratchStatement(PadStatement statement, const PadExecutor& execute);
    Status confirmAndExecute(StatementKind kind);
    Status reportCompletion(StatementKind kind);
    // The designer was closed (or its control ended) while the question of confirmAndExecute
    // waited for the user: nothing ran, and the run reports that it was ended.
    bool endedUnasked() const { return endedUnasked_; }

private:
    // Puts a new table into the catalog and the two lists; its stored name, or the catalog's error.
    Result<QString> catalogueTable(const TableName& name);
    // The MAKE TABLE name committed for the built statement is withdrawn (its "Remove Table From
    // SQL" button's handler).
    void withdrawMakeTableName();

    QWidget& form_;
    window::DesignerUi& ui_;
    Status failure_;  // the built statement's failure in the runner, for its report
    bool endedUnasked_ = false;
};

}  // namespace tvl::run
