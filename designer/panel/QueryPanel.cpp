#include "designer/panel/QueryPanel.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TextBox.h"

#include <QGroupBox>

namespace tvl::panel {

void QueryPanel::clearPendingCriterion()
{
    if (ui_.lstSelectedFields) ui_.lstSelectedFields->Clear();
    if (ui_.txtWhereCriteria) ui_.txtWhereCriteria->setText(QString());
    form_.mCurrentField.clear();
    if (ui_.lstOperands) {
        ui_.lstOperands->Clear();
        ui_.lstOperands->setEnabled(false);
    }
    for (ui::ComboBox* c : {ui_.cmbAvailableValues1, ui_.cmbAvailableValues2}) {
        if (!c) continue;
        c->Clear();
        c->setEnabled(false);
    }
    if (ui_.cmdFieldValues) ui_.cmdFieldValues->setEnabled(false);
}

void QueryPanel::cmdSQLView_Click()
{
    DesignerGlobalDeclarations& g = G();
    host_.LockWindow(true);
    clearPendingCriterion();
    if (ui_.txtSQL && ui_.txtSQL->textLength() > 0) {
        ui_.cmdRunQuery[0]->setEnabled(true);
        ui_.cmdCreateView->setEnabled(true);
    } else if (ui_.cmdCreateView) {
        ui_.cmdCreateView->setEnabled(false);
    }
    sqlgen::PurgeEmptyCriteriaRows();
    host_.runGenerator([](sqlgen::SqlViewState& v) {
        if (v.optQuery == sqlgen::cmGroup)
            sqlgen::FillGroupQueryFields(v);
        else
            sqlgen::FillQueryFields(v);
        sqlgen::RebuildAllSQL(v);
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
    host_.LockWindow(false);
}

void QueryPanel::BindCriteriaGrid()
{
    if (!ui_.dgrSQL) return;
    DesignerGlobalDeclarations& g = G();
    const RecordsetPtr rs = g.gHavingMode ? g.rsHaving() : g.rsWhere();
    g.gEditMode = g.gHavingMode ? QStringLiteral("Having") : QStringLiteral("Where");
    if (!ui_.dgrSQL->setDataSource(rs)) return;
    if (rs->State() == adStateOpen && rs->RecordCount() > 0) (void)rs->MoveFirst();
    for (int c = 0; c < ui_.dgrSQL->ColumnCount(); ++c) ui_.dgrSQL->setColumnButton(c, true);
    if (g.gHavingMode)
        for (ui::CommandButton* b : ui_.cmdSQLScratchPadOptions)
            if (b) b->setEnabled(false);
}

}  // namespace tvl::panel
