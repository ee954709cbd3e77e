// TVLv3Lang, the language file editor: one window, which asks for the language file to open as it
// loads; the program ends when the window is closed. It reads no command line.
//
// The open dialog starts in the folder the control library is installed in: the setting
// "InstallFolder" of TVLv3Lang (QSettings, organisation "TVLv3"), else the program's own folder,
// where the build puts the library and its default language file.
#include "langedit/frmUIlang.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TVLv3"));
    QCoreApplication::setApplicationName(QStringLiteral("TVLv3Lang"));
    const QString installFolder =
        QSettings().value(QStringLiteral("InstallFolder"), QCoreApplication::applicationDirPath()).toString();

    tvl::langedit::frmUIlang window(installFolder);
    window.Form_Load();
    window.show();
    return app.exec();
}
