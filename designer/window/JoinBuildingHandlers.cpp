// Tab 1, Build Joins: picking the pair, the field pair and the join kind, Add Join, the operator
// drop-down over the joins grid and Remove Joins.
#include "designer/window/JoinBuildingTab.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/UIMessage.h"
#include "designer/join/JoinModel.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace tvl::window {

namespace {

// The form name passed to GetUIMessage for the JoinType and cmdResetJoins_Click messages.
const QString kForm = QStringLiteral("frmDesigner");

// The pair, the field pair and the join kind as the tab shows them.
join::JoinPick pickOf(const DesignerUi& ui)
{
    // The pick is read straight from the widgets, so it must be taken before a handler clears the
    // field-list selections. cmdAddJoin_Click calls it, through AddJoinRow and RecordJoinFields,
    // before setting the indexes to -1.
    return {ui.cmbJoinTables[0]->Text(), ui.cmbJoinTables[1]->Text(), ui.lstJoinFields[0]->Text(),
            ui.lstJoinFields[1]->Text(), ui.cmbJoinType->Text()};
}

}  // namespace

// Each table combo and field list is connected with its own index, 0 for From and 1 for To, so one
// handler serves both sides. With direct connections the handlers run inside the emitting call.
void JoinBuildingTab::connectJoinHandlers()
{
    DesignerUi& ui = form_.ui();
    for (int i = 0; i < 2; ++i) {
        QObject::connect(
            ui.cmbJoinTables[size_t(i)], &ui::ComboBox::Change, &form_, [this, i] { cmbJoinTables_Change(i); },
            Qt::DirectConnection);
        QObject::connect(
            ui.cmbJoinTables[size_t(i)], &ui::ComboBox::Click, &form_, [this, i] { cmbJoinTables_Click(i); },
            Qt::DirectConnection);
        QObject::connect(
            ui.lstJoinFields[size_t(i)], &ui::ListBox::Click, &form_, [this, i] { lstJoinFields_Click(i); },
            Qt::DirectConnection);
    }
    QObject::connect(
        ui.cmbJoinType, &ui::ComboBox::Change, &form_, [this] { cmbJoinType_Change(); }, Qt::DirectConnection);
    QObject::connect(
        ui.cmbJoinType, &ui::ComboBox::Click, &form_, [this] { cmbJoinType_Click(); }, Qt::DirectConnection);
    QObject::connect(ui.cmdAddJoin, &ui::CommandButton::Click, &form_, [this] { cmdAddJoin_Click(); });
    QObject::connect(ui.cmdResetJoins, &ui::CommandButton::Click, &form_, [this] { cmdResetJoins_Click(); });
    QObject::connect(
        ui.dgrJoins, &ui::DataGrid::ButtonClick, &form_, [this](int col) { dgrJoins_ButtonClick(col); },
        Qt::DirectConnection);
    QObject::connect(
        ui.lstJoinCompare, &ui::ListBox::Click, &form_, [this] { lstJoinCompare_Click(); }, Qt::DirectConnection);
    // Each split of the grid is its own QTableView, so every pane gets its own clicked connection.
    // The count of splits is read once, here.
    for (int i = 0; i < ui.dgrJoins->Splits(); ++i)
        QObject::connect(
            ui.dgrJoins->split(i), &QTableView::clicked, &form_, [this] { dgrJoins_Click(); }, Qt::DirectConnection);
}

void JoinBuildingTab::cmbJoinTables_Change(int Index)
{
    // The typed text is emptied and the lock disabled, so a pair can only come from picking.
    if (Index != 0 && Index != 1) return;
    DesignerUi& ui = form_.ui();
    (void)ui.cmbJoinTables[size_t(Index)]->setText(QString());
    ui.cmdlockTables->setEnabled(false);
}

// Picking a table clears both field lists, because fields chosen for the old pair no longer apply.
void JoinBuildingTab::cmbJoinTables_Click(int Index)
{
    if (Index != 0 && Index != 1) return;
    DesignerUi& ui = form_.ui();
    ui::ComboBox* from = ui.cmbJoinTables[0];
    ui::ComboBox* to = ui.cmbJoinTables[1];
    // A new From empties To's list first, so To never offers partners of the previous From.
    if (Index == 0) to->Clear();
    for (ui::ListBox* l : ui.lstJoinFields) l->Clear();
    // Both tables chosen enables the lock. Only From chosen opens To and fills it with
    // PartnerTables of From. No From closes To again.
    if (!from->Text().isEmpty() && !to->Text().isEmpty()) {
        ui.cmdlockTables->setEnabled(true);
    } else if (!from->Text().isEmpty()) {
        // The lock waits for a To table: a pair without one has nothing to join.
        ui.cmdlockTables->setEnabled(false);
        ui.fraJoinTableTo->setEnabled(true);
        to->setEnabled(true);
        to->Clear();
        for (const QString& t : join::PartnerTables(G(), from->Text())) to->AddItem(t);
    } else {
        ui.cmdlockTables->setEnabled(false);
        to->setEnabled(false);
        ui.fraJoinTableTo->setEnabled(false);
    }
    // Focus moves forward: from From to To when To is open, and from To to the lock button when it
    // is enabled.
    if (Index == 0) {
        if (to->isEnabled()) to->setFocus();
    } else if (ui.cmdlockTables->isEnabled()) {
        ui.cmdlockTables->setFocus();
    }
}

// Any typed change puts "=" back, so the symbol can only be picked.
void JoinBuildingTab::cmbJoinType_Change() { (void)form_.ui().cmbJoinType->setText(QStringLiteral("=")); }

void JoinBuildingTab::cmbJoinType_Click() { JoinType(); }

void JoinBuildingTab::JoinType()
{
    DesignerUi& ui = form_.ui();
    const QString from = ui.cmbJoinTables[0]->Text();
    const QString to = ui.cmbJoinTables[1]->Text();
    // A failed lookup yields an empty message with Count 0, which falls through to the built-in
    // texts below.
    const UIMessage msg = GetUIMessage(QStringLiteral("JoinType"), QVariant(0), kForm).valueOr({});
    // A stored JoinType message overrides the built-in texts. The tip becomes P1, the From table,
    // P2, the To table, then P3.
    if (msg.Count() > 0) {
        ui.cmbJoinType->setToolTip(UIMessagePart(msg, "P1") + from + UIMessagePart(msg, "P2") + to +
                                   UIMessagePart(msg, "P3"));
        return;
    }
    const QString symbol = ui.cmbJoinType->Text();
    QString tip;
    // Only "=" and ">=" have their own texts; any other symbol gets the all-records-from-both
    // text. Example: From A, To B with ">=" gives "Include [ALL RECORDS] from 'A' and [ONLY THOSE
    // RECORDS] from 'B' where the Joined Fields are [EQUAL]."
    if (symbol == QLatin1String("="))
        tip = QStringLiteral("[ONLY INCLUDE ROWS] where the Joined Fields from '") + from + QStringLiteral("' ") +
              QStringLiteral("are [EQUAL] to the Fields from '") + to + QStringLiteral("'");
    else if (symbol == QLatin1String(">="))
        tip = QStringLiteral("Include [ALL RECORDS] from '") + from + QStringLiteral("' ") +
              QStringLiteral("and [ONLY THOSE RECORDS] from '") + to +
              QStringLiteral("' where the Joined Fields are [EQUAL].");
    else
        tip = QStringLiteral("Include [ALL RECORDS] from '") + from + QStringLiteral("' ") +
              QStringLiteral("and [ALL RECORDS] from '") + to + QStringLiteral("'");
    ui.cmbJoinType->setToolTip(tip);
}

void JoinBuildingTab::MatchJoinFields()
{
    DesignerUi& ui = form_.ui();
    QStringList fromFields, toFields;
    for (int i = 0; i < ui.lstJoinFields[0]->ListCount(); ++i) fromFields << ui.lstJoinFields[0]->List(i);
    for (int i = 0; i < ui.lstJoinFields[1]->ListCount(); ++i) toFields << ui.lstJoinFields[1]->List(i);
    // MatchFieldPair gets both field lists and the To table's name and returns an index for each
    // list.
    const auto [f, t] = join::MatchFieldPair(fromFields, ui.cmbJoinTables[1]->Text(), toFields);
    // A negative From index means no pair matched, and the lists keep their current selections.
    if (f < 0) return;
    (void)ui.lstJoinFields[0]->setListIndex(f);
    (void)ui.lstJoinFields[1]->setListIndex(t);
}

void JoinBuildingTab::lstJoinFields_Click(int Index)
{
    if (Index != 0 && Index != 1) return;
    DesignerUi& ui = form_.ui();
    // Add Join is only enabled while both lists have a field chosen. Otherwise focus goes to the
    // join kind when it can be picked.
    if (ui.lstJoinFields[0]->Text().isEmpty() || ui.lstJoinFields[1]->Text().isEmpty()) {
        ui.cmdAddJoin->setEnabled(false);
        if (ui.cmbJoinType->isEnabled()) ui.cmbJoinType->setFocus();
    } else {
        ui.cmdAddJoin->setEnabled(true);
        ui.cmdAddJoin->setFocus();
    }
    // The clicked list's tool tip shows its chosen field.
    ui.lstJoinFields[size_t(Index)]->setToolTip(ui.lstJoinFields[size_t(Index)]->Text());
}

void JoinBuildingTab::cmdAddJoin_Click()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = form_.ui();
    // AddJoinRow receives the pick as the widgets show it. On failure its description is shown and
    // nothing else on the tab changes.
    if (Status s = join::AddJoinRow(g, pickOf(ui)); s.failed()) {
        ui::MsgBox(QStringLiteral("Error : ") + s.description(), ui::vbCritical, form_.windowTitle(), &form_);
        return;
    }
    ui.cmdResetJoins->setEnabled(true);
    (void)ui.dgrJoins->setDataSource(g.rsJoins());
    SetJoinGridWidths();
    // This must run before the selections are cleared below, because it removes the selected
    // fields from the lists.
    RecordJoinFields();
    BuildJoinChain();
    // With no field selected, the next condition has to be picked anew.
    for (ui::ListBox* l : ui.lstJoinFields) (void)l->setListIndex(-1);
    // The join kind of a locked pair is fixed by its first condition.
    ui.cmbJoinType->setEnabled(false);
    ui.cmbJoinType->setToolTip(QString());
    ui.cmdlockTables->setFocus();
}

void JoinBuildingTab::RecordJoinFields()
{
    DesignerUi& ui = form_.ui();
    // The model records the pair's fields before they are taken out of the lists.
    join::RecordJoinFields(G(), pickOf(ui));

    // A field serves at most once in the conditions of a pair.
    for (ui::ListBox* l : ui.lstJoinFields)
        if (l->ListIndex() >= 0) (void)l->RemoveItem(l->ListIndex());
}

void JoinBuildingTab::cmdResetJoins_Click()
{
    DesignerUi& ui = form_.ui();
    const UIMessage msg = GetUIMessage(QStringLiteral("cmdResetJoins_Click"), QVariant(), kForm).valueOr({});
    const QString prompt =
        msg.Count() > 0 ? UIMessagePart(msg, "P1") : QStringLiteral("Are you sure that you want to remove all Joins ?");
    const QString title = msg.Count() > 0 ? UIMessagePart(msg, "Title") : QStringLiteral("Remove Table Joins");
    // vbDefaultButton2 makes No the default, so Enter alone does not remove the joins. Any answer
    // other than Yes leaves the joins in place.
    if (ui::MsgBox(prompt, ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2, title, &form_) != ui::vbYes) return;
    ClearJoins();
    // Setting Tag to Locked makes the click below take its unlock branch, whatever state the pair
    // was in.
    ui.cmdlockTables->setProperty("Tag", join::TagOf(join::PairLock::Locked));
    cmdlockTables_Click();
    // Rebuilding the chain with no joins left empties the join text and re-decides whether tabs 2
    // to 4 stay open.
    BuildJoinChain();
    (void)ui.cmbJoinType->setText(QStringLiteral("="));
}

void JoinBuildingTab::dgrJoins_ButtonClick(int /*ColIndex*/)
{
    DesignerUi& ui = form_.ui();
    ui::ListBox* list = ui.lstJoinCompare;
    // The button works as a toggle: a second press closes the open list.
    if (list->isVisible()) {
        list->hide();
        return;
    }
    ui::DataGrid* grid = ui.dgrJoins;
    const int row = grid->Row();
    QTableView* pane = grid->split(0);
    // Nothing opens without a current row or a first pane to place the list against.
    if (row < 0 || !pane) return;
    constexpr int kCompare = 4;
    // Header and row positions are relative to the viewport. Mapping the viewport's origin into
    // the list's parent turns them into the parent's coordinates.
    const QPoint cells = pane->viewport()->mapTo(list->parentWidget(), QPoint(0, 0));
    const int left = cells.x() + pane->horizontalHeader()->sectionViewportPosition(kCompare);
    const int rowTop = cells.y() + pane->rowViewportPosition(row);
    int top = rowTop + pane->rowHeight(row);
    // Below the row when the frame has room for the whole list, else above it, so no operator is
    // cut off by the frame's edge.
    if (top + list->height() > list->parentWidget()->height()) top = std::max(0, rowTop - list->height());
    list->setGeometry(left, top, pane->columnWidth(kCompare), list->height());
    // The list opens without a choice, so any operator picked, even the one shown, runs its click.
    placingCompareList_ = true;
    (void)list->setListIndex(-1);
    placingCompareList_ = false;
    list->show();
    list->raise();
}

void JoinBuildingTab::lstJoinCompare_Click()
{
    // Runs nothing while dgrJoins_ButtonClick is resetting the list's choice.
    if (placingCompareList_) return;
    DesignerUi& ui = form_.ui();
    const QString op = ui.lstJoinCompare->Text();
    if (op.isEmpty()) return;
    (void)ui.dgrJoins->setColumnValue(4, op);
    ui.lstJoinCompare->hide();
    BuildJoinChain();
}

void JoinBuildingTab::dgrJoins_Click()
{
    DesignerUi& ui = form_.ui();
    // A click in any pane closes the operator list and disables the Asc and Desc buttons.
    ui.lstJoinCompare->hide();
    ui.cmdAsc->setEnabled(false);
    ui.cmdDesc->setEnabled(false);
}

}  // namespace tvl::window
