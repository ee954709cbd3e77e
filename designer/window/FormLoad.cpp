// The designer's load: the steps run in a fixed order because the handlers they set off rely on
// what the earlier steps built.
#include "core/DesignerGlobalDeclarations.h"
#include "core/UIMessage.h"
#include "core/clsField.h"
#include "core/widgets/ApplyUILanguage.h"
#include "core/widgets/DesignerStatus.h"
#include "core/widgets/DesignerTabs.h"
#include "designer/panel/QueryPanel.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/sqlgen/SqlViewState.h"
#include "designer/window/DesignerBuild.h"
#include "designer/window/FieldSelectionTab.h"
#include "designer/window/JoinBuildingTab.h"
#include "designer/window/MainTabs.h"
#include "designer/window/ModelRecordsets.h"
#include "designer/window/RestoredFormView.h"
#include "designer/window/WindowStrings.h"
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
#include <QTimer>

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
    // The host gets the text with TVLUnloaded; a modeless show does not wait for a message box.
    DesignerGlobalDeclarations& g = G();
    g.gQueryLoadError =
        QStringLiteral("Internal Error unable to load ") + windowTitle() + QStringLiteral("\r\n") + error.description();
    if (g.gDesignerShownModal)
        ui::MsgBox(g.gQueryLoadError, ui::vbCritical, QStringLiteral("Internal Control Error"), this);
    g.gSilentUnload = true;
    Unload();
}

Status frmDesigner::loadSteps()
{
    useLanguageFile();
    hideUnusedControls();
    clearSelectTabIcon();
    clearRunFlags();
    hideScratchTab();
    setEditButtonToolTips();
    showSqlTabBySetting();
    placeWindow();
    startSession();
    enableByHostSettings();
    if (Status s = showReadyStatus(); !s) return s;
    buildOperatorList();
    selectTableTab();
    showMainTabsBySettings();
    applyIconAndCaption();
    fillTableLists();
    ConstructModelRecordsets(G());
    if (G().gOpenQueryMode) {
        const Result<bool> opened = loadSavedQuery();
        if (!opened) return opened.status();
        if (!opened.value()) return {};  // the load ended itself: no saved query was opened, nothing failed
    } else if (Status s = startNewQuery(); !s) {
        return s;
    }
    // The host closed the designer (or deleted its control) under a box the load showed.
    if (unloaded_) return {};
    fillJoinTypes();
    captionExportButton();
    hideResultsWhenUnbound();
    buildEverySqlText();
    rememberSavedSql();
    selectSelectTab();
    ApplyUILanguage(this);
    applyReadingDirection();
    hideActionStatementTabs();
    caption_ = windowTitle();
    showQueryName();
    return {};
}

void frmDesigner::useLanguageFile() { G().gUseUILanguage = true; }

void frmDesigner::hideUnusedControls()
{
    ui_.cmdDropTable->hide();
    ui_.cmdAddTable->hide();
    ui_.fraSQLCom->hide();
}

void frmDesigner::clearSelectTabIcon()
{
    ui_.TabSQL->tabBar()->setTabIcon(sqlgen::tabOf(StatementKind::Select), QIcon());
}

void frmDesigner::clearRunFlags()
{
    G().gShowSaveMsg = true;
    G().gQueryExecuted = false;
}

void frmDesigner::hideScratchTab() { ui_.TabSQL->setTabVisible(sqlgen::kScratchTab, false); }

void frmDesigner::setEditButtonToolTips()
{
    toolTipFromStringTable(ui_.cmdEditWhere, kStrTipEditWhere);
    toolTipFromStringTable(ui_.cmdEditGroup, kStrTipEditGroup);
    toolTipFromStringTable(ui_.cmdEditOrder, kStrTipEditOrder);
    toolTipFromStringTable(ui_.cmdEditCalcField, kStrTipEditCalcFields);
    toolTipFromStringTable(ui_.cmdFieldValues, kStrTipFieldValues);
    toolTipFromStringTable(ui_.cmdCommit, kStrTipCommit);
    toolTipFromStringTable(ui_.cmdCalcField, kStrTipCreateCalcField);
}

void frmDesigner::showSqlTabBySetting()
{
    ui_.TabSQL->setTabVisible(sqlgen::tabOf(StatementKind::Select), G().gSQLWindowVisible);
}

void frmDesigner::placeWindow()
{
    move(ui::twipsToPixelsX(G().gFormLeft, this), ui::twipsToPixelsY(G().gFormTop, this));
}

void frmDesigner::startSession()
{
    DesignerGlobalDeclarations& g = G();
    g.gForcedClose = false;
    g.gScratchQueryCounter = 1;
    form_.mShowAllFields = true;
    g.gDesignerUnloaded = false;
}

void frmDesigner::enableByHostSettings()
{
    const DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = ui_;
    for (ui::CommandButton* b : ui.cmdEditSQL) b->setEnabled(g.gAllowManualSQLEdit);
    ui.cmdOpenQuery->setEnabled(g.gAllowOpenSavedQuery);
    ui.cmdSaveQuery->setEnabled(g.gAllowSaveDeleteQuery);
    ui.cmdDeleteQuery->setEnabled(g.gAllowSaveDeleteQuery);
    ui.cmdResetSQL->setEnabled(g.gAllowSQLReset);
    ui.cmdHelp->setVisible(g.gEnableUserHelp);
    ui.fraExcel->setVisible(g.gEnableDataExportButton);
    ui.chkDistinct->setEnabled(g.gAllowDistinct);
}

Status frmDesigner::showReadyStatus()
{
    const Result<UIMessage> ready = GetUIMessage(QStringLiteral("Ready_Status"), QVariant(), kForm);
    if (!ready) return ready.status();
    const QString readyTitle = UIMessagePart(ready.value(), "Title");
    (void)SetStatusText(readyTitle.isEmpty() ? QStringLiteral("Ready ..") : readyTitle);
    return {};
}

void frmDesigner::buildOperatorList() { form_.mOperators = MakeOperators(); }

void frmDesigner::selectTableTab()
{
    ui_.TabDesigner->setTab(kTablesTab);  // runs the controller for the Build Query tab
}

void frmDesigner::showMainTabsBySettings()
{
    const DesignerGlobalDeclarations& g = G();
    ui_.TabDesigner->setTabVisible(kTablesTab, g.gAllowTableSelection);
    ui_.TabDesigner->setTabVisible(kJoinsTab, g.gAllowJoinCreation);
    ui_.TabDesigner->setTabVisible(kFieldsTab, g.gAllowFieldSelection);
    ui_.TabDesigner->setTabVisible(kResultsTab, g.gShowQueryResults);
    ui_.TabDesigner->setTabVisible(kQueryTab, true);
}

void frmDesigner::applyIconAndCaption()
{
    if (!G().gRunTimeControlIcon.isNull()) setWindowIcon(G().gRunTimeControlIcon);
    setWindowTitle(G().gRunTimeControlCaption);
}

void frmDesigner::fillTableLists()
{
    DesignerUi& ui = ui_;
    ui.cmbAppendTable->AddItem(QString());
    const TextCollection& tables = *G().gSelectedTables();
    for (const QString& t : tables) {
        ui.lstPMWTableSelection->AddItem(t);
        ui.cmbAppendTable->AddItem(t);
    }
    if (tables.Count() > 0) ui.cmdPMWTableRightAll->setEnabled(true);
}

void frmDesigner::captionExportButton() { ui_.cmdExcel->setText(G().gDataExportBtnCaption); }

void frmDesigner::hideResultsWhenUnbound()
{
    DesignerGlobalDeclarations& g = G();
    if (!g.gConnection()->ConnectionString().isEmpty()) return;
    ui_.TabDesigner->setTabVisible(kResultsTab, false);
    ui_.cmdCreateView->hide();
    g.gShowQueryResults = false;
}

void frmDesigner::buildEverySqlText()
{
    runGenerator([](sqlgen::SqlViewState& v) {
        const sqlgen::QueryFieldsInput fields = sqlgen::QueryFieldsInput::fromGlobals(G());
        sqlgen::FillQueryFields(fields, v);
        sqlgen::FillGroupQueryFields(fields, v);
    });
    panel_->cmdSQLView_Click();  // every text rebuilt, the criteria grid bound
}

void frmDesigner::rememberSavedSql() { G().gSavedSQL = ui_.txtSQL->text(); }

void frmDesigner::selectSelectTab()
{
    const int select = sqlgen::tabOf(StatementKind::Select);
    // Leaving the criteria tab returns to the SQL window over the texts just built.
    const panel::QueryPanel::TextsCurrent current(*panel_);
    if (ui_.TabSQL->TabVisible(select)) ui_.TabSQL->setTab(select);
}

void frmDesigner::hideActionStatementTabs()
{
    for (StatementKind k : kStatementKinds)
        if (k != StatementKind::Select) ui_.TabSQL->setTabVisible(sqlgen::tabOf(k), false);
}

Result<bool> frmDesigner::loadSavedQuery()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = ui_;
    // The host's alternative connection string; the open's connection replaces gConnectionString.
    const QString altConnection = g.gConnectionString;
    std::optional<savedquery::OpenedQueryView> opened;
    if (g.gOpenQueryName.isEmpty())
        opened = savedquery::clsQuery().OpenQuery(QString(), true, altConnection);
    else
        opened = savedquery::clsQuery().OpenQuery(g.gOpenQueryName, false, altConnection);
    if (unloaded_) {
        // The host closed the designer under the open dialog or one of the open's boxes: the
        // unload is over, and what the open left for it applies to no later designer.
        g.gSilentUnload = false;
        g.gQueryLoadError.clear();
        return false;
    }
    if (opened) {
        ShowRestoredForm(ui, opened->form);
        if (g.gDesignerShownModal) {
            savedquery::TellOpenProblems(opened->problems, opened->converted);
            if (unloaded_) return false;  // closed by the host while the user read it
        } else if (!opened->problems.isEmpty() || opened->converted) {
            // A modeless show returns to the host first, which heard of the connection through
            // ConnectionComplete; the user reads what could not be restored once the window
            // shows, in a box that blocks none of the host's other windows.
            QTimer::singleShot(0, this,
                               [this, problems = opened->problems, converted = opened->converted, path = g.gQueryPath] {
                                   if (!unloaded_) savedquery::TellOpenProblems(problems, converted, path, false);
                               });
        }
    }
    if (g.gQueryPath.isEmpty()) {
        Unload();
        return false;
    }
    joinTab_->BuildJoinChain();
    if (g.gAllowTableSelection && ui.lstPMWTableTo->ListCount() == 0) {
        // Saved before any table was chosen: it opens as it was, a query with nothing chosen.
        form_.mQueryFile = g.gQueryPath;
        g.gQueryPath.clear();
        if (Status s = mainTabs_->EnableMainTabs(false, QString()); !s) return s;
        mainTabs_->EnableTableButtons();
        return true;
    }
    form_.mTablesChanged = g.gAllowTableSelection;
    if (Status s = mainTabs_->EnableMainTabs(true, QStringLiteral("OpenQuery")); !s) return s;
    // LoadFieldCollections works through gSelectedFields and leaves the available fields in it:
    // the output fields are collected after it, so the texts built below are the query's own.
    fieldTab_->LoadFieldCollections();
    fieldTab_->CollectSelectedFields();
    form_.mQueryFile = g.gQueryPath;  // the archive opened: a save offers it, the title names it
    g.gQueryPath.clear();
    mainTabs_->EnableQueryOptions(g.gSelectedTables()->Count());
    ui.cmdRunQuery[0]->setEnabled(true);
    ui.cmdCreateView->setEnabled(true);
    if (ui.lstPMWTableTo->ListCount() >= 2) ui.TabDesigner->setTabEnabled(kJoinsTab, true);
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
