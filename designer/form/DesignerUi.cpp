/*
 * Finds a kind's statement box as the RichTextBox child of TabSQL whose object name is the box
 * name in that kind's table row.
 */
#include "designer/form/DesignerUi.h"

#include "designer/sqlgen/StatementKindTable.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"

namespace tvl::window {

ui::RichTextBox* statementBox(const DesignerUi& ui, StatementKind kind)
{
    if (!ui.TabSQL) return nullptr;
    return ui.TabSQL->findChild<ui::RichTextBox*>(QLatin1String(sqlgen::statementKindRow(kind).box));
}

}  // namespace tvl::window
