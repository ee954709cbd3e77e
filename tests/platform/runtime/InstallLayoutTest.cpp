// Each part finds the others from its own folder: in an installed tree under any prefix, in the
// build folder, and, when neither holds the part, at its installed place.
#include "platform/runtime/InstallLayout.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl::install;

namespace {

// A tree with the given folders made under a temporary root.
struct Tree {
    explicit Tree(const QStringList& folders)
    {
        for (const QString& f : folders) EXPECT_TRUE(QDir(root.path()).mkpath(f)) << f.toStdString();
    }
    QString at(const QString& folder) const { return QDir::cleanPath(root.path() + u'/' + folder); }
    QTemporaryDir root;
};

const QString kPrograms = QStringLiteral(TVL_TEST_PROGRAMS_DIR);
const QString kLibrary = QStringLiteral(TVL_TEST_LIBRARY_DIR);
const QString kHelp = QStringLiteral(TVL_TEST_HELP_DIR);
const QString kDemo = QStringLiteral(TVL_TEST_DEMO_DIR);

}  // namespace

TEST(InstallLayout, AnInstalledTreeIsFoundFromEachPartUnderAnyPrefix)
{
    const Tree t({kPrograms, kLibrary, kHelp, kDemo});
    EXPECT_EQ(folderOf(Part::Library, Part::Programs, t.at(kPrograms)), t.at(kLibrary));
    EXPECT_EQ(folderOf(Part::DemoFolder, Part::Programs, t.at(kPrograms)), t.at(kDemo));
    EXPECT_EQ(folderOf(Part::Programs, Part::Library, t.at(kLibrary)), t.at(kPrograms));
    EXPECT_EQ(helpStartPage(Part::Library, t.at(kLibrary)), t.at(kHelp) + QStringLiteral("/index.html"));
    EXPECT_EQ(helpStartPage(Part::Programs, t.at(kPrograms)), t.at(kHelp) + QStringLiteral("/index.html"));
}

TEST(InstallLayout, TheBuildFolderKeepsProgramsAndLibraryTogether)
{
    const Tree t({QStringLiteral("bin"), QStringLiteral("share/doc/TVLv3/html"), QStringLiteral("share/TVLv3Example")});
    const QString bin = t.at(QStringLiteral("bin"));
    EXPECT_EQ(folderOf(Part::Library, Part::Programs, bin), bin);
    EXPECT_EQ(folderOf(Part::DemoFolder, Part::Programs, bin), t.at(QStringLiteral("share/TVLv3Example")));
    EXPECT_EQ(helpStartPage(Part::Library, bin), t.at(QStringLiteral("share/doc/TVLv3/html/index.html")));
}

TEST(InstallLayout, APartFoundNowhereIsAnsweredWithItsInstalledPlace)
{
    const Tree t({kLibrary});
    EXPECT_EQ(helpStartPage(Part::Library, t.at(kLibrary)), t.at(kHelp) + QStringLiteral("/index.html"));
    EXPECT_EQ(folderOf(Part::Programs, Part::Library, t.at(kLibrary)), t.at(kPrograms));
}
