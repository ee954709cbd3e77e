#pragma once
// The settings of the demonstration program, read from a per-user settings file:
//   InstallFolder   the folder that holds the sample web page, the four sample code files and
//                   the sample database (sub-folder "Database"); it always ends with "/", since
//                   file names are appended to it directly
//   WebPageAddress  the address the start window's link shows and opens
//   HelpFilePath    the help file the host window's Help command opens
// The file is an INI file (QSettings) at $TVL_DEMO_SETTINGS_FILE when that is set (tests), else
// <GenericConfigLocation>/TVLv3/TVLv3Example.ini (usually ~/.config/TVLv3/TVLv3Example.ini). A
// key that is missing or empty takes its default, so the program works without the file; the
// program reads the file and never writes it.
//
// Defaults follow the program's own folder (platform/runtime/InstallLayout.h): the install
// folder is the program's data folder (share/TVLv3Example/ beside bin/, in the build and in an
// installed tree alike), the web page is the page shipped in that folder, so the link opens
// without a network, and the help is the start page of the help installed with the library.
#include <QString>

namespace tvl::demo {

struct DemoSettings {
    QString InstallFolder;
    QString WebPageAddress;
    QString HelpFilePath;
};

// The file names the program looks for in its install folder.
inline constexpr const char* kWebPageFile = "TVLv3_Home.htm";
inline constexpr const char* kSampleDatabaseFile = "Database/Sample.db";

QString DemoSettingsFilePath();
DemoSettings DefaultDemoSettings(const QString& programFolder);
// The settings file's values over the defaults; a missing or unreadable file gives the defaults.
DemoSettings LoadDemoSettings(const QString& settingsFile, const QString& programFolder);

// An absolute folder path ending with "/".
QString FolderWithSeparator(const QString& folder);
QString SampleDatabasePath(const QString& installFolder);

}  // namespace tvl::demo
