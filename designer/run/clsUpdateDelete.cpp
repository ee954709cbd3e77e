/*
 * Executes one action statement on the shared connection and, on success, shows a box with the
 * affected row count. An error from Execute is returned as it is, with no box shown.
 */
#include "designer/run/clsUpdateDelete.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "designer/run/rules/ActionTexts.h"
#include "platform/data/Connection.h"
#include "platform/data/DataErrors.h"
#include "platform/ui/MessageBox.h"

namespace tvl::run {

Status clsUpdateDelete::SQLComand(std::optional<ActionQueryKind> kind, const QString& sql, const QString& tableName)
{
    // A missing or closed connection gives a connectionInvalid error before anything is sent.
    const ConnectionPtr connection = G().gConnection.peek();
    if (!connection || connection->State() != adStateOpen)
        return errors::connectionInvalid(QStringLiteral("clsUpdateDelete.SQLComand"));
    // Stays -1 when Execute reports no count, and the success text receives it as is.
    long affected = -1;
    if (Status executed = connection->Execute(sql, &affected); executed.failed()) return executed;
    ShowSuccess(kind, affected, tableName);
    return {};
}

void clsUpdateDelete::ShowSuccess(std::optional<ActionQueryKind> kind, long affected, const QString& tableName)
{
    // The trimmed FROM-clause tables of gFromClause go to the success text along with the table
    // name.
    const QString dropped = FromClauseTables(G().gFromClause).trimmed();
    ui::MsgBox(ActionSuccessText(kind, affected, tableName, dropped), ui::vbInformation, ActionSuccessTitle(kind),
               parent_);
}

}  // namespace tvl::run
