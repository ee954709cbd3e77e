#pragma once
// Modal boxes and dialogs that belong to a window, and what becomes of them when that window
// closes under them.
//
// A modal dialog waits in an event loop of its own; meanwhile the host may close the window that
// opened it, or delete the control that opened that window. So every box and dialog the library
// runs modally runs through ExecOwned, which keeps it registered for the time of its loop. Its
// owner is every window on its parent chain.
//
// A window that closes calls CloseOwnedModals: each registered dialog it owns (its own, and those
// of its dialogs) is rejected, innermost first, and the window counts as closed from then on: a
// dialog it would open afterwards is not shown and answers Rejected at once. The window is then
// deleted through DeleteWhenModalsEnd: at once (deleteLater) when none of its dialogs runs, else
// once the last of them has returned to its caller. The code after a dialog's exec() therefore
// always finds the objects it works on; it asks OwnerClosed and stops there.
//
// Thread: the user-interface thread; each thread keeps its own registry.
class QDialog;
class QWidget;

namespace tvl::ui {

// Runs the dialog modally (exec()) while it is registered under its owners. Rejected without
// showing it when an owner has closed already.
int ExecOwned(QDialog& dialog);

// The window closes: every registered dialog it owns ends with done(Rejected), whatever its own
// reject() would refuse, and the window is marked closed.
void CloseOwnedModals(QWidget* window);

// Deletes the window (deleteLater) once no registered dialog it owns is running.
void DeleteWhenModalsEnd(QWidget* window);

// Whether a window on the widget's parent chain (the widget itself included) has closed through
// CloseOwnedModals. False for nullptr.
bool OwnerClosed(const QWidget* widget);

// Whether a registered dialog owned by the window is running.
bool OwnedModalsRunning(const QWidget* window);

}  // namespace tvl::ui
