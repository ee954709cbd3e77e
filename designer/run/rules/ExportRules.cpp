/*
 * Maps the dialog's options to report kinds, builds the export's error status and texts, and names
 * each new workbook file. NextWorkbookPath keeps one folder in a function-level static, makes it
 * again when it no longer exists, and returns the first free name in it.
 */
#include "designer/run/rules/ExportRules.h"

#include "core/clsCatalogErrors.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/WorkFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tvl::run {

namespace {

constexpr int kNoResultsCode = 2001;

}  // namespace

std::optional<long> ReportKindOfOption(int index)
{
    switch (index) {
    case kPivotOption: return 1;
    case kDataOption: return 0;
    default: return std::nullopt;
    }
}

// Any kind other than 0, such as 1 or -1, gives the pivot table report.
xlsx::ReportKind ReportOfKind(long kind) { return kind == 0 ? xlsx::ReportKind::Data : xlsx::ReportKind::Pivot; }

Status NoResultsError()
{
    return Status(catalog_errors::number(kNoResultsCode), QStringLiteral("Export Results to Excel Error"),
                  QStringLiteral("Missing Connection and/or SQL Command.\r\nUnable to Export Results to Excel."));
}

QString ExportFailureTitle() { return QStringLiteral("Error exporting data to Excel"); }

QString ExportFailureText(const QString& description)
{
    return QStringLiteral("Error raised by Excel : ") + description + QStringLiteral(".\r\n") +
           QStringLiteral("Please ensure that you are using Excel 2000 or above ") +
           QStringLiteral("and that both a valid Connection and SQL Command have been ") +
           QStringLiteral("passed correctly. ");
}

Result<QString> NextWorkbookPath(xlsx::ReportKind kind)
{
    static QString folder;
    // Checked on each call: an empty static or a path that is no longer a folder makes a new
    // folder, so later workbooks go to the new one.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        QTemporaryDir made(
            QDir::temp().filePath(QLatin1String(workfiles::kKeptExportsPrefix) + QStringLiteral("XXXXXX")));
        if (!made.isValid())
            return errors::pathFileAccess(
                QStringLiteral("Export"),
                QStringLiteral("No folder for the workbook could be made: %1").arg(made.errorString()));
        // Kept after the QTemporaryDir object goes out of scope, so the folder and its workbooks
        // remain.
        made.setAutoRemove(false);
        folder = made.path();
    }
    const QString stem =
        QString::fromLatin1(kind == xlsx::ReportKind::Data ? xlsx::kDataSheetName : xlsx::kPivotSheetName);
    const QDir dir(folder);
    QString name = stem + QStringLiteral(".xlsx");
    const auto taken = [&dir](const QString& candidate) {
        const QFileInfo info(dir.filePath(candidate));
        return info.exists() || info.isSymLink();  // a link that leads nowhere takes its name too
    };
    // n starts at 2, so the first file has no number: with stem.xlsx and "stem 2.xlsx" taken, the
    // call names "stem 3.xlsx".
    for (int n = 2; taken(name); ++n) name = stem + QStringLiteral(" %1.xlsx").arg(n);
    return dir.filePath(name);
}

}  // namespace tvl::run
