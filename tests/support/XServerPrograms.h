#pragma once
// Driving a program on a real X server (Xvfb, started around the test by xvfb-run) from a test:
// input and window look-ups through xdotool, pictures taken by the test over the same display.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <optional>

namespace tvltest {

// Runs xdotool; its standard output, trimmed, or nothing when it failed or took too long.
inline std::optional<QString> xdotool(const QStringList& args, int timeoutMs = 20000)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The visible window whose title holds `title`, waited for (a minute at most: a program started
// under the sanitizers on a busy machine may take long to show it); "" when none came.
inline QString waitForWindow(const QString& title)
{
    const auto found = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), QRegularExpression::escape(title)},
                               60000);
    return found ? found->split(u'\n').last() : QString();
}

// Whether a picture shows more than a few colours: the window drew something.
inline bool looksDrawn(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    return colours.size() > 8;
}

// A picture of a window (0 or "": the whole screen) once it has drawn: taken after a moment to
// settle, and again until it looks drawn (for 20 seconds at most: the last one then), so that a
// program slowed by a busy machine is not caught before its first paint.
inline QPixmap windowPicture(const QString& window)
{
    QElapsedTimer waited;
    waited.start();
    QThread::msleep(700);
    for (;;) {
        QCoreApplication::processEvents();
        const QPixmap picture =
            QGuiApplication::primaryScreen()->grabWindow(window.isEmpty() ? 0 : window.toULongLong());
        if ((!picture.isNull() && looksDrawn(picture.toImage())) || waited.elapsed() > 20000) return picture;
        QThread::msleep(200);
    }
}

}  // namespace tvltest
