#pragma once
// The long operation the designer is waiting for on this thread (a query run or a value search).
//
// The runner registers its work before it enters its wait (begin, with the way to cancel it) and
// ends it after the wait has returned and it no longer touches the model (end). Anyone who must
// not pull the model from under a running wait asks isRunning(), cancels it, and defers what it
// wanted to do with whenFinished(): the deferred work runs inside end(), after the wait returned,
// or at once when nothing runs.
//
// Thread: the user-interface thread that owns the designer; each thread has its own registry.
#include <functional>

namespace tvl::run {

class ActiveWork {
public:
    // A new wait starts; cancel stops it (e.g. Recordset::Cancel plus the wait's own cancel).
    static void begin(std::function<void()> cancel);
    // The wait has returned: deferred work runs now, in the order it was deferred.
    static void end();
    static bool isRunning();
    // The running work is done with the model and the connection and only finishes (a query run
    // waiting for the host's handler of its outcome): a close need not be refused as busy any
    // more; it still waits for the work to end. Cleared by begin() and end().
    static void releaseModel();
    static bool modelReleased();
    // Asks the running work to stop (once); nothing when idle.
    static void cancel();
    static bool cancelRequested();
    // Runs fn after the running work has ended, or at once when nothing runs.
    static void whenFinished(std::function<void()> fn);
};

// The designer is being closed (the close waits for the running work) or has been unloaded:
// nothing of its window may be touched any more.
bool DesignerClosing();

// Holds a registration for the length of a scope: end() runs on every exit path.
class ActiveWorkScope {
public:
    explicit ActiveWorkScope(std::function<void()> cancel) { ActiveWork::begin(std::move(cancel)); }
    ~ActiveWorkScope() { ActiveWork::end(); }
    ActiveWorkScope(const ActiveWorkScope&) = delete;
    ActiveWorkScope& operator=(const ActiveWorkScope&) = delete;
};

}  // namespace tvl::run
