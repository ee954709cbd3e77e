/*
 * Runs the Select Fields tab, keeping the available and output field lists in step with the
 * selected tables and with the shared collections in G(). LoadFieldCollections sets gQueryFields
 * to the fields of the selected tables and copies it into gSelectedFields. FillAvailableFields
 * then trims the output list against that copy, leaving in gSelectedFields only the fields not yet
 * output, which fill the available list. CollectSelectedFields later replaces gSelectedFields with
 * the output list in order. Button presses and double clicks go through moveChosenField or
 * moveAllFields, and both end in refreshUpDown so the up and down buttons follow the chosen output
 * entry.
 */
#include "designer/window/FieldSelectionTab.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/widgets/DesignerTabs.h"
#include "designer/window/JoinBuildingTab.h"
#include "designer/window/ListMoveButtons.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabStrip.h"

namespace tvl::window {

void FieldSelectionTab::connect()
{
    DesignerUi& ui = form_.ui();
    QObject::connect(ui.cmdPMWFieldRight, &ui::CommandButton::Click, &form_, [this] { cmdPMWFieldRight_Click(); });
    QObject::connect(ui.cmdPMWFieldRightAll, &ui::CommandButton::Click, &form_,
                     [this] { cmdPMWFieldRightAll_Click(); });
    QObject::connect(ui.cmdPMWFieldLeft, &ui::CommandButton::Click, &form_, [this] { cmdPMWFieldLeft_Click(); });
    QObject::connect(ui.cmdPMWFieldLeftAll, &ui::CommandButton::Click, &form_, [this] { cmdPMWFieldLeftAll_Click(); });
    // Button 0 moves the chosen output field up one place and button 1 moves it down; each lambda
    // captures its own index.
    for (int i = 0; i < 2; ++i)
        QObject::connect(ui.cmdUpDown[size_t(i)], &ui::CommandButton::Click, &form_, [this, i] { cmdUpDown_Click(i); });
    QObject::connect(
        ui.lstPMWFieldFrom, &ui::ListBox::Click, &form_, [this] { lstPMWFieldFrom_Click(); }, Qt::DirectConnection);
    QObject::connect(
        ui.lstPMWFieldTo, &ui::ListBox::Click, &form_, [this] { lstPMWFieldTo_Click(); }, Qt::DirectConnection);
    // While mTablesChanged is set, a double click moves nothing, just as the list clicks then
    // leave the move buttons alone.
    QObject::connect(ui.lstPMWFieldFrom, &ui::ListBox::DblClick, &form_, [this] {
        if (!form_.formState().mTablesChanged) cmdPMWFieldRight_Click();
    });
    QObject::connect(ui.lstPMWFieldTo, &ui::ListBox::DblClick, &form_, [this] {
        if (!form_.formState().mTablesChanged) cmdPMWFieldLeft_Click();
    });
}

void FieldSelectionTab::LoadFieldCollections()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = form_.ui();
    // Only with table selection is gSelectedTables rebuilt from the chosen-tables list; otherwise
    // the existing collection is used as it is.
    if (g.gAllowTableSelection) {
        auto tables = std::make_shared<TextCollection>();
        for (int i = 0; i < ui.lstPMWTableTo->ListCount(); ++i) (void)tables->Add(ui.lstPMWTableTo->List(i));
        g.gSelectedTables = tables;
    }
    g.gQueryFields = g.gFields->FieldsOfTables(*g.gSelectedTables());
    // gQueryFields already holds the empty result here, while gSelectedFields and both lists keep
    // their earlier contents.
    if (g.gQueryFields()->Count() == 0) {
        ui::MsgBox(QStringLiteral("No Fields exist in Field Collection relating to the selected table"),
                   ui::vbInformation, QStringLiteral("No Fields"), &form_);
        ui.TabDesigner->setTab(kTablesTab);
        for (int t = kFieldsTab; t <= kResultsTab; ++t) ui.TabDesigner->setTabEnabled(t, false);
        return;
    }
    // The second result is a copy of the first (the same names, keyed by name): it shares their
    // entries until FillAvailableFields takes the output fields out of it.
    g.gSelectedFields = std::make_shared<TextCollection>(*g.gQueryFields());
    FillAvailableFields();
    form_.joinTab().ResetJoinLists();
}

void FieldSelectionTab::CollectSelectedFields()
{
    DesignerUi& ui = form_.ui();
    auto fields = std::make_shared<TextCollection>();
    for (int i = 0; i < ui.lstPMWFieldTo->ListCount(); ++i) (void)fields->Add(ui.lstPMWFieldTo->List(i));
    G().gSelectedFields = fields;
}

void FieldSelectionTab::FillAvailableFields()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = form_.ui();
    TextCollection& available = *g.gSelectedFields();
    ui.lstPMWFieldFrom->Clear();
    if (ui.lstPMWFieldTo->ListCount() > 0) {
        (void)ui.lstPMWFieldTo->setListIndex(0);
        // n advances only past kept entries, because a removal shifts the next entry into slot n.
        // Example: output [A, X, B] against available {A, B, C} keeps A, drops X, keeps B, and
        // leaves {C} for the available list.
        int n = 0;
        while (n < ui.lstPMWFieldTo->ListCount()) {
            const QString name = ui.lstPMWFieldTo->List(n);
            if (available.Remove(name)) {
                // The last output entry was kept, so stopping here leaves it chosen.
                if (n + 1 >= ui.lstPMWFieldTo->ListCount()) break;
                (void)ui.lstPMWFieldTo->setListIndex(++n);
            } else {
                (void)ui.lstPMWFieldTo->RemoveItem(n);
                // The removal emptied the list or took its last entry, so nothing is left to
                // check.
                if (ui.lstPMWFieldTo->ListCount() == 0 || n >= ui.lstPMWFieldTo->ListCount()) break;
                (void)ui.lstPMWFieldTo->setListIndex(n);
            }
        }
    }
    // Nothing is chosen in the refilled available list yet, so only the all-fields move to the
    // output is offered.
    if (available.Count() > 0) {
        ui.lstPMWFieldFrom->AddItems(available.values());
        ui.cmdPMWFieldRightAll->setEnabled(true);
        ui.cmdPMWFieldLeft->setEnabled(false);
        ui.cmdPMWFieldRight->setEnabled(false);
        ui.cmdPMWFieldLeftAll->setEnabled(false);
    } else {
        ui.lstPMWFieldFrom->Clear();
        // With no table chosen, no output field can remain either.
        if (ui.lstPMWTableTo->ListCount() == 0) ui.lstPMWFieldTo->Clear();
        for (ui::CommandButton* b :
             {ui.cmdPMWFieldRight, ui.cmdPMWFieldRightAll, ui.cmdPMWFieldLeft, ui.cmdPMWFieldLeftAll})
            b->setEnabled(false);
    }
}

void FieldSelectionTab::refreshUpDown()
{
    DesignerUi& ui = form_.ui();
    // An output list with a chosen text has its up and down buttons set by the click handler from
    // the index; otherwise both are turned off.
    if (!ui.lstPMWFieldTo->Text().isEmpty())
        lstPMWFieldTo_Click();
    else
        for (ui::CommandButton* b : ui.cmdUpDown) b->setEnabled(false);
}

namespace {

// The lists and buttons of one direction of the moves.
struct MoveSide {
    ui::ListBox* source;
    ui::ListBox* target;
    ui::CommandButton* single;     // moves the chosen entry of `source`
    ui::CommandButton* sourceAll;  // moves every entry of `source`
    ui::CommandButton* targetAll;  // moves every entry of `target` back
};

// The all-button of the opposite direction becomes targetAll, so one routine can re-enable the way
// back after either move.
MoveSide sideOf(DesignerUi& ui, bool towardsOutput)
{
    if (towardsOutput)
        return {ui.lstPMWFieldFrom, ui.lstPMWFieldTo, ui.cmdPMWFieldRight, ui.cmdPMWFieldRightAll,
                ui.cmdPMWFieldLeftAll};
    return {ui.lstPMWFieldTo, ui.lstPMWFieldFrom, ui.cmdPMWFieldLeft, ui.cmdPMWFieldLeftAll, ui.cmdPMWFieldRightAll};
}

}  // namespace

void FieldSelectionTab::moveChosenField(Towards towards)
{
    const bool towardsOutput = towards == Towards::Output;
    const MoveSide s = sideOf(form_.ui(), towardsOutput);
    // n is -1 when no entry is chosen, and then nothing moves.
    const int n = s.source->ListIndex();
    const bool moved = s.source->ListCount() > 0 && n >= 0;
    if (moved) {
        s.target->AddItem(s.source->List(n));
        (void)s.source->RemoveItem(n);
    }
    // Rightwards the buttons follow even when nothing was chosen, so a press on an emptied
    // available list turns its buttons off and the way back on; back, as on the table tab, they
    // follow a move only and a press without a chosen output field changes no button.
    if (moved || towardsOutput) FollowSingleMove(s.source, n, s.single, s.sourceAll, s.targetAll);
    refreshUpDown();
}

void FieldSelectionTab::moveAllFields(Towards towards)
{
    const MoveSide s = sideOf(form_.ui(), towards == Towards::Output);
    QStringList names;
    for (int i = 0; i < s.source->ListCount(); ++i) names << s.source->List(i);
    // The moved names keep their source order and follow the entries already in the target.
    s.target->AddItems(names);
    s.source->Clear();
    FollowMoveAll(s.sourceAll, s.single, s.targetAll);
    refreshUpDown();  // after all fields went back the output list is empty: both buttons off
}

void FieldSelectionTab::cmdPMWFieldRight_Click() { moveChosenField(Towards::Output); }

void FieldSelectionTab::cmdPMWFieldRightAll_Click() { moveAllFields(Towards::Output); }

void FieldSelectionTab::cmdPMWFieldLeft_Click() { moveChosenField(Towards::Available); }

void FieldSelectionTab::cmdPMWFieldLeftAll_Click() { moveAllFields(Towards::Available); }

void FieldSelectionTab::cmdUpDown_Click(int Index)
{
    // Any other index is ignored.
    if (Index != 0 && Index != 1) return;
    DesignerUi& ui = form_.ui();
    const int n = ui.lstPMWFieldTo->ListIndex();
    const int to = Index == 0 ? n - 1 : n + 1;
    // Moves past either end are dropped. For example, n = 0 with Index 0 gives to = -1, and n = 2
    // with Index 1 in a list of three gives to = 3.
    if (n < 0 || to < 0 || to >= ui.lstPMWFieldTo->ListCount()) return;
    const QString text = ui.lstPMWFieldTo->List(n);
    (void)ui.lstPMWFieldTo->RemoveItem(n);
    ui.lstPMWFieldTo->AddItem(text, to);
    (void)ui.lstPMWFieldTo->setListIndex(-1);
    (void)ui.lstPMWFieldTo->setListIndex(to);
}

void FieldSelectionTab::lstPMWFieldFrom_Click()
{
    DesignerUi& ui = form_.ui();
    // While the tables have changed, a click neither sets the tip nor enables any move.
    if (form_.formState().mTablesChanged) return;
    ui.lstPMWFieldFrom->setToolTip(ui.lstPMWFieldFrom->Text());
    ui.cmdPMWFieldRight->setEnabled(true);
    ui.cmdPMWFieldRightAll->setEnabled(true);
}

void FieldSelectionTab::lstPMWFieldTo_Click()
{
    DesignerUi& ui = form_.ui();
    if (!form_.formState().mTablesChanged) {
        ui.lstPMWFieldTo->setToolTip(ui.lstPMWFieldTo->Text());
        ui.cmdPMWFieldLeft->setEnabled(true);
        ui.cmdPMWFieldLeftAll->setEnabled(true);
    }
    // The up and down buttons follow the chosen entry even while mTablesChanged holds back the
    // move buttons.
    const int n = ui.lstPMWFieldTo->ListIndex();
    const int c = ui.lstPMWFieldTo->ListCount();
    if (n < 0) return;
    // Example: with three entries and n = 2, up is enabled and down is disabled.
    ui.cmdUpDown[0]->setEnabled(n > 0);
    ui.cmdUpDown[1]->setEnabled(n < c - 1);
}

}  // namespace tvl::window
