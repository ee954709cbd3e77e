// Marked work files: what an ended process of this host left is removed, nothing else is; new
// files follow the umask and a replaced file keeps its mode.
#include "platform/runtime/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tvl;

namespace {

void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// The pid of a process that has ended.
qint64 endedPid()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    EXPECT_TRUE(p.waitForStarted());
    const qint64 pid = p.processId();
    EXPECT_TRUE(p.waitForFinished());
    return pid;
}

TEST(WorkFiles, OnlyMarkedEntriesOfEndedProcessesAreRemoved)
{
    QTemporaryDir dir;
    const QString own = workfiles::Template(QStringLiteral(".export-"), QStringLiteral(".xlsx"));
    const QString mine = QStringLiteral("-%1-").arg(::getpid());
    ASSERT_TRUE(own.contains(mine)) << own.toStdString();
    const QString host = own.mid(8, own.indexOf(mine) - 8);
    const auto marked = [&](const QString& prefix, const QString& h, qint64 pid, const QString& rest) {
        return prefix + h + QStringLiteral("-%1-").arg(pid) + rest;
    };
    const qint64 ended = endedPid();
    const QString gone[] = {
        marked(".export-", host, ended, "aB3dE9.xlsx"),
        marked(".export-", host, ended, "aB3dE9.xlsx.Zz09Qq"),  // the zip library's copy of it
    };
    for (const QString& name : gone) touch(dir.filePath(name));
    const QString goneFolder = marked("tvl-rows-", host, ended, "Qw12Er");
    ASSERT_TRUE(QDir().mkpath(dir.filePath(goneFolder + "/sub")));
    touch(dir.filePath(goneFolder + "/sub/sheet.xml"));
    const QString kept[] = {
        marked(".export-", host, ::getpid(), "aB3dE9.xlsx"),    // a live process's
        marked(".export-", "otherhost", ended, "aB3dE9.xlsx"),  // another host's
        marked(".export-", host, ended, "aB3dE9.xlsx.bak"),     // not this program's
        ".export-aB3dE9.xlsx",                                  // without a mark
        "Sales.tvl.backup",
    };
    for (const QString& name : kept) touch(dir.filePath(name));
    const QString link = marked(".export-", host, ended, "LnK123.xlsx");
    ASSERT_TRUE(QFile::link(dir.filePath("Sales.tvl.backup"), dir.filePath(link)));

    EXPECT_EQ(workfiles::RemoveStale(dir.path(), ".export-", ".xlsx"), 2);
    EXPECT_EQ(workfiles::RemoveStale(dir.path(), "tvl-rows-"), 1);
    for (const QString& name : gone) EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(goneFolder)));
    for (const QString& name : kept) EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(link)).isSymLink());
}

TEST(WorkFiles, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode)
{
    QTemporaryDir dir;
    const mode_t saved = ::umask(027);
    const QString fresh = dir.filePath("new.tvl");
    EXPECT_EQ(workfiles::WriteWhole(fresh, ".tvl-pack-", "bytes"), QString());
    EXPECT_EQ(modeOf(fresh), 0640u);
    const QString existing = dir.filePath("old.tvl");
    touch(existing);
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0604), 0);
    EXPECT_EQ(workfiles::WriteWhole(existing, ".tvl-pack-", "new bytes"), QString());
    EXPECT_EQ(modeOf(existing), 0604u);
    const workfiles::BesideFile beside = workfiles::CreateBeside(dir.filePath("report.xlsx"), ".export-", ".xlsx");
    ASSERT_FALSE(beside.path.isEmpty()) << beside.error.toStdString();
    EXPECT_EQ(modeOf(beside.path), 0600u);  // private while it is written
    EXPECT_EQ(workfiles::ReplaceWith(beside, dir.filePath("report.xlsx")), QString());
    EXPECT_EQ(modeOf(dir.filePath("report.xlsx")), 0640u);
    ::umask(saved);
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new bytes"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"new.tvl", "old.tvl", "report.xlsx"}));
}

}  // namespace
