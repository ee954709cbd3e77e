// Work folders: clean-up removes what an ended process left and nothing else, whatever names and
// process ids say, wherever a process made it; new files follow the umask, replaced files keep
// their mode less the set-ID bits, and links are written through.
#include "platform/runtime/WorkFiles.h"

#include "StringPrinting.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <thread>

using namespace tvl;

namespace {

const QString kPrefix = QStringLiteral("tvl-test-");

// The notes of where work folders are made (the test main gives the process a state folder of
// its own, so tests running side by side never sweep each other's folders).
QString notes() { return QFile::decodeName(qgetenv("XDG_STATE_HOME")) + "/TVLv3/work-places"; }

void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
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

// A work folder's name with another host mark or process id.
QString renamed(const QString& name, const QString& host, qint64 pid)
{
    static const QRegularExpression parts(QStringLiteral("^(\\.?tvl-[a-z]+-)[A-Za-z0-9_]+-[0-9]+-([A-Za-z0-9]{6})$"));
    const QRegularExpressionMatch m = parts.match(name);
    EXPECT_TRUE(m.hasMatch()) << name.toStdString();
    return m.captured(1) + host + QLatin1Char('-') + QString::number(pid) + QLatin1Char('-') + m.captured(2);
}

QString ownHostMark()
{
    struct utsname names {};
    EXPECT_EQ(::uname(&names), 0);
    return workfiles::HostMark(QByteArray(names.nodename));
}

void copyFolder(const QString& from, const QString& to)
{
    ASSERT_TRUE(QDir().mkpath(to));
    for (const QString& name : entries(from)) ASSERT_TRUE(QFile::copy(from + "/" + name, to + "/" + name));
}

// Another process holding a work folder in parent, started through launcher (e.g. in its own
// PID namespace); end() ends it as a kill would, leaving its folder.
struct Holder {
    Holder(const QString& parent, QStringList launcher = {})
    {
        launcher << QStringLiteral(TVL_WORK_FOLDER_HOLDER) << parent << kPrefix;
        process.start(launcher.takeFirst(), launcher);
        EXPECT_TRUE(process.waitForStarted());
        QByteArray line;
        while (!line.endsWith('\n') && process.waitForReadyRead(30000)) line += process.readLine();
        path = QString::fromLocal8Bit(line.trimmed());
    }
    void end()
    {
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished());
    }
    ~Holder()
    {
        if (process.state() != QProcess::NotRunning) end();
    }
    QProcess process;
    QString path;
};

// Whether this system lets a test start a process in a PID namespace of its own.
bool pidNamespacesWork()
{
    QProcess p;
    p.start(QStringLiteral("unshare"), {"--user", "--map-root-user", "--pid", "--fork", "true"});
    return p.waitForStarted() && p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(WorkFiles, HostMarksAreInjective)
{
    const QByteArray names[] = {"lab-pc1",    "labpc-1", "labpc1", "labpc_2d1",         "lab.pc1",
                                "LABPC1",     "",        "_",      QByteArray(64, 'a'), QByteArray(64, 'a') + "b",
                                "h\xc3\xb6st"};
    QSet<QString> marks;
    for (const QByteArray& name : names) {
        const QString mark = workfiles::HostMark(name);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_]+$")).match(mark).hasMatch()) << name.data();
        EXPECT_FALSE(marks.contains(mark)) << name.data() << " -> " << mark.toStdString();
        marks.insert(mark);
    }
}

// Only a folder of this host, with the owner file of this program, whose owner has ended goes;
// names and process ids decide nothing.
TEST(WorkFiles, OnlyFoldersWhoseOwnerEndedAreRemoved)
{
    QTemporaryDir dir, elsewhere;
    Holder killed(dir.path());
    ASSERT_FALSE(killed.path.isEmpty());
    killed.end();
    const QString stale = QFileInfo(killed.path).fileName();
    const QString host = ownHostMark();
    const qint64 ended = endedPid();
    const QStringList ownerFiles = entries(killed.path);
    ASSERT_EQ(ownerFiles.size(), 1);  // the owner file, nothing else

    const QString staleCopy = renamed(stale, host, ended);
    copyFolder(killed.path, dir.filePath(staleCopy));
    const QString otherHost = renamed(stale, workfiles::HostMark("other-host"), ended);
    copyFolder(killed.path, dir.filePath(otherHost));
    const QString plainFile = renamed(stale, host, ended + 1);
    touch(dir.filePath(plainFile));
    const QString noOwner = renamed(stale, host, ended + 2);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(noOwner)));
    touch(dir.filePath(noOwner + "/notes.txt"));
    const QString userOwner = renamed(stale, host, ended + 3);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(userOwner)));
    touch(dir.filePath(userOwner + "/" + ownerFiles.first()), "my own notes\n");
    const QString link = renamed(stale, host, ended + 4);
    copyFolder(killed.path, elsewhere.filePath(stale));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(stale), dir.filePath(link)));
    const QString userFolder = QStringLiteral("tvl-notes");
    ASSERT_TRUE(QDir().mkpath(dir.filePath(userFolder)));

    Holder live(dir.path());
    ASSERT_FALSE(live.path.isEmpty());
    touch(live.path + "/part.dat");
    // As it looks from another PID namespace: a process id that has ended here.
    const QString liveName = renamed(QFileInfo(live.path).fileName(), host, ended);
    ASSERT_TRUE(QDir(dir.path()).rename(QFileInfo(live.path).fileName(), liveName));

    EXPECT_EQ(workfiles::RemoveStale(dir.path()), 2);
    QStringList kept = {otherHost, plainFile, noOwner, userOwner, link, userFolder, liveName};
    kept.sort();
    EXPECT_EQ(entries(dir.path()), kept);
    EXPECT_EQ(entries(elsewhere.filePath(stale)), ownerFiles);
    EXPECT_EQ(bytesOf(dir.filePath(liveName + "/part.dat")), QByteArray("x"));

    live.end();
    EXPECT_EQ(workfiles::RemoveStale(dir.path()), 1);
    kept.removeOne(liveName);
    EXPECT_EQ(entries(dir.path()), kept);
}

// An instance in another PID namespace that shares the temporary folder under the same host name:
// its folder stays while it works, whatever its process id means here, and goes once it has ended.
TEST(WorkFiles, ALiveInstanceInAnotherPidNamespaceKeepsItsFolder)
{
    if (!pidNamespacesWork()) GTEST_SKIP() << "no PID namespaces for this user";
    QTemporaryDir dir;
    Holder other(dir.path(), {"unshare", "--user", "--map-root-user", "--pid", "--fork", "--kill-child"});
    ASSERT_FALSE(other.path.isEmpty());
    const QString name = QFileInfo(other.path).fileName();
    EXPECT_TRUE(name.contains(QStringLiteral("-1-"))) << name.toStdString();  // its process id there
    const QString endedHere = renamed(name, ownHostMark(), endedPid());
    ASSERT_TRUE(QDir(dir.path()).rename(name, endedHere));

    EXPECT_EQ(workfiles::RemoveStale(dir.path()), 0);
    EXPECT_EQ(entries(dir.path()), QStringList{endedHere});
    other.end();
    EXPECT_EQ(workfiles::RemoveStale(dir.path()), 1);
    EXPECT_EQ(entries(dir.path()), QStringList());
}

// A save, an open or an export sweeps the temporary folder, the folders of kept exports in it, the
// folders it reads or writes, and every folder where a process made work folders (a killed
// export's beside its workbook, say); no other folder.
TEST(WorkFiles, RemoveStaleWorkSweepsTheTemporaryFolderKeptExportsTheGivenAndTheNotedFolders)
{
    QTemporaryDir tmp, given, noted, untouched;
    const QString kept = tmp.filePath(QLatin1String(workfiles::kKeptExportsPrefix) + "Ab12Cd");
    ASSERT_TRUE(QDir().mkpath(kept));
    touch(kept + "/Raw Data.xlsx");
    const tvltest::ScopedVariable tmpdir("TMPDIR", tmp.path());
    const struct {
        QString folder;
        qsizetype entries;  // with the stale work
    } folders[] = {{tmp.path(), 2}, {kept, 2}, {given.path(), 1}, {noted.path(), 1}};
    QString stale;
    for (const auto& f : folders) {
        Holder holder(f.folder);
        holder.end();
        stale = holder.path;
        ASSERT_EQ(entries(f.folder).size(), f.entries) << f.folder.toStdString();
    }
    // Where no process made one: a copy of stale work is no work of this user's notes.
    copyFolder(stale, untouched.filePath(QFileInfo(stale).fileName()));

    EXPECT_EQ(workfiles::RemoveStaleWork({given.path()}), 4);
    EXPECT_EQ(entries(tmp.path()), QStringList{QFileInfo(kept).fileName()});
    EXPECT_EQ(entries(kept), QStringList{"Raw Data.xlsx"});
    EXPECT_EQ(entries(given.path()), QStringList());
    EXPECT_EQ(entries(noted.path()), QStringList());
    EXPECT_EQ(entries(untouched.path()).size(), 1);
}

// The note of a folder stays while a process works there and goes with the last work folder in it,
// or with the folder; a note that names a folder holding a live process's work is kept.
TEST(WorkFiles, ANoteGoesWithTheLastWorkInItsFolder)
{
    QTemporaryDir tmp, target, gone;
    const tvltest::ScopedVariable tmpdir("TMPDIR", tmp.path());
    (void)workfiles::RemoveStaleWork();  // the notes of folders earlier tests removed
    ASSERT_EQ(entries(notes()), QStringList());
    Holder live(target.path());
    ASSERT_FALSE(live.path.isEmpty());
    Holder(gone.path()).end();
    gone.remove();
    EXPECT_EQ(entries(notes()).size(), 2);

    EXPECT_EQ(workfiles::RemoveStaleWork(), 0);
    EXPECT_EQ(entries(notes()).size(), 1);  // the live holder's folder's
    EXPECT_TRUE(QFileInfo::exists(live.path));
    live.end();
    EXPECT_EQ(workfiles::RemoveStaleWork(), 1);
    EXPECT_EQ(entries(target.path()), QStringList());
    EXPECT_EQ(entries(notes()), QStringList());
    // The temporary folder needs none: every clean-up visits it.
    {
        const workfiles::WorkFolder inTemp(tmp.path(), kPrefix);
    }
    EXPECT_EQ(entries(notes()), QStringList());
}

// A folder whose maker ended before it finished it goes: empty, or holding nothing but an owner
// file that has no more than a beginning of the program's first line. A folder holding more, or an
// owner file of other text, stays.
TEST(WorkFiles, AFolderItsMakerNeverFinishedGoes)
{
    QTemporaryDir dir;
    Holder killed(dir.path());
    killed.end();
    const QString stale = QFileInfo(killed.path).fileName();
    const QString owner = QStringLiteral(".tvl-owner");
    ASSERT_EQ(entries(killed.path), QStringList{owner});
    const struct {
        QList<QPair<QString, QByteArray>> files;
        bool goes;
    } cases[] = {
        {{}, true},
        {{{owner, ""}}, true},
        {{{owner, "TVLv3 wo"}}, true},
        {{{owner, "TVLv3 work folder"}}, true},
        {{{owner, "TVLv3 wo"}, {"part.dat", "x"}}, false},
        {{{owner, "my notes"}}, false},
        {{{"part.dat", "x"}}, false},
    };
    const qint64 ended = endedPid();
    QStringList kept;
    int going = 1;  // the killed holder's, finished
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString name = renamed(stale, ownHostMark(), ended + qint64(i));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(name)));
        for (const auto& [file, bytes] : cases[i].files) touch(dir.filePath(name + "/" + file), bytes);
        if (cases[i].goes)
            ++going;
        else
            kept << name;
    }
    EXPECT_EQ(workfiles::RemoveStale(dir.path()), going);
    kept.sort();
    EXPECT_EQ(entries(dir.path()), kept);
}

// Clean-ups running while work folders are made never take one from its maker: a folder taken
// before its maker held its lock is made again, and every folder made is whole and usable.
TEST(WorkFiles, CleanUpsWhileFoldersAreMadeTakeNoneFromItsMaker)
{
    QTemporaryDir dir;
    std::atomic<bool> making{true};
    std::thread sweeper([&] {
        while (making.load()) (void)workfiles::RemoveStale(dir.path());
    });
    int broken = 0;
    for (int i = 0; i < 1500; ++i) {
        const workfiles::WorkFolder folder(dir.path(), kPrefix);
        QFile part(folder.filePath("part.dat"));
        const bool whole = folder.isValid() &&
                           bytesOf(folder.filePath(".tvl-owner")).startsWith("TVLv3 work folder\n") &&
                           part.open(QIODevice::WriteOnly) && part.write("x") == 1;
        if (!whole) ++broken;
    }
    making.store(false);
    sweeper.join();
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(entries(dir.path()), QStringList());
}

TEST(WorkFiles, AWorkFolderIsPrivateAndGoesWithItsObject)
{
    QTemporaryDir dir;
    QString path;
    {
        const workfiles::WorkFolder folder(dir.path(), kPrefix);
        ASSERT_TRUE(folder.isValid()) << folder.errorString().toStdString();
        path = folder.path();
        EXPECT_EQ(modeOf(path), 0700u);
        touch(folder.filePath("part.dat"));
        ASSERT_TRUE(QDir().mkpath(folder.filePath("sub")));
        ASSERT_TRUE(QFile::link(dir.path(), folder.filePath("sub/up")));
        EXPECT_EQ(workfiles::RemoveStale(dir.path()), 0);  // its own, live
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(entries(dir.path()), QStringList());
    const workfiles::WorkFolder missing(dir.filePath("missing"), kPrefix);
    EXPECT_FALSE(missing.isValid());
    EXPECT_FALSE(missing.errorString().isEmpty());
}

// A new file follows the umask; a replaced file keeps its permissions, less set-user-ID,
// set-group-ID and sticky bits; nothing else stays in the folder.
TEST(WorkFiles, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirModeLessTheSetIdBits)
{
    QTemporaryDir dir;
    const mode_t saved = ::umask(027);
    const QString fresh = dir.filePath("new.tvl");
    EXPECT_EQ(workfiles::WriteWhole(fresh, ".tvl-pack-", "bytes").error, QString());
    EXPECT_EQ(modeOf(fresh), 0640u);
    {
        const workfiles::BesideFile beside =
            workfiles::CreateBeside(dir.filePath("report.xlsx"), ".tvl-export-", ".xlsx");
        ASSERT_FALSE(beside.path.isEmpty()) << beside.error.toStdString();
        EXPECT_EQ(modeOf(beside.path), 0600u);  // private while it is written
        EXPECT_EQ(workfiles::ReplaceWith(beside).error, QString());
        EXPECT_EQ(modeOf(dir.filePath("report.xlsx")), 0640u);
    }
    ::umask(saved);

    const struct {
        unsigned before, after;
    } modes[] = {{0604, 0604}, {04755, 0755}, {02770, 0770}, {06711, 0711}, {01644, 0644}};
    for (const auto& m : modes) {
        for (const bool whole : {true, false}) {
            const QString existing = dir.filePath("old.tvl");
            touch(existing);
            ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), mode_t(m.before)), 0);
            if (whole) {
                EXPECT_EQ(workfiles::WriteWhole(existing, ".tvl-pack-", "new bytes").error, QString());
            } else {
                const workfiles::BesideFile file = workfiles::CreateBeside(existing, ".tvl-export-", ".xlsx");
                touch(file.path, "new bytes");
                EXPECT_EQ(workfiles::ReplaceWith(file).error, QString());
            }
            EXPECT_EQ(modeOf(existing), m.after) << std::oct << m.before << (whole ? " whole" : " beside");
            EXPECT_EQ(bytesOf(existing), QByteArray("new bytes"));
        }
    }
    EXPECT_EQ(entries(dir.path()), (QStringList{"new.tvl", "old.tvl", "report.xlsx"}));
}

// Writing to a symbolic link replaces the file it leads to and keeps the link; a loop of links or
// a target that is no regular file is refused and left as it was.
TEST(WorkFiles, ALinkIsWrittenThroughAndNoRegularFileIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("books")));
    touch(dir.filePath("books/sales.xlsx"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("books/sales.xlsx")).constData(), 0640), 0);
    ASSERT_EQ(::symlink("books/sales.xlsx", QFile::encodeName(dir.filePath("near.xlsx")).constData()), 0);
    ASSERT_EQ(::symlink("near.xlsx", QFile::encodeName(dir.filePath("chain.xlsx")).constData()), 0);
    ASSERT_EQ(::symlink("books/later.xlsx", QFile::encodeName(dir.filePath("dangling.xlsx")).constData()), 0);
    ASSERT_EQ(::symlink("loop2.xlsx", QFile::encodeName(dir.filePath("loop1.xlsx")).constData()), 0);
    ASSERT_EQ(::symlink("loop1.xlsx", QFile::encodeName(dir.filePath("loop2.xlsx")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.xlsx")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("fifo.xlsx", QFile::encodeName(dir.filePath("to-fifo.xlsx")).constData()), 0);

    for (const char* link : {"near.xlsx", "chain.xlsx"}) {
        EXPECT_EQ(workfiles::WriteWhole(dir.filePath(link), ".tvl-pack-", link).error, QString()) << link;
        EXPECT_TRUE(QFileInfo(dir.filePath(link)).isSymLink()) << link;
        EXPECT_EQ(bytesOf(dir.filePath("books/sales.xlsx")), QByteArray(link));
        EXPECT_EQ(modeOf(dir.filePath("books/sales.xlsx")), 0640u);
    }
    {
        const workfiles::BesideFile beside = workfiles::CreateBeside(dir.filePath("dangling.xlsx"), ".tvl-export-");
        ASSERT_FALSE(beside.path.isEmpty()) << beside.error.toStdString();
        EXPECT_TRUE(beside.path.startsWith(dir.filePath("books/")));
        touch(beside.path, "later");
        EXPECT_EQ(workfiles::ReplaceWith(beside).error, QString());
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("dangling.xlsx")).isSymLink());
    EXPECT_EQ(bytesOf(dir.filePath("books/later.xlsx")), QByteArray("later"));

    const QStringList before = entries(dir.path());
    for (const char* refused : {"loop1.xlsx", "fifo.xlsx", "to-fifo.xlsx", "books"}) {
        EXPECT_NE(workfiles::WriteWhole(dir.filePath(refused), ".tvl-pack-", "x").error, QString()) << refused;
        EXPECT_TRUE(workfiles::CreateBeside(dir.filePath(refused), ".tvl-export-").path.isEmpty()) << refused;
    }
    EXPECT_EQ(entries(dir.path()), before);
    struct stat fifo {};
    EXPECT_TRUE(::lstat(QFile::encodeName(dir.filePath("fifo.xlsx")).constData(), &fifo) == 0 &&
                S_ISFIFO(fifo.st_mode));
    EXPECT_EQ(entries(dir.filePath("books")), (QStringList{"later.xlsx", "sales.xlsx"}));
}

}  // namespace
