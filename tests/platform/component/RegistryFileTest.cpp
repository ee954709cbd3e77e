/*
 * Tests the per-user class registry kept in an INI file, and the control loader that reads it. The
 * file's location comes from the TVL_REGISTRY_FILE environment variable. Each fixture test gets a
 * fresh temporary directory and points the variable at a file inside a subfolder that does not
 * exist yet. The tests write entries, look them up by class name and remove them. They check that
 * bad class names and empty library paths are refused, and that the loader's error text tells an
 * unregistered class from a missing library. A separate test checks how identifier text is
 * formatted.
 */
#include "platform/component/ComponentIds.h"
#include "platform/component/ControlLoader.h"
#include "platform/component/RegistryFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl::component;

class RegistryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The fixture never creates the sub folder, so the later exists check shows that write
        // creates both the folder and the file.
        path = dir.filePath(QStringLiteral("sub/registry.ini"));
        qputenv("TVL_REGISTRY_FILE", path.toUtf8());
    }
    // Unsetting the variable stops later tests in the same process from reading this fixture's
    // directory, which is removed once the test ends.
    void TearDown() override { qunsetenv("TVL_REGISTRY_FILE"); }
    QTemporaryDir dir;
    QString path;
};

TEST_F(RegistryFileTest, WriteFindRemove)
{
    EXPECT_EQ(registry::filePath(), path);
    // Find on an unknown class returns an entry with an empty class name rather than failing, and
    // every absence check here relies on that.
    EXPECT_TRUE(registry::find(kControlClassName).className.isEmpty());

    ASSERT_TRUE(registry::write({kControlClassName, kControlClassId, QStringLiteral("/opt/x/libTVLv3.so")}));
    // An empty class id is accepted; the refusal test shows that only the class name and the
    // library path are required.
    ASSERT_TRUE(registry::write({QStringLiteral("Other.Class"), QString(), QStringLiteral("/opt/y/liby.so")}));
    EXPECT_TRUE(QFile::exists(path));

    const registry::Entry e = registry::find(kControlClassName);
    EXPECT_EQ(e.className, kControlClassName);
    EXPECT_EQ(e.classId, kControlClassId);
    EXPECT_EQ(e.libraryPath, QStringLiteral("/opt/x/libTVLv3.so"));

    ASSERT_TRUE(registry::remove(kControlClassName));
    EXPECT_TRUE(registry::find(kControlClassName).className.isEmpty());
    EXPECT_EQ(registry::find(QStringLiteral("Other.Class")).libraryPath, QStringLiteral("/opt/y/liby.so"));
    // Removing a name that is no longer present still reports success.
    EXPECT_TRUE(registry::remove(kControlClassName));  // removing twice is fine
}

TEST_F(RegistryFileTest, NamesThatAreNotClassNamesAreRefused)
{
    // Empty names, slashes, spaces, a backslash parent form and brackets are each refused, and
    // none of them can be found afterwards.
    for (const char* bad : {"", "a/b", "a b", "..\\x", "[x]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(registry::write({QLatin1String(bad), QString(), QStringLiteral("/x.so")}));
        EXPECT_TRUE(registry::find(QLatin1String(bad)).className.isEmpty());
    }
    EXPECT_FALSE(registry::write({QStringLiteral("Good"), QString(), QString()}));  // no library
}

TEST_F(RegistryFileTest, LoaderReportsUnregisteredClassesAndMissingLibraries)
{
    ControlLoader loader;
    // The fresh file holds no entries yet, so creation fails and the message reports the class as
    // not registered.
    EXPECT_EQ(loader.createControl(kControlClassName), nullptr);
    EXPECT_TRUE(loader.errorString().contains(QStringLiteral("not registered")));

    ASSERT_TRUE(registry::write({kControlClassName, kControlClassId, dir.filePath(QStringLiteral("missing.so"))}));
    EXPECT_EQ(loader.createControl(kControlClassName), nullptr);
    EXPECT_TRUE(loader.errorString().contains(QStringLiteral("does not exist")));

    // A relative library path is also refused, but only the null result is checked, not the
    // message.
    ASSERT_TRUE(registry::write({kControlClassName, kControlClassId, QStringLiteral("relative/libTVLv3.so")}));
    EXPECT_EQ(loader.createControl(kControlClassName), nullptr);
}

TEST(ComponentIds, IdentifierTextIsBracedUpperCase)
{
    // Lower-case hyphenated text comes back in upper case wrapped in braces. Text that is not an
    // identifier gives an empty string, and an id already in braced upper case comes back
    // unchanged.
    EXPECT_EQ(identifierText(QStringLiteral("37d84f60-42cb-11ce-8135-00aa004bb851")),
              QStringLiteral("{37D84F60-42CB-11CE-8135-00AA004BB851}"));
    EXPECT_EQ(identifierText(QStringLiteral("not an id")), QString());
    EXPECT_EQ(identifierText(QString(kControlClassId)), QString(kControlClassId));
}
