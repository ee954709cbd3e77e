#pragma once
// A home folder of the test's own for the life of the object: HOME points at a new temporary
// folder and XDG_CONFIG_HOME into it (so no documents folder is configured: the documents folder
// is <home>/Documents, made by documents()). Both are put back afterwards.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tvltest {

class OwnHome {
public:
    OwnHome() : savedHome_(qgetenv("HOME")), savedConfig_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QFile::encodeName(dir_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral(".config"))));
    }
    ~OwnHome()
    {
        qputenv("HOME", savedHome_);
        if (savedConfig_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig_);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    // The folder name under the home, made when missing.
    QString folder(const QString& name) const
    {
        const QString p = dir_.filePath(name);
        QDir().mkpath(p);
        return p;
    }
    QString documents() const { return folder(QStringLiteral("Documents")); }

private:
    QTemporaryDir dir_;
    QByteArray savedHome_, savedConfig_;
};

}  // namespace tvltest
