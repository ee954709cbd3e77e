#include "designer/panel/CriterionCommit.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/UIMessage.h"
#include "core/clsField.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/panel/ClauseModes.h"
#include "designer/panel/CriterionEntry.h"
#include "designer/panel/GroupOrderCommit.h"
#include "designer/panel/QueryPanel.h"
#include "designer/panel/rules/PanelOperators.h"
#include "designer/panel/rules/WhereCommit.h"
#include "designer/sqlgen/CalcFieldTypes.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "platform/runtime/Errors.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"

#include <QGroupBox>

namespace tvl::panel {

namespace {

const QString kForm = QStringLiteral("frmDesigner");
const QString kNotAddedStatus = QStringLiteral("Criterion not added");

// A value box's text and, while it holds an entry picked from its list, that entry's value.
PanelValue boxValue(const ui::ComboBox* box) { return {box->Text(), box->PickedValue()}; }

}  // namespace

void CriterionCommit::restorePointer()
{
    if (!StatusShowsBusyState()) ui::setMousePointer(ui::vbDefault);
}

void CriterionCommit::refuse(const Status& why)
{
    window::DesignerUi& ui = panel_.ui();
    restorePointer();
    (void)SetStatusText(kNotAddedStatus);
    ui::MsgBox(why.description(), ui::vbExclamation, G().gRunTimeControlCaption, ui.cmdCommit->window());
    ui.dgrSQL->show();
    if (ui.cmbAvailableValues1->isEnabled()) ui.cmbAvailableValues1->setFocus();
}

Status CriterionCommit::CommitWhereCriterion()
{
    window::DesignerUi& ui = panel_.ui();
    window::DesignerFormState& form = panel_.form();
    DesignerGlobalDeclarations& g = G();
    ui::setMousePointer(ui::vbHourglass);
    WhereCommitRequest request;
    request.field = form.mCurrentField;
    request.joinWithAnd = ui.optAndOr[0]->Value();
    request.fieldHeldCriteria = form.mFieldCriteriaCount > 0;
    const std::optional<CriterionCondition> condition = BuildCriterionCondition(
        ui.lstOperands->Text(), boxValue(ui.cmbAvailableValues1), boxValue(ui.cmbAvailableValues2),
        sqlgen::CriteriaColumnType(g, request.field), ConditionSettings::fromGlobals(g));
    if (!condition)
        return errors::refused(QStringLiteral("CommitWhereCriterion"),
                               QStringLiteral("The criterion was not added: choose an operator first."));
    if (!condition->refusal.isEmpty())
        return errors::refused(QStringLiteral("CommitWhereCriterion"),
                               QStringLiteral("The criterion was not added: ") + condition->refusal);
    request.condition = *condition;
    g.gRefusedCriteriaEntry = {};  // a criterion the grid could not hold gives way to the one added now
    Status result;
    panel_.host().runGenerator([&](sqlgen::SqlViewState& v) { result = panel::CommitWhereCriterion(g, v, request); });
    return result;
}

void CriterionCommit::cmdCommit_Click()
{
    window::DesignerUi& ui = panel_.ui();
    window::DesignerFormState& form = panel_.form();
    DesignerGlobalDeclarations& g = G();
    PanelHost& host = panel_.host();
    const int mode = panel_.clauseMode();

    g.gQueryExecuted = false;
    const int chosenLine = ui.lstSelectedFields->ListIndex();
    ui.fraAndOr->setEnabled(true);
    for (ui::OptionButton* o : ui.optAndOr) o->setEnabled(true);
    ui.txtClause->setText(panel_.clauseCaption());
    if (mode != sqlgen::cmWhere) ui.cmdCommit->setEnabled(false);
    (void)SetStatusText(UIMessageTitle(QStringLiteral("BuildingSQL_Status"), kForm, QStringLiteral("Building SQL ..")));
    ui::setMousePointer(ui::vbHourglass);

    // The line of the Query Fields list is chosen again after the rebuild of GROUP and ORDER.
    auto chooseLineAgain = [&] {
        ui.lstSelectedFields->setToolTip(QString());
        ui.lstSelectedFields->setFocus();
        (void)ui.lstSelectedFields->setListIndex(chosenLine);
    };
    if (mode == sqlgen::cmWhere) {
        ui.dgrSQL->hide();
        if (const Status s = CommitWhereCriterion(); !s) {
            refuse(s);
            return;
        }
        ++form.mFieldCriteriaCount;
        panel_.entry().SetDefaultAndOr();
    } else if (mode == sqlgen::cmGroup) {
        ui.cmdEditGroup->setEnabled(g.gAllowGroupByOption);
        panel_.groupOrder().CreateGroup();
        ui.dgrSQL->hide();
        // The full rebuild gives the criteria grid its column for a new group alias, the select
        // list and every statement: the new row is in every text once.
        panel_.cmdSQLView_Click();
        chooseLineAgain();
    } else {
        ui.cmdEditOrder->setEnabled(g.gAllowOrderByOption);
        panel_.groupOrder().CreateOrder();
        host.runGenerator([&g](sqlgen::SqlViewState&) { sqlgen::BuildOrderBySQL(g); });
        chooseLineAgain();
    }

    if (mode != sqlgen::cmGroup)
        host.runGenerator([&g](sqlgen::SqlViewState& v) { sqlgen::AssembleAllStatements(g, v); });
    (void)ui.cmbAvailableValues1->setText(QString());
    (void)ui.cmbAvailableValues2->setText(QString());
    (void)g.rsCriteriaClone()->Close();  // the working copy is refilled by the next refresh
    (void)SetStatusText(UIMessageTitle(QStringLiteral("Ready_Status"), kForm, QStringLiteral("Ready ..")));
    restorePointer();
    if (ui.cmbAvailableValues1->isEnabled()) ui.cmbAvailableValues1->setFocus();
    // The grid shows the new rows; while it hides columns without criteria, a column that just
    // received its first criterion comes back.
    panel_.BindCriteriaGrid();
    ui.dgrSQL->show();
}

}  // namespace tvl::panel
