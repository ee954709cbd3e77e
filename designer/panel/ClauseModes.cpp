#include "designer/panel/ClauseModes.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/panel/CriterionEntry.h"
#include "designer/panel/QueryPanel.h"
#include "designer/panel/rules/PanelOperators.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"

namespace tvl::panel {

namespace {

// Whether a criteria recordset holds a filled cell in the column of that exact name; nothing
// when it has no such column or cannot be read.
std::optional<bool> holdsCriterion(const RecordsetPtr& rs, const QString& column)
{
    const Result<sqlgen::CriteriaGrid> grid = sqlgen::ReadCriteria(rs);
    if (!grid) return std::nullopt;
    const qsizetype c = grid.value().columns.indexOf(column);
    if (c < 0) return std::nullopt;
    for (const auto& row : grid.value().rows)
        if (size_t(c) < row.size() && sqlgen::IsFilled(row[size_t(c)])) return true;
    return false;
}

}  // namespace

void ClauseModes::optQuery_Click(int Index)
{
    window::DesignerUi& ui = panel_.ui();
    PanelHost& host = panel_.host();
    ui.dgrSQL->hide();
    host.LockWindow(true);
    ui.cmdCommit->setEnabled(false);
    ui.cmbAvailableValues1->setEnabled(false);
    ui.cmbAvailableValues2->setEnabled(false);
    ui.txtWhereCriteria->setText(QString());
    ui.lstOperands->setToolTip(QString());
    panel_.form().mCurrentField.clear();

    panel_.cmdSQLView_Click();
    ui.dgrSQL->hide();
    host.LockWindow(true);

    ui.lstOperands->Clear();
    ui.lstOperands->setEnabled(false);
    if (Index >= 0 && Index < int(ui.optQuery.size())) {
        ui.txtClause->setText(ui.optQuery[size_t(Index)]->text());
        ui.lstOperands->AddItems(OperatorEntries(Index));
    }
    if (Index == pmGroup) {
        host.runGenerator([](sqlgen::SqlViewState&) { sqlgen::BuildGroupBySQL(); });
        ui.dgrSQL->hide();
        host.LockWindow(true);
    }
    ui.dgrSQL->show();
    host.LockWindow(false);
}

void ClauseModes::lstSelectedFields_Click()
{
    window::DesignerUi& ui = panel_.ui();
    window::DesignerFormState& form = panel_.form();
    DesignerGlobalDeclarations& g = G();
    const int k = ui.lstSelectedFields->ListIndex();
    const QString text = ui.lstSelectedFields->Text();
    const TextCollection& fields = *g.gQueryFields();

    ui.optAndOr[0]->setValue(true);
    const bool fieldLine = k >= 0 && k + 1 <= fields.Count();
    if (fieldLine) {
        form.mCurrentField = fields.at(k + 1);
    } else if (text.isEmpty()) {
        ui.lstOperands->setEnabled(false);
        ui.lstSelectedFields->setToolTip(QString());
        return;
    } else {
        // An alias line: its tool tip shows the expression behind it.
        const Result<std::vector<sqlgen::AliasRow>> aliases = sqlgen::ReadAlias(g.rsAlias());
        if (aliases)
            for (const sqlgen::AliasRow& a : aliases.value())
                if (a.Alias == text) {
                    ui.lstSelectedFields->setToolTip(a.FieldName);
                    break;
                }
        form.mCurrentField = text;
        ui.lstOperands->setEnabled(true);
    }

    bool checkedHaving = false;
    if (panel_.clauseMode() == pmWhere && rows::hasRows(g.rsWhere())) {
        if (const std::optional<bool> holds = holdsCriterion(g.rsWhere(), form.mCurrentField)) {
            form.mFieldCriteriaCount = *holds ? 1 : 0;
            if (*holds) panel_.entry().SetDefaultAndOr();
        } else {
            CheckHavingCriteria();
            checkedHaving = true;
        }
    }
    if (!checkedHaving) {
        ui.cmdCommit->setEnabled(false);
        ui.cmbAvailableValues1->setToolTip(QString());
        ui.cmbAvailableValues2->setToolTip(QString());
        if (!fieldLine && text == QLatin1String("*")) {
            ui.lstSelectedFields->setToolTip(QStringLiteral("All Rows"));
        } else if (fieldLine) {
            ui.lstOperands->setEnabled(!text.isEmpty());
            ui.lstSelectedFields->setToolTip(text.isEmpty() ? QString() : form.mCurrentField);
        }
    }
    ui.cmbAvailableValues1->Clear();
    ui.cmbAvailableValues2->Clear();
    panel_.entry().ShowCriterionPreview();
    if (panel_.clauseMode() == pmGroup) {
        ui.lstOperands->Clear();
        ui.lstOperands->AddItems(OperatorEntries(pmGroup, text == QLatin1String("*")));
    }
}

void ClauseModes::CheckHavingCriteria()
{
    window::DesignerFormState& form = panel_.form();
    const RecordsetPtr having = G().rsHaving();
    // A HAVING recordset that was never opened cannot tell: the count stays as it is.
    if (having->State() != adStateOpen) return;
    if (!rows::hasRows(having)) {
        form.mFieldCriteriaCount = 0;
        return;
    }
    const std::optional<bool> holds = holdsCriterion(having, form.mCurrentField);
    if (!holds) return;
    form.mFieldCriteriaCount = *holds ? 1 : 0;
    if (*holds) panel_.entry().SetDefaultAndOr();
}

}  // namespace tvl::panel
