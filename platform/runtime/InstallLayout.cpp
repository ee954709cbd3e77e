/*
 * Finds a part's folder by climbing from the folder of a known part to the root of its tree, then
 * descending to the wanted part. It tries the installed tree first and the build tree second. Each
 * tree is two tables of relative paths fixed when the build is configured.
 */
#include "platform/runtime/InstallLayout.h"

#include <QDir>
#include <QFileInfo>

namespace tvl::install {

namespace {

// The way up from a part's folder to the root of its tree and the way down to another part.
struct Relations {
    // Both arrays are indexed by int(Part), so their order must follow the enum: Programs,
    // Library, Help, DemoFolder.
    const char* up[4];
    const char* down[4];
};

constexpr Relations kInstalled{
    {TVL_INSTALLED_UP_PROGRAMS, TVL_INSTALLED_UP_LIBRARY, TVL_INSTALLED_UP_HELP, TVL_INSTALLED_UP_DEMO},
    {TVL_INSTALLED_DOWN_PROGRAMS, TVL_INSTALLED_DOWN_LIBRARY, TVL_INSTALLED_DOWN_HELP, TVL_INSTALLED_DOWN_DEMO}};
constexpr Relations kBuilt{{TVL_BUILT_UP_PROGRAMS, TVL_BUILT_UP_LIBRARY, TVL_BUILT_UP_HELP, TVL_BUILT_UP_DEMO},
                           {TVL_BUILT_DOWN_PROGRAMS, TVL_BUILT_DOWN_LIBRARY, TVL_BUILT_DOWN_HELP, TVL_BUILT_DOWN_DEMO}};

QString placeIn(const Relations& tree, Part part, Part from, const QString& fromFolder)
{
    // A relative path given to absoluteFilePath is joined onto fromFolder, so root is the tree's
    // top as seen from the part we stand in.
    const QString root = QDir(fromFolder).absoluteFilePath(QString::fromUtf8(tree.up[int(from)]));
    // cleanPath folds the joined steps into one path with no separator at the end.
    return QDir::cleanPath(QDir(root).absoluteFilePath(QString::fromUtf8(tree.down[int(part)])));
}

}  // namespace

QString folderOf(Part part, Part from, const QString& fromFolder)
{
    const QString installed = placeIn(kInstalled, part, from, fromFolder);
    if (QFileInfo(installed).isDir()) return installed;
    const QString built = placeIn(kBuilt, part, from, fromFolder);
    // Only an existing directory counts. Falling back to the installed place keeps the answer the
    // same whether or not anything is there.
    return QFileInfo(built).isDir() ? built : installed;
}

QString helpStartPage(Part from, const QString& fromFolder)
{
    return folderOf(Part::Help, from, fromFolder) + QLatin1String("/index.html");
}

}  // namespace tvl::install
