/*
 * Owns the three statement handlers, each built with a reference back to this hub and reaching the
 * window's controls, form state, host and query panel through it. connect forwards to each handler
 * in turn. FollowModel compares what each grid shows with the model's current recordsets and
 * rebinds any grid that lags. WriteRowCell and AlignRowLabels are shared by the SET and mapping
 * grids.
 */
#include "designer/targets/StatementTargets.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/targets/ActionTargets.h"
#include "designer/targets/AppendMapGrid.h"
#include "designer/targets/UpdateSetGrid.h"
#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace tvl::targets {

StatementTargets::StatementTargets(window::DesignerUi& ui, window::DesignerFormState& form, panel::PanelHost& host,
                                   panel::QueryPanel& panel)
    : ui_(ui), form_(form), host_(host), panel_(panel)
{
    targets_ = std::make_unique<ActionTargets>(*this);
    update_ = std::make_unique<UpdateSetGrid>(*this);
    append_ = std::make_unique<AppendMapGrid>(*this);
}

// Defined here, where all three handler classes are complete, as the unique_ptr members require
// for destruction.
StatementTargets::~StatementTargets() = default;

void StatementTargets::connect()
{
    targets_->connect();
    update_->connect();
    append_->connect();
}

void StatementTargets::FollowModel()
{
    DesignerGlobalDeclarations& g = G();
    // Only a grid that already shows a recordset is rebound; a grid with no data source is left
    // alone.
    if (const RecordsetPtr shown = ui_.dgrEditSetUpdate->DataSource(); shown && shown != g.rsUpdate.peek())
        update_->BindUpdateGrid();
    // The mapping grid is also rebound when it still shows the current rsAppend but that recordset
    // is no longer open, so the binding empties it.
    if (const RecordsetPtr shown = ui_.dgrAppend->DataSource();
        shown && (shown != g.rsAppend.peek() || shown->State() != adStateOpen))
        append_->BindAppendGrid();
}

Status WriteRowCell(ui::DataGrid& grid, int col, const QVariant& value)
{
    // With no current row the grid first moves to row 0 in that column, so setColumnValue has a
    // row to write into.
    if (grid.Row() < 0) grid.setCurrentCell(0, col);
    return grid.setColumnValue(col, value);
}

void AlignRowLabels(const ui::DataGrid& grid, QLabel* captions, QLabel* row)
{
    const QTableView* pane = grid.split(0);
    if (!pane || !captions || !row) return;
    const int top = grid.y() + pane->frameWidth();
    const int headerHeight = pane->horizontalHeader()->sizeHint().height();
    const int rowHeight = pane->verticalHeader()->defaultSectionSize();
    // Captions are centred on the header and the row label on the first row. For example, grid y
    // 100, frame 1, header 20, label 14: captions go to 104; with row height 18 the row label goes
    // to 123.
    captions->move(captions->x(), top + (headerHeight - captions->height()) / 2);
    row->move(row->x(), top + headerHeight + (rowHeight - row->height()) / 2);
}

}  // namespace tvl::targets
