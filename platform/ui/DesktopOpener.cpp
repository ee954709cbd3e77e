/*
 * Turns a path or address typed by a user into a URL that may be opened, then hands it to the
 * desktop opener. checkedOpenTarget trims the text and classifies it: text with a real scheme must
 * be an http/https URL with a host, or a file: URL naming an existing file. Any other text is read
 * as a local path that must name an existing file. RealDesktopOpener::openUrl runs the opener as a
 * child of the application and waits up to kAnswerMs in a local event loop. It then maps the
 * outcome (not started, crashed, nonzero status, the no-program status) to a Status.
 */
#include "platform/ui/DesktopOpener.h"

#include "platform/runtime/Errors.h"
#include "platform/ui/Services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace tvl::ui {

Result<QUrl> checkedOpenTarget(const QString& target)
{
    const QString t = target.trimmed();
    if (t.isEmpty()) return errors::invalidCall(QStringLiteral("Open"), QStringLiteral("Nothing to open"));
    // TolerantMode lets loose text parse; the path branch below re-reads the trimmed text, not
    // this URL.
    const QUrl url(t, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // A one-letter scheme is a drive letter, not a scheme; a path has none.
    if (url.isValid() && scheme.size() > 1) {
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()) return url;
        if (scheme == QLatin1String("file")) {
            // isFile is false for a directory too, so a file: URL naming a folder is reported as
            // not found.
            if (QFileInfo(url.toLocalFile()).isFile()) return url;
            return errors::fileNotFound(QStringLiteral("Open"), QStringLiteral("File not found: %1").arg(t));
        }
        return errors::invalidCall(QStringLiteral("Open"),
                                   QStringLiteral("Only files and http or https addresses can be opened: %1").arg(t));
    }
    // A relative path is resolved against the current directory, and the URL is built from the
    // absolute path.
    const QFileInfo file(t);
    if (!file.isFile())
        return errors::fileNotFound(QStringLiteral("Open"), QStringLiteral("File not found: %1").arg(t));
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

Status RealDesktopOpener::openUrl(const QUrl& target)
{
    const QString opener = QStandardPaths::findExecutable(QString::fromLatin1(kOpenerProgram));
    if (opener.isEmpty())
        return noProgramError(QStringLiteral("no program to open files and web addresses is installed (%1 was not "
                                             "found)")
                                  .arg(QString::fromLatin1(kOpenerProgram)));

    // The opener may outlive this call (see kAnswerMs), so it belongs to the application and
    // deletes itself when it ends. Its output goes where this program's goes: no pipe is left
    // to a program it starts.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    // The target goes as one percent-encoded argument, so spaces or quotes in a path cannot split
    // it.
    process->setArguments({target.toString(QUrl::FullyEncoded)});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Input comes from the null device, so an opener that reads input cannot wait on this
    // program's.
    process->setStandardInputFile(QProcess::nullDevice());

    QEventLoop loop;
    bool answered = false;
    // The lambdas capture the locals by reference; tying the connections to loop drops them when
    // loop is destroyed, even though the process lives on after the return.
    QObject::connect(process, &QProcess::finished, &loop, [&] {
        answered = true;
        loop.quit();
    });
    // Only FailedToStart ends the wait here: a process that did start still reports finished.
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            answered = true;
            loop.quit();
        }
    });
    QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
    process->start();
    // When start() has already reported a failure, answered is set and the loop is not entered.
    if (!answered) loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!answered) {
        // Still running after kAnswerMs: the open counts as done and the process deletes itself
        // when it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return {};
    }
    const bool started = process->error() != QProcess::FailedToStart;
    const bool crashed = started && process->exitStatus() == QProcess::CrashExit;
    // -1 stands for no exit code, because the status is read only after a normal exit.
    const int code = started && !crashed ? process->exitCode() : -1;
    process->deleteLater();
    if (!started)
        return noProgramError(QStringLiteral("the program that opens files (%1) could not be started").arg(opener));
    if (code == 0) return {};
    // The opener ran and failed: it says which program it lacked no more than its status does.
    if (code == kNoProgramStatus)
        return noProgramError(
            QStringLiteral("the program that opens files (%1) failed: it ended with status 3, having found no "
                           "program for it")
                .arg(opener));
    // Any other status, for example 2, or a crash, is a refusal, not a missing program.
    return errors::refused(
        QStringLiteral("Open"),
        crashed ? QStringLiteral("the program that opens files (%1) stopped unexpectedly").arg(opener)
                : QStringLiteral("the program that opens files (%1) ended with status %2").arg(opener).arg(code));
}

Status OpenDocument(const QString& target)
{
    const Result<QUrl> url = checkedOpenTarget(target);
    if (!url) return url.status();
    return desktopOpenerService().openUrl(url.value());
}

}  // namespace tvl::ui
