#include "platform/runtime/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace tvl::workfiles {

namespace {

const char kOwnerFile[] = ".tvl-owner";
const QByteArray kOwnerFirstLine = QByteArrayLiteral("TVLv3 work folder\n");
constexpr int kMaxLinks = 40;      // links followed to the file a path names, as the kernel does
constexpr int kMaxTreeDepth = 64;  // folders within a work folder that clean-up descends into

QByteArray hostName()
{
    struct utsname names {};
    return ::uname(&names) == 0 ? QByteArray(names.nodename) : QByteArray();
}

const QString& ownHostMark()
{
    static const QString mark = HostMark(hostName());
    return mark;
}

// This process's part of a work folder's name, before the six random characters.
QString mark() { return ownHostMark() + QLatin1Char('-') + QString::number(::getpid()) + QLatin1Char('-'); }

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Writes bytes and waits until they are on the disk: a file that takes the place of the user's
// must be whole before its name is.
bool writeDurably(int fd, const QByteArray& bytes) { return writeAll(fd, bytes) && ::fsync(fd) == 0; }

bool ownedByMe(int fd, mode_t kind)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && (st.st_mode & S_IFMT) == kind && st.st_uid == ::geteuid() && st.st_nlink > 0;
}

// Removes the folder name of the folder parentFd with everything in it. No link is followed:
// a link inside is removed as a link, and nothing happens when name is no folder (any more).
bool removeTree(int parentFd, const QByteArray& name, int depth = 0)
{
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool whole = true;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray child(entry->d_name);
        if (child == "." || child == ".." || ::unlinkat(fd, entry->d_name, 0) == 0) continue;
        whole = errno == EISDIR && depth < kMaxTreeDepth && removeTree(fd, child, depth + 1) && whole;
    }
    ::closedir(dir);
    return whole && ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0;
}

// Whether the owner file ownerFd (locked) starts with the program's first line.
bool isOwnerText(int ownerFd)
{
    QByteArray head(kOwnerFirstLine.size(), '\0');
    return ::pread(ownerFd, head.data(), size_t(head.size()), 0) == head.size() && head == kOwnerFirstLine;
}

// Removes the work folder name of folder (open as folderFd) when its owner has ended.
bool removeIfEnded(int folderFd, const QByteArray& name)
{
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const int owner =
        ownedByMe(fd, S_IFDIR) ? ::openat(fd, kOwnerFile, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
    ::close(fd);
    if (owner < 0) return false;
    // The lock is held until the folder is gone, so no other clean-up works on it meanwhile.
    const bool ended = ownedByMe(owner, S_IFREG) && ::flock(owner, LOCK_EX | LOCK_NB) == 0 && isOwnerText(owner);
    const bool removed = ended && removeTree(folderFd, name);
    ::close(owner);
    return removed;
}

bool isFolderOfMine(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The folder part of an absolute path.
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The absolute path of the file path names once its links are followed; empty (errno ELOOP) when
// there are too many.
QString throughLinks(const QString& path)
{
    QByteArray current = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    for (int links = 0; links <= kMaxLinks; ++links) {
        QByteArray next(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.constData(), next.data(), size_t(next.size()));
        if (n < 0) return QFile::decodeName(current);  // no link (or nothing there)
        next.truncate(n);
        current = next.startsWith('/') ? next : current.left(current.lastIndexOf('/') + 1) + next;
    }
    errno = ELOOP;
    return {};
}

}  // namespace

QString HostMark(const QByteArray& hostName)
{
    static const char kHex[] = "0123456789abcdef";
    QString out;
    for (const char c : hostName) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            out += QLatin1Char(c);
        } else {
            out += QLatin1Char('_');
            out += QLatin1Char(kHex[byte >> 4]);
            out += QLatin1Char(kHex[byte & 15]);
        }
    }
    return out.isEmpty() ? QStringLiteral("_") : out;  // "_" alone stands for no name at all
}

WorkFolder::WorkFolder(const QString& parent, const QString& prefix)
{
    QByteArray made = QFile::encodeName(parent + QLatin1Char('/') + prefix + mark() + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(made.data())) {  // mode 0700
        error_ = errnoText();
        return;
    }
    const QByteArray owner = made + '/' + kOwnerFile;
    const int fd = ::open(owner.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = errnoText();
        ::rmdir(made.constData());
        return;
    }
    // The program's first line only once the lock is held: a folder that shows it is owned by a
    // live process or by none. Where the file system has no locks, the line is left out and the
    // folder is never taken for stale work. The line is not waited onto the disk (that wait cost
    // every export tens of milliseconds): a process that dies still leaves it for the clean-up to
    // read, and only a machine crash can lose it, leaving the folder behind, never the user's data.
    if (::flock(fd, LOCK_EX) == 0)
        (void)writeAll(fd,
                       kOwnerFirstLine + "host " + hostName() + "\nprocess " + QByteArray::number(::getpid()) + '\n');
    ownerFd_ = fd;
    path_ = QFile::decodeName(made);
}

WorkFolder::~WorkFolder()
{
    if (!path_.isEmpty()) removeTree(AT_FDCWD, QFile::encodeName(path_));
    if (ownerFd_ >= 0) ::close(ownerFd_);  // the lock goes only when the folder has gone
}

int RemoveStale(const QString& folder)
{
    static const QRegularExpression marked(QStringLiteral("^\\.?tvl-[a-z]+-%1-[0-9]{1,10}-[A-Za-z0-9]{6}$")
                                               .arg(QRegularExpression::escape(ownHostMark())));
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return 0;
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    int removed = 0;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("tvl-*"), QStringLiteral(".tvl-*")}, all, QDir::Unsorted))
        if (marked.match(name).hasMatch() && removeIfEnded(folderFd, QFile::encodeName(name))) ++removed;
    ::close(folderFd);
    return removed;
}

int RemoveStaleWork(const QStringList& folders)
{
    const QString temp = QDir::tempPath();
    int removed = RemoveStale(temp);
    const QDir tempDir(temp);
    const QString kept = QLatin1String(kKeptExportsPrefix) + QLatin1Char('*');
    for (const QString& name : tempDir.entryList({kept}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (isFolderOfMine(tempDir.filePath(name))) removed += RemoveStale(tempDir.filePath(name));
    for (const QString& folder : folders) removed += RemoveStale(folder);
    return removed;
}

BesideFile CreateBeside(const QString& target, const QString& prefix, const QString& suffix)
{
    BesideFile out;
    out.target = throughLinks(target);
    if (out.target.isEmpty()) {
        out.error = errnoText();
        return out;
    }
    struct stat existing {};
    const bool replaces = ::stat(QFile::encodeName(out.target).constData(), &existing) == 0;
    if (replaces && !S_ISREG(existing.st_mode)) {
        out.error = QStringLiteral("it is not a regular file");
        return out;
    }
    const QString folder = folderOf(out.target);
    RemoveStale(folder);
    auto work = std::make_shared<WorkFolder>(folder, prefix);
    if (!work->isValid()) {
        out.error = work->errorString();
        return out;
    }
    const QString path = work->filePath(QStringLiteral("new") + suffix);
    // 0666 less the umask is what the user's new files get; the file stays private until
    // ReplaceWith gives it that mode.
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    struct stat made {};
    const bool ok = fd >= 0 && ::fstat(fd, &made) == 0 && ::fchmod(fd, 0600) == 0;
    out.error = errnoText();
    if (fd >= 0) ::close(fd);
    if (!ok) return out;
    out.error.clear();
    out.path = path;
    out.mode = unsigned((replaces ? existing.st_mode : made.st_mode) & 0777);
    out.folder = std::move(work);
    return out;
}

QString ReplaceWith(const BesideFile& file)
{
    const QByteArray from = QFile::encodeName(file.path);
    if (::chmod(from.constData(), mode_t(file.mode)) != 0 ||
        ::rename(from.constData(), QFile::encodeName(file.target).constData()) != 0)
        return errnoText();
    return {};
}

namespace {

// Writes through a file in a work folder beside the target, for folders without unnamed files.
QString writeNamed(const QString& target, const QString& prefix, const QByteArray& bytes,
                   const std::function<void()>& beforeCommit)
{
    const BesideFile file = CreateBeside(target, prefix);
    if (file.path.isEmpty()) return file.error;
    const int named = ::open(QFile::encodeName(file.path).constData(), O_WRONLY | O_CLOEXEC);
    const bool written = named >= 0 && writeDurably(named, bytes);
    QString why = errnoText();
    if (named >= 0) ::close(named);
    if (!written) return why;
    if (beforeCommit) beforeCommit();
    return ReplaceWith(file);
}

// Gives the written unnamed file fd a name in a work folder beside the target and puts it in the
// target's place.
QString commitUnnamed(int fd, const QString& target, const QString& prefix)
{
    const BesideFile file = CreateBeside(target, prefix);
    if (file.path.isEmpty()) return file.error;
    const QByteArray name = QFile::encodeName(file.path);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::unlink(name.constData()) != 0 ||
        ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0)
        return errnoText();
    return ReplaceWith(file);
}

}  // namespace

QString WriteWhole(const QString& target, const QString& prefix, const QByteArray& bytes,
                   const std::function<void()>& beforeCommit)
{
    const QString resolved = throughLinks(target);
    if (resolved.isEmpty()) return errnoText();
    const int fd = ::open(QFile::encodeName(folderOf(resolved)).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return writeNamed(resolved, prefix, bytes, beforeCommit);  // no unnamed files here
    QString why;
    if (writeDurably(fd, bytes)) {
        if (beforeCommit) beforeCommit();
        // The name comes last: a process killed before this leaves nothing behind.
        why = commitUnnamed(fd, resolved, prefix);
    } else {
        why = errnoText();
    }
    ::close(fd);
    return why;
}

}  // namespace tvl::workfiles
