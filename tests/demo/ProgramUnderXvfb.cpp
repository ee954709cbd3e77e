// Starts the built TVLv3Example on a real X server (Xvfb, started around this program by
// xvfb-run) and takes a picture of each of its windows as a user reaches them with the keyboard:
// the start window, the sample-code viewer, the host window with its two menus, both tabs of the
// connection dialog and the designer its OK opens on the installed sample database. Input and window
// look-ups go through xdotool; the pictures are taken by this program over the same display.
//
// The pictures go to $TVL_SCREENSHOT_DIR, or to screenshots/xvfb in the build folder. The test
// checks that each window came and drew something; whether every text fits is for a person to see.
#include "XServerPrograms.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using tvltest::waitForWindow;
using tvltest::xdotool;

QString shotsFolder()
{
    const QString chosen = qEnvironmentVariable("TVL_SCREENSHOT_DIR");
    return chosen.isEmpty() ? QStringLiteral(TVL_BINARY_DIR "/screenshots/xvfb") : chosen;
}

class ProgramUnderXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
        ASSERT_TRUE(xdotool({QStringLiteral("version")}).has_value()) << "xdotool is missing";
        QDir().mkpath(shotsFolder());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("TVL_REGISTRY_FILE"), home.filePath(QStringLiteral("registry.ini")));
        env.insert(QStringLiteral("TVL_DEMO_SETTINGS_FILE"), home.filePath(QStringLiteral("TVLv3Example.ini")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        program.setProcessEnvironment(env);
        program.setProgram(QStringLiteral(TVL_BINARY_DIR "/bin/TVLv3Example"));
        program.start();
        ASSERT_TRUE(program.waitForStarted());
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    void keys(const QString& window, const QStringList& keys)
    {
        (void)xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, 5000);
        QThread::msleep(150);
        QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")};
        ASSERT_TRUE(xdotool(args + keys).has_value()) << keys.join(u' ').toStdString();
        QThread::msleep(300);
    }
    // A picture of a window (0: the whole screen), once it has had time to draw.
    void shoot(const QString& window, const QString& name)
    {
        const QPixmap picture = tvltest::windowPicture(window);
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_TRUE(tvltest::looksDrawn(picture.toImage())) << name.toStdString() << " looks empty";
        EXPECT_TRUE(picture.save(QDir(shotsFolder()).filePath(name + QStringLiteral(".png")))) << name.toStdString();
    }

    QTemporaryDir home;
    QProcess program;
};

TEST_F(ProgramUnderXvfb, EveryWindowComesUpAndDraws)
{
    const QString start = waitForWindow(QStringLiteral("Tarvell v3.0 Demo App"));
    ASSERT_FALSE(start.isEmpty()) << "the start window never came";
    shoot(start, QStringLiteral("1-start"));

    // Sample Code: the third button.
    ASSERT_NO_FATAL_FAILURE(keys(start, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")}));
    const QString viewer = waitForWindow(QStringLiteral("TVL v3.0 Sample Code"));
    ASSERT_FALSE(viewer.isEmpty()) << "the sample-code viewer never came";
    shoot(viewer, QStringLiteral("2-viewer"));
    ASSERT_NO_FATAL_FAILURE(keys(viewer, {QStringLiteral("Escape")}));

    // The host window: the first button.
    ASSERT_NO_FATAL_FAILURE(
        keys(start, {QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("space")}));
    const QString host = waitForWindow(QStringLiteral("[Demo Application]"));
    ASSERT_FALSE(host.isEmpty()) << "the host window never came";
    shoot(host, QStringLiteral("3-host"));
    ASSERT_NO_FATAL_FAILURE(keys(host, {QStringLiteral("alt+p")}));
    shoot(QString(), QStringLiteral("4-host-options-menu"));
    ASSERT_NO_FATAL_FAILURE(keys(host, {QStringLiteral("Escape"), QStringLiteral("Escape")}));

    // File, New Query, Bound: the connection dialog.
    ASSERT_NO_FATAL_FAILURE(keys(host, {QStringLiteral("alt+f")}));
    shoot(QString(), QStringLiteral("5-host-file-menu"));
    ASSERT_NO_FATAL_FAILURE(keys(host, {QStringLiteral("Right"), QStringLiteral("Return")}));
    const QString dialog = waitForWindow(QStringLiteral("Database Connection Properties"));
    ASSERT_FALSE(dialog.isEmpty()) << "the connection dialog never came";
    shoot(dialog, QStringLiteral("6-connection-tab0"));
    // From the connection string box to Connect: twelve steps of the tab order.
    QStringList tabs;
    for (int i = 0; i < 12; ++i) tabs << QStringLiteral("Tab");
    ASSERT_NO_FATAL_FAILURE(keys(dialog, tabs << QStringLiteral("space")));
    shoot(dialog, QStringLiteral("7-connection-tab1"));
    // OK, the arrow at the lower right, reached from the first box of this tab through the four
    // other boxes and the join types (Escape would cancel): the query goes on with the settings.
    QStringList toOk;
    for (int i = 0; i < 6; ++i) toOk << QStringLiteral("Tab");
    ASSERT_NO_FATAL_FAILURE(keys(dialog, toOk << QStringLiteral("space")));
    const QString designer = waitForWindow(QStringLiteral("[New Query - Bound]"));
    ASSERT_FALSE(designer.isEmpty()) << "the designer never came";
    shoot(designer, QStringLiteral("8-designer"));
    EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
