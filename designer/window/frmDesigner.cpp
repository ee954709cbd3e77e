#include "designer/window/frmDesigner.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/widgets/DesignerTabs.h"
#include "core/widgets/DesignerWindow.h"
#include "designer/panel/QueryPanel.h"
#include "designer/run/ActiveWork.h"
#include "designer/run/QueryRun.h"
#include "designer/run/export/ResultsExport.h"
#include "designer/run/ResultsGrid.h"
#include "designer/run/ScratchPad.h"
#include "designer/sqlgen/CriteriaClone.h"
#include "designer/targets/StatementTargets.h"
#include "designer/window/DesignerBuild.h"
#include "designer/window/DesignerClose.h"
#include "designer/window/FieldSelectionTab.h"
#include "designer/window/JoinBuildingTab.h"
#include "designer/window/MainTabs.h"
#include "designer/window/SqlView.h"
#include "designer/window/SqlWindowTabs.h"
#include "designer/window/TableSelectionTab.h"
#include "platform/ui/ListBox.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FixedSizeWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OwnedModals.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/WindowLock.h"
#include "savedquery/clsQuery.h"
#include "savedquery/format/QueryArchiveLayout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <malloc.h>
#include <utility>

namespace tvl::window {

frmDesigner::frmDesigner(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QString::fromLatin1(kDesignerObjectName));
    setWindowTitle(QStringLiteral("Query Designer"));
    // The controls stand at fixed places: the window keeps its one size and offers no maximise.
    ui::MakeFixedSizeWindow(
        *this, QSize(ui::twipsToPixelsX(kDesignWidthTwips, this), ui::twipsToPixelsY(kDesignHeightTwips, this)));

    BuildFrame(*this, ui_);
    BuildTableTab(ui_.TabDesigner->page(kTablesTab), ui_);
    BuildJoinTab(ui_.TabDesigner->page(kJoinsTab), ui_);
    BuildFieldTab(ui_.TabDesigner->page(kFieldsTab), ui_);
    BuildQueryTab(ui_.TabDesigner->page(kQueryTab), ui_);
    BuildResultsTab(*this, ui_.TabDesigner->page(kResultsTab), ui_);
    // The window is laid out with Build Query in front; handlers are not connected yet.
    ui_.TabDesigner->setTab(kQueryTab);

    mainTabs_ = std::make_unique<MainTabs>(*this);
    close_ = std::make_unique<DesignerClose>(*this);
    sqlWindow_ = std::make_unique<SqlWindowTabs>(*this);
    panel_ = std::make_unique<panel::QueryPanel>(ui_, form_, *this);
    targets_ = std::make_unique<targets::StatementTargets>(ui_, form_, *this, *panel_);
    tableTab_ = std::make_unique<TableSelectionTab>(*this);
    fieldTab_ = std::make_unique<FieldSelectionTab>(*this);
    joinTab_ = std::make_unique<JoinBuildingTab>(*this);
    run_ = std::make_unique<run::QueryRun>(*this, ui_, form_);
    results_ = std::make_unique<run::ResultsGrid>(*this, ui_, form_);
    export_ = std::make_unique<run::ResultsExport>(*this, ui_);
    scratch_ = std::make_unique<run::ScratchPad>(*this, ui_, form_);
    connectHandlers();

    RegisterDesignerInstance(this);
    // The controls that the status helpers, the language pass and the model dialogs act on.
    SetDesignerControls(this, {.stbTVL = ui_.stbTVL,
                               .TabDesigner = ui_.TabDesigner,
                               .cmdExpand = {ui_.cmdExpand[0], ui_.cmdExpand[1]},
                               .cmdRunQuery0 = ui_.cmdRunQuery[0],
                               .dgrSQL = ui_.dgrSQL,
                               .dgrJoins = ui_.dgrJoins,
                               .dgrQueryResults = ui_.dgrQueryResults,
                               .lblQueryName = ui_.lblQueryName,
                               .cmdEditGroup = ui_.cmdEditGroup,
                               .cmdEditOrder = ui_.cmdEditOrder,
                               .cmdEditCalcField = ui_.cmdEditCalcField});
}

frmDesigner::~frmDesigner()
{
    UnregisterDesignerInstance(this);
    if (ui::lockedWindow() == this) ui::LockWindow(nullptr, false);
}

void frmDesigner::connectHandlers()
{
    mainTabs_->connect();
    sqlWindow_->connect();
    tableTab_->connect();
    fieldTab_->connect();
    joinTab_->connect();
    panel_->connect();
    targets_->connect();
    run_->connect();
    results_->connect();
    export_->connect();
    scratch_->connect();
    QObject::connect(ui_.cmdSQLView, &ui::CommandButton::Click, this, [this] { panel_->cmdSQLView_Click(); });
    // Open Query: a switch to another saved query, asked for at the window's termination.
    QObject::connect(ui_.cmdOpenQuery, &ui::CommandButton::Click, this, [this] {
        G().gOpenQueryRequested = true;
        Unload();
    });
    QObject::connect(ui_.cmdSaveQuery, &ui::CommandButton::Click, this, [this] {
        QString saved;
        if (savedquery::cmdSaveQuery_Click(saveView(), savedquery::SaveTarget::Dialog, &saved) ==
            savedquery::SaveOutcome::Saved)
            setQueryFile(saved);
    });
    QObject::connect(ui_.cmdDeleteQuery, &ui::CommandButton::Click, this, [this] {
        // The query on display lost its file: the title no longer names it, a save asks where.
        // The host may have closed the designer under the dialog or the box.
        const QPointer<frmDesigner> self(this);
        const QString openFile = form_.mQueryFile;
        if (savedquery::cmdDeleteQuery_Click(openFile) && self) queryFileDeleted();
    });
}

savedquery::SaveFormView frmDesigner::saveView() const
{
    // The query's tables are those the user chose, which the model takes only when the user
    // leaves the tables tab (a new designer starts with every catalog table in it): a query
    // saved before that keeps the chosen ones, none when none was chosen.
    DesignerGlobalDeclarations& g = G();
    if (g.gAllowTableSelection) {
        auto chosen = std::make_shared<TextCollection>();
        for (int i = 0; i < ui_.lstPMWTableTo->ListCount(); ++i) (void)chosen->Add(ui_.lstPMWTableTo->List(i));
        g.gSelectedTables = chosen;
    }
    savedquery::SaveFormView view = ReadSaveFormView(ui_);
    view.queryFile = form_.mQueryFile;
    return view;
}

void frmDesigner::setQueryFile(const QString& archive)
{
    form_.mQueryFile = archive;
    if (!archive.isEmpty()) form_.mQueryFileDeleted = false;
    showQueryName();
}

void frmDesigner::queryFileDeleted()
{
    setQueryFile(QString());
    form_.mQueryFileDeleted = true;
}

bool frmDesigner::forgetDeletedFile(const QString& deletedArchive)
{
    if (!savedquery::SameQueryFile(deletedArchive, form_.mQueryFile)) return false;
    queryFileDeleted();
    return true;
}

QString frmDesigner::queryName() const
{
    return form_.mQueryFile.isEmpty() ? QString() : QFileInfo(savedquery::QueryStem(form_.mQueryFile)).fileName();
}

void frmDesigner::showQueryName()
{
    // The query's name in front of the caption: a saved query says which it is.
    const QString name = queryName();
    setWindowTitle(name.isEmpty() ? caption_ : name + QStringLiteral(" - ") + caption_.trimmed());
}

void frmDesigner::LockWindow(bool lock) { ui::LockWindow(lock ? this : nullptr, lock); }

void frmDesigner::SQLWhereCloneRS() { (void)sqlgen::SQLWhereCloneRS(*G().rsWhere(), *G().rsCriteriaClone()); }
void frmDesigner::SQLHavingCloneRS() { (void)sqlgen::SQLHavingCloneRS(*G().rsHaving(), *G().rsCriteriaClone()); }
void frmDesigner::DestroyRSClone() { (void)sqlgen::DestroyRSClone(*G().rsCriteriaClone()); }

void frmDesigner::runGenerator(const std::function<void(sqlgen::SqlViewState&)>& steps)
{
    // A handler that goes on after the window closed under one of its boxes changes no model and
    // tells the host nothing more: the host has heard TVLUnloaded.
    if (unloaded_ || ui::OwnerClosed(this)) return;
    sqlgen::SqlViewState v = ReadSqlView(ui_, form_);
    steps(v);
    WriteSqlView(*this, ui_, form_, std::move(v));
}

bool frmDesigner::Unload()
{
    if (unloaded_ || unloadPending_) return true;
    qint16 cancel = 0;
    close_->Form_QueryUnload(cancel);
    if (cancel != 0) return false;
    // The boxes and dialogs open over the window go with it; the window itself is deleted only
    // after the last of them has returned to the code that opened it.
    ui::CloseOwnedModals(this);
    if (run::ActiveWork::isRunning()) {
        // A run or value search is waiting on the model and the connection: stop it and release
        // them only after its wait has returned.
        unloadPending_ = true;
        hide();
        QPointer<frmDesigner> self(this);
        run::ActiveWork::whenFinished([self] {
            if (self) self->finishUnload();
        });
        run::ActiveWork::cancel();
        return true;
    }
    finishUnload();
    return true;
}

void frmDesigner::finishUnload()
{
    if (unloaded_) return;
    unloaded_ = true;
    ui::CloseOwnedModals(this);
    hide();
    close_->Form_Unload();
    emit unloaded();
    close_->Form_Terminate();
    // Once the window and what it held are freed, the heap's free pages go back to the system:
    // the freed memory of a designer that ran large results lies between blocks still in use.
    connect(this, &QObject::destroyed, [] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { malloc_trim(0); }, Qt::QueuedConnection);
    });
    ui::DeleteWhenModalsEnd(this);
}

void frmDesigner::UserClose()
{
    if (Unload()) return;
    // A close refused because the designer is busy says why; one the user or the host
    // cancelled needs no word.
    if (const Status& refused = close_->refusal(); refused.failed())
        ui::MsgBox(refused.description(), ui::vbInformation, windowTitle(), this);
}

void frmDesigner::showDesigner(bool modal)
{
    if (unloaded_) return;
    if (!modal) {
        show();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    QPointer<frmDesigner> self(this);
    QEventLoop loop;
    QObject::connect(this, &frmDesigner::unloaded, &loop, &QEventLoop::quit);
    QObject::connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    if (self && !self->unloaded_) loop.exec();
}

void frmDesigner::closeEvent(QCloseEvent* event)
{
    // The close box goes through the close check; the window hides itself when it unloads.
    event->ignore();
    if (!unloaded_) UserClose();
}

void frmDesigner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    shownOnce_ = true;
    Form_Resize();
    releaseViewWork();
}

void frmDesigner::holdViewWork()
{
    for (ui::DataGrid* grid : findChildren<ui::DataGrid*>()) {
        grid->holdFitting();
        heldGrids_.emplace_back(grid);
    }
    for (ui::RichTextBox* box : findChildren<ui::RichTextBox*>()) {
        if (!box->DeferredWhileHidden()) continue;  // the statement boxes
        box->holdWork();
        heldBoxes_.emplace_back(box);
    }
}

void frmDesigner::releaseViewWork()
{
    for (const QPointer<ui::DataGrid>& grid : std::exchange(heldGrids_, {}))
        if (grid) grid->releaseFitting();
    for (const QPointer<ui::RichTextBox>& box : std::exchange(heldBoxes_, {}))
        if (box) box->releaseWork();
}

void frmDesigner::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && shownOnce_) Form_Resize();
}

void frmDesigner::Form_Resize()
{
    if (unloaded_) return;
    const RecordsetPtr& results = G().rsQueryResults;
    if (!rows::hasRows(results)) ui_.cmdExcel->setEnabled(false);

    // Opening a saved query ends with the walk over the main tabs, once: later resizes (minimise,
    // restore) leave the user where they are.
    if (G().gOpenQueryMode && form_.mOpenQueryWalkPending) {
        form_.mOpenQueryWalkPending = false;
        // The load has just built every text of the opened model, and the walk collects the same
        // fields again: its returns to the SQL window find the texts current.
        const panel::QueryPanel::TextsCurrent current(*panel_);
        for (int tab = kTablesTab; tab <= kQueryTab; ++tab) ui_.TabDesigner->setTab(tab);
    }
}

}  // namespace tvl::window
