// The designer's load: the steps run in a fixed order because the handlers they set off rely on
// what the earlier steps built.
#include "core/DesignerGlobalDeclarations.h"
#include "core/UIMessage.h"
#include "core/clsField.h"
#include "core/widgets/ApplyUILanguage.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/panel/QueryPanel.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/window/DesignerBuild.h"
#include "designer/window/FieldSelectionTab.h"
#include "designer/window/JoinBuildingTab.h"
#include "designer/window/MainTabs.h"
#include "designer/window/ModelRecordsets.h"
#include "designer/window/frmDesigner.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "savedquery/clsQuery.h"

#include <QGroupBox>
#include <QLabel>

namespace tvl::window {

namespace {

const QString kForm = QStringLiteral("frmDesigner");

void toolTipFromStringTable(QWidget* control, int id)
{
    const QString tip = LoadResString(id);
    if (!tip.isEmpty()) control->setToolTip(tip);
}

}  // namespace

void frmDesigner::Form_Load()
{
    const Status s = loadSteps();
    if (s.failed()) loadErrorTail(s);
}

void frmDesigner::loadErrorTail(const Status& error)
{
    ui::MsgBox(QStringLiteral("Internal Error unable to load ") + windowTitle() + QStringLiteral("\r\n") +
                   error.description(),
               ui::vbCritical, QStringLiteral("Internal Control Error"), this);
    G().gSilentUnload = true;
    Unload();
}

Status frmDesigner::loadSteps()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = ui_;

    g.gUseUILanguage = true;  // 1
    ui.cmdDropTable->hide();  // 2
    ui.cmdAddTable->hide();
    ui.fraSQLCom->hide();
    ui.TabSQL->tabBar()->setTabIcon(0, QIcon());  // 3
    g.gShowSaveMsg = true;                        // 4
    g.gQueryExecuted = false;
    ui.TabSQL->setTabVisible(6, false);            // 5
    toolTipFromStringTable(ui.cmdEditWhere, 238);  // 6
    toolTipFromStringTable(ui.cmdEditGroup, 239);
    toolTipFromStringTable(ui.cmdEditOrder, 240);
    toolTipFromStringTable(ui.cmdEditCalcField, 241);
    toolTipFromStringTable(ui.cmdFieldValues, 242);
    toolTipFromStringTable(ui.cmdCommit, 243);
    toolTipFromStringTable(ui.cmdCalcField, 245);
    ui.TabSQL->setTabVisible(0, g.gSQLWindowVisible);                                   // 7
    move(ui::twipsToPixelsX(g.gFormLeft, this), ui::twipsToPixelsY(g.gFormTop, this));  // 8
    g.gForcedClose = false;                                                             // 9
    g.gScratchQueryCounter = 1;
    form_.mShowAllFields = true;
    g.gDesignerUnloaded = false;
    for (ui::CommandButton* b : ui.cmdEditSQL) b->setEnabled(g.gAllowManualSQLEdit);  // 10
    ui.cmdOpenQuery->setEnabled(g.gAllowOpenSavedQuery);
    ui.cmdSaveQuery->setEnabled(g.gAllowSaveDeleteQuery);
    ui.cmdDeleteQuery->setEnabled(g.gAllowSaveDeleteQuery);
    ui.cmdResetSQL->setEnabled(g.gAllowSQLReset);
    ui.cmdHelp->setVisible(g.gEnableUserHelp);
    ui.fraExcel->setVisible(g.gEnableDataExportButton);
    ui.chkDistinct->setEnabled(g.gAllowDistinct);

    const Result<UIMessage> ready = GetUIMessage(QStringLiteral("Ready_Status"), QVariant(), kForm);  // 11
    if (!ready) return ready.status();
    const QString readyTitle = UIMessagePart(ready.value(), "Title");
    (void)SetStatusText(readyTitle.isEmpty() ? QStringLiteral("Ready ..") : readyTitle);

    form_.mOperators = MakeOperators();  // 12
    ui.TabDesigner->setTab(0);           // 13: runs the controller for tab 3

    ui.TabDesigner->setTabVisible(0, g.gAllowTableSelection);  // 14
    ui.TabDesigner->setTabVisible(1, g.gAllowJoinCreation);
    ui.TabDesigner->setTabVisible(2, g.gAllowFieldSelection);
    ui.TabDesigner->setTabVisible(4, g.gShowQueryResults);
    ui.TabDesigner->setTabVisible(3, true);

    if (!g.gRunTimeControlIcon.isNull()) setWindowIcon(g.gRunTimeControlIcon);  // 15
    setWindowTitle(g.gRunTimeControlCaption);

    ui.cmbAppendTable->AddItem(QString());  // 16
    const TextCollection& tables = *g.gSelectedTables();
    for (const QString& t : tables) {
        ui.lstPMWTableSelection->AddItem(t);
        ui.cmbAppendTable->AddItem(t);
    }
    if (tables.Count() > 0) ui.cmdPMWTableRightAll->setEnabled(true);

    ConstructModelRecordsets(g);  // 17

    if (g.gOpenQueryMode) {  // 18
        const Result<bool> opened = loadSavedQuery();
        if (!opened) return opened.status();
        if (!opened.value()) return {};           // the load ended itself: no saved query was opened, nothing failed
    } else if (Status s = startNewQuery(); !s) {  // 19
        return s;
    }

    fillJoinTypes();  // 20

    ui.cmdExcel->setText(g.gDataExportBtnCaption);  // 21

    if (g.gConnection()->ConnectionString().isEmpty()) {  // 22: unbound
        ui.TabDesigner->setTabVisible(4, false);
        ui.cmdCreateView->hide();
        g.gShowQueryResults = false;
    }

    runGenerator([](sqlgen::SqlViewState& v) {  // 23
        sqlgen::FillQueryFields(G(), v);
        sqlgen::FillGroupQueryFields(G(), v);
    });
    panel_->cmdSQLView_Click();
    runGenerator([](sqlgen::SqlViewState& v) { sqlgen::RebuildAllSQL(G(), v); });

    g.gSavedSQL = ui.txtSQL->text();  // 24

    if (ui.TabSQL->TabVisible(0)) ui.TabSQL->setTab(0);  // 25

    ApplyUILanguage(this);    // 26
    applyReadingDirection();  // 27

    for (int t = 1; t <= 4; ++t) ui.TabSQL->setTabVisible(t, false);  // 28
    return {};
}

Result<bool> frmDesigner::loadSavedQuery()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = ui_;
    // The host's alternative connection string; the open's connection replaces gConnectionString.
    const QString altConnection = g.gConnectionString;
    if (g.gOpenQueryName.isEmpty())
        savedquery::clsQuery().OpenQuery(QString(), true, altConnection, ui);
    else
        savedquery::clsQuery().OpenQuery(g.gOpenQueryName, false, altConnection, ui);
    if (g.gQueryPath.isEmpty()) {
        Unload();
        return false;
    }
    joinTab_->BuildJoinChain();
    form_.mTablesChanged = g.gAllowTableSelection;
    if (Status s = mainTabs_->EnableMainTabs(true, QStringLiteral("OpenQuery")); !s) return s;
    panel_->cmdSQLView_Click();
    // LoadFieldCollections works through gSelectedFields and leaves the available fields in it:
    // the output fields are collected after it, so the texts built below are the query's own.
    fieldTab_->LoadFieldCollections();
    fieldTab_->CollectSelectedFields();
    g.gQueryPath.clear();
    mainTabs_->EnableQueryOptions(g.gSelectedTables()->Count());
    ui.cmdRunQuery[0]->setEnabled(true);
    ui.cmdCreateView->setEnabled(true);
    if (ui.lstPMWTableTo->ListCount() >= 2) ui.TabDesigner->setTabEnabled(1, true);
    form_.mOpenQueryWalkPending = true;
    return true;
}

Status frmDesigner::startNewQuery()
{
    DesignerGlobalDeclarations& g = G();
    g.gRebuildUpdateGrid = true;
    if (g.gAllowTableSelection) {
        if (Status s = mainTabs_->EnableMainTabs(false, QString()); !s) return s;
    } else {
        fieldTab_->LoadFieldCollections();
        runGenerator([](sqlgen::SqlViewState& v) {
            sqlgen::BuildFromSQL(G(), v);
            sqlgen::RebuildCriteriaColumns(G(), v);
            sqlgen::BuildSelectSQL(G(), v);
            sqlgen::BuildOrderBySQL(G());
            sqlgen::AssembleAllStatements(G(), v);
        });
        mainTabs_->EnableQueryOptions(g.gSelectedTables()->Count());
    }
    mainTabs_->EnableTableButtons();
    return {};
}

void frmDesigner::fillJoinTypes()
{
    const int supported = G().gJoinTypesSupported;
    ui::ComboBox* types = ui_.cmbJoinType;
    types->Clear();
    types->AddItem(QStringLiteral("="));
    if (supported != 2) types->AddItem(QStringLiteral(">="));
    if (supported != 1 && supported != 2) types->AddItem(QStringLiteral("<>"));
}

void frmDesigner::applyReadingDirection()
{
    DesignerUi& ui = ui_;
    const bool rtl = G().gUITextRightToLeft;
    for (QLabel* l : {ui.lblTablesMaster, ui.lblFieldsMaster, ui.lblTablesSlave, ui.lblFieldsSlave, ui.lblJoinsMaster,
                      ui.lblJoinsSlave})
        l->setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // The Distinct box stands after its caption when reading left to right.
    ui.chkDistinct->setLayoutDirection(rtl ? Qt::LeftToRight : Qt::RightToLeft);
    for (auto* pictures : {&ui.Image1, &ui.Image2, &ui.Image3}) {
        (*pictures)[0]->setVisible(!rtl);
        (*pictures)[1]->setVisible(rtl);
    }
    ui.cmdResetJoins->move(ui::twipsToPixelsX(rtl ? 150 : 9690, this), ui.cmdResetJoins->y());
}

}  // namespace tvl::window
