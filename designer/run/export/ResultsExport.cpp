#include "designer/run/export/ResultsExport.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/bridge/clsBridge.h"
#include "designer/run/export/frmTVLExcelExport.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OwnedModals.h"
#include "platform/ui/ProgressBar.h"

#include <QGroupBox>
#include <QPointer>

namespace tvl::run {

namespace {

// The dialog while it is open.
QPointer<frmTVLExcelExport>& openDialog()
{
    static thread_local QPointer<frmTVLExcelExport> dialog;
    return dialog;
}

}  // namespace

void ResultsExport::connect()
{
    QObject::connect(
        ui_.cmdExcel, &ui::CommandButton::Click, &form_, [this] { cmdExcel_Click(); }, Qt::DirectConnection);
}

void ResultsExport::cmdExcel_Click()
{
    DesignerGlobalDeclarations& g = G();
    if (g.gBridge) g.gBridge->RaiseExportToExcel();
    // Read only now: the host's handler may have switched the built-in export off.
    if (g.gDesignerUnloaded || g.gDisableDefaultExportToExcel) return;
    ShowExportDialog();
}

void ResultsExport::ShowExportDialog()
{
    if (frmTVLExcelExport* open = openDialog()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The designer's progress frame shows the export's progress.
    QPointer<QGroupBox> frame(ui_.fraProgress);
    QPointer<ui::ProgressBar> bar(ui_.prgbTVL);
    ReportProgress progress;
    progress.show = [frame, bar](int percent) {
        if (!frame || !bar) return;
        frame->show();
        bar->show();
        (void)bar->setValue(percent);
    };
    progress.hide = [frame, bar] {
        if (frame) frame->hide();
        if (bar) bar->hide();
    };

    // The designer closing while the dialog is open rejects it and is deleted only after it has
    // returned here (platform/ui/OwnedModals.h); nothing but the dialog is touched after it.
    QPointer<frmTVLExcelExport> dialog = new frmTVLExcelExport(progress, &form_);
    if (Status loaded = dialog->Form_Load(); loaded.failed()) {
        delete dialog.data();
        ui::MsgBox(loaded.description(), ui::vbCritical, loaded.source(), &form_);
        return;
    }
    openDialog() = dialog;
    (void)ui::ExecOwned(*dialog);
    delete dialog.data();
}

}  // namespace tvl::run
