#include "platform/ui/HelpViewer.h"

#include "platform/runtime/Errors.h"
#include "platform/ui/DesktopOpener.h"
#include "platform/ui/Services.h"

#include <QUrl>

namespace tvl::ui {

Status RealHelpViewer::showHelp(const QString& helpFile)
{
    // Only a local file: a help path is configuration, not an address to follow.
    const Result<QUrl> url = checkedOpenTarget(helpFile);
    if (!url) return url.status();
    if (!url->isLocalFile())
        return errors::invalidCall(QStringLiteral("Help"),
                                   QStringLiteral("The help file must be a local file: %1").arg(helpFile));
    return desktopOpenerService().openUrl(url.value());
}

Status ShowHelp(const QString& helpFile) { return helpViewerService().showHelp(helpFile); }

QString HelpFailureText(const Status& failure, const QString& helpFile)
{
    if (failure.number() == kNoProgramError)
        return QStringLiteral("There is no program to show the help: no program is set up to open HTML files on "
                              "this computer.\r\nThe help file is %1; it can be opened in a web browser.")
            .arg(helpFile);
    return QStringLiteral("Unable to locate and open the Help File: ") + helpFile;
}

}  // namespace tvl::ui
