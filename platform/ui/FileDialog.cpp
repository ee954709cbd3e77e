/*
 * Bridges a common dialog's properties to a file dialog request and back. CommonDialog::show
 * builds a FileDialogRequest from its fields (the pipe-separated Filter becomes Qt name filters,
 * the one-based FilterIndex becomes zero-based) and asks the current file dialog service. On a
 * choice it adds any missing extension and writes FileName, FileTitle and InitDir back.
 * RealFileDialog runs a QFileDialog through ExecOwned; ScriptedFileDialog records each request and
 * answers from a queue.
 */
#include "platform/ui/FileDialog.h"

#include "platform/ui/DocumentFolder.h"
#include "platform/ui/FileDialogColumns.h"
#include "platform/ui/OwnedModals.h"
#include "platform/ui/Services.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace tvl::ui {

QStringList toNameFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are read in description/patterns pairs: "Text|*.txt;*.log|All|*.*" gives "Text (*.txt
    // *.log)" and "All (*.*)"; an unpaired last part is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        const QString description = parts[i].trimmed();
        // A description that already ends with its patterns in parentheses ("tvl(*.tvl)") is
        // shown as it stands; Qt reads the patterns from those parentheses.
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            out << description;
        else
            out << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return out;
}

// Takes the first pattern between the last parentheses: "Text (*.txt *.log)" gives "txt", while
// "All (*.*)" gives nothing, because its extension is a wildcard. Text without parentheses is read
// as patterns itself.
QString filterExtension(const QString& nameFilter)
{
    QString patterns = nameFilter;
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && nameFilter.endsWith(QLatin1Char(')')))
        patterns = nameFilter.mid(open + 1, nameFilter.size() - open - 2);
    const QString first = patterns.simplified().section(QLatin1Char(' '), 0, 0);
    if (!first.startsWith(QLatin1String("*."))) return {};
    const QString extension = first.mid(2);
    if (extension.isEmpty() || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?'))) return {};
    return extension;
}

std::optional<QString> RealFileDialog::choose(const FileDialogRequest& r)
{
    // On the heap: a parent deleted while the dialog waits deletes the dialog with it. A dialog
    // whose owner closes under it (OwnedModals.h) is rejected: nothing is chosen.
    const QPointer<QFileDialog> guard = new QFileDialog(r.parent, r.title, r.folder);
    // Once the dialog is deleted with its parent, the guard is null and deleting it does nothing.
    std::optional<QString> chosen = choose(*guard, r);
    delete guard.data();
    return chosen;
}

std::optional<QString> RealFileDialog::choose(QFileDialog& dialog, const FileDialogRequest& r)
{
    dialog.setAcceptMode(r.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.kind == FileDialogRequest::Open && r.fileMustExist ? QFileDialog::ExistingFile
                                                                            : QFileDialog::AnyFile);
    if (!r.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!r.nameFilters.isEmpty()) {
        dialog.setNameFilters(r.nameFilters);
        // An index out of range leaves the dialog's own choice of filter.
        if (r.filterIndex >= 0 && r.filterIndex < r.nameFilters.size())
            dialog.selectNameFilter(r.nameFilters[r.filterIndex]);
    }
    if (r.addFilterExtension) {
        // The dialog adds the suffix before it asks about replacing a file, so the question is
        // about the file that will be written.
        dialog.setDefaultSuffix(filterExtension(dialog.selectedNameFilter()));
        // The suffix follows each filter the user picks; the connection ends with the dialog.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& filter) { dialog.setDefaultSuffix(filterExtension(filter)); });
    }
    if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
    if (!r.acceptLabel.isEmpty()) dialog.setLabelText(QFileDialog::Accept, r.acceptLabel);
    FitFileDialogColumns(dialog);
    // The dialog may be deleted during exec; alive keeps it from being touched afterwards.
    const QPointer<QFileDialog> alive(&dialog);
    if (ExecOwned(dialog) != QDialog::Accepted || !alive || OwnerClosed(&dialog) || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> ScriptedFileDialog::choose(const FileDialogRequest& request)
{
    asked_.push_back(request);
    // An empty queue counts as a cancel. A null string is a scripted cancel, while an empty
    // non-null string is returned and show treats it as cancelled.
    if (answers_.empty()) return std::nullopt;
    const QString a = answers_.front();
    answers_.pop_front();
    if (a.isNull()) return std::nullopt;
    return a;
}

DialogOutcome CommonDialog::ShowOpen(QWidget* parent) { return show(FileDialogRequest::Open, parent); }

DialogOutcome CommonDialog::ShowSave(QWidget* parent) { return show(FileDialogRequest::Save, parent); }

DialogOutcome CommonDialog::show(FileDialogRequest::Kind kind, QWidget* parent)
{
    FileDialogRequest r;
    r.kind = kind;
    r.title = DialogTitle;
    const QFileInfo proposed(FileName);
    if (DocumentDialog)
        r.folder = DocumentStartFolder();
    else
        r.folder = !InitDir.isEmpty() ? InitDir : (proposed.isAbsolute() ? proposed.absolutePath() : QString());
    r.fileName = FileName;
    r.nameFilters = toNameFilters(Filter);
    // FilterIndex 0 becomes -1, which selects no filter.
    r.filterIndex = FilterIndex - 1;
    r.overwritePrompt = Flags & cdlOFNOverwritePrompt;
    r.fileMustExist = Flags & cdlOFNFileMustExist;
    r.addFilterExtension = AddFilterExtension;
    r.acceptLabel = AcceptLabel;
    r.parent = parent;
    const std::optional<QString> chosen = fileDialogService().choose(r);
    if (!chosen || chosen->isEmpty()) return DialogOutcome::Cancelled;
    QString path = *chosen;
    // Example: "report" with DefaultExt "txt" becomes "report.txt", while "report.csv" stays.
    // Because this runs first, the filter's extension below is only added when DefaultExt is
    // empty.
    if (!DefaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + DefaultExt;
    // The real dialog has added it already; a dialog that answers a bare name gets it here.
    if (AddFilterExtension && QFileInfo(path).suffix().isEmpty() && r.filterIndex >= 0 &&
        r.filterIndex < r.nameFilters.size())
        if (const QString extension = filterExtension(r.nameFilters[r.filterIndex]); !extension.isEmpty())
            path += QLatin1Char('.') + extension;
    if (DocumentDialog) RememberDocumentFolder(path);
    FileName = path;
    FileTitle = QFileInfo(path).fileName();
    // The next dialog that is not a document dialog then starts in the chosen file's folder.
    InitDir = QFileInfo(path).absolutePath();
    return DialogOutcome::Chosen;
}

}  // namespace tvl::ui
