/*
 * Finds the settings file and builds DemoSettings. Defaults come from the install layout of the
 * program's folder, and LoadDemoSettings lays the file's non-empty keys over them. defaultsFor is
 * the one place that derives the web page address from an install folder, so the default folder
 * and a configured folder produce it the same way.
 */
#include "demo/rules/DemoSettings.h"

#include "platform/runtime/InstallLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace tvl::demo {

QString DemoSettingsFilePath()
{
    // An environment value that is set but empty counts as unset and falls through to the standard
    // location.
    const QString overridden = qEnvironmentVariable("TVL_DEMO_SETTINGS_FILE");
    if (!overridden.isEmpty()) return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/TVLv3/TVLv3Example.ini");
}

QString FolderWithSeparator(const QString& folder)
{
    // For example, "share/../data" with working folder /opt becomes "/opt/data/". A path that
    // already ends in "/", such as the root, gets no second separator.
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

QString SampleDatabasePath(const QString& installFolder) { return installFolder + QLatin1String(kSampleDatabaseFile); }

namespace {

DemoSettings defaultsFor(const QString& installFolder, const QString& helpFile)
{
    DemoSettings s;
    s.InstallFolder = installFolder;
    s.WebPageAddress = QUrl::fromLocalFile(installFolder + QLatin1String(kWebPageFile)).toString();
    s.HelpFilePath = helpFile;
    return s;
}

}  // namespace

DemoSettings DefaultDemoSettings(const QString& programFolder)
{
    using install::Part;
    return defaultsFor(FolderWithSeparator(install::folderOf(Part::DemoFolder, Part::Programs, programFolder)),
                       install::helpStartPage(Part::Programs, programFolder));
}

DemoSettings LoadDemoSettings(const QString& settingsFile, const QString& programFolder)
{
    DemoSettings s = DefaultDemoSettings(programFolder);
    // A missing path, or one naming a folder, returns the defaults without opening QSettings.
    if (settingsFile.isEmpty() || !QFileInfo(settingsFile).isFile()) return s;
    QSettings file(settingsFile, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) return s;
    // Values are trimmed, so a key holding only blanks counts as empty and keeps its default.
    auto read = [&file](const char* key) { return file.value(QLatin1String(key)).toString().trimmed(); };
    // A configured install folder moves the web page's default with it; the help stays the
    // library's.
    if (const QString folder = read("InstallFolder"); !folder.isEmpty())
        s = defaultsFor(FolderWithSeparator(folder), s.HelpFilePath);
    // This is read after the folder, so a configured address overrides the one the folder
    // produced.
    if (const QString address = read("WebPageAddress"); !address.isEmpty()) s.WebPageAddress = address;
    if (const QString help = read("HelpFilePath"); !help.isEmpty()) s.HelpFilePath = help;
    return s;
}

}  // namespace tvl::demo
