// The sample files: the list's items, the files the build installs and the note for a missing one.
#include "demo/rules/SampleFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl::demo;

namespace {

const QString kInstalled = QStringLiteral(TVL_BINARY_DIR "/share/TVLv3Example/");

TEST(SampleFiles, EachItemNamesItsFileExactly)
{
    EXPECT_EQ(SampleFileOf(QStringLiteral("VBScript")), QStringLiteral("TVLv3_ASPClassicVBScriptExample.txt"));
    EXPECT_EQ(SampleFileOf(QStringLiteral("VB.Net")), QStringLiteral("TVLv3_VBDotNetExample.txt"));
    EXPECT_EQ(SampleFileOf(QStringLiteral("ASP.Net (JavaScript)")),
              QStringLiteral("TVLv3_ASPDotNetJavaScriptExample.txt"));
    EXPECT_EQ(SampleFileOf(QStringLiteral("C#.Net")), QStringLiteral("TVLv3_C#Example.txt"));
    for (const char* other : {"vbscript", "VB.NET", "C#", ""})
        EXPECT_EQ(SampleFileOf(QString::fromLatin1(other)), std::nullopt) << other;
}

// Each sample shows a host creating the control by its class name, setting properties, opening
// the designer and handling QueryExecuted.
TEST(SampleFiles, TheInstalledSamplesShowAHostAtWork)
{
    for (const SampleItem& item : kSampleItems) {
        SCOPED_TRACE(item.item);
        const SampleText s = ReadSampleFile(kInstalled, QString::fromLatin1(item.file));
        ASSERT_FALSE(s.missing) << s.text.toStdString();
        for (const char* part : {"\"Tarvellv3\"", "TVLModalForm", "TVLShowTarvell", "QueryExecuted"})
            EXPECT_TRUE(s.text.contains(QString::fromLatin1(part))) << part;
    }
    const SampleText page = ReadSampleFile(kInstalled, QString::fromLatin1(kSamplePageFile));
    ASSERT_FALSE(page.missing);
    EXPECT_TRUE(page.text.contains(QStringLiteral("QueryExecuted")));
    EXPECT_TRUE(QFileInfo::exists(kInstalled + QStringLiteral("TVLv3_Home.htm")));
    EXPECT_TRUE(QFileInfo::exists(kInstalled + QStringLiteral("Database/Sample.db")));
}

TEST(SampleFiles, AMissingFileGivesAOneLineNote)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const SampleText s = ReadSampleFile(folder, QStringLiteral("TVLv3_C#Example.txt"));
    EXPECT_TRUE(s.missing);
    EXPECT_EQ(s.text,
              QStringLiteral("The sample file %1TVLv3_C#Example.txt is missing or cannot be read.").arg(folder));
    EXPECT_FALSE(s.text.contains(u'\n'));
    // A folder is no file either.
    EXPECT_TRUE(ReadSampleFile(folder, QString()).missing);
}

}  // namespace
