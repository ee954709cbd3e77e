/*
 * Wires the UPDATE page's inner tab strip, the SET grid's edit, button and header events, and the
 * hide / show-all button pair. An edit passes through two events. BeforeColUpdate stores the
 * cell's old value in oldCellValue_; AfterColUpdate takes it, normalises the new text by the
 * column's field type, and then restores the old value or rewrites the cell. It then rebuilds the
 * UPDATE head and reruns the tab logic, which rebinds the grid. The value editor exchanges its
 * text through the global gCalcExpression. The hide mode is kept in mShowAllFields and passed on
 * to the query panel.
 */
#include "designer/targets/UpdateSetGrid.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/widgets/DesignerStatus.h"
#include "core/widgets/DesignerTabs.h"
#include "designer/panel/CriteriaGrid.h"
#include "designer/panel/QueryPanel.h"
#include "designer/panel/rules/TypedCriterion.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/sqlgen/StatementTexts.h"
#include "designer/targets/StatementTargets.h"
#include "dialogs/DialogLauncher.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabStrip.h"

#include <algorithm>
#include <utility>

namespace tvl::targets {

void UpdateSetGrid::connect()
{
    window::DesignerUi& ui = hub_.ui();
    ui::DataGrid* grid = ui.dgrEditSetUpdate;
    QObject::connect(
        ui.TabSQLUpdate, &ui::TabStrip::Click, ui.TabSQLUpdate, [this](int previous) { TabSQLUpdate_Click(previous); },
        Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::BeforeColUpdate, grid, [this](int, const QVariant& old, bool&) { oldCellValue_ = old; },
        Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::AfterColUpdate, grid, [this](int c) { dgrEditSetUpdate_AfterColUpdate(c); },
        Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::ButtonClick, grid, [this](int c) { dgrEditSetUpdate_ButtonClick(c); },
        Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::HeadClick, grid, [this](int c) { dgrEditSetUpdate_HeadClick(c); }, Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::Error, grid, [grid](const Status& e) { panel::ShowGridWriteError(*grid, e); },
        Qt::DirectConnection);
    for (int i = 0; i < int(ui.cmdHideUpdateFields.size()); ++i)
        QObject::connect(
            ui.cmdHideUpdateFields[size_t(i)], &ui::CommandButton::Click, ui.cmdHideUpdateFields[size_t(i)],
            [this, i] { cmdHideUpdateFields_Click(i); }, Qt::DirectConnection);
}

void UpdateSetGrid::TabSQLUpdate_Click(int)
{
    window::DesignerUi& ui = hub_.ui();
    ui.dgrEditSetUpdate->hide();
    // Any other tab index neither binds nor rebuilds; the grid is only hidden and shown again.
    if (ui.TabSQLUpdate->Tab() == kUpdateSetTab)
        BindUpdateGrid();
    else if (ui.TabSQLUpdate->Tab() == kUpdateTextTab)
        hub_.host().runGenerator([](sqlgen::SqlViewState& v) { sqlgen::BuildUpdateHead(G(), v); });
    ui.dgrEditSetUpdate->show();
}

void UpdateSetGrid::BindUpdateGrid()
{
    window::DesignerUi& ui = hub_.ui();
    ui::DataGrid* grid = ui.dgrEditSetUpdate;
    const RecordsetPtr rs = G().rsUpdate();
    if (rows::hasRows(rs)) (void)rs->MoveFirst();
    grid->setAllowUpdate(true);
    (void)grid->showRecordset(rs);  // a recordset without fields shows nothing
    SetUpdateCellButtons();
    AlignRowLabels(*grid, ui.lblSetField, ui.lblSetValue);
    // The Show-all button being visible means hide mode is on, so the empty columns of the fresh
    // binding are hidden again.
    if (!ui.cmdHideUpdateFields[1]->isHidden()) cmdHideUpdateFields_Click(0);
}

void UpdateSetGrid::SetUpdateCellButtons() { hub_.ui().dgrEditSetUpdate->setColumnButtons(true); }

panel::TypedSetValue UpdateSetGrid::normalise(int ColIndex, const QString& typed) const
{
    DesignerGlobalDeclarations& g = G();
    const RecordsetPtr rs = hub_.ui().dgrEditSetUpdate->DataSource();
    // Type 0 is passed when there is no recordset or the column lies outside it; otherwise the
    // type is found by the column's field name in gFields.
    const long type =
        rs && ColIndex >= 0 && ColIndex < rs->FieldCount() ? g.gFields()->FieldTypeOf(rs->FieldAt(ColIndex).name) : 0;
    panel::TypedSetValue value = panel::NormaliseTypedSetValue(typed, panel::ConditionSettings::fromGlobals(g), type);
    // Refusals are reported here, so callers only test value.refused.
    if (value.refused) {
        ui::DataGrid* grid = hub_.ui().dgrEditSetUpdate;
        ui::MsgBox(value.prompt, ui::vbCritical, g.gRunTimeControlCaption, grid->window());
    }
    return value;
}

void UpdateSetGrid::dgrEditSetUpdate_AfterColUpdate(int ColIndex)
{
    window::DesignerUi& ui = hub_.ui();
    ui::DataGrid* grid = ui.dgrEditSetUpdate;
    // std::exchange clears the member, so a later write that raised no BeforeColUpdate cannot
    // restore a stale value.
    const QVariant before = std::exchange(oldCellValue_, QVariant());
    if (const RecordsetPtr rs = grid->DataSource()) {
        // If the cell cannot be read, no normalising is done but the head is still rebuilt.
        if (const Result<QVariant> cell = rs->TryValue(ColIndex); cell) {
            const QString typed = cell.value().isNull() ? QString() : cell.value().toString();
            const panel::TypedSetValue value = normalise(ColIndex, typed);
            if (value.refused) {
                // The cell gets back its text from before the edit; the statement stays as it was.
                if (const Status s = WriteRowCell(*grid, ColIndex, before); s.failed())
                    panel::ShowGridWriteError(*grid, s);
                return;
            }
            // The cell is written back only when normalising changed the text, for example a typed
            // "=5" that comes back as "5".
            if (value.text != typed)
                if (const Status s = WriteRowCell(*grid, ColIndex, value.text); s.failed())
                    panel::ShowGridWriteError(*grid, s);
        }
    }
    hub_.host().runGenerator([](sqlgen::SqlViewState& v) { sqlgen::BuildUpdateHead(G(), v); });
    // Rerunning the handler with the current tab rebinds the grid on the SET tab or rebuilds the
    // text on the text tab.
    TabSQLUpdate_Click(ui.TabSQLUpdate->Tab());
}

void UpdateSetGrid::dgrEditSetUpdate_ButtonClick(int ColIndex)
{
    DesignerGlobalDeclarations& g = G();
    ui::DataGrid* grid = hub_.ui().dgrEditSetUpdate;
    const RecordsetPtr rs = grid->DataSource();
    if (!rs || ColIndex < 0 || ColIndex >= rs->FieldCount()) return;
    if (grid->Row() < 0) grid->setCurrentCell(0, ColIndex);
    // The editor gets its starting text through gCalcExpression, and the accepted text is read
    // back from the same global.
    g.gCalcExpression = grid->ColumnText(ColIndex);
    if (dialogs::Dialogs().ShowCalcUpdate(grid->window(), rs->FieldAt(ColIndex).definedSize) ==
            dialogs::DialogOutcome::Accepted &&
        !normalise(ColIndex, g.gCalcExpression).refused) {
        if (const Status s = WriteRowCell(*grid, ColIndex, g.gCalcExpression); s.failed())
            panel::ShowGridWriteError(*grid, s);
        else
            dgrEditSetUpdate_AfterColUpdate(ColIndex);
    }
    // The global is cleared on every path: accept, cancel or refusal.
    g.gCalcExpression.clear();
    SetUpdateCellButtons();
}

void UpdateSetGrid::dgrEditSetUpdate_HeadClick(int ColIndex)
{
    panel::WidenColumnToCell(*hub_.ui().dgrEditSetUpdate, ColIndex);
}

void UpdateSetGrid::cmdHideUpdateFields_Click(int Index)
{
    window::DesignerUi& ui = hub_.ui();
    window::DesignerFormState& form = hub_.form();
    ui::DataGrid* grid = ui.dgrEditSetUpdate;
    grid->hide();
    // The hourglass covers the column pass; the grid stays hidden meanwhile so it repaints once.
    ui::setMousePointer(ui::vbHourglass);
    if (Index == 0) {
        form.mShowAllFields = false;
        // With no first row the list is empty: no column changes and the buttons stay as they
        // were, but the query panel is still told.
        const NamedCells values = ReadFirstRow(grid->DataSource()).valueOr({});
        if (!values.cells.empty()) {
            // With no value set at all nothing is hidden, and the Hide button stays.
            const bool anySet = std::any_of(values.cells.begin(), values.cells.end(), IsFilled);
            // Bounded by both the column count and the number of read cells, so neither index can
            // run past its end.
            for (int c = 0; c < grid->ColumnCount() && size_t(c) < values.cells.size(); ++c)
                grid->setColumnVisible(c, !anySet || IsFilled(values.cells[size_t(c)]));
            ui.cmdHideUpdateFields[0]->setVisible(!anySet);
            ui.cmdHideUpdateFields[1]->setVisible(anySet);
        }
        hub_.panel().cmdHideFields_Click(0);  // the criteria grid shares the mode
    } else if (Index == 1) {
        ui.cmdHideUpdateFields[0]->show();
        ui.cmdHideUpdateFields[1]->hide();
        form.mShowAllFields = true;
        for (int c = 0; c < grid->ColumnCount(); ++c) grid->setColumnVisible(c, true);
        hub_.panel().cmdHideFields_Click(1);
    }
    grid->show();
    // The pointer stays an hourglass while the status bar shows the window as busy.
    if (!StatusShowsBusyState()) ui::setMousePointer(ui::vbDefault);
}

}  // namespace tvl::targets
