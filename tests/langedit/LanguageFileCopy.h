#pragma once
// A fresh copy of the default language file the build generates, in a temporary folder.
#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tvltest {

// The language file the build generates beside the library.
inline QString defaultLanguageFile() { return QStringLiteral(TVL_BINARY_DIR "/bin/TVLv3_UI.dat"); }

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class LanguageFileCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pristine = readBytes(defaultLanguageFile());
        ASSERT_FALSE(pristine.isEmpty()) << defaultLanguageFile().toStdString();
        path = copyOfDefault("TVLv3_UI.dat");
    }

    // A copy of the default file in the test's folder.
    QString copyOfDefault(const QString& name)
    {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(writeBytes(p, pristine));
        return p;
    }

    QTemporaryDir dir;
    QByteArray pristine;
    QString path;
};

}  // namespace tvltest
