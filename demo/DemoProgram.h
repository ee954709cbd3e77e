#pragma once
// The demonstration program as main() runs it: its settings from the per-user settings file, the
// control library it loads when the host window first needs it, the connection settings that
// live as long as it runs, and the start window. It reads no command line.
#include "demo/ControlLibrary.h"
#include "demo/frmDemo.h"
#include "demo/frmTVLv3Main.h"

#include <memory>

namespace tvl::demo {

class DemoProgram {
public:
    // programFolder: where the program stands; its defaults (install folder, the library to
    // register when none is) follow from it.
    DemoProgram(const QString& programFolder, const QString& settingsFile);

    DemoContext& context() { return context_; }
    frmTVLv3Main& startWindow() { return *start_; }
    // Removes what a killed run of the program left of its work (WorkFiles.h), then shows the
    // start window centred on the screen.
    void Start();

private:
    ControlLibrary library_;
    DemoContext context_;
    std::unique_ptr<frmTVLv3Main> start_;
};

}  // namespace tvl::demo
