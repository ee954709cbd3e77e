#include "platform/ui/DesktopOpener.h"

#include "platform/runtime/Errors.h"
#include "platform/ui/Services.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace tvl::ui {

Result<QUrl> checkedOpenTarget(const QString& target)
{
    const QString t = target.trimmed();
    if (t.isEmpty()) return errors::invalidCall(QStringLiteral("Open"), QStringLiteral("Nothing to open"));
    const QUrl url(t, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // A one-letter scheme is a drive letter, not a scheme; a path has none.
    if (url.isValid() && scheme.size() > 1) {
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()) return url;
        if (scheme == QLatin1String("file")) {
            if (QFileInfo(url.toLocalFile()).isFile()) return url;
            return errors::fileNotFound(QStringLiteral("Open"), QStringLiteral("File not found: %1").arg(t));
        }
        return errors::invalidCall(QStringLiteral("Open"),
                                   QStringLiteral("Only files and http or https addresses can be opened: %1").arg(t));
    }
    const QFileInfo file(t);
    if (!file.isFile())
        return errors::fileNotFound(QStringLiteral("Open"), QStringLiteral("File not found: %1").arg(t));
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

Status RealDesktopOpener::openUrl(const QUrl& target)
{
    if (!QDesktopServices::openUrl(target))
        return noProgramError(QStringLiteral("No program could open %1").arg(target.toDisplayString()));
    return {};
}

Status OpenDocument(const QString& target)
{
    const Result<QUrl> url = checkedOpenTarget(target);
    if (!url) return url.status();
    return desktopOpenerService().openUrl(url.value());
}

}  // namespace tvl::ui
