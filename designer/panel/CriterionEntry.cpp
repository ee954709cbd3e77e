#include "designer/panel/CriterionEntry.h"

#include "core/widgets/DesignerTabs.h"
#include "designer/panel/QueryPanel.h"
#include "designer/panel/rules/PanelOperators.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"

namespace tvl::panel {

namespace {

// A value box holds a value: a text, or an entry picked from its list (the empty text too).
bool holdsValue(const ui::ComboBox* box) { return !box->Text().isEmpty() || box->PickedValue(); }

}  // namespace

void CriterionEntry::lstOperands_Click()
{
    window::DesignerUi& ui = panel_.ui();
    const QString entry = ui.lstOperands->Text();
    // AND/OR joins WHERE criteria: only a WHERE operator the user chooses proposes its default. A
    // list left with nothing chosen (the tab left for the results) and the GROUP and ORDER
    // entries keep the user's choice.
    if (panel_.form().mFieldCriteriaCount > 0 && !entry.isEmpty() && panel_.clauseMode() == sqlgen::cmWhere)
        SetDefaultAndOr();
    if (!entry.isEmpty()) {
        if (panel_.clauseMode() != sqlgen::cmWhere) {
            ui.cmdCommit->setEnabled(true);
            ui.lstOperands->setToolTip(QString());
        } else {
            const WhereOperator* op = FindWhereOperator(entry);
            const int values = op ? op->values : 1;
            if (values == 2) {
                ui.cmbAvailableValues1->setEnabled(true);
                ui.cmbAvailableValues2->setEnabled(true);
                ui.cmdCommit->setEnabled(false);
                if (panel_.valueSearchAvailable()) ui.cmdFieldValues->setEnabled(true);
            } else if (values == 0) {
                ui.cmdCommit->setEnabled(true);
                ui.cmbAvailableValues1->setEnabled(false);
                ui.cmbAvailableValues2->setEnabled(false);
                ui.cmdFieldValues->setEnabled(false);
                (void)ui.cmbAvailableValues2->setText(QString());
                (void)ui.cmbAvailableValues1->setText(QString());
            } else {
                ui.cmbAvailableValues1->setEnabled(true);
                ui.cmbAvailableValues2->setEnabled(false);
                ui.cmdCommit->setEnabled(holdsValue(ui.cmbAvailableValues1));
                if (panel_.valueSearchAvailable()) ui.cmdFieldValues->setEnabled(true);
                (void)ui.cmbAvailableValues2->setText(QString());
            }
            ui.lstOperands->setToolTip(op ? QString(op->word) : QString());
        }
    }
    // The value 1 handling runs last and so decides the commit button.
    cmbAvailableValues1_Change();
    ShowCriterionPreview();
}

void CriterionEntry::cmbAvailableValues1_Change()
{
    window::DesignerUi& ui = panel_.ui();
    ui.cmbAvailableValues1->setToolTip(ui.cmbAvailableValues1->Text());
    ui.cmdCommit->setEnabled(CommitAfterValue1(ui.lstOperands->Text(), holdsValue(ui.cmbAvailableValues1),
                                               holdsValue(ui.cmbAvailableValues2)));
    ShowCriterionPreview();
}

void CriterionEntry::cmbAvailableValues2_Change()
{
    window::DesignerUi& ui = panel_.ui();
    ui.cmbAvailableValues2->setToolTip(ui.cmbAvailableValues2->Text());
    ui.cmdCommit->setEnabled(CommitAfterValue2(ui.lstOperands->Text(), holdsValue(ui.cmbAvailableValues1),
                                               holdsValue(ui.cmbAvailableValues2)));
    ShowCriterionPreview();
}

void CriterionEntry::ShowCriterionPreview()
{
    window::DesignerUi& ui = panel_.ui();
    ui.txtClause->setText(panel_.clauseCaption());
    if (ui.TabDesigner->Tab() == kResultsTab) return;
    const QString preview =
        CriterionPreview(panel_.clauseMode(), panel_.form().mCurrentField, ui.lstOperands->Text(),
                         ui.lstOperands->toolTip(), ui.cmbAvailableValues1->Text(), ui.cmbAvailableValues2->Text());
    ui.txtWhereCriteria->setText(preview);
    // A long preview is read from its start; the whole of it is the box's tool tip.
    ui.txtWhereCriteria->setCursorPosition(0);
    ui.txtWhereCriteria->setToolTip(preview.trimmed().isEmpty() ? QString() : preview);
}

void CriterionEntry::SetDefaultAndOr()
{
    window::DesignerUi& ui = panel_.ui();
    ui.optAndOr[DefaultJoinIsAnd(ui.lstOperands->Text()) ? 0 : 1]->setValue(true);
}

}  // namespace tvl::panel
