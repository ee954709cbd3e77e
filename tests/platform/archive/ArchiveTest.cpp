// Packing and unpacking: members round trip under their file names, a failed pack keeps the old
// file, and crafted archives are refused whole with nothing written anywhere.
#include "platform/archive/Archive.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

using namespace tvl;
using namespace tvl::archive;

namespace {

// Writes the bytes to the path, replacing any earlier contents; a failed open ends this helper at
// the assertion and records the failure for the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below a folder, as relative paths.
QStringList filesBelow(const QString& folder)
{
    // Folders are listed as well as files, hidden and system entries included, so a leftover empty
    // folder or dotfile also changes the result. Sorting makes two listings comparable whatever
    // order the iterator gives. For example, a root holding only A.tvl and work/A.dat lists as
    // "A.tvl", "work", "work/A.dat".
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// A crafted entry: its stored name, its bytes and its unix mode.
struct CraftedEntry {
    std::string name;
    std::string bytes;
    // The default is a regular file readable by all and writable by its owner; craft shifts it
    // into the top 16 bits of the external attributes, where unix modes are kept for
    // ZIP_OPSYS_UNIX.
    unsigned mode = S_IFREG | 0644;
};

// Writes the archive with libzip directly, so it can hold names, modes and sizes that PackFiles
// would never produce. The entry buffers are read when the archive is closed, so the caller's
// entries must outlive the close.
void craft(const QString& path, const std::vector<CraftedEntry>& entries)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const CraftedEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
        // ZIP_FL_ENC_RAW stores the name bytes as given, so names such as "../evil.dat" or one
        // with a newline reach the archive unchanged.
        const zip_int64_t i = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(i, 0) << e.name;
        zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(e.mode) << 16);
    }
    // The archive is only written at close, and a nonzero result means it was not.
    ASSERT_EQ(zip_close(za), 0);
}

// Members are built in declaration order: tmp exists before TMPDIR is pointed at it, and on
// teardown the variable is restored before that folder is removed.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // work lies under root, so listings of root include it and anything written beside it.
        work = root.path() + QStringLiteral("/work");
        ASSERT_TRUE(QDir().mkpath(work));
    }

    QTemporaryDir root;
    QTemporaryDir tmp;
    // Unpacking makes its private folders under TMPDIR: a folder of this test alone.
    const tvltest::ScopedVariable tmpdir{"TMPDIR", tmp.path()};
    QString work;
};

TEST_F(ArchiveTest, MembersRoundTripUnderTheirFileNames)
{
    writeFile(work + "/Sales.dat", "master");
    writeFile(work + "/SalesrsWhere.dat", QByteArray(100000, 'w'));
    writeFile(work + "/Sales rsNull\xC3\xA9.dat", QByteArray());
    const QString archive = root.path() + "/Sales.tvl";
    ASSERT_TRUE(PackFiles({work + "/Sales.dat", work + "/SalesrsWhere.dat",
                           work + QString::fromUtf8("/Sales rsNull\xC3\xA9.dat")},
                          archive)
                    .isOk());

    Result<QStringList> names = ListMembers(archive);
    ASSERT_TRUE(names.isOk()) << names.status().description().toStdString();
    EXPECT_EQ(names.value(),
              (QStringList{"Sales.dat", "SalesrsWhere.dat", QString::fromUtf8("Sales rsNull\xC3\xA9.dat")}));

    QString folderPath;
    {
        // The filter refuses Sales.dat, so the folder holds only the other two, in the archive's
        // order.
        Result<UnpackedFolderPtr> unpacked = UnpackFiles(archive, [](const QString& n) { return n != "Sales.dat"; });
        ASSERT_TRUE(unpacked.isOk()) << unpacked.status().description().toStdString();
        const UnpackedFolder& folder = *unpacked.value();
        folderPath = folder.path();
        EXPECT_TRUE(folderPath.startsWith(tmp.path()));
        // Masking keeps the owner, group and other bits, and only the owner's read, write and
        // search bits may be set.
        EXPECT_EQ(QFileInfo(folderPath).permissions() & 0x0777, QFileDevice::Permissions(0x0700));
        EXPECT_EQ(folder.members(), (QStringList{"SalesrsWhere.dat", QString::fromUtf8("Sales rsNull\xC3\xA9.dat")}));
        EXPECT_EQ(folder.memberPath("Sales.dat"), QString());  // not wanted, not written
        EXPECT_EQ(readFile(folder.memberPath("SalesrsWhere.dat")), QByteArray(100000, 'w'));
        EXPECT_TRUE(QFileInfo::exists(folder.memberPath(QString::fromUtf8("Sales rsNull\xC3\xA9.dat"))));
    }
    EXPECT_FALSE(QFileInfo::exists(folderPath));  // removed with the object
    EXPECT_EQ(filesBelow(tmp.path()), QStringList());
}

// A member's name is the archive's, not a file's: one longer than a file name may be (255 bytes)
// is packed from a file of any name and unpacked into a file of a short name.
TEST_F(ArchiveTest, MembersWhoseNamesNoFileCouldHaveRoundTrip)
{
    writeFile(work + "/a", "first");
    writeFile(work + "/b", "second");
    // 300 letters plus the suffix make 320 characters, past the 255-byte limit.
    const QString longName = QString(300, u'n') + QStringLiteral("rsJoinTablesUsed.dat");
    const QString archive = root.path() + "/Long.tvl";
    ASSERT_TRUE(
        PackFiles(QList<PackMember>{{work + "/a", longName}, {work + "/b", QStringLiteral("Short.dat")}}, archive)
            .isOk());
    EXPECT_EQ(ListMembers(archive).valueOr({}), (QStringList{longName, "Short.dat"}));
    Result<UnpackedFolderPtr> unpacked = UnpackFiles(archive);
    ASSERT_TRUE(unpacked.isOk()) << unpacked.status().description().toStdString();
    EXPECT_EQ(unpacked.value()->members(), (QStringList{longName, "Short.dat"}));
    EXPECT_EQ(readFile(unpacked.value()->memberPath(longName)), QByteArray("first"));
    EXPECT_EQ(readFile(unpacked.value()->memberPath("Short.dat")), QByteArray("second"));
    EXPECT_EQ(unpacked.value()->memberPath(QStringLiteral("Missing.dat")), QString());
}

TEST_F(ArchiveTest, FailedPackKeepsThePreviousArchive)
{
    writeFile(work + "/A.dat", "a");
    const QString archive = root.path() + "/A.tvl";
    writeFile(archive, "previous");
    struct Case {
        const char* what;
        QStringList files;
    };
    const std::vector<Case> cases = {
        {"missing member", {work + "/A.dat", work + "/Missing.dat"}},
        {"folder as member", {work}},
        {"two members of one name", {work + "/A.dat", root.path() + "/work/./A.dat"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(PackFiles(c.files, archive).failed()) << c.what;
        EXPECT_EQ(readFile(archive), QByteArray("previous")) << c.what;
    }
    EXPECT_TRUE(PackFiles({work + "/A.dat"}, root.path() + "/no such folder/A.tvl").failed());
    // Neither the failed packs nor the missing folder left a temporary file beside the archive.
    EXPECT_EQ(filesBelow(root.path()), (QStringList{"A.tvl", "work", "work/A.dat"}));
}

TEST_F(ArchiveTest, NotAnArchiveIsRecognised)
{
    writeFile(root.path() + "/text.tvl", "{\"format\":\"tvl-recordset\"}");
    EXPECT_EQ(UnpackFiles(root.path() + "/text.tvl").status().number(), kInvalidFileFormat);
    EXPECT_EQ(ListMembers(root.path() + "/text.tvl").status().number(), kInvalidFileFormat);
    EXPECT_EQ(UnpackFiles(root.path() + "/missing.tvl").status().number(), kFileNotFound);
    EXPECT_EQ(UnpackFiles(work).status().number(), kFileAccessError);
}

struct CraftCase {
    const char* what;
    std::vector<CraftedEntry> entries;
};

class CraftedArchiveTest : public ArchiveTest, public ::testing::WithParamInterface<CraftCase> {};

TEST_P(CraftedArchiveTest, IsRefusedWholeAndWritesNothing)
{
    const QString archive = work + "/Q.tvl";
    craft(archive, GetParam().entries);
    const QStringList before = filesBelow(root.path());
    // With these limits, 1001 bytes is one over the member limit, three members of 900 bytes each
    // pass it but total 2700, over 2500, and six entries are one over five.
    UnpackLimits limits;
    limits.maxEntries = 5;
    limits.maxMemberBytes = 1000;
    limits.maxTotalBytes = 2500;
    Result<UnpackedFolderPtr> unpacked = UnpackFiles(archive, {}, limits);
    EXPECT_EQ(unpacked.status().number(), kInvalidFileFormat) << GetParam().what;
    EXPECT_FALSE(ListMembers(archive, limits).isOk()) << GetParam().what;
    EXPECT_EQ(filesBelow(root.path()), before);
    EXPECT_EQ(filesBelow(tmp.path()), QStringList());
}

// Most cases put this valid member first, so nothing may be written even for an entry that passes
// the checks.
const CraftedEntry kGood{"Q.dat", "ok"};

INSTANTIATE_TEST_SUITE_P(
    Crafted, CraftedArchiveTest,
    ::testing::Values(
        CraftCase{"parent folder", {kGood, {"../evil.dat", "x"}}},
        CraftCase{"parent folder deeper", {kGood, {"a/../../evil.dat", "x"}}},
        CraftCase{"absolute name", {kGood, {"/tmp/evil.dat", "x"}}},
        CraftCase{"folder part", {kGood, {"sub/Q.dat", "x"}}},
        CraftCase{"backslash folder", {kGood, {"..\\evil.dat", "x"}}}, CraftCase{"dot dot alone", {kGood, {"..", "x"}}},
        CraftCase{"folder entry", {kGood, {"sub/", "", S_IFDIR | 0755}}},
        CraftCase{"symlink entry", {kGood, {"QrsWhere.dat", "/etc/passwd", S_IFLNK | 0777}}},
        CraftCase{"control character", {kGood, {"Q\n.dat", "x"}}},
        CraftCase{"member too large", {kGood, {"QrsWhere.dat", std::string(1001, 'x')}}},
        CraftCase{
            "all members too large",
            {{"A.dat", std::string(900, 'a')}, {"B.dat", std::string(900, 'b')}, {"C.dat", std::string(900, 'c')}}},
        CraftCase{"too many entries",
                  {{"1.dat", "1"}, {"2.dat", "2"}, {"3.dat", "3"}, {"4.dat", "4"}, {"5.dat", "5"}, {"6.dat", "6"}}}));

// Only "." and ".." as whole names are refused, so dots inside or leading a name pass; a tab
// counts as a control character.
TEST(ArchiveNames, PlainMemberNames)
{
    for (const char* good : {"Sales.dat", "Sales rsWhere.dat", "a..b", ".hidden"})
        EXPECT_TRUE(IsPlainMemberName(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "/a", "a\\b", "a\tb"}) EXPECT_FALSE(IsPlainMemberName(bad)) << bad;
}

}  // namespace
