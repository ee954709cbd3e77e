#pragma once
// The export dialog: the user chooses a data report or a pivot table report of the last results,
// and OK writes a new workbook of that report and opens it with the desktop's spreadsheet program
// (ExcelReport.h). A workbook written closes the dialog, also one that no program opened (the
// user has been told where it is); an export that failed leaves it open, after the box that says
// why, for another try or Cancel. Cancel and the close box close it as well.
//
// Form_Load decides what is offered: results of more than 65,535 rows get the pivot table report
// only. Results that cannot be read (none, closed, still being fetched) fail the load, and the
// opener does not show the dialog.
//
// While a workbook is being written OK and Cancel are disabled and the close box waits; the
// designer's progress bar moves through `progress`.
#include "designer/run/export/ExcelReport.h"
#include "platform/runtime/Error.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;

namespace tvl::ui {
class CommandButton;
class OptionButton;
}  // namespace tvl::ui

namespace tvl::run {

class frmTVLExcelExport : public QDialog {
    Q_OBJECT
public:
    explicit frmTVLExcelExport(ReportProgress progress = {}, QWidget* parent = nullptr);

    QGroupBox* fraExcelExport = nullptr;
    QWidget* picExcel = nullptr;
    std::array<ui::OptionButton*, 2> optExcel{};  // 0 pivot table report, 1 data report
    ui::CommandButton* cmdOK = nullptr;
    ui::CommandButton* cmdCancel = nullptr;
    std::array<QLabel*, 2> imgExcel{};  // 0 the data report's picture, 1 the pivot table report's

    // 0 the data report, 1 the pivot table report.
    long ReportKind() const { return mReportKind; }
    bool isBuilding() const { return building_; }

    Status Form_Load();
    void optExcel_Click(int Index);
    void cmdOK_Click();
    void cmdCancel_Click();

    // Escape and the close box close the dialog, but not while a workbook is being written.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fitCaptions();

    long mReportKind = 0;
    bool building_ = false;
    ReportProgress progress_;
};

}  // namespace tvl::run
