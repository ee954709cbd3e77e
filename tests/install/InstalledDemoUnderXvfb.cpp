// The installed demonstration program on a real X server (run by install-test.sh inside
// xvfb-run): it is started with the command of its installed desktop entry, its start window
// comes up and is pictured, its host window registers the installed control library on first use,
// and its Help command opens the installed help's start page through the desktop opener.
//
//   install_InstalledDemoUnderXvfb <prefix> <desktop entry> <help start page> <library>
//                                  <opened-file record> <picture folder>
//
// The desktop opener (xdg-open) is the script's: it records what it was asked to open in the
// record file. The registry and configuration are the script's private ones.
#include "TestSupport.h"
#include "XServerPrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using tvltest::waitForWindow;
using tvltest::xdotool;

// A text file's content, trimmed ("" when it cannot be read).
QString readAll(const QString& path) { return QString::fromUtf8(tvltest::readFile(path)).trimmed(); }

class InstalledDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
        args = QCoreApplication::arguments();
        ASSERT_EQ(args.size(), 7) << "usage: <prefix> <desktop entry> <help start page> <library> <record> <pictures>";
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
    QStringList args;
    QProcess program;
};

TEST_F(InstalledDemo, StartsFromItsDesktopEntryAndOpensTheInstalledHelp)
{
    // The desktop entry's command: a program name found on the PATH (no field codes).
    QSettings entry(args[2], QSettings::IniFormat);
    const QString command = entry.value(QStringLiteral("Desktop Entry/Exec")).toString();
    ASSERT_FALSE(command.isEmpty()) << "no Exec in " << args[2].toStdString();
    const QString executable = QStandardPaths::findExecutable(command);
    ASSERT_EQ(QFileInfo(executable).canonicalFilePath(),
              QFileInfo(args[1] + QStringLiteral("/bin/") + command).canonicalFilePath())
        << "the command does not start the installed program";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.setProgram(executable);
    program.start();
    ASSERT_TRUE(program.waitForStarted());

    const QString start = waitForWindow(QStringLiteral("Tarvell v3.0 Demo App"));
    ASSERT_FALSE(start.isEmpty()) << "the start window never came";
    const QPixmap picture = tvltest::windowPicture(start);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(tvltest::looksDrawn(picture.toImage())) << "the start window looks empty";
    EXPECT_TRUE(picture.save(QDir(args[6]).filePath(QStringLiteral("installed-demo-start.png"))));

    // The host window (the start window's first button), which needs the control.
    (void)xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), start}, 5000);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}).has_value());
    const QString host = waitForWindow(QStringLiteral("[Demo Application]"));
    ASSERT_FALSE(host.isEmpty()) << "the host window never came";
    const QString registry = readAll(qEnvironmentVariable("TVL_REGISTRY_FILE"));
    EXPECT_TRUE(registry.contains(QStringLiteral("Library=") + QFileInfo(args[4]).canonicalFilePath()))
        << "the installed library was not registered: " << registry.toStdString();
    EXPECT_TRUE(tvltest::windowPicture(host).save(QDir(args[6]).filePath(QStringLiteral("installed-demo-host.png"))));

    // Help, from the menu bar.
    (void)xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), host}, 5000);
    QThread::msleep(200);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+h")}).has_value());
    QString opened;
    for (int i = 0; i < 100 && opened.isEmpty(); ++i) {  // the opener runs apart from the program
        QThread::msleep(100);
        opened = readAll(args[5]);
    }
    EXPECT_EQ(opened, QUrl::fromLocalFile(QFileInfo(args[3]).canonicalFilePath()).toString());
    EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
