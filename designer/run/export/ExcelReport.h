#pragma once
// Building one workbook of the last results (rsQueryResults): the data report or the pivot table
// report, written to a new file of the export folder (rules/ExportRules.h) and opened with the
// desktop's spreadsheet program (the desktop opener service).
//
// The workbook is written from the rows already fetched, on a worker thread that reads a clone of
// the results (in the order and with the filter the results grid shows); no statement is run
// again and no connection is used, so the workbook holds no connection string. Meanwhile the
// window waits in a timer-driven local loop, stays responsive and moves the progress bar; the
// designer's close stops the write (the export registers as the designer's running work).
//
// Status texts: "Exporting Data to Excel .." (or the language file's title) from the start,
// "Ready .." at the end. A failure shows the critical box "Error exporting data to Excel" with
// the error's description. A workbook written that no program opens is not a failure: the user is
// told where it is and may save a copy (WorkbookCopyOffer.h).
//
// Thread: the user-interface thread.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace tvl::run {

// How the export shows its progress (percent 0..100) and hides it at the end; either may be empty.
struct ReportProgress {
    std::function<void(int percent)> show;
    std::function<void()> hide;
};

// Kind: 0 the data report, any other value the pivot table report. owner: the window the
// message box belongs to and the wait serves (when it is destroyed meanwhile, the export stops
// and nothing more is touched). True when the workbook was written (opened, or offered as a copy
// when nothing opened it); false when it failed (the box has said why) or was stopped.
bool StartExcelReport(long& Kind, QWidget* owner, const ReportProgress& progress);
bool BuildExcelReport(long& Kind, QWidget* owner, const ReportProgress& progress);

}  // namespace tvl::run
