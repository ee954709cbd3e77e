// TVLv3Example, the demonstration program of the control library: a start window offering the
// host window (the control in bound, unbound and saved-query mode), the sample web page and the
// sample-code viewer. The program ends when the start window is closed. It reads no command line;
// its settings come from the per-user settings file (demo/rules/DemoSettings.h).
#include "demo/DemoProgram.h"
#include "demo/rules/DemoSettings.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TVLv3"));
    QCoreApplication::setApplicationName(QStringLiteral("TVLv3Example"));
    tvl::demo::DemoProgram program(QCoreApplication::applicationDirPath(), tvl::demo::DemoSettingsFilePath());
    program.Start();
    return app.exec();
}
