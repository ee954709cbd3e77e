/*
 * Gives the English texts of the question shown when an exported workbook could not be opened, and
 * copies that workbook to a chosen place. The texts take the workbook path, the opener's failure
 * description and the copy's Status. CopyWorkbook streams the source in chunks into a QSaveFile,
 * so the target changes only when the copy commits.
 */
#include "designer/run/rules/WorkbookCopy.h"

#include "platform/data/DataErrors.h"
#include "platform/runtime/Errors.h"

#include <QFile>
#include <QSaveFile>

namespace tvl::run {

QString UnopenedWorkbookTitle() { return QStringLiteral("Export Data Results to Excel"); }

QString UnopenedWorkbookQuestion(const QString& path, const QString& failure)
{
    // The failure fills %1 and the path fills %2, matching the order of arg's arguments.
    return QStringLiteral("The workbook was written, but it could not be opened: %1.\r\n\r\n"
                          "The workbook is:\r\n%2\r\n\r\n"
                          "Do you want to save a copy of it in a folder of your choice?")
        .arg(failure, path);
}

QString WorkbookCopySavedText(const QString& copy)
{
    return QStringLiteral("A copy of the workbook was saved as:\r\n%1").arg(copy);
}

QString WorkbookCopyFailureText(const QString& workbook, const Status& failure)
{
    return QStringLiteral("The copy could not be saved.\r\n%1\r\n\r\nThe workbook is still:\r\n%2")
        .arg(failure.description(), workbook);
}

Status CopyWorkbook(const QString& from, const QString& to)
{
    QFile source(from);
    // A lambda, so the source's error string is read when a failure happens rather than when the
    // lambda is built.
    const auto unreadable = [&] {
        return errors::fileNotFound(
            QStringLiteral("Export"),
            QStringLiteral("The workbook \"%1\" could not be read: %2.").arg(from, source.errorString()));
    };
    if (!source.open(QIODevice::ReadOnly)) return unreadable();
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) return errors::cannotWriteFile(to, target.errorString());
    // Chunks of 1 MiB keep memory use bounded however large the workbook is.
    constexpr qint64 kChunk = qint64(1) << 20;
    while (!source.atEnd()) {
        const QByteArray bytes = source.read(kChunk);
        // atEnd reported more bytes, so an empty read here means the read failed.
        if (bytes.isEmpty()) return unreadable();
        if (target.write(bytes) != bytes.size()) return errors::cannotWriteFile(to, target.errorString());
    }
    // Every early return skips commit, and an uncommitted QSaveFile discards its temporary file,
    // leaving any file at to as it was.
    if (!target.commit()) return errors::cannotWriteFile(to, target.errorString());
    return {};
}

}  // namespace tvl::run
