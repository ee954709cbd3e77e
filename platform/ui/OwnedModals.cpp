/*
 * Keeps, per thread, a stack of the dialogs running under ExecOwned and a list of windows whose
 * deletion waits on them. ExecOwned pushes a dialog before exec(), trims the stack back
 * afterwards, then deletes each waiting window none of whose dialogs still runs. CloseOwnedModals
 * sets a property mark on the window and rejects its dialogs innermost first. OwnerClosed reads
 * that mark up the parent chain.
 */
#include "platform/ui/OwnedModals.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <vector>

namespace tvl::ui {

namespace {

// The mark of a window that closed under its dialogs.
constexpr const char* kClosedMark = "tvlClosedUnderModals";

struct Registry {
    std::vector<QPointer<QDialog>> running;  // innermost last
    std::vector<QPointer<QWidget>> toDelete;
};

Registry& registry()
{
    // thread_local, so one thread's dialogs and pending deletions never reach another thread's
    // lists.
    thread_local Registry r;
    return r;
}

bool ownedBy(const QObject* window, const QObject* object)
{
    for (const QObject* o = object; o; o = o->parent())
        if (o == window) return true;
    return false;
}

// Deletes the windows waiting for their dialogs whose last dialog has returned.
void deleteFinishedWindows()
{
    Registry& r = registry();
    std::vector<QPointer<QWidget>> waiting;
    // The list is emptied while scanning and the windows that must still wait are added back; a
    // QPointer that became null drops out.
    for (const QPointer<QWidget>& w : std::exchange(r.toDelete, {})) {
        if (!w) continue;
        if (OwnedModalsRunning(w))
            waiting.push_back(w);
        else
            w->deleteLater();
    }
    r.toDelete.insert(r.toDelete.end(), waiting.begin(), waiting.end());
}

}  // namespace

int ExecOwned(QDialog& dialog)
{
    if (OwnerClosed(&dialog)) return QDialog::Rejected;
    Registry& r = registry();
    // The depth before this dialog: with two dialogs already running it is 2, and this dialog sits
    // at index 2.
    const size_t at = r.running.size();
    r.running.emplace_back(&dialog);
    const int result = dialog.exec();
    // The dialogs opened inside this one have returned already.
    Registry& after = registry();
    // Shrinking back to that depth removes this dialog together with any inner entries left
    // behind.
    if (after.running.size() > at) after.running.resize(at);
    deleteFinishedWindows();
    return result;
}

void CloseOwnedModals(QWidget* window)
{
    if (!window) return;
    window->setProperty(kClosedMark, true);
    // A copy: rejecting a dialog may run code that opens or ends others.
    const std::vector<QPointer<QDialog>> running = registry().running;
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (QDialog* d = it->data(); d && ownedBy(window, d)) d->done(QDialog::Rejected);
}

void DeleteWhenModalsEnd(QWidget* window)
{
    if (!window) return;
    if (!OwnedModalsRunning(window)) {
        window->deleteLater();
        return;
    }
    std::vector<QPointer<QWidget>>& waiting = registry().toDelete;
    // A window is listed once, however often it is handed in.
    if (std::find(waiting.begin(), waiting.end(), window) == waiting.end()) waiting.emplace_back(window);
}

bool OwnerClosed(const QWidget* widget)
{
    for (const QObject* o = widget; o; o = o->parent())
        if (o->property(kClosedMark).toBool()) return true;
    return false;
}

bool OwnedModalsRunning(const QWidget* window)
{
    if (!window) return false;
    const std::vector<QPointer<QDialog>>& running = registry().running;
    return std::any_of(running.begin(), running.end(),
                       [window](const QPointer<QDialog>& d) { return d && ownedBy(window, d); });
}

}  // namespace tvl::ui
