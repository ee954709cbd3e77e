/*
 * Maps viewer items to file names by a linear scan of kSampleItems. It reads a file from the
 * install folder, returning a note flagged missing when the file cannot be opened or read.
 */
#include "demo/rules/SampleFiles.h"

#include <QDir>
#include <QFile>

namespace tvl::demo {

std::optional<QString> SampleFileOf(const QString& item)
{
    for (const SampleItem& s : kSampleItems) {
        if (item == QLatin1String(s.item)) return QString::fromLatin1(s.file);
    }
    return std::nullopt;
}

SampleText ReadSampleFile(const QString& installFolder, const QString& file)
{
    // Plain concatenation, so installFolder must already end with "/".
    const QString path = installFolder + file;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.readAll();
        if (f.error() == QFileDevice::NoError) return {QString::fromUtf8(bytes), false};
    }
    return {QStringLiteral("The sample file %1 is missing or cannot be read.").arg(QDir::toNativeSeparators(path)),
            true};
}

}  // namespace tvl::demo
