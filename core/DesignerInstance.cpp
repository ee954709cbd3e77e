/*
 * Holds the designer window registry in a per-thread QPointer slot and the hooks in one
 * process-wide static, which the declared functions read and write.
 */
#include "core/DesignerInstance.h"

#include <QPointer>

namespace tvl {

namespace {

// QPointer also clears the slot should a window be destroyed without unregistering.
QPointer<QObject>& threadSlot()
{
    thread_local QPointer<QObject> slot;
    return slot;
}

DesignerHooks& hooksStorage()
{
    static DesignerHooks hooks;
    return hooks;
}

}  // namespace

void RegisterDesignerInstance(QObject* window) { threadSlot() = window; }

void UnregisterDesignerInstance(QObject* window)
{
    // When a newer window replaced this one, the older window's unregister leaves the newer one
    // registered.
    if (threadSlot().data() == window) threadSlot().clear();
}

QObject* DesignerInstance() { return threadSlot().data(); }

bool IsDesignerLoaded() { return DesignerInstance() != nullptr; }

void SetDesignerHooks(DesignerHooks hooks) { hooksStorage() = std::move(hooks); }

const DesignerHooks& designerHooks() { return hooksStorage(); }

}  // namespace tvl
