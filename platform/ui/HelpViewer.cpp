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
    // A file that is there was not shown by the desktop's opener: it says why, as for any page.
    const Result<QUrl> url = checkedOpenTarget(helpFile);
    if (url && url->isLocalFile()) return OpenFailureText(QStringLiteral("help file"), helpFile, failure);
    return QStringLiteral("Unable to locate and open the Help File: ") + helpFile;
}

}  // namespace tvl::ui
