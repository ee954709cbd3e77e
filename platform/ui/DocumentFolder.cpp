/*
 * Keeps one remembered document folder for each thread and falls back to the documents location,
 * then the home folder, when none is remembered or it is no longer a directory.
 */
#include "platform/ui/DocumentFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tvl::ui {

namespace {

thread_local QString remembered;

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

QString DocumentStartFolder()
{
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
    return documentsFolder();
}

void RememberDocumentFolder(const QString& filePath)
{
    const QFileInfo file(filePath);
    if (filePath.isEmpty() || file.isRelative()) return;
    // The folder is not checked here; DocumentStartFolder checks it each time it is read.
    remembered = file.absolutePath();
}

void ForgetDocumentFolder() { remembered.clear(); }

}  // namespace tvl::ui
