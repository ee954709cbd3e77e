// The scratch pad's SQL text files and default names, without a window.
#include "designer/run/rules/ScratchPadText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tvl;
using namespace tvl::run;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class SqlTextFile : public ::testing::Test {
protected:
    QString path(const char* name) const { return QDir(dir.path()).filePath(q(name)); }
    QTemporaryDir dir;
};

TEST_F(SqlTextFile, ASavedTextComesBackAsItWas)
{
    const QString texts[] = {q("SELECT * FROM Orders"), q("SELECT 'Zoë', 'Müller' -- note\r\nFROM [Order Details]\r\n"),
                             q("\r\n  UPDATE t SET a = 1"), QString()};
    for (const QString& text : texts) {
        ASSERT_TRUE(WriteSqlTextFile(path("Query1"), text).isOk());
        EXPECT_EQ(bytesOf(path("Query1")), (text + q("\r\n")).toUtf8());  // one line break added
        const Result<QString> back = ReadSqlTextFile(path("Query1"));
        ASSERT_TRUE(back.isOk());
        EXPECT_EQ(back.value(), text);  // and taken off again: no growth per round trip
    }
}

struct ReadCase {
    const char* name;
    QByteArray bytes;
    const char* text;
};

TEST_F(SqlTextFile, ReadsTheWholeFileLessOneFinalLineBreak)
{
    const ReadCase cases[] = {
        {"empty", QByteArray(), ""},
        {"no final break", QByteArray("SELECT 1"), "SELECT 1"},
        {"line feeds", QByteArray("SELECT 1\nFROM t\n"), "SELECT 1\nFROM t"},
        {"two final breaks", QByteArray("SELECT 1\r\n\r\n"), "SELECT 1\r\n"},
        {"latin-1 bytes", QByteArray("SELECT 'M\xfcller'\r\n"), "SELECT 'Müller'"},
        {"byte order mark", QByteArray("\xef\xbb\xbfSELECT 1"), "SELECT 1"},
        // Editors that save "Unicode" write UTF-16 (or UTF-32) after a byte order mark.
        {"utf-16le", QByteArray("\xff\xfeS\0E\0L\0 \0'\0\xfc\0'\0\r\0\n\0", 20), "SEL '\xc3\xbc'"},
        {"utf-16be", QByteArray("\xfe\xff\0S\0E\0L\0 \x20\xac\0\n", 14), "SEL \xe2\x82\xac"},
        {"utf-32le", QByteArray("\xff\xfe\0\0S\0\0\0\x00\xf6\x01\0", 12), "S\xf0\x9f\x98\x80"},
        {"utf-16le mark only", QByteArray("\xff\xfe", 2), ""},
    };
    for (const ReadCase& c : cases) {
        writeBytes(path("in.sql"), c.bytes);
        const Result<QString> text = ReadSqlTextFile(path("in.sql"));
        ASSERT_TRUE(text.isOk()) << c.name;
        EXPECT_EQ(text.value(), q(c.text)) << c.name;
    }
}

TEST_F(SqlTextFile, AFailedWriteKeepsTheFileAndAMissingFileIsNamed)
{
    ASSERT_TRUE(WriteSqlTextFile(path("kept.sql"), q("SELECT 1")).isOk());
    const Status failed = WriteSqlTextFile(path("no such folder/kept.sql"), q("SELECT 2"));
    EXPECT_TRUE(failed.failed());
    EXPECT_TRUE(failed.description().contains(q("no such folder"))) << failed.description().toStdString();
    EXPECT_EQ(bytesOf(path("kept.sql")), QByteArray("SELECT 1\r\n"));

    const Result<QString> missing = ReadSqlTextFile(path("missing.sql"));
    ASSERT_FALSE(missing.isOk());
    EXPECT_TRUE(missing.status().description().contains(q("missing.sql")));
}

// Only a regular text file of bounded size is read: nothing waits on a FIFO or reads a device
// without end, and binary files are not shown as text.
TEST_F(SqlTextFile, AnythingButABoundedRegularTextFileIsRefusedWithTheReason)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.sql")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(q("/dev/zero"), path("zero.sql")));
    ASSERT_TRUE(QDir().mkpath(path("folder.sql")));
    writeBytes(path("big.sql"), QByteArray(int(kMaxSqlFileBytes) + 1, 'x'));
    writeBytes(path("binary.sql"), QByteArray("SELECT 1\0\x01\x02", 11));
    writeBytes(path("odd.sql"), QByteArray("\xff\xfeS\0E\0L", 7));
    writeBytes(path("nul16.sql"), QByteArray("\xff\xfeS\0\0\0L\0", 8));
    // Lone surrogates: a high one before an apostrophe (a driver would join the two), a low one
    // alone, and a surrogate written as a UTF-32 code.
    writeBytes(path("high16.sql"), QByteArray("\xff\xfe'\0\x00\xd8'\0'\0", 10));
    writeBytes(path("low16be.sql"), QByteArray("\xfe\xff\0S\xdc\x00", 6));
    writeBytes(path("code32.sql"), QByteArray("\xff\xfe\0\0S\0\0\0\x00\xd8\0\0'\0\0\0", 16));
    // The byte order mark decides the encoding: bytes that are not of it are refused with what is
    // wrong, never read as Latin-1; a UTF-32 code past the last character is named as such.
    writeBytes(path("marked8.sql"), QByteArray("\xef\xbb\xbfSELECT '\xfc'"));
    writeBytes(path("past32.sql"), QByteArray("\xff\xfe\0\0S\0\0\0\0\0\x11\0", 12));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"fifo.sql", "it is not a regular file"},
        {"zero.sql", "it is not a regular file"},
        {"folder.sql", "it is not a regular file"},
        {"big.sql", "it is larger than"},
        {"binary.sql", "it holds NUL characters"},
        {"odd.sql", "it is not valid UTF-16LE text"},
        {"nul16.sql", "it holds NUL characters"},
        {"high16.sql", "it is not well-formed UTF-16LE text: it holds a lone surrogate, U+D800, at character 2"},
        {"low16be.sql", "it is not well-formed UTF-16BE text: it holds a lone surrogate, U+DC00, at character 2"},
        {"code32.sql", "not well-formed UTF-32LE text: it holds a lone surrogate, U+D800"},
        {"marked8.sql",
         "it is not valid UTF-8 text, as its byte order mark says it is: it holds bytes that are not UTF-8"},
        {"past32.sql",
         "it is not valid UTF-32LE text, as its byte order mark says it is: it holds the code 0x110000 at "
         "byte 9, past the last character, U+10FFFF"},
    };
    for (const auto& c : cases) {
        const Result<QString> read = ReadSqlTextFile(path(c.name));
        ASSERT_FALSE(read.isOk()) << c.name;
        EXPECT_TRUE(read.status().description().contains(path(c.name))) << read.status().description().toStdString();
        EXPECT_TRUE(read.status().description().contains(q(c.reason))) << read.status().description().toStdString();
    }
    // The largest file taken, and a link to a regular file.
    writeBytes(path("big.sql"), QByteArray(int(kMaxSqlFileBytes), 'x'));
    ASSERT_TRUE(QFile::link(path("big.sql"), path("link.sql")));
    EXPECT_EQ(ReadSqlTextFile(path("link.sql")).value().size(), kMaxSqlFileBytes);
}

TEST(ScratchPadNames, DefaultNameAndQuestionsFallBackToEnglish)
{
    EXPECT_EQ(DefaultQueryName(UIMessage(), 1), q("Query1"));
    UIMessage local;
    (void)local.Add(q("Abfrage"), q("Title"));
    EXPECT_EQ(DefaultQueryName(local, 12), q("Abfrage12"));
    EXPECT_EQ(QueryNameLabel(q("Query1.sql")), q("[Query1.sql]"));
    EXPECT_EQ(SaveFirstQuestion(kSaveBeforeCopyMessage, UIMessage()).text,
              q("A new Query will replace the Scratch SQL with a copy of the\r\ncurrent Query SQL.\r\n\r\n"
                "Do you wish to Save your Scratch SQL before proceeding?"));
    EXPECT_EQ(SaveDialogTitle(UIMessage()), q("Save SQL to Text"));
    EXPECT_EQ(OpenDialogTitle(UIMessage()), q("Open SQL Text File"));
}

}  // namespace
