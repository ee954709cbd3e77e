#pragma once
// Helpers shared by the fuzz targets: a check that stops the run with a message (libFuzzer
// then keeps the input that failed), strict comparison of values, and a private folder for
// targets whose reader takes a file.
#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tvlfuzz {

[[noreturn]] inline void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "\n*** fuzz check failed: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

#define TVL_FUZZ_CHECK(cond, detail)                                                                                   \
    do {                                                                                                               \
        if (!(cond)) ::tvlfuzz::fail(#cond, (detail));                                                                 \
    } while (0)

// Equal values of the same type; doubles compare bit for bit, any NaN equals any NaN.
inline bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid() || a.isNull() != b.isNull()) return false;
    if (!a.isValid()) return true;
    if (a.metaType() != b.metaType()) return false;
    if (a.metaType().id() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

inline QString describe(const QVariant& v)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName() ? v.typeName() : "invalid"), v.toString());
}

// A folder of this process's own for readers that take a path.
inline QString scratchPath(const char* name)
{
    static const QString folder = [] {
        const QString dir = QDir::temp().filePath(QStringLiteral("tvl-fuzz-%1").arg(getpid()));
        QDir().mkpath(dir);
        return dir;
    }();
    return folder + QLatin1Char('/') + QLatin1String(name);
}

inline bool writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

}  // namespace tvlfuzz
