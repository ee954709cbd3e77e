// Prints how long a property bag file takes to load as the number of keys grows from 10,000 to
// 160,000 (16 times as many), and the time per key of each size beside that of the smallest:
// a load that takes time in proportion to its keys keeps that ratio near 1 (goal: under 2).
#include "platform/component/FilePropertyBag.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using tvl::component::FilePropertyBag;

namespace {

QString writeBag(const QTemporaryDir& dir, int keys)
{
    QByteArray json = R"({"format":"tvl-propertybag","version":1,"properties":[)";
    for (int i = 0; i < keys; ++i)
        json += (i ? ",{\"name\":\"Key" : "{\"name\":\"Key") + QByteArray::number(i) +
                "\",\"type\":\"Long\",\"value\":" + QByteArray::number(i) + '}';
    json += "]}";
    const QString path = dir.filePath(QStringLiteral("bag-%1.json").arg(keys));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(json);
    return path;
}

// The best of three loads, in milliseconds.
double loadMs(const QString& path)
{
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        FilePropertyBag bag;
        QElapsedTimer t;
        t.start();
        if (bag.Load(path).failed()) std::fprintf(stderr, "load failed: %s\n", qPrintable(path));
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

}  // namespace

int main()
{
    QTemporaryDir dir;
    double firstPerKey = 0;
    std::printf("%10s %12s %14s %16s\n", "keys", "load ms", "us per key", "per key / 10k");
    std::printf("%10s %12s %14s %16s\n", "", "", "", "(goal < 2)");
    for (int keys : {10000, 20000, 40000, 80000, 160000}) {
        const double ms = loadMs(writeBag(dir, keys));
        const double perKey = ms * 1000 / keys;
        if (firstPerKey == 0) firstPerKey = perKey;
        std::printf("%10d %12.1f %14.3f %16.2f\n", keys, ms, perKey, perKey / firstPerKey);
    }
    return 0;
}
