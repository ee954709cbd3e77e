#pragma once
// The designer test and the way into the designer window, without linking the window's library.
//
// Registry: the designer window (class frmDesigner, object name "frmDesigner") exists at most
// once per user-interface thread. It calls RegisterDesignerInstance(this) in its constructor
// and UnregisterDesignerInstance(this) in its destructor, so a designer counts as loaded exactly
// while its window object exists, hidden or not. The slot is per thread and widget-free (it
// holds a QObject), so core/ and its tests need no QtWidgets.
//
// Hooks: the control (control/) must open, close, read and adjust the window, but must not link
// designer/window. The window's library installs DesignerHooks once (for instance from the
// library start-up in lib/, or a test's main) with SetDesignerHooks(); the control reaches the
// window only through them (and, for its place, visibility and focus, through the window as a
// plain widget). The window implements each hook on its own members, so no control is looked
// up by name. An absent hook does nothing and answers empty/false, like a failing step that the
// caller skips.
//
// Threads: everything here is for the user-interface thread that owns the window; the hooks are
// process-wide and are set before any control opens a designer.
#include "core/StatementKind.h"
#include "platform/runtime/Error.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace tvl {

inline constexpr const char* kDesignerObjectName = "frmDesigner";

// Called by the designer window itself. Registering a second window on the same thread
// replaces the first; unregistering a window that is not the registered one does nothing.
void RegisterDesignerInstance(QObject* window);
void UnregisterDesignerInstance(QObject* window);

// The designer test: the window registered on the calling thread (nullptr when none), and
// whether there is one.
QObject* DesignerInstance();
bool IsDesignerLoaded();

// What the control asks of the designer window and of the windows that belong to it. Every
// function runs on the user-interface thread, with a designer loaded unless said otherwise.
struct DesignerHooks {
    // Creates the window (which runs its load) and shows it; modal returns only after the
    // window has closed again. Called with no designer loaded.
    std::function<void(bool modal)> show;
    // Unloads the loaded window: its close check runs first (which may keep it open), then its
    // unload. The caller sets gForcedClose / gShowSaveMsg / gSilentUnload beforehand. The check's
    // refusal of a busy window (a run or a value search under way), with the reason; success
    // otherwise, also when the user or the host cancelled the close.
    std::function<Status()> unload;
    // Chooses a statement kind by setting its option button optSQLCom(kind) to True, which runs
    // its click handler.
    std::function<void(StatementKind kind)> chooseStatementKind;
    // The kind whose option button of optSQLCom is True; nothing when none is.
    std::function<std::optional<StatementKind>()> chosenStatementKind;
    // The text of a kind's statement box with its CR LF line breaks.
    std::function<QString(StatementKind kind)> statementText;
    // The export button (cmdExcel, in its frame fraExcel): whether it is shown, showing or hiding
    // it with its frame, and its caption.
    std::function<bool()> exportButtonVisible;
    std::function<void(bool visible)> setExportButtonVisible;
    std::function<QString()> exportButtonCaption;
    std::function<void(const QString& caption)> setExportButtonCaption;
    // Shows or hides the Query Results tab (tab 4 of TabDesigner).
    std::function<void(bool visible)> setResultsTabVisible;
    // Shows the export dialog frmTVLExcelExport modally for the last results.
    std::function<void()> showResultsExport;
    // The saved-query store (clsQuery): SaveQuery(QueryName, UserDialog) with a designer
    // loaded, which without the dialog shows nothing and gives the failure back;
    // DeleteQueryForHost(QueryName), with or without a designer: the stem the host is
    // told of ("" when the name names nothing), or the failure.
    std::function<Status(const QString& queryName, bool userDialog)> saveQuery;
    std::function<Result<QString>(const QString& queryName)> deleteQuery;
};

void SetDesignerHooks(DesignerHooks hooks);
const DesignerHooks& designerHooks();

}  // namespace tvl
