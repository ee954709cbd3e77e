/*
 * Runs action statements and reports them to the host through gBridge. confirmAndExecute checks a
 * built statement's preview row count, asks the user while gQueryRunWaiting is set, and runs the
 * statement with clsUpdateDelete. It leaves its outcome in failure_ and endedUnasked_, which
 * reportCompletion reads afterwards, so the two are called in that order. runScratchStatement runs
 * a pad statement through the given executor and makes its own report. A table made by either path
 * is catalogued through catalogueTable, and the bridge helpers do nothing when no bridge is set.
 */
#include "designer/run/ActionStatementRun.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/TranslateAliasSQL.h"
#include "core/clsTable.h"
#include "core/bridge/clsBridge.h"
#include "designer/run/ActiveWork.h"
#include "designer/run/clsUpdateDelete.h"
#include "designer/run/rules/ActionTexts.h"
#include "platform/data/DataErrors.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TextBox.h"

namespace tvl::run {

namespace {

// Matches by exact text, so a name already listed is not added twice.
template <class List>
void addOnce(List* list, const QString& text)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i) == text) return;
    list->AddItem(text);
}

// A failure sends its number and composed description; a success sends 0 and an empty text. Both
// send the results and criteria recordsets.
void reportToHost(const Status& outcome, const QString& sql)
{
    DesignerGlobalDeclarations& g = G();
    if (!g.gBridge) return;
    if (outcome.failed())
        g.gBridge->PassSQLandResultRecordset(qint32(outcome.number()),
                                             FailureDescription(outcome.number(), outcome.description()), sql,
                                             g.rsQueryResults, g.rsWhere(), g.rsHaving());
    else
        g.gBridge->PassSQLandResultRecordset(0, QString(), sql, g.rsQueryResults, g.rsWhere(), g.rsHaving());
}

void raiseTableCreated(const QString& stored)
{
    if (DesignerGlobalDeclarations& g = G(); g.gBridge) g.gBridge->RaiseTableCreated(stored);
}

}  // namespace

Result<QString> ActionStatementRun::catalogueTable(const TableName& name)
{
    DesignerGlobalDeclarations& g = G();
    // Both qualifiers depend on the schema: {"T", "", "C"} takes gTableSchema and gTableCatalog
    // and ignores "C".
    const QString schema = name.schema.isEmpty() ? g.gTableSchema : name.schema;
    const QString catalog = name.schema.isEmpty() ? g.gTableCatalog : name.catalog;
    // An opened saved query's mode would read the qualifier from the name: a new table takes
    // the connection's.
    const bool openQueryMode = g.gOpenQueryMode;
    // The mode is restored before the failure check below, so a failed add leaves it as it was.
    g.gOpenQueryMode = false;
    clsTable& tables = *g.gTables();
    // The stored name is read before the add; it is the text the two lists receive.
    const QString stored = tables.StoredNameOf(name.table, schema, catalog);
    const Status added = tables.tryAdd(name.table, schema, catalog);
    g.gOpenQueryMode = openQueryMode;
    if (added.failed()) return added;
    addOnce(ui_.lstPMWTableSelection, stored);
    addOnce(ui_.cmbAppendTable, stored);
    return stored;
}

// The emitted Click runs whatever is connected to that button.
void ActionStatementRun::withdrawMakeTableName() { emit ui_.cmdAddMakeTable[1]->Click(); }

Status ActionStatementRun::confirmAndExecute(StatementKind kind)
{
    DesignerGlobalDeclarations& g = G();
    // Reset on each call, so an earlier run's failure or unasked end is never reported for this
    // one.
    failure_ = {};
    endedUnasked_ = false;
    const std::optional<ActionQueryKind> action = ActionKindOfStatement(kind);
    // A kind without an action kind does nothing and counts as success.
    if (!action) return {};
    // The preview's rows are the count: a closed or cancelled preview fails.
    const RecordsetPtr& preview = g.rsQueryResults;
    if (!preview || preview->State() != adStateOpen) return errors::notAllowedClosed("RecordCount");
    const long rows = preview->RecordCount();
    const QString name = ui_.txtMakeTable->Text();
    // With no rows nothing runs, and failure_ stays empty, so the report carries 0.
    if (rows <= 0) {
        ui::MsgBox(ZeroRowsText(*action, name), ui::vbExclamation, ActionTitle(*action), &form_);
        return {};
    }
    QString sql = window::statementBox(ui_, kind)->text();
    if (g.gUseAliasTablesAndFields) sql = TranslateAliasSQL(g, sql, kind);
    // While the user is asked, the run waits for the statement: a host that ends the designer or
    // the control meanwhile is told, with this statement, that the run was ended.
    g.gExecutedSQL = sql;
    g.gQueryRunWaiting = true;
    const int answer = ui::MsgBox(ActionQuestionText(*action, rows, name),
                                  ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, ActionTitle(*action), &form_);
    g.gQueryRunWaiting = false;
    // Checked before the answer, since a Yes given while closing must not run the statement.
    if (DesignerClosing()) {
        endedUnasked_ = true;
        return {};
    }
    // Any answer other than Yes runs nothing.
    if (answer != ui::vbYes) return {};

    clsUpdateDelete runner(&form_);
    const Status ran = runner.SQLComand(action, sql, name);
    // The failure is shown here and kept for reportCompletion, and success is returned so the run
    // does not show it a second time.
    if (ran.failed()) {
        failure_ = ran;
        ui::MsgBox(ActionErrorText(action, FailureDescription(ran.number(), ran.description())), ui::vbExclamation,
                   ActionErrorTitle(action), &form_);
        return {};
    }
    if (kind == StatementKind::MakeTable) {
        // The made table has only a name, so the connection's schema and catalog qualify it.
        const Result<QString> stored = catalogueTable(TableName{name, QString(), QString()});
        if (!stored) return stored.status();
        raiseTableCreated(stored.value());
    }
    return {};
}

Status ActionStatementRun::reportCompletion(StatementKind kind)
{
    DesignerGlobalDeclarations& g = G();
    // The preview is closed on every path, before the bridge check.
    if (g.rsQueryResults && g.rsQueryResults->State() == adStateOpen) (void)g.rsQueryResults->Close();
    // A control that ended has taken the bridge, and the maps the translation reads, with it.
    if (!g.gBridge) return {};
    // The text is translated again from the statement box, because the host receives database
    // names.
    const QString sql = TranslateAliasSQL(g, window::statementBox(ui_, kind)->text(), kind);
    reportToHost(failure_, sql);
    // Cleared once reported, so a later report starts clean.
    failure_ = {};
    if (DesignerClosing()) return {};
    if (kind == StatementKind::MakeTable) withdrawMakeTableName();
    return {};
}

void ActionStatementRun::runScratchStatement(PadStatement statement, const PadExecutor& execute)
{
    DesignerGlobalDeclarations& g = G();
    // A copy of gScratchSQL is taken, so everything below uses the text as it was at the start.
    const QString sql = g.gScratchSQL;
    const ConnectionPtr connection = g.gConnection.peek();
    // Without a connection, with an empty connection string or with query recordsets off, the
    // statement is only reported.
    if (!connection || connection->ConnectionString().isEmpty() || !g.gCreateQueryRecordset) {
        reportToHost({}, sql);  // nothing runs: the host receives the text
        return;
    }

    const std::optional<ActionQueryKind> action = ActionKindOf(statement);
    // The target is read from the statement's text before the statement runs.
    const std::optional<TableName> made =
        statement == PadStatement::MakeTable ? MakeTableTarget(sql) : std::optional<TableName>();
    const std::optional<PadRan> outcome = execute(connection, sql);
    // No outcome means the executor ended the run; nothing of the designer is touched.
    if (!outcome) return;
    const Status& ran = outcome->status;
    if (ran.failed()) {
        ui::MsgBox(ActionErrorText(action, FailureDescription(ran.number(), ran.description())), ui::vbExclamation,
                   ActionErrorTitle(action), &form_);
        reportToHost(ran, sql);
        return;
    }
    clsUpdateDelete(&form_).ShowSuccess(action, outcome->affected, made ? made->table : QString());

    // The table the statement made enters the catalog and the lists before the host hears of the
    // run, and the host is told of it after.
    std::optional<QString> stored;
    if (made) {
        const Result<QString> added = catalogueTable(*made);
        // A catalog failure is shown in its own box, but the run is still reported as a success.
        if (added)
            stored = added.value();
        else
            ui::MsgBox(ActionErrorText(std::nullopt, added.status().description()), ui::vbCritical,
                       ActionErrorTitle(std::nullopt), &form_);
    }
    reportToHost({}, sql);
    if (statement != PadStatement::MakeTable) return;
    if (!DesignerClosing()) withdrawMakeTableName();
    // TableCreated is raised even when the designer is closing, after the host has heard of the
    // run.
    if (stored) raiseTableCreated(*stored);
}

}  // namespace tvl::run
