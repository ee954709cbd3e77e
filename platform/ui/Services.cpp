/*
 * Keeps one set of user-interface services per thread, each pointer starting at that thread's real
 * implementation. The getters return whatever is installed, and the setters install a caller-owned
 * replacement or, given null, point back at the real one.
 */
#include "platform/ui/Services.h"

#include "platform/ui/DesktopOpener.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MessageBox.h"

namespace tvl::ui {

namespace {
struct ThreadServices {
    RealMessageBox realMessageBox;
    RealFileDialog realFileDialog;
    RealDesktopOpener realOpener;
    RealHelpViewer realHelp;
    MessageBoxService* messageBox = &realMessageBox;
    FileDialogService* fileDialog = &realFileDialog;
    DesktopOpenerService* opener = &realOpener;
    HelpViewerService* help = &realHelp;
};
ThreadServices& local()
{
    // Being thread_local, each thread builds its own set on its first call, so an override
    // installed on one thread leaves the others untouched.
    thread_local ThreadServices s;
    return s;
}
}  // namespace

MessageBoxService& messageBoxService() { return *local().messageBox; }
FileDialogService& fileDialogService() { return *local().fileDialog; }
DesktopOpenerService& desktopOpenerService() { return *local().opener; }
HelpViewerService& helpViewerService() { return *local().help; }

void setMessageBoxService(MessageBoxService* s) { local().messageBox = s ? s : &local().realMessageBox; }
void setFileDialogService(FileDialogService* s) { local().fileDialog = s ? s : &local().realFileDialog; }
void setDesktopOpenerService(DesktopOpenerService* s) { local().opener = s ? s : &local().realOpener; }
void setHelpViewerService(HelpViewerService* s) { local().help = s ? s : &local().realHelp; }

}  // namespace tvl::ui
