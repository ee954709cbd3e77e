// A workbook written that no program opens: the question names it and says why, and the copy the
// user asks for holds the same bytes, while a copy that fails leaves a file already there as it was.
#include "designer/run/rules/WorkbookCopy.h"

#include "platform/runtime/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tvl;
using namespace tvl::run;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(WorkbookCopy, TheQuestionNamesTheWorkbookAndWhyItDidNotOpen)
{
    // Only the text of this path goes into the question, so no file needs to exist for it.
    const QString book = QStringLiteral("/tmp/tvl-export-abc/Raw Data.xlsx");
    // The opener's own words, as the help and the start window give them.
    const QString failed = UnopenedWorkbookQuestion(
        book, QStringLiteral("the program that opens files (/usr/bin/xdg-open) failed: it ended with status 3, "
                             "having found no program for it"));
    // The reason is inserted as given and followed by a full stop, and the workbook's path and the
    // question follow after blank lines, all joined with CRLF.
    EXPECT_EQ(failed, "The workbook was written, but it could not be opened: the program that opens files "
                      "(/usr/bin/xdg-open) failed: it ended with status 3, having found no program for it.\r\n\r\nThe "
                      "workbook is:\r\n/tmp/tvl-export-abc/Raw Data.xlsx\r\n\r\nDo you want to save a copy of it in a "
                      "folder of your choice?");
    // The question names no particular spreadsheet program.
    EXPECT_FALSE(failed.contains("Excel 2000"));
    // A short reason shows the same layout: it is put in as given, followed by a full stop and
    // CRLF.
    const QString other = UnopenedWorkbookQuestion(book, QStringLiteral("File not found"));
    EXPECT_TRUE(other.startsWith("The workbook was written, but it could not be opened: File not found.\r\n"))
        << other.toStdString();
    EXPECT_EQ(UnopenedWorkbookTitle(), "Export Data Results to Excel");
}

TEST(WorkbookCopy, TheCopyHoldsTheWorkbooksBytesAndReplacesAnOlderCopy)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("Raw Data.xlsx"));
    // 3 << 20 is 3,145,728 bytes. Each byte is i * 7 cut to a char, so the values cycle every 256
    // bytes, and a chunk that is dropped, repeated or shifted makes the bytes differ.
    QByteArray bytes(3 << 20, '\0');  // more than one chunk of the copy
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    write(book, bytes);
    const QString copy = dir.filePath(QStringLiteral("kept/Sales.xlsx"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("kept"))));
    // A shorter file already sits at the target, so the check below also proves it was replaced
    // whole and not written over in part.
    write(copy, "an older copy");
    ASSERT_TRUE(CopyWorkbook(book, copy).isOk());
    EXPECT_EQ(bytesOf(copy), bytes);
    EXPECT_EQ(bytesOf(book), bytes);
    // Listing hidden files too shows that the copy leaves no temporary file beside the target.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("kept"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Sales.xlsx"});
}

// A copy saved over a file keeps its permissions without the set-user-ID and set-group-ID bits;
// saved to a link, it replaces the file the link leads to and keeps the link.
TEST(WorkbookCopy, ACopyOverAFileDropsTheSetIdBitsAndALinkIsWrittenThrough)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("Raw Data.xlsx"));
    write(book, "workbook");
    const QString copy = dir.filePath(QStringLiteral("Sales.xlsx"));
    // The modes carry set-user-ID (04755), set-group-ID (02770) and both (06640); each must come
    // back as its low nine bits: 0755, 0770 and 0640.
    for (const unsigned mode : {04755u, 02770u, 06640u}) {
        write(copy, "an older copy");
        ASSERT_EQ(::chmod(QFile::encodeName(copy).constData(), mode_t(mode)), 0);
        ASSERT_TRUE(CopyWorkbook(book, copy).isOk());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &st), 0);
        // Masking with 07777 drops the file type bits, so the set-id bits and the permissions are
        // compared and nothing else.
        EXPECT_EQ(unsigned(st.st_mode & 07777), mode & 0777u) << std::oct << mode;
    }
    const QString link = dir.filePath(QStringLiteral("link.xlsx"));
    // The link's relative target resolves inside its own folder, so link.xlsx leads to the
    // Sales.xlsx written above.
    ASSERT_EQ(::symlink("Sales.xlsx", QFile::encodeName(link).constData()), 0);
    write(book, "a newer workbook");
    ASSERT_TRUE(CopyWorkbook(book, link).isOk());
    // Writing through the link keeps it a link, and the new bytes show up in the file it points
    // to.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(copy), "a newer workbook");
}

TEST(WorkbookCopy, AFailedCopyLeavesTheTargetAsItWasAndSaysWhy)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("Raw Data.xlsx"));
    write(book, "workbook");
    struct Case {
        const char* what;
        QString from;
        QString to;
    } cases[] = {
        {"no such folder", book, dir.filePath(QStringLiteral("missing/Sales.xlsx"))},
        {"the workbook gone", dir.filePath(QStringLiteral("gone.xlsx")), dir.filePath(QStringLiteral("Sales.xlsx"))},
    };
    // The second case's target already holds this file, so its failed copy must leave these bytes
    // untouched.
    write(dir.filePath(QStringLiteral("Sales.xlsx")), "the user's file");
    for (const Case& c : cases) {
        const Status copied = CopyWorkbook(c.from, c.to);
        EXPECT_TRUE(copied.failed()) << c.what;
        EXPECT_FALSE(copied.description().isEmpty()) << c.what;
        // The text is built from book and not from c.from, so it names the workbook that still
        // exists even when the source path was the one that failed.
        const QString text = WorkbookCopyFailureText(book, copied);
        EXPECT_TRUE(text.startsWith("The copy could not be saved.\r\n" + copied.description())) << c.what;
        EXPECT_TRUE(text.endsWith("The workbook is still:\r\n" + book)) << c.what;
    }
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("Sales.xlsx"))), "the user's file");
    // A failed copy to a missing folder must not create that folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

}  // namespace
