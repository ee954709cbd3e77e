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
    if (!url)
        return url.status();
    if (!url->isLocalFile())
        return errors::invalidCall(QStringLiteral("Help"), QStringLiteral("The help file must be a local file: %1").arg(helpFile));
    return desktopOpenerService().openUrl(url.value());
}

Status ShowHelp(const QString& helpFile)
{
    return helpViewerService().showHelp(helpFile);
}

}  // namespace tvl::ui
