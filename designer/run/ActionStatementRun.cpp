#include "designer/run/ActionStatementRun.h"

#include "control/bridge/clsBridge.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/TranslateAliasSQL.h"
#include "platform/data/DataErrors.h"
#include "platform/ui/RichTextBox.h"

namespace tvl::run {

void ActionStatementRun::runScratchStatement(PadStatement /*statement*/)
{
    // Nothing is executed yet: the host receives the pad's text.
    DesignerGlobalDeclarations& g = G();
    if (g.gBridge) g.gBridge->PassSQLandResultRecordset(0, QString(), g.gScratchSQL, g.rsQueryResults, g.rsWhere(), g.rsHaving());
}

Status ActionStatementRun::confirmAndExecute(StatementKind /*kind*/)
{
    // The preview's row count is what a confirmation would read: a closed or cancelled preview fails.
    const RecordsetPtr& preview = G().rsQueryResults;
    if (!preview || preview->State() != adStateOpen) return errors::notAllowedClosed("RecordCount");
    return {};
}

Status ActionStatementRun::reportCompletion(StatementKind kind)
{
    DesignerGlobalDeclarations& g = G();
    if (g.rsQueryResults && g.rsQueryResults->State() == adStateOpen) (void)g.rsQueryResults->Close();
    const QString sql = TranslateAliasSQL(g, window::statementBox(ui_, kind)->text(), kind);
    if (g.gBridge) g.gBridge->PassSQLandResultRecordset(0, QString(), sql, g.rsQueryResults, g.rsWhere(), g.rsHaving());
    return {};
}

}  // namespace tvl::run
