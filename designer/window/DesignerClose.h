#pragma once
// Every close of the designer passes here: the close check (busy states, the save question, the
// host's TVLQueryUnload), the unload with its releases and TVLUnloaded, and the termination
// (the request to open a saved query after the Open Query button).
//
// The check decides by the flags its initiator set (gSilentUnload, gShowSaveMsg,
// gOpenQueryRequested, ...), never by who asked.
#include "platform/runtime/Error.h"

#include <QtGlobal>

namespace tvl::window {

class frmDesigner;

class DesignerClose {
public:
    explicit DesignerClose(frmDesigner& form) : form_(form) {}

    // Cancel non-zero on return keeps the window open.
    void Form_QueryUnload(qint16& Cancel);
    // Why the last close check kept the window open when a run or a value search was under way
    // (3711, with the text the user is shown); success after any other outcome.
    const Status& refusal() const { return refusal_; }
    // The releases, in their order, ending with TVLUnloaded to the host.
    void Form_Unload();
    void Form_Terminate();

private:
    void raiseQueryUnload(qint16& Cancel);
    // The refusal of a close while the status bar shows a busy state; success when it shows none.
    static Status busyRefusal();
    int askToSave();

    frmDesigner& form_;
    Status refusal_;
};

}  // namespace tvl::window
