#include "designer/panel/QueryReset.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/UIMessage.h"
#include "designer/panel/ClauseModes.h"
#include "designer/panel/PanelStrings.h"
#include "designer/panel/QueryPanel.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "platform/data/RecordsetRows.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"

#include <QGroupBox>
#include <QSignalBlocker>

namespace tvl::panel {

namespace {

// Every cell of the one row set to the empty text; a mapping without fields or rows (never built,
// or closed by an earlier reset) is passed over.
Status blankRow(const RecordsetPtr& rs)
{
    if (!rows::hasFields(rs) || !rows::hasRows(rs)) return {};
    if (Status s = rs->MoveFirst(); s.failed()) return s;
    std::vector<std::pair<int, QVariant>> cells;
    for (int c = 0; c < rs->FieldCount(); ++c) cells.emplace_back(c, QString());
    return rows::updateRow(*rs, 0, cells);
}

Status closeIfOpen(const RecordsetPtr& rs) { return rs && rs->State() == adStateOpen ? rs->Close() : Status{}; }

}  // namespace

void QueryReset::connect()
{
    window::DesignerUi& ui = panel_.ui();
    QObject::connect(
        ui.cmdResetSQL, &ui::CommandButton::Click, ui.cmdResetSQL, [this] { cmdResetSQL_Click(); },
        Qt::DirectConnection);
}

bool QueryReset::confirmed()
{
    const DesignerGlobalDeclarations& g = G();
    const UIMessage m =
        GetUIMessage(QStringLiteral("cmdResetSQL_Click"), QVariant(), QStringLiteral("frmDesigner")).valueOr({});
    const QString local = m.Count() > 0 ? UIMessagePart(m, "P1") : QString();
    const QString prompt = local.isEmpty() ? LoadResString(kStrResetQueryQuestion) : local;
    return ui::MsgBox(prompt, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1, g.gRunTimeControlCaption,
                      panel_.ui().cmdResetSQL->window()) == ui::vbYes;
}

void QueryReset::cmdResetSQL_Click()
{
    if (!confirmed()) return;
    (void)clearModel();  // a failing step ends the clearing; the panel comes back all the same
    if (returnPanel().failed()) (void)returnPanel();
}

Status QueryReset::clearModel()
{
    DesignerGlobalDeclarations& g = G();
    window::DesignerUi& ui = panel_.ui();
    PanelHost& host = panel_.host();

    // The criteria grid back in its show-all state, its buttons saying so.
    ui.cmdHideFields[0]->show();
    ui.cmdHideFields[1]->hide();
    panel_.form().mShowAllFields = true;
    for (ui::CommandButton* b : {ui.cmdEditGroup, ui.cmdEditOrder, ui.cmdEditCalcField}) b->setEnabled(false);
    ui.chkDistinct->setValue(ui::vbUnchecked);  // its own handler rebuilds the select list when it was ticked

    g.gRefusedCriteriaEntry = {};
    for (const RecordsetPtr& rs : {g.rsAlias(), g.rsWhere(), g.rsGroupBy(), g.rsOrderBy(), g.rsCalcFields()})
        if (rows::hasRows(rs))
            if (const Result<int> gone = rows::deleteAllRows(rs); !gone) return gone.status();

    host.runGenerator([](sqlgen::SqlViewState& v) {
        sqlgen::FillDeleteTableCombo(G(), v);
        sqlgen::AssembleStatement(G(), v, StatementKind::Delete);
    });
    // The MAKE TABLE name is withdrawn, not only emptied: a committed empty name would let
    // Execute run a statement without its table.
    Status withdrawn;
    host.runGenerator([&withdrawn](sqlgen::SqlViewState& v) { withdrawn = sqlgen::CommitMakeTableName(G(), v, 1); });
    if (withdrawn.failed()) return withdrawn;

    if (Status s = blankRow(g.rsUpdate()); s.failed()) return s;
    if (ui.dgrEditSetUpdate->DataSource()) (void)ui.dgrEditSetUpdate->ReBind();
    if (Status s = blankRow(g.rsAppend()); s.failed()) return s;
    // No APPEND target: its click handler empties the field list and disables the mapping tab.
    if (Status s = ui.cmbAppendTable->setListIndex(0); s.failed()) return s;
    if (Status s = closeIfOpen(g.rsAppend.peek()); s.failed()) return s;
    ui.lstAppendFields->hide();
    (void)ui.dgrAppend->setDataSource(nullptr);
    return closeIfOpen(g.rsHaving.peek());
}

Status QueryReset::returnPanel()
{
    window::DesignerUi& ui = panel_.ui();
    PanelHost& host = panel_.host();
    host.runGenerator([](sqlgen::SqlViewState& v) {
        const sqlgen::QueryFieldsInput fields = sqlgen::QueryFieldsInput::fromGlobals(G());
        sqlgen::FillQueryFields(fields, v);
        sqlgen::FillGroupQueryFields(fields, v);
        sqlgen::RebuildAllSQL(G(), v);
    });
    for (ui::ComboBox* c : {ui.cmbAvailableValues1, ui.cmbAvailableValues2}) {
        const QSignalBlocker quiet(c);
        c->Clear();
        c->setEnabled(false);
    }
    ui.cmdFieldValues->setEnabled(false);
    {
        const QSignalBlocker quiet(ui.lstOperands);
        if (Status s = ui.lstOperands->setListIndex(-1); s.failed()) return s;
    }
    ui.lstOperands->setEnabled(false);
    ui.cmdCommit->setEnabled(false);
    ui.optQuery[0]->setFocus();
    {
        // Every text was rebuilt above from the cleared model: the WHERE mode's handler does the
        // rest of its work without rebuilding them again.
        const QueryPanel::TextsCurrent current(panel_);
        ui.optQuery[0]->setValue(true);  // runs the WHERE mode's handler even when WHERE is chosen
    }
    ui.fraAndOr->setEnabled(false);
    for (ui::OptionButton* o : ui.optAndOr) o->setEnabled(false);
    ui.lstSelectedFields->setToolTip(QString());
    panel_.BindCriteriaGrid();
    ui.txtWhereCriteria->setText(QString());
    return {};
}

}  // namespace tvl::panel
