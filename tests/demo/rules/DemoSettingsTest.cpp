// The program's settings: defaults beside the program, and the per-user file over them.
#include "demo/rules/DemoSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tvl::demo;

namespace {

// The folders below are those of the default install layout (bin, share, share/doc/TVLv3).
TEST(DemoSettings, DefaultsFollowTheProgramsFolder)
{
    const DemoSettings s = DefaultDemoSettings(QStringLiteral("/opt/tvl/bin"));
    EXPECT_EQ(s.InstallFolder, QStringLiteral("/opt/tvl/share/TVLv3Example/"));
    EXPECT_EQ(s.WebPageAddress, QStringLiteral("file:///opt/tvl/share/TVLv3Example/TVLv3_Home.htm"));
    EXPECT_EQ(QUrl(s.WebPageAddress).scheme(), QStringLiteral("file"));                     // opens without a network
    EXPECT_EQ(s.HelpFilePath, QStringLiteral("/opt/tvl/share/doc/TVLv3/html/index.html"));  // the library's help
    EXPECT_EQ(SampleDatabasePath(s.InstallFolder), QStringLiteral("/opt/tvl/share/TVLv3Example/Database/Sample.db"));
}

TEST(DemoSettings, TheFilesValuesStandOverTheDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TVLv3Example.ini"));

    // No file: the defaults.
    EXPECT_EQ(LoadDemoSettings(path, QStringLiteral("/opt/tvl/bin")).InstallFolder,
              QStringLiteral("/opt/tvl/share/TVLv3Example/"));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nInstallFolder=/srv/demo\nWebPageAddress=https://example.org/tvl\nHelpFilePath=\n");
    f.close();
    const DemoSettings s = LoadDemoSettings(path, QStringLiteral("/opt/tvl/bin"));
    EXPECT_EQ(s.InstallFolder, QStringLiteral("/srv/demo/"));  // file names are appended to it
    EXPECT_EQ(s.WebPageAddress, QStringLiteral("https://example.org/tvl"));
    EXPECT_EQ(s.HelpFilePath, QStringLiteral("/opt/tvl/share/doc/TVLv3/html/index.html"));  // empty: the default
}

TEST(DemoSettings, TheFilesPlaceCanBeChosenForTests)
{
    qputenv("TVL_DEMO_SETTINGS_FILE", "/tmp/other.ini");
    EXPECT_EQ(DemoSettingsFilePath(), QStringLiteral("/tmp/other.ini"));
    qunsetenv("TVL_DEMO_SETTINGS_FILE");
    EXPECT_TRUE(DemoSettingsFilePath().endsWith(QStringLiteral("/TVLv3/TVLv3Example.ini")));
}

}  // namespace
