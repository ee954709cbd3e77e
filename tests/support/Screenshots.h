#pragma once
// Pictures of windows for a person to look at: tests that take them run only when
// TVL_SCREENSHOT_DIR names a folder, and write PNG files there.
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace tvltest {

// The folder named by TVL_SCREENSHOT_DIR, made when missing; "" when no screenshots are wanted.
inline QString screenshotFolder()
{
    const QString dir = qEnvironmentVariable("TVL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QDir().mkpath(dir);
    return dir;
}

// The widget as it is painted now, into folder/name.png.
inline void saveScreenshot(QWidget* w, const QString& folder, const QString& name)
{
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")))) << name.toStdString();
}

}  // namespace tvltest
