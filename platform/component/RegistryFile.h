#pragma once
// The per-user registry file: where a registered control class is found.
//
// Header-only, shared by the library's registration entry points and by hosts (ControlLoader.h).
//
// Location: $TVL_REGISTRY_FILE when set (tests use it), otherwise
// <GenericConfigLocation>/TVLv3/registry.ini (usually ~/.config/TVLv3/registry.ini).
// Format: an INI file, one group per class name:
//   [Tarvellv3]
//   CLSID={17D06519-...}
//   Library=/usr/lib/.../libTVLv3.so
// QSettings writes the file under a lock to a temporary name and renames it into place.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

namespace tvl::component::registry {

struct Entry {
    QString className;
    QString classId;      // braced upper-case text
    QString libraryPath;  // absolute path of the library that serves the class
};

inline QString filePath()
{
    const QString overridden = qEnvironmentVariable("TVL_REGISTRY_FILE");
    if (!overridden.isEmpty()) return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/TVLv3/registry.ini");
}

// Class names are the group names; a name that QSettings would read as a path is refused.
inline bool validClassName(const QString& className)
{
    if (className.isEmpty()) return false;
    for (QChar c : className) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'))) return false;
    }
    return true;
}

// Empty className in the result when the class is not registered.
inline Entry find(const QString& className)
{
    if (!validClassName(className) || !QFileInfo::exists(filePath())) return {};
    QSettings settings(filePath(), QSettings::IniFormat);
    if (!settings.childGroups().contains(className)) return {};
    settings.beginGroup(className);
    Entry e;
    e.className = className;
    e.classId = settings.value(QStringLiteral("CLSID")).toString();
    e.libraryPath = settings.value(QStringLiteral("Library")).toString();
    return e;
}

// False when the entry is invalid or the file cannot be written.
inline bool write(const Entry& e)
{
    if (!validClassName(e.className) || e.libraryPath.isEmpty()) return false;
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(e.className);
    settings.setValue(QStringLiteral("CLSID"), e.classId);
    settings.setValue(QStringLiteral("Library"), e.libraryPath);
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Removes the class's entry; true also when there was none.
inline bool remove(const QString& className)
{
    if (!validClassName(className)) return false;
    const QString path = filePath();
    if (!QFileInfo::exists(path)) return true;
    QSettings settings(path, QSettings::IniFormat);
    settings.remove(className);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace tvl::component::registry
