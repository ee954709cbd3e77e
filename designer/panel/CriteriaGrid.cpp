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

// A refused value stays in its cell as typed, marked, and no statement is written while it is
// there (the clause writer refuses it too): the user edits or clears it. A text that is not a
// condition at all (a calculated field's expression), holds a comment or a second statement, or
// is not valid text, goes back as before.
bool staysAsTyped(const TypedCriterion& typed, const QString& text)
{
    const bool kept = typed.outcome == TypedOutcome::ValueRefused || typed.outcome == TypedOutcome::Unclosed;
    return kept && text.isValidUtf16() && !text.contains(QChar(0));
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

void CriteriaGrid::dgrSQL_BeforeColUpdate(int, const QVariant& OldValue, bool&)
{
    panel_.form().mOldCellValue = textOf(OldValue);
    const RecordsetPtr rs = panel_.ui().dgrSQL->DataSource();
    recordsBeforeEdit_ = rs ? rs->RecordCount() : -1;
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
    if (typed.changesCell() && typed.text != g.gCriteriaText) {
        if (const Status s = writeCurrentRecord(ColIndex, typed.text); s.failed()) {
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
                const QString text = refused ? g.gCriteriaText : typed.text;
                const Status s =
                    rs ? rows::addRow(*rs, {{ColIndex, text}}) : errors::noCurrentRecordAt(QStringLiteral("dgrSQL"));
                if (s.failed())
                    dgrSQL_Error(s);
                else
                    reopen();
            }
        } else if (const Status s = grid->setColumnValue(ColIndex, g.gCriteriaText); s.failed()) {
            dgrSQL_Error(s);
        } else {
            recordsBeforeEdit_ = -1;
            dgrSQL_AfterColUpdate(ColIndex);
        }
    }
    g.gCriteriaText.clear();
    panel_.SetCriteriaCellButtons();
}

void CriteriaGrid::dgrSQL_Error(const Status& DataError) { ShowGridWriteError(*panel_.ui().dgrSQL, DataError); }

void CriteriaGrid::dgrSQL_HeadClick(int ColIndex) { WidenColumnToCell(*panel_.ui().dgrSQL, ColIndex); }

void CriteriaGrid::dgrSQL_KeyDown(int KeyCode, int)
{
    if (KeyCode == ui::vbKeyDown || KeyCode == ui::vbKeyPageDown) panel_.form().mGridKeyNav = true;
}

}  // namespace tvl::panel
