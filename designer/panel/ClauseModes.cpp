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
    const Result<tvl::CriteriaGrid> grid = ReadCriteria(rs);
    if (!grid) return std::nullopt;
    const qsizetype c = grid.value().columns.indexOf(column);
    if (c < 0) return std::nullopt;
    for (const auto& row : grid.value().rows)
        if (size_t(c) < row.size() && IsFilled(row[size_t(c)])) return true;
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
    if (Index == sqlgen::cmGroup) {
        host.runGenerator([](sqlgen::SqlViewState&) { sqlgen::BuildGroupBySQL(G()); });
        ui.dgrSQL->hide();
        host.LockWindow(true);
    }
    ui.dgrSQL->show();
    host.LockWindow(false);
}

void ClauseModes::lstSelectedFields_Click()
{
    window::DesignerUi& ui = panel_.ui();
    const QString text = ui.lstSelectedFields->Text();
    // A field chosen for a WHERE criterion starts from AND; one chosen for a grouping or an
    // ordering (AND/OR plays no part there) leaves the user's choice for the next criterion.
    if (panel_.clauseMode() == sqlgen::cmWhere) ui.optAndOr[0]->setValue(true);
    const LineKind line = takeLine(ui.lstSelectedFields->ListIndex(), text);
    if (line == LineKind::None) {
        ui.lstOperands->setEnabled(false);
        ui.lstSelectedFields->setToolTip(QString());
        return;
    }
    if (!countFieldCriteria()) {
        ui.cmdCommit->setEnabled(false);
        ui.cmbAvailableValues1->setToolTip(QString());
        ui.cmbAvailableValues2->setToolTip(QString());
        if (line == LineKind::Alias && text == QLatin1String("*")) {
            ui.lstSelectedFields->setToolTip(QStringLiteral("All Rows"));
        } else if (line == LineKind::Field) {
            ui.lstOperands->setEnabled(!text.isEmpty());
            ui.lstSelectedFields->setToolTip(text.isEmpty() ? QString() : panel_.form().mCurrentField);
        }
    }
    ui.cmbAvailableValues1->Clear();
    ui.cmbAvailableValues2->Clear();
    panel_.entry().ShowCriterionPreview();
    if (panel_.clauseMode() == sqlgen::cmGroup) {
        ui.lstOperands->Clear();
        ui.lstOperands->AddItems(OperatorEntries(sqlgen::cmGroup, text == QLatin1String("*")));
    }
}

ClauseModes::LineKind ClauseModes::takeLine(int position, const QString& text)
{
    window::DesignerUi& ui = panel_.ui();
    DesignerGlobalDeclarations& g = G();
    const TextCollection& fields = *g.gQueryFields();
    // A line below the number of query fields stands for that field, by position.
    if (position >= 0 && position + 1 <= fields.Count()) {
        panel_.form().mCurrentField = fields.at(position + 1);
        return LineKind::Field;
    }
    if (text.isEmpty()) return LineKind::None;
    // An alias line ("*", a group or calculated-field alias): its tool tip shows the expression.
    const Result<std::vector<AliasRow>> aliases = ReadAlias(g.rsAlias());
    if (aliases)
        for (const AliasRow& a : aliases.value())
            if (a.Alias == text) {
                ui.lstSelectedFields->setToolTip(a.FieldName);
                break;
            }
    panel_.form().mCurrentField = text;
    ui.lstOperands->setEnabled(true);
    return LineKind::Alias;
}

bool ClauseModes::countFieldCriteria()
{
    DesignerGlobalDeclarations& g = G();
    window::DesignerFormState& form = panel_.form();
    // Only WHERE mode with criteria rows asks; otherwise the count keeps its value.
    if (panel_.clauseMode() != sqlgen::cmWhere || !rows::hasRows(g.rsWhere())) return false;
    const std::optional<bool> holds = holdsCriterion(g.rsWhere(), form.mCurrentField);
    if (!holds) {
        CheckHavingCriteria();
        return true;
    }
    form.mFieldCriteriaCount = *holds ? 1 : 0;
    if (*holds) panel_.entry().SetDefaultAndOr();
    return false;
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
