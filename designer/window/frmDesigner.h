#pragma once
// The designer window: one per user-interface thread, registered as the thread's designer
// (core/DesignerInstance.h) from its construction until its unload.
//
// It owns the controls (DesignerUi), the form-level state and the handler objects of its areas;
// it runs the load, the resize and the close. Handlers of the tabs and of the later subsystems
// live in their own classes and reach the controls through ui().
//
// Lifetime: Unload() runs the close check (which may keep the window), then the unload and the
// termination; the widget itself is deleted later by the event loop, once every box and dialog
// open over it has returned (platform/ui/OwnedModals.h), so Unload() may be called from inside
// one of its own handlers or while one of its boxes waits.
#include "designer/panel/PanelHost.h"
#include "designer/form/DesignerFormState.h"
#include "designer/form/DesignerUi.h"
#include "platform/data/KeptRowMemory.h"
#include "platform/runtime/Error.h"
#include "savedquery/clsQuery.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace tvl::panel {
class QueryPanel;
}
namespace tvl::targets {
class StatementTargets;
}
namespace tvl::run {
class QueryRun;
class ResultsExport;
class ResultsGrid;
class ScratchPad;
}  // namespace tvl::run

namespace tvl::window {

class DesignerClose;
class MainTabs;
class SqlWindowTabs;
class TableSelectionTab;
class FieldSelectionTab;
class JoinBuildingTab;

class frmDesigner : public QWidget, public panel::PanelHost {
    Q_OBJECT
public:
    explicit frmDesigner(QWidget* parent = nullptr);
    ~frmDesigner() override;

    DesignerUi& ui() { return ui_; }
    DesignerFormState& formState() { return form_; }
    MainTabs& mainTabs() { return *mainTabs_; }
    DesignerClose& closer() { return *close_; }
    SqlWindowTabs& sqlWindow() { return *sqlWindow_; }
    panel::QueryPanel& panel() { return *panel_; }
    targets::StatementTargets& statementTargets() { return *targets_; }
    TableSelectionTab& tableTab() { return *tableTab_; }
    FieldSelectionTab& fieldTab() { return *fieldTab_; }
    JoinBuildingTab& joinTab() { return *joinTab_; }
    run::QueryRun& queryRun() { return *run_; }
    run::ResultsGrid& resultsGrid() { return *results_; }
    run::ResultsExport& resultsExport() { return *export_; }
    run::ScratchPad& scratchPad() { return *scratch_; }

    // The load event: settings, model recordsets, a saved query or a new one, every SQL text once,
    // the language file and the reading direction. May end by unloading the window.
    void Form_Load();
    // The resize event: the export button, and after the open of a saved query the walk over the
    // main tabs (once, at the first show).
    void Form_Resize();
    // Closes the window through the close check. False when the check kept it open (the
    // check's refusal of a busy window is closer().refusal()).
    bool Unload();
    // The user's close (the close box, the Exit button): the same, and a refusal of a busy
    // window is told to the user.
    void UserClose();
    bool isUnloaded() const { return unloaded_; }

    // Public operation: freezes (true) or releases (false) the window's redrawing.
    void LockWindow(bool lock) override;
    // Public operations on the working copy of the criteria (designer/sqlgen/CriteriaClone.h);
    // a failure ends one without a message.
    Q_INVOKABLE void SQLWhereCloneRS();
    Q_INVOKABLE void SQLHavingCloneRS();
    Q_INVOKABLE void DestroyRSClone();
    void runGenerator(const std::function<void(sqlgen::SqlViewState&)>& steps) override;

    // What a save reads of the window, with the query's own archive.
    savedquery::SaveFormView saveView() const;
    // The query now has this archive (opened or just saved): the title names it.
    void setQueryFile(const QString& archive);
    // A saved query's file was deleted: when it was this query's archive, the query is no longer
    // saved and the title no longer names it (true).
    bool forgetDeletedFile(const QString& deletedArchive);
    // This query's own archive was deleted: it is no longer saved, and a close asks about saving it.
    void queryFileDeleted();
    // The query's name, its archive's name without ".tvl"; "" for a new query.
    QString queryName() const;

    // Shows the window (modal: returns after it has been unloaded).
    void showDesigner(bool modal);
    // Holds the grids' column fitting and the statement boxes' texts and colours until the end of
    // the first show: loading a query and the walk over the tabs bind, refresh and rebuild them
    // many times, and each is fitted, set and coloured once, at the end.
    void holdViewWork();

signals:
    // The unload has run to its end.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The load's steps, in the order loadSteps runs them (FormLoad.cpp): the handlers they set
    // off rely on what the earlier steps built.
    Status loadSteps();
    void useLanguageFile();
    void hideUnusedControls();
    void clearSelectTabIcon();
    void clearRunFlags();
    void hideScratchTab();
    void setEditButtonToolTips();
    void showSqlTabBySetting();  // the SELECT tab by the SQL-window setting
    void placeWindow();          // at gFormLeft, gFormTop
    void startSession();
    void enableByHostSettings();
    Status showReadyStatus();
    void buildOperatorList();
    void selectTableTab();
    void showMainTabsBySettings();
    void applyIconAndCaption();
    void fillTableLists();  // the available tables and the APPEND target box
    // The saved query opened; false when none was and the window unloaded itself.
    Result<bool> loadSavedQuery();
    // A new query, its texts built at once when the host chose the tables.
    Status startNewQuery();
    // The join kinds offered by TVLJoinTypesSupported.
    void fillJoinTypes();
    void captionExportButton();
    void hideResultsWhenUnbound();  // no Query Results tab and no view button without a connection
    void buildEverySqlText();
    void rememberSavedSql();
    void selectSelectTab();
    void hideActionStatementTabs();
    void loadErrorTail(const Status& error);
    void applyReadingDirection();
    void finishUnload();
    void connectHandlers();
    void releaseViewWork();
    void showQueryName();

    // First, so that it goes last: the rows let go as the window goes keep no memory after it.
    KeptRowMemory keptRowMemory_;
    DesignerUi ui_;
    DesignerFormState form_;
    QString caption_;  // the title as the load set it, before a query's name is put in front
    std::unique_ptr<MainTabs> mainTabs_;
    std::unique_ptr<DesignerClose> close_;
    std::unique_ptr<SqlWindowTabs> sqlWindow_;
    std::unique_ptr<panel::QueryPanel> panel_;
    std::unique_ptr<targets::StatementTargets> targets_;
    std::unique_ptr<TableSelectionTab> tableTab_;
    std::unique_ptr<FieldSelectionTab> fieldTab_;
    std::unique_ptr<JoinBuildingTab> joinTab_;
    std::unique_ptr<run::QueryRun> run_;
    std::unique_ptr<run::ResultsGrid> results_;
    std::unique_ptr<run::ResultsExport> export_;
    std::unique_ptr<run::ScratchPad> scratch_;
    bool unloaded_ = false;
    bool unloadPending_ = false;
    bool shownOnce_ = false;
    std::vector<QPointer<ui::DataGrid>> heldGrids_;
    std::vector<QPointer<ui::RichTextBox>> heldBoxes_;
};

}  // namespace tvl::window
