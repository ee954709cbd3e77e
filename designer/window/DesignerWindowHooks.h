#pragma once
// Connects the control to the designer window (core/DesignerInstance.h) without the control
// linking this library: the host program or the control library calls InstallDesignerWindowHooks()
// once at start-up, on the user-interface thread.
namespace tvl::window {

class frmDesigner;

void InstallDesignerWindowHooks();

// The designer window loaded on the calling thread, or nullptr.
frmDesigner* LoadedDesigner();

// Creates the window, runs its load and shows it (modal: returns after it has closed). Does
// nothing while a designer is loaded on the thread. Returns the window when it is still loaded
// afterwards.
frmDesigner* ShowDesigner(bool modal);

}  // namespace tvl::window
