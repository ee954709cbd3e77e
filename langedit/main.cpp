// TVLv3Lang, the language file editor: one window, which asks for the language file to open as it
// loads; the program ends when the window is closed. It reads no command line.
//
// The open dialog starts in the folder the control library is installed in: the setting
// "InstallFolder" of TVLv3Lang (QSettings, organisation "TVLv3"), else the library's folder as
// seen from this program (platform/runtime/InstallLayout.h), which holds the default language file.
#include "langedit/frmUIlang.h"
#include "platform/runtime/InstallLayout.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TVLv3"));
    QCoreApplication::setApplicationName(QStringLiteral("TVLv3Lang"));
    const QString libraryFolder = tvl::install::folderOf(tvl::install::Part::Library, tvl::install::Part::Programs,
                                                         QCoreApplication::applicationDirPath());
    const QString installFolder = QSettings().value(QStringLiteral("InstallFolder"), libraryFolder).toString();

    tvl::langedit::frmUIlang window(installFolder);
    window.Form_Load();
    window.show();
    return app.exec();
}
