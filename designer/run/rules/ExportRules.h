#pragma once
// What the export of the results decides without a window: which report the dialog offers for a
// number of rows, the report chosen by each option, the texts it shows, and where each workbook
// is written.
#include "platform/runtime/Error.h"
#include "platform/xlsx/WorkbookExport.h"

#include <QString>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace tvl::run {

// Results of more rows than this are offered the pivot table report only.
inline constexpr long kDataReportMaxRows = 65535;
inline bool PivotReportOnly(long recordCount) { return recordCount > kDataReportMaxRows; }

// The option array optExcel: index 0 the pivot table report, index 1 the data report; the
// report kind number each stands for (mReportKind: 0 data, 1 pivot); nothing for another index.
inline constexpr int kPivotOption = 0;
inline constexpr int kDataOption = 1;
std::optional<long> ReportKindOfOption(int index);
// BuildExcelReport's Kind: 0 the data report, any other value the pivot table report.
xlsx::ReportKind ReportOfKind(long kind);

// The window name and message keys of the export's status texts (looked up with no index).
inline constexpr const char* kExportFormName = "frmTVLExcelExport";
inline constexpr const char* kExportStatusKey = "ExcelExport_Status";
inline constexpr const char* kExportStatusEnglish = "Exporting Data to Excel ..";
inline constexpr const char* kReadyStatusKey = "Ready_Status";
inline constexpr const char* kReadyStatusEnglish = "Ready ..";

// The error of an export without results to export (none run yet, nothing fetched, or results
// still being fetched): the opener shows it in a box titled by its source.
Status NoResultsError();

// The critical box of a failed export: its title and its text for the error's description.
QString ExportFailureTitle();
QString ExportFailureText(const QString& description);

// The folder the workbooks are written to: a private folder (mode 0700) of the system's temporary
// folder, made at the first export and kept, because the spreadsheet program that shows a workbook
// may still read or save it after the designer has gone. Each call names a file not used before,
// not even by a link: "Raw Data.xlsx" or "Pivot Table.xlsx", then "Raw Data 2.xlsx" and so on.
//
// Thread: the user-interface thread.
Result<QString> NextWorkbookPath(xlsx::ReportKind kind);

}  // namespace tvl::run
