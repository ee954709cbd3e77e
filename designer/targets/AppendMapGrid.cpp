/*
 * Drives the APPEND page's inner tab strip, the mapping grid and the drop-down list of target
 * fields. A tab click rebuilds either the mapping or the APPEND head through the host's generator,
 * then rebinds and shows the grid. A cell button toggles the list, placed by placeUnderCell, and
 * records its column in the form state's mAppendColumn. A later pick from the list writes into
 * that recorded column and rebuilds the head. The list is hidden whenever the grid scrolls, the
 * grid is rebound, the tab changes or the grid is pressed away from a cell button.
 */
#include "designer/targets/AppendMapGrid.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/DesignerTabs.h"
#include "designer/panel/CriteriaGrid.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/targets/StatementTargets.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TabStrip.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>

namespace tvl::targets {

namespace {

// The field list under the cell of column col in the grid's row (or over it, where the page has no
// room below), at least as wide as the column and as its longest field name.
void placeUnderCell(ui::ListBox& list, const ui::DataGrid& grid, int col)
{
    QWidget* page = list.parentWidget();
    const QTableView* pane = grid.split(0);
    // With no current row (Row() below 0) the cell of row 0 is used, so there is always a cell to
    // hang the list from.
    const QRect cell = pane->visualRect(pane->model()->index(std::max(grid.Row(), 0), col));
    const QPoint below = pane->viewport()->mapTo(page, cell.bottomLeft() + QPoint(0, 1));
    const QPoint above = pane->viewport()->mapTo(page, cell.topLeft());
    const int rows = std::max(list.ListCount(), 1);
    // Height for every item plus both frame edges; an empty list still counts as one row.
    const int wanted = rows * std::max(list.sizeHintForRow(0), 1) + 2 * list.frameWidth();
    // The list only opens below when at least three rows fit, or all rows if there are fewer: 10
    // rows of 16 px with a 1 px frame give wanted 162 and minimum 50.
    const int minimum = std::min(wanted, 3 * std::max(list.sizeHintForRow(0), 1) + 2 * list.frameWidth());
    int height = std::min(wanted, page->height() - below.y());
    int top = below.y();
    // With that example, a page 430 px high and the cell's bottom at 400, only 30 px fit below, so
    // the list goes above the cell, up to 162 px tall and ending at the cell's top.
    if (height < minimum) {
        height = std::min(wanted, above.y());
        top = above.y() - height;
    }
    // The width also leaves room for a vertical scroll bar, so the longest name is not covered
    // once the list scrolls.
    const int width = std::max(cell.width(), list.sizeHintForColumn(0) + 2 * list.frameWidth() +
                                                 list.verticalScrollBar()->sizeHint().width());
    // The list is shifted left to stay inside the page but never past the page's left edge.
    const int left = std::max(0, std::min(below.x(), page->width() - width));
    list.setGeometry(left, top, width, height);
}

}  // namespace

void AppendMapGrid::connect()
{
    window::DesignerUi& ui = hub_.ui();
    ui::DataGrid* grid = ui.dgrAppend;
    QObject::connect(
        ui.TabAppend, &ui::TabStrip::Click, ui.TabAppend, [this](int previous) { TabAppend_Click(previous); },
        Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::ButtonClick, grid, [this](int c) { dgrAppend_ButtonClick(c); }, Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::AfterColUpdate, grid, [this](int c) { dgrAppend_AfterColUpdate(c); },
        Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::HeadClick, grid, [grid](int c) { panel::WidenColumnToCell(*grid, c); },
        Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::Error, grid, [grid](const Status& e) { panel::ShowGridWriteError(*grid, e); },
        Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::Scroll, grid, [this] { hideFieldList(); }, Qt::DirectConnection);
    // Back in the grid, the list goes; a press on a cell button leaves it to the button.
    QObject::connect(
        grid, &ui::DataGrid::MouseDown, grid,
        [this, grid](int, int, int x, int y) {
            if (!grid->isOnCellButton(x, y)) hideFieldList();
        },
        Qt::DirectConnection);
    QObject::connect(
        ui.lstAppendFields, &ui::ListBox::Click, ui.lstAppendFields, [this] { lstAppendFields_Click(); },
        Qt::DirectConnection);
}

void AppendMapGrid::TabAppend_Click(int)
{
    window::DesignerUi& ui = hub_.ui();
    // The grid stays hidden while the generator rebuilds, in either branch, and is shown again at
    // the end.
    ui.dgrAppend->hide();
    hideFieldList();
    if (ui.TabAppend->Tab() == kAppendMapTab) {
        // BuildAppendMap receives rsAppend itself and the output list's items, not the view state.
        hub_.host().runGenerator(
            [&ui](sqlgen::SqlViewState&) { sqlgen::BuildAppendMap(G().rsAppend, ui.lstPMWFieldTo->ListItems()); });
        BindAppendGrid();
    } else if (ui.TabAppend->Tab() == kAppendTextTab) {
        hub_.host().runGenerator([](sqlgen::SqlViewState& v) { sqlgen::BuildAppendHead(G(), v); });
    }
    ui.dgrAppend->show();
}

void AppendMapGrid::BindAppendGrid()
{
    window::DesignerUi& ui = hub_.ui();
    hideFieldList();
    const RecordsetPtr rs = G().rsAppend();
    // The cursor is moved to the first row only when there is one, so the grid opens on the single
    // mapping row.
    if (rows::hasRows(rs)) (void)rs->MoveFirst();
    ui.dgrAppend->setAllowUpdate(true);
    (void)ui.dgrAppend->showRecordset(rs);  // a closed mapping shows nothing
    SetAppendCellButtons();
    // Labels are realigned after each bind because the grid's header and row heights are read from
    // the pane as it now stands.
    AlignRowLabels(*ui.dgrAppend, ui.lblAppendField, ui.lblAppendTo);
}

void AppendMapGrid::SetAppendCellButtons() { hub_.ui().dgrAppend->setColumnButtons(true); }

void AppendMapGrid::dgrAppend_ButtonClick(int ColIndex)
{
    // A negative column is ignored outright, so mAppendColumn keeps its earlier value.
    if (ColIndex < 0) return;
    window::DesignerUi& ui = hub_.ui();
    ui::ListBox* list = ui.lstAppendFields;
    if (!list->isHidden()) {
        list->hide();  // a second press closes the list
    } else {
        placeUnderCell(*list, *ui.dgrAppend, ColIndex);
        {
            // No field is chosen yet, so a pick of any field, the last one too, is a change.
            const QSignalBlocker quiet(list);
            (void)list->setListIndex(-1);
        }
        list->show();
        list->raise();
        list->setFocus();
    }
    // The column is recorded whether the list opened or closed; only a later pick reads it.
    hub_.form().mAppendColumn = ColIndex;
}

void AppendMapGrid::dgrAppend_AfterColUpdate(int)
{
    hub_.host().runGenerator([](sqlgen::SqlViewState& v) { sqlgen::BuildAppendHead(G(), v); });
}

void AppendMapGrid::lstAppendFields_Click()
{
    window::DesignerUi& ui = hub_.ui();
    ui::ListBox* list = ui.lstAppendFields;
    // The reset to -1 made while opening the list lands here only if it was not blocked, so this
    // also ignores a click that picks nothing.
    if (list->ListIndex() < 0) return;
    const int col = hub_.form().mAppendColumn;
    // The mapping may have been rebuilt for fewer output fields while the list stood open.
    if (col >= 0 && col < ui.dgrAppend->ColumnCount())
        if (const Status s = WriteRowCell(*ui.dgrAppend, col, list->Text()); s.failed())
            panel::ShowGridWriteError(*ui.dgrAppend, s);
    list->hide();
    // The head is rebuilt even when the column was out of range or the write failed.
    hub_.host().runGenerator([](sqlgen::SqlViewState& v) { sqlgen::BuildAppendHead(G(), v); });
}

void AppendMapGrid::hideFieldList() { hub_.ui().lstAppendFields->hide(); }

}  // namespace tvl::targets
