/*
 * Keeps one piece of running work per thread in a Registry: a running flag, the cancel function,
 * two state flags and a list of deferred callbacks. begin resets the flags and stores the cancel
 * function, overwriting any earlier one. end clears them and then runs what was deferred, while
 * whenFinished either queues a callback or runs it at once when idle.
 */
#include "designer/run/ActiveWork.h"

#include "core/DesignerGlobalDeclarations.h"

#include <vector>

namespace tvl::run {

namespace {

struct Registry {
    bool running = false;
    bool modelReleased = false;
    bool cancelRequested = false;
    std::function<void()> cancel;
    std::vector<std::function<void()>> deferred;
};

Registry& registry()
{
    // thread_local gives each thread its own registry.
    thread_local Registry r;
    return r;
}

}  // namespace

void ActiveWork::begin(std::function<void()> cancel)
{
    Registry& r = registry();
    r.running = true;
    r.modelReleased = false;
    r.cancelRequested = false;
    r.cancel = std::move(cancel);
}

void ActiveWork::end()
{
    Registry& r = registry();
    r.running = false;
    r.modelReleased = false;
    r.cancelRequested = false;
    r.cancel = nullptr;
    // Deferred work may defer again or start new work: take the list first.
    std::vector<std::function<void()>> work;
    // Running is already false here, so a callback that calls whenFinished runs its function at
    // once. One that calls begin defers into the fresh list.
    work.swap(r.deferred);
    for (auto& fn : work)
        if (fn) fn();
}

bool ActiveWork::isRunning() { return registry().running; }

// Recorded only while work runs; when idle the flag stays false.
void ActiveWork::releaseModel() { registry().modelReleased = registry().running; }

bool ActiveWork::modelReleased() { return registry().running && registry().modelReleased; }

void ActiveWork::cancel()
{
    Registry& r = registry();
    // A second cancel for the same work, or a cancel while idle, does nothing.
    if (!r.running || r.cancelRequested) return;
    r.cancelRequested = true;
    if (r.cancel) r.cancel();
}

bool ActiveWork::cancelRequested() { return registry().cancelRequested; }

void ActiveWork::whenFinished(std::function<void()> fn)
{
    Registry& r = registry();
    if (!r.running) {
        if (fn) fn();
        return;
    }
    r.deferred.push_back(std::move(fn));
}

// True as soon as a cancel was requested, even before the designer has unloaded.
bool DesignerClosing() { return ActiveWork::cancelRequested() || G().gDesignerUnloaded; }

}  // namespace tvl::run
