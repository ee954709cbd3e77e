#include "designer/panel/CriteriaGrid.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/UIMessage.h"
#include "designer/panel/QueryPanel.h"
#include "designer/sqlgen/CalcFieldTypes.h"
#include "dialogs/DialogLauncher.h"
#include "platform/data/DataErrors.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MessageBox.h"

namespace tvl::panel {

namespace {

const QString kForm = QStringLiteral("frmDesigner");

QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// An empty cell holds no condition: Null.
QVariant valueOf(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// The data type of the field a criteria column stands for (a calculated field's as the engine
// describes it); 0 for aliases and unknown fields.
long fieldTypeOf(DesignerGlobalDeclarations& g, const RecordsetPtr& rs, int col)
{
    if (!rs || col < 0 || col >= rs->FieldCount()) return 0;
    return sqlgen::CriteriaColumnType(g, rs->FieldAt(col).name);
}

// A refused text stays in its cell as typed, marked, and no statement is written while it is there
// (the clause writer refuses it too): the user edits or clears it. Only a text no cell may hold
// (not well-formed, or holding a NUL character) goes back as before.
bool staysAsTyped(const TypedCriterion& typed, const QString& text)
{
    return typed.refused() && text.isValidUtf16() && !text.contains(QChar(0));
}

// The text that goes into the cell: the condition form, or the text as typed where the condition
// form is longer than the cell holds (dates written out in full): the clause writer writes a cell
// as typed the same way, and the size counts what the user typed.
QString cellText(const TypedCriterion& typed, const QString& asTyped, const RecordsetPtr& rs, int col)
{
    if (typed.refused()) return asTyped;
    const long size = rs && col >= 0 && col < rs->FieldCount() ? rs->FieldAt(col).definedSize : 0;
    return size > 0 && typed.text.size() > size && asTyped.size() <= size ? asTyped : typed.text;
}

}  // namespace

void WidenColumnToCell(ui::DataGrid& grid, int ColIndex)
{
    if (ColIndex < 0 || ColIndex >= grid.ColumnCount()) return;
    const qsizetype length = textOf(grid.ColumnValue(ColIndex)).size();
    const float width = length > 0 ? float(110 * length) : float(grid.ColumnWidth(ColIndex)) * 1.5f;
    grid.setColumnWidth(ColIndex, int(width));
}

void ShowGridWriteError(ui::DataGrid& grid, const Status& error)
{
    ui::MsgBox(error.description(), ui::vbExclamation, G().gRunTimeControlCaption, grid.window());
}

void CriteriaGrid::connect()
{
    window::DesignerUi& ui = panel_.ui();
    ui::DataGrid* grid = ui.dgrSQL;
    if (!grid) return;
    QObject::connect(
        grid, &ui::DataGrid::BeforeColUpdate, grid,
        [this](int c, const QVariant& old, bool& cancel) { dgrSQL_BeforeColUpdate(c, old, cancel); },
        Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::AfterColUpdate, grid,
        [this](int c) {
            inGridCommit_ = true;
            dgrSQL_AfterColUpdate(c);
            inGridCommit_ = false;
        },
        Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::ButtonClick, grid, [this](int c) { dgrSQL_ButtonClick(c); }, Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::Error, grid, [this](const Status& e) { dgrSQL_Error(e); }, Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::HeadClick, grid, [this](int c) { dgrSQL_HeadClick(c); }, Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::KeyDown, grid, [this](int key, int shift) { dgrSQL_KeyDown(key, shift); },
        Qt::DirectConnection);
    for (int i = 0; i < int(ui.cmdHideFields.size()); ++i)
        if (ui::CommandButton* b = ui.cmdHideFields[size_t(i)])
            QObject::connect(
                b, &ui::CommandButton::Click, b, [this, i] { panel_.cmdHideFields_Click(i); }, Qt::DirectConnection);
    if (ui.cmdEditWhere)
        QObject::connect(
            ui.cmdEditWhere, &ui::CommandButton::Click, ui.cmdEditWhere, [this] { panel_.cmdEditWhere_Click(); },
            Qt::DirectConnection);
}

void CriteriaGrid::dgrSQL_BeforeColUpdate(int ColIndex, const QVariant& OldValue, bool&)
{
    panel_.form().mOldCellValue = textOf(OldValue);
    const RecordsetPtr rs = panel_.ui().dgrSQL->DataSource();
    recordsBeforeEdit_ = rs ? rs->RecordCount() : -1;
    editColumn_ = ColIndex;
}

void CriteriaGrid::refuseEntry(int ColIndex)
{
    DesignerGlobalDeclarations& g = G();
    const RecordsetPtr rs = panel_.ui().dgrSQL->DataSource();
    const bool column = rs && ColIndex >= 0 && ColIndex < rs->FieldCount();
    const QString reason =
        QStringLiteral("The criterion typed under %1 is longer than the %2 characters a criteria cell holds: it was "
                       "not taken, and no statement is written until a criteria cell is written again. Type a "
                       "shorter criterion, or split a long list over two rows (joined by OR).")
            .arg(column ? rs->FieldAt(ColIndex).name : QString())
            .arg(column ? rs->FieldAt(ColIndex).definedSize : 0);
    g.gRefusedCriteriaEntry = {g.rsWhere(), reason};
    ui::MsgBox(reason, ui::vbExclamation, g.gRunTimeControlCaption, panel_.ui().dgrSQL->window());
    reopen();
}

bool CriteriaGrid::reportRefusal(const TypedCriterion& typed)
{
    QWidget* owner = panel_.ui().dgrSQL->window();
    if (typed.outcome == TypedOutcome::Refused) {
        const UIMessage m = GetUIMessage(QStringLiteral("dgrSQL_AfterColUpdate"), QVariant(), kForm).valueOr({});
        // What was found, and where, on a line of its own after the message.
        const QString found = typed.prompt.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + typed.prompt;
        if (m.Count() > 0) {
            ui::MsgBox(UIMessagePart(m, "P1") + QStringLiteral("\r\n") + UIMessagePart(m, "P2") + found, ui::vbCritical,
                       UIMessagePart(m, "Title"), owner);
        } else {
            ui::MsgBox(CalculatedFieldRefusalPrompt() + found, ui::vbCritical, CalculatedFieldRefusalTitle(), owner);
        }
        return true;
    }
    if (typed.refused()) {
        ui::MsgBox(typed.prompt, ui::vbCritical, G().gRunTimeControlCaption, owner);
        return true;
    }
    return false;
}

Status CriteriaGrid::writeCurrentRecord(int col, const QVariant& value)
{
    ui::DataGrid* grid = panel_.ui().dgrSQL;
    const RecordsetPtr rs = grid->DataSource();
    if (!rs) return errors::noCurrentRecordAt(QStringLiteral("dgrSQL"));
    const Result<Bookmark> here = rs->GetBookmark();
    if (!here) return here.status();
    const int row = grid->model()->rowOfBookmark(here.value());
    if (row >= 0) return grid->model()->writeValue(row, col, value);
    Status s = rs->SetValue(col, value);
    if (s) s = rs->Update();
    if (s.failed()) (void)rs->CancelUpdate();
    return s;
}

void CriteriaGrid::afterCommit(const std::function<void()>& work)
{
    // Rows taken away or added under the grid while it is still committing its editor would
    // pull the editor from under it: the grid finishes first.
    if (inGridCommit_)
        QMetaObject::invokeMethod(panel_.ui().dgrSQL, work, Qt::QueuedConnection);
    else
        work();
}

void CriteriaGrid::reopen()
{
    afterCommit([this] {
        panel_.form().mSkipTabSwitch = true;
        const QueryPanel::Unfrozen quick(panel_);
        panel_.cmdEditWhere_Click();
    });
}

void CriteriaGrid::dgrSQL_AfterColUpdate(int ColIndex)
{
    DesignerGlobalDeclarations& g = G();
    window::DesignerFormState& form = panel_.form();
    ui::DataGrid* grid = panel_.ui().dgrSQL;
    const long recordsBefore = recordsBeforeEdit_;
    recordsBeforeEdit_ = -1;
    const RecordsetPtr rs = grid->DataSource();

    g.gCriteriaText.clear();
    g.gRefusedCriteriaEntry = {};  // a criterion the cell could not hold gives way to the one written now
    const Result<QVariant> cell =
        rs ? rs->TryValue(ColIndex) : Result<QVariant>(errors::noCurrentRecordAt(QStringLiteral("dgrSQL")));
    if (!cell && form.mGridKeyNav) {
        // The grid has moved on past a record it could not give back: nothing to normalise.
        form.mGridKeyNav = false;
        return;
    }
    g.gCriteriaText = cell ? textOf(cell.value()) : QString();
    const TypedCriterion typed =
        NormaliseTypedCriterion(g.gCriteriaText, ConditionSettings::fromGlobals(g), fieldTypeOf(g, rs, ColIndex));

    if (reportRefusal(typed)) {
        if (staysAsTyped(typed, g.gCriteriaText)) {
            reopen();
            return;
        }
        // A text typed on the new-row line added its record: taking the record away keeps the
        // grid as it was. Otherwise the cell gets back its text from before the edit.
        if (recordsBefore >= 0 && rs && rs->RecordCount() > recordsBefore) {
            if (rs->Delete().isOk()) afterCommit([grid] { (void)grid->ReBind(); });
        } else {
            (void)writeCurrentRecord(ColIndex, valueOf(form.mOldCellValue));
        }
        return;
    }
    const QString text = cellText(typed, g.gCriteriaText, rs, ColIndex);
    if (typed.changesCell() && text != g.gCriteriaText) {
        if (const Status s = writeCurrentRecord(ColIndex, text); s.failed()) {
            // The condition form does not fit the column: the cell keeps its earlier text.
            dgrSQL_Error(s);
            (void)writeCurrentRecord(ColIndex, valueOf(form.mOldCellValue));
            return;
        }
    }
    reopen();
}

void CriteriaGrid::dgrSQL_ButtonClick(int ColIndex)
{
    DesignerGlobalDeclarations& g = G();
    window::DesignerFormState& form = panel_.form();
    ui::DataGrid* grid = panel_.ui().dgrSQL;
    const bool newRow = grid->isAddNewRow();
    g.gCriteriaText = grid->ColumnText(ColIndex);
    form.mOldCellValue = g.gCriteriaText;
    g.gCriteriaChanged = false;
    (void)dialogs::Dialogs().ShowCriteriaBuilder(grid->window());
    if (g.gCriteriaChanged) {
        if (newRow) {
            // A new row only for a text the grid would take when typed, and the statements follow.
            const RecordsetPtr rs = grid->DataSource();
            const TypedCriterion typed = NormaliseTypedCriterion(g.gCriteriaText, ConditionSettings::fromGlobals(g),
                                                                 fieldTypeOf(g, rs, ColIndex));
            const bool refused = reportRefusal(typed);
            if (refused ? staysAsTyped(typed, g.gCriteriaText) : typed.changesCell()) {
                const QString text = cellText(typed, g.gCriteriaText, rs, ColIndex);
                const Status s =
                    rs ? rows::addRow(*rs, {{ColIndex, text}}) : errors::noCurrentRecordAt(QStringLiteral("dgrSQL"));
                if (s.failed())
                    entryNotWritten(s, ColIndex);
                else
                    reopen();
            }
        } else if (const Status s = grid->setColumnValue(ColIndex, g.gCriteriaText); s.failed()) {
            entryNotWritten(s, ColIndex);
        } else {
            recordsBeforeEdit_ = -1;
            dgrSQL_AfterColUpdate(ColIndex);
        }
    }
    g.gCriteriaText.clear();
    panel_.SetCriteriaCellButtons();
}

void CriteriaGrid::dgrSQL_Error(const Status& DataError)
{
    if (recordsBeforeEdit_ >= 0) {
        // The grid's own write of a typed text.
        recordsBeforeEdit_ = -1;
        entryNotWritten(DataError, editColumn_);
        return;
    }
    ShowGridWriteError(*panel_.ui().dgrSQL, DataError);
}

void CriteriaGrid::entryNotWritten(const Status& error, int ColIndex)
{
    // A text the cell cannot hold: nothing runs without it.
    if (error.number() == data_errors::kDataTooLong)
        refuseEntry(ColIndex);
    else
        ShowGridWriteError(*panel_.ui().dgrSQL, error);
}

void CriteriaGrid::dgrSQL_HeadClick(int ColIndex) { WidenColumnToCell(*panel_.ui().dgrSQL, ColIndex); }

void CriteriaGrid::dgrSQL_KeyDown(int KeyCode, int)
{
    if (KeyCode == ui::vbKeyDown || KeyCode == ui::vbKeyPageDown) panel_.form().mGridKeyNav = true;
}

}  // namespace tvl::panel
