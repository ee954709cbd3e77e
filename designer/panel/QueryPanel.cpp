#include "designer/panel/QueryPanel.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/panel/ClauseModes.h"
#include "designer/panel/CriteriaGrid.h"
#include "designer/panel/ModelEditCommands.h"
#include "designer/panel/CriterionCommit.h"
#include "designer/panel/CriterionEntry.h"
#include "designer/panel/QueryReset.h"
#include "designer/panel/GroupOrderCommit.h"
#include "designer/panel/ValueSearch.h"
#include "designer/panel/rules/PanelOperators.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/sqlgen/RefusedCells.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/sqlgen/SqlViewState.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/WindowLock.h"

#include <QGroupBox>
#include <QSignalBlocker>
#include <utility>

namespace tvl::panel {

namespace {

// Fills the Query Fields lines for the clause mode in front from the lines shown before; the
// WHERE and ORDER lines that are still current are taken as they stand. The lines shown are
// taken over and let go here, not held while the window is written.
void refillQueryFields(sqlgen::SqlViewState& v, QStringList shown, bool linesCurrent)
{
    if (linesCurrent && v.optQuery != sqlgen::cmGroup)
        v.lstSelectedFields = std::move(shown);
    else if (v.optQuery == sqlgen::cmGroup)
        sqlgen::FillGroupQueryFields(sqlgen::QueryFieldsInput::fromGlobals(G()), v, shown);
    else
        sqlgen::FillQueryFields(sqlgen::QueryFieldsInput::fromGlobals(G()), v, shown);
}

}  // namespace

QueryPanel::QueryPanel(window::DesignerUi& ui, window::DesignerFormState& form, PanelHost& host)
    : ui_(ui), form_(form), host_(host)
{
    modes_ = std::make_unique<ClauseModes>(*this);
    entry_ = std::make_unique<CriterionEntry>(*this);
    commit_ = std::make_unique<CriterionCommit>(*this);
    groupOrder_ = std::make_unique<GroupOrderCommit>(*this);
    valueSearch_ = std::make_unique<ValueSearch>(*this);
    grid_ = std::make_unique<CriteriaGrid>(*this);
    edits_ = std::make_unique<ModelEditCommands>(*this);
    reset_ = std::make_unique<QueryReset>(*this);
}

QueryPanel::~QueryPanel() = default;

void QueryPanel::connect()
{
    // Direct connections: each handler runs inside the setter or the user's action that causes it.
    for (int i = 0; i < int(ui_.optQuery.size()); ++i)
        QObject::connect(
            ui_.optQuery[size_t(i)], &ui::OptionButton::Click, ui_.optQuery[size_t(i)],
            [this, i] { modes_->optQuery_Click(i); }, Qt::DirectConnection);
    QObject::connect(
        ui_.lstSelectedFields, &ui::ListBox::Click, ui_.lstSelectedFields,
        [this] { modes_->lstSelectedFields_Click(); }, Qt::DirectConnection);
    QObject::connect(
        ui_.lstOperands, &ui::ListBox::Click, ui_.lstOperands, [this] { entry_->lstOperands_Click(); },
        Qt::DirectConnection);
    // A pick from a value box's list runs only its change handling.
    for (auto signal : {&ui::ComboBox::Change, &ui::ComboBox::Click}) {
        QObject::connect(
            ui_.cmbAvailableValues1, signal, ui_.cmbAvailableValues1, [this] { entry_->cmbAvailableValues1_Change(); },
            Qt::DirectConnection);
        QObject::connect(
            ui_.cmbAvailableValues2, signal, ui_.cmbAvailableValues2, [this] { entry_->cmbAvailableValues2_Change(); },
            Qt::DirectConnection);
    }
    QObject::connect(
        ui_.cmdCommit, &ui::CommandButton::Click, ui_.cmdCommit, [this] { commit_->cmdCommit_Click(); },
        Qt::DirectConnection);
    QObject::connect(
        ui_.cmdFieldValues, &ui::CommandButton::Click, ui_.cmdFieldValues,
        [this] { valueSearch_->cmdFieldValues_Click(); }, Qt::DirectConnection);
    QObject::connect(
        ui_.cmdStopValueSearch, &ui::CommandButton::Click, ui_.cmdStopValueSearch,
        [this] { valueSearch_->cmdStopValueSearch_Click(); }, Qt::DirectConnection);
    setValueSearchWired(true);
    grid_->connect();
    edits_->connect();
    reset_->connect();
}

int QueryPanel::clauseMode() const
{
    for (int i = 0; i < int(ui_.optQuery.size()); ++i)
        if (ui_.optQuery[size_t(i)] && ui_.optQuery[size_t(i)]->Value()) return i;
    return sqlgen::cmWhere;
}

QString QueryPanel::clauseCaption() const
{
    const ui::OptionButton* o = ui_.optQuery[size_t(clauseMode())];
    return o ? o->text() : QString();
}

bool QueryPanel::valueSearchAvailable() const
{
    return G().gAllowValueSearch && valueSearchWired_ && !valueSearch_->running();
}

void QueryPanel::enableValueSearchButton()
{
    if (!ui_.cmdFieldValues) return;
    const QString entry = ui_.lstOperands ? ui_.lstOperands->Text() : QString();
    const WhereOperator* op = FindWhereOperator(entry);
    const bool takesValues = !entry.isEmpty() && (!op || op->values > 0);
    ui_.cmdFieldValues->setEnabled(clauseMode() == sqlgen::cmWhere && takesValues && valueSearchAvailable());
}

void QueryPanel::clearPendingCriterion()
{
    if (ui_.lstSelectedFields) ui_.lstSelectedFields->Clear();
    if (ui_.txtWhereCriteria) ui_.txtWhereCriteria->setText(QString());
    form_.mCurrentField.clear();
    // The operator list keeps the mode's entries; only the choice goes. The panel is being reset
    // as a whole, so the lists' and boxes' own handlers do not run for these changes.
    if (ui_.lstOperands) {
        const QSignalBlocker block(ui_.lstOperands);
        (void)ui_.lstOperands->setListIndex(-1);
        ui_.lstOperands->setEnabled(false);
    }
    for (ui::ComboBox* c : {ui_.cmbAvailableValues1, ui_.cmbAvailableValues2}) {
        if (!c) continue;
        const QSignalBlocker block(c);
        (void)c->setText(QString());
        c->setToolTip(QString());
        c->setEnabled(false);
    }
    if (ui_.cmdFieldValues) ui_.cmdFieldValues->setEnabled(false);
}

void QueryPanel::lockWindow(bool lock)
{
    // Unfrozen, nothing is frozen; a freeze that an earlier handler left is still released.
    if (unfrozen_ > 0 && (lock || !ui::lockedWindow())) return;
    host_.LockWindow(lock);
}

void QueryPanel::cmdSQLView_Click()
{
    DesignerGlobalDeclarations& g = G();
    lockWindow(true);
    ui::setMousePointer(ui::vbHourglass);
    // The Query Fields list is emptied with the pending criterion and filled again below: the lines
    // it showed serve the refill where they still stand, instead of each being written anew.
    QStringList shown = ui_.lstSelectedFields ? ui_.lstSelectedFields->ListItems() : QStringList();
    clearPendingCriterion();
    if (ui_.txtSQL && ui_.txtSQL->textLength() > 0) {
        ui_.cmdRunQuery[0]->setEnabled(true);
        ui_.cmdCreateView->setEnabled(true);
    } else if (ui_.cmdCreateView) {
        ui_.cmdCreateView->setEnabled(false);
    }
    const auto criteriaVersion = [&g] {
        const auto of = [](const RecordsetPtr& rs) { return rs ? rs->RowsVersion() : quint64(0); };
        return std::pair{of(g.rsWhere.peek()), of(g.rsHaving.peek())};
    };
    const auto before = criteriaVersion();
    sqlgen::PurgeEmptyCriteriaRows(G().rsWhere(), G().rsHaving());
    // Empty rows taken away change the criteria: the texts follow even when they were current.
    const bool rebuild = textsCurrent_ == 0 || criteriaVersion() != before;
    if (rebuild) ++fullRebuilds_;
    const bool linesCurrent = queryFieldsCurrent_ > 0;
    host_.runGenerator([rebuild, linesCurrent, &shown](sqlgen::SqlViewState& v) {
        refillQueryFields(v, std::move(shown), linesCurrent);
        // Current clause texts are only assembled again: the statements then decide Execute and
        // the targets' controls after the text check above, as a full rebuild would.
        if (rebuild)
            sqlgen::RebuildAllSQL(G(), v);
        else
            sqlgen::AssembleAllStatements(G(), v);
    });
    const bool andOr = !g.gWhereClause.isEmpty();
    if (ui_.fraAndOr) ui_.fraAndOr->setEnabled(andOr);
    for (ui::OptionButton* o : ui_.optAndOr)
        if (o) o->setEnabled(andOr);
    if (!StatusShowsBusyState()) ui::setMousePointer(ui::vbDefault);
    for (ui::CommandButton* b : ui_.cmdEditSQL)
        if (b) b->setEnabled(g.gAllowManualSQLEdit);
    if (ui_.chkDistinct) ui_.chkDistinct->setVisible(g.gAllowDistinct);
    if (ui_.cmdSQLView) ui_.cmdSQLView->hide();
    BindCriteriaGrid();
    lockWindow(false);
}

RecordsetPtr QueryPanel::criteriaRecordset() const
{
    DesignerGlobalDeclarations& g = G();
    return g.rsWhere();
}

void QueryPanel::BindCriteriaGrid()
{
    if (!ui_.dgrSQL) return;
    DesignerGlobalDeclarations& g = G();
    const RecordsetPtr rs = criteriaRecordset();
    if (!rs) return;
    ui_.dgrSQL->setAllowUpdate(true);
    g.gEditMode = QStringLiteral("Where");
    const bool hasRows = rows::hasRows(rs);
    if (hasRows) (void)rs->MoveFirst();
    // The same recordset with the same columns keeps the layout the user has (hidden columns,
    // widths set by a header click).
    if (!ui_.dgrSQL->showRecordset(rs)) return;
    markRefusedCells();
    SetCriteriaCellButtons();
    // An empty grid always returns to showing every column.
    if (!hasRows && ui_.cmdHideFields[1] && !ui_.cmdHideFields[1]->isHidden()) {
        form_.mShowAllFields = true;
        ui_.cmdHideFields[0]->show();
        ui_.cmdHideFields[1]->hide();
        for (int c = 0; c < ui_.dgrSQL->ColumnCount(); ++c) ui_.dgrSQL->setColumnVisible(c, true);
    }
    if (!form_.mShowAllFields) cmdHideFields_Click(0);
}

void QueryPanel::markRefusedCells()
{
    // Only a clause the writer could not write holds a refused cell.
    QHash<QPair<int, int>, QString> notes;
    if (form_.mWhereBuildFailed || form_.mHavingBuildFailed)
        for (const sqlgen::RefusedCell& c : sqlgen::RefusedCriteriaCells(G()))
            notes.insert({c.row, c.column}, c.reason);
    ui_.dgrSQL->model()->setCellNotes(notes);
}

void QueryPanel::SetCriteriaCellButtons() { ui_.dgrSQL->setColumnButtons(true); }

void QueryPanel::cmdHideFields_Click(int Index)
{
    if (!ui_.dgrSQL) return;
    ui_.dgrSQL->hide();
    const RecordsetPtr rs = ui_.dgrSQL->DataSource();
    if (Index == 0) {
        form_.mShowAllFields = false;
        // A column stays shown exactly when some row holds a criterion in it; a column hidden
        // earlier that has since received one comes back. Without rows nothing is hidden yet.
        const Result<tvl::CriteriaGrid> grid = ReadCriteria(rs);
        if (grid.isOk() && !grid.value().rows.empty()) {
            const tvl::CriteriaGrid& g = grid.value();
            for (int c = 0; c < ui_.dgrSQL->ColumnCount() && c < g.columns.size(); ++c) {
                bool filled = false;
                for (const auto& row : g.rows)
                    if (size_t(c) < row.size() && IsFilled(row[size_t(c)])) filled = true;
                ui_.dgrSQL->setColumnVisible(c, filled);
            }
            (void)rs->MoveFirst();
            ui_.cmdHideFields[0]->hide();
            ui_.cmdHideFields[1]->show();
        }
    } else if (Index == 1) {
        ui_.cmdHideFields[0]->show();
        ui_.cmdHideFields[1]->hide();
        form_.mShowAllFields = true;
        for (int c = 0; c < ui_.dgrSQL->ColumnCount(); ++c) ui_.dgrSQL->setColumnVisible(c, true);
        (void)ui_.dgrSQL->ReBind();
        SetCriteriaCellButtons();
    }
    ui_.dgrSQL->show();
    if (!StatusShowsBusyState()) ui::setMousePointer(ui::vbDefault);
}

void QueryPanel::cmdEditWhere_Click()
{
    if (!ui_.dgrSQL) return;
    ui_.dgrSQL->hide();
    if (form_.mSkipTabSwitch)
        form_.mSkipTabSwitch = false;
    else if (ui_.TabSQL)
        (void)ui_.TabSQL->setTab(sqlgen::kCriteriaTab);
    ui::setMousePointer(ui::vbHourglass);
    if (ui_.cmdCommit) ui_.cmdCommit->setEnabled(false);
    if (ui_.txtWhereCriteria) ui_.txtWhereCriteria->setText(QString());
    if (ui_.lstOperands) ui_.lstOperands->setToolTip(QString());
    form_.mCurrentField.clear();
    cmdSQLView_Click();
    ui_.dgrSQL->hide();
    lockWindow(true);
    const bool values = ui_.lstOperands && ui_.lstOperands->ListIndex() >= 0;
    for (ui::ComboBox* c : {ui_.cmbAvailableValues1, ui_.cmbAvailableValues2})
        if (c) c->setEnabled(values);
    // cmdSQLView_Click has just rebuilt every text from this same model and bound the grid to it
    // (editable, cell buttons, hidden columns re-applied): doing both again would change nothing.
    if (ui_.chkDistinct) ui_.chkDistinct->hide();
    if (!StatusShowsBusyState()) ui::setMousePointer(ui::vbDefault);
    ui_.dgrSQL->show();
    lockWindow(false);
}

}  // namespace tvl::panel
