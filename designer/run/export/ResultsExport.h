#pragma once
// The export button of the results tab (cmdExcel) and the opening of the export dialog.
//
// cmdExcel_Click tells the host first (ExportData, through the bridge) and reads
// gDisableDefaultExportToExcel only after the host's handler has returned, so a host that sets
// TVLDisableDefaultExportToExcel inside its handler keeps the dialog of that very click away.
// ShowExportDialog opens the dialog without telling the host and whatever the flag says (the
// control's TVLExportResultsToExcel).
//
// The dialog exists at most once: an opening while it is open brings it to the front. When there
// are no results to export, its load fails and a box says so instead of the dialog.
//
// Thread: the user-interface thread.
#include "designer/form/DesignerUi.h"

class QWidget;

namespace tvl::run {

class ResultsExport {
public:
    ResultsExport(QWidget& form, window::DesignerUi& ui) : form_(form), ui_(ui) {}

    // Connects cmdExcel.
    void connect();

    void cmdExcel_Click();
    void ShowExportDialog();

private:
    QWidget& form_;
    window::DesignerUi& ui_;
};

}  // namespace tvl::run
