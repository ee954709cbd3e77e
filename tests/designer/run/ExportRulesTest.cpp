// What the export decides without a window: the report offered for a row count, the report of
// each option, the texts of its boxes, and a new workbook name in a private folder per export.
#include "designer/run/rules/ExportRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::run;

namespace {

TEST(ExportRules, PivotReportOnlyFromTheRowAfter65535)
{
    EXPECT_FALSE(PivotReportOnly(0));
    EXPECT_FALSE(PivotReportOnly(65535));
    EXPECT_TRUE(PivotReportOnly(65536));
}

TEST(ExportRules, EachOptionStandsForItsReport)
{
    EXPECT_EQ(ReportKindOfOption(0), 1L);  // pivot table report
    EXPECT_EQ(ReportKindOfOption(1), 0L);  // data report
    EXPECT_EQ(ReportKindOfOption(2), std::nullopt);
    EXPECT_EQ(ReportKindOfOption(-1), std::nullopt);
    EXPECT_EQ(ReportOfKind(0), xlsx::ReportKind::Data);
    EXPECT_EQ(ReportOfKind(1), xlsx::ReportKind::Pivot);
    EXPECT_EQ(ReportOfKind(7), xlsx::ReportKind::Pivot);
}

TEST(ExportRules, BoxTexts)
{
    const Status none = NoResultsError();
    EXPECT_EQ(none.number(), -2147221504L + 2001);
    EXPECT_EQ(none.source(), "Export Results to Excel Error");
    EXPECT_EQ(none.description(), "Missing Connection and/or SQL Command.\r\nUnable to Export Results to Excel.");
    EXPECT_EQ(ExportFailureTitle(), "Error exporting data to Excel");
    EXPECT_EQ(
        ExportFailureText("Disk full"),
        "Error raised by Excel : Disk full.\r\nPlease ensure that you are using Excel 2000 or above and that both a "
        "valid Connection and SQL Command have been passed correctly. ");
}

TEST(ExportRules, EachWorkbookGetsANewNameInAPrivateFolder)
{
    QStringList paths;
    for (xlsx::ReportKind kind : {xlsx::ReportKind::Data, xlsx::ReportKind::Data, xlsx::ReportKind::Pivot}) {
        const Result<QString> path = NextWorkbookPath(kind);
        ASSERT_TRUE(path) << path.status().description().toStdString();
        QFile made(*path);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));  // as the export leaves it
        paths << *path;
    }
    EXPECT_EQ(QFileInfo(paths[0]).fileName(), "Raw Data.xlsx");
    EXPECT_EQ(QFileInfo(paths[1]).fileName(), "Raw Data 2.xlsx");
    EXPECT_EQ(QFileInfo(paths[2]).fileName(), "Pivot Table.xlsx");
    const QFileInfo folder(QFileInfo(paths[0]).absolutePath());
    // A link that leads nowhere takes its name too: no workbook is written through it.
    ASSERT_TRUE(QFile::link(QStringLiteral("nowhere.xlsx"), folder.absoluteFilePath() + "/Raw Data 3.xlsx"));
    EXPECT_EQ(QFileInfo(NextWorkbookPath(xlsx::ReportKind::Data).valueOr({})).fileName(), "Raw Data 4.xlsx");
    EXPECT_EQ(folder.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    QDir(folder.absoluteFilePath()).removeRecursively();
}

}  // namespace
