#include "platform/runtime/WorkFiles.h"

#include <QCryptographicHash>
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
constexpr int kMakeAttempts = 8;   // work folders (or notes) made anew when a clean-up took them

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

// The failure errno tells of.
WriteOutcome systemFailure()
{
    const int err = errno;
    return {QString::fromLocal8Bit(std::strerror(err)), err};
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const int err = WriteAllTo(fd, bytes.constData(), bytes.size());
    errno = err;
    return err == 0;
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

// Whether the owner file ownerFd (locked) starts with the program's first line; `unfinished`
// tells whether it holds a beginning of that line only (nothing, or a line cut short).
bool isOwnerText(int ownerFd, bool* unfinished = nullptr)
{
    QByteArray head(kOwnerFirstLine.size(), '\0');
    const ssize_t n = ::pread(ownerFd, head.data(), size_t(head.size()), 0);
    if (unfinished) *unfinished = n >= 0 && n < head.size() && kOwnerFirstLine.startsWith(head.left(n));
    return n == head.size() && head == kOwnerFirstLine;
}

// Whether the folder open as fd holds nothing but the owner file.
bool holdsOnlyOwnerFile(int fd)
{
    const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!dir) {
        if (own >= 0) ::close(own);
        return false;
    }
    bool only = true;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray child(entry->d_name);
        if (child != "." && child != ".." && child != kOwnerFile) only = false;
    }
    ::closedir(dir);
    return only;
}

// Removes the work folder name of folder (open as folderFd) when its owner has ended, or when its
// maker ended before it finished the folder.
bool removeIfEnded(int folderFd, const QByteArray& name)
{
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    if (!ownedByMe(fd, S_IFDIR)) {
        ::close(fd);
        return false;
    }
    const int owner = ::openat(fd, kOwnerFile, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (owner < 0) {
        // No owner file yet: only an empty folder goes (rmdir removes nothing else), and a maker
        // still at work finds it gone and makes another.
        const bool removed = errno == ENOENT && ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) == 0;
        ::close(fd);
        return removed;
    }
    // The lock is held until the folder is gone, so no other clean-up works on it meanwhile, and a
    // maker that locks the file afterwards finds it gone.
    bool unfinished = false;
    const bool ended = ownedByMe(owner, S_IFREG) && ::flock(owner, LOCK_EX | LOCK_NB) == 0 &&
                       (isOwnerText(owner, &unfinished) || (unfinished && holdsOnlyOwnerFile(fd)));
    ::close(fd);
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

const QRegularExpression& workFolderName()
{
    static const QRegularExpression marked(QStringLiteral("^\\.?tvl-[a-z]+-%1-[0-9]{1,10}-[A-Za-z0-9]{6}$")
                                               .arg(QRegularExpression::escape(ownHostMark())));
    return marked;
}

// Removes the ended work of folder; `left` (optional) tells whether work folders of this host
// remain in it, or may (the folder cannot be read now): false once the folder is gone.
int sweep(const QString& folder, bool* left)
{
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        if (left) *left = errno != ENOENT && errno != ENOTDIR;
        return 0;
    }
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    int removed = 0;
    int kept = 0;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("tvl-*"), QStringLiteral(".tvl-*")}, all, QDir::Unsorted)) {
        if (!workFolderName().match(name).hasMatch()) continue;
        if (removeIfEnded(folderFd, QFile::encodeName(name)))
            ++removed;
        else
            ++kept;
    }
    ::close(folderFd);
    if (left) *left = kept > 0;
    return removed;
}

// ---- notes of the folders where work folders are made ----

// The folder of this user's notes, made (mode 0700) when make is true; empty without a home.
QString notesFolder(bool make)
{
    QString state = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    if (!state.startsWith(QLatin1Char('/'))) {
        const QString home = QFile::decodeName(qgetenv("HOME"));
        if (!home.startsWith(QLatin1Char('/'))) return {};
        state = home + QStringLiteral("/.local/state");
    }
    QString folder = state + QStringLiteral("/TVLv3/work-places");
    if (make && !QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder)) return {};
        (void)::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    return folder;
}

QByteArray noteName(const QString& folder)
{
    return ownHostMark().toLatin1() + '-' +
           QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1).toHex();
}

const QRegularExpression& noteNamed()
{
    static const QRegularExpression named(
        QStringLiteral("^%1-[0-9a-f]{40}$").arg(QRegularExpression::escape(ownHostMark())));
    return named;
}

// Writes the note of folder whole before it gets its name (it is an unnamed file until then, so
// no note is ever seen half written); false where the notes' file system has no unnamed files.
bool writeNote(const QString& notes, const QByteArray& name, const QString& folder)
{
    const int fd = ::open(QFile::encodeName(notes).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const QByteArray path = QFile::encodeName(notes) + '/' + name;
    const bool named =
        writeAll(fd, QFile::encodeName(folder)) &&
        (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0 || errno == EEXIST);
    ::close(fd);
    return named;
}

// The note of the folder parent, held under a shared lock while a work folder is made in it (-1
// for the temporary folder, which every clean-up visits, or where no note can be written). A
// note a clean-up removed before the lock was held is written anew.
int holdNote(const QString& parent)
{
    const QString folder = QDir::cleanPath(QFileInfo(parent).absoluteFilePath());
    if (folder == QDir::cleanPath(QFileInfo(QDir::tempPath()).absoluteFilePath())) return -1;
    const QString notes = notesFolder(true);
    if (notes.isEmpty()) return -1;
    const QByteArray name = noteName(folder);
    const QByteArray path = QFile::encodeName(notes) + '/' + name;
    for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ENOENT || !writeNote(notes, name, folder)) return -1;
            continue;
        }
        struct stat st {};
        if (::flock(fd, LOCK_SH) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    return -1;
}

// The folder a note names (fd, read from its start).
QString notedFolder(int fd)
{
    QByteArray path(PATH_MAX, '\0');
    const ssize_t n = ::pread(fd, path.data(), size_t(path.size()), 0);
    if (n <= 0) return {};
    path.truncate(n);
    return QFile::decodeName(path);
}

// Sweeps the folders the notes name; a note whose folder holds no work folder of this host any
// more goes (a maker holding it is waited for at the next clean-up).
int sweepNoted()
{
    const QString notes = notesFolder(false);
    const int notesFd =
        notes.isEmpty() ? -1 : ::open(QFile::encodeName(notes).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (notesFd < 0) return 0;
    int removed = 0;
    for (const QString& name : QDir(notes).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (!noteNamed().match(name).hasMatch()) continue;
        const QByteArray file = QFile::encodeName(name);
        const int fd = ::openat(notesFd, file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (ownedByMe(fd, S_IFREG) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const QString folder = notedFolder(fd);
            bool left = true;
            if (folder.startsWith(QLatin1Char('/'))) removed += sweep(folder, &left);
            if (!left) (void)::unlinkat(notesFd, file.constData(), 0);
        }
        ::close(fd);
    }
    ::close(notesFd);
    return removed;
}

}  // namespace

bool IsNoRoom(int errorNumber) { return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG; }

int WriteAllTo(int fd, const char* bytes, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;  // a write of nothing: no room
        done += n;
    }
    return 0;
}

int CopyNew(const QString& from, const QString& to)
{
    const QByteArray target = QFile::encodeName(to);
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    QByteArray buffer(qsizetype(64) * 1024, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : 0;
            break;
        }
        err = WriteAllTo(out, buffer.constData(), n);
        if (err != 0) break;
    }
    if (::close(out) != 0 && err == 0) err = errno;
    ::close(in);
    if (err != 0) ::unlink(target.constData());
    return err;
}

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
    // The parent's note stays held until the folder stands, so a clean-up meanwhile keeps it.
    const int note = holdNote(parent);
    Made made = Made::TakenAway;
    for (int attempt = 0; attempt < kMakeAttempts && made == Made::TakenAway; ++attempt) made = make(parent, prefix);
    if (made == Made::TakenAway) error_ = QStringLiteral("the new work folders were taken away by clean-ups");
    if (note >= 0) ::close(note);
}

WorkFolder::Made WorkFolder::make(const QString& parent, const QString& prefix)
{
    const auto failed = [this] {
        errno_ = errno;
        error_ = errnoText();
        return Made::Failed;
    };
    QByteArray made = QFile::encodeName(parent + QLatin1Char('/') + prefix + mark() + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(made.data())) return failed();  // mode 0700
    const QByteArray owner = made + '/' + kOwnerFile;
    const int fd = ::open(owner.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == ENOENT) return Made::TakenAway;  // a clean-up removed the empty folder
        const Made result = failed();
        ::rmdir(made.constData());
        return result;
    }
    // The program's first line only once the lock is held: a folder that shows it is owned by a
    // live process or by none. Where the file system has no locks, the line is left out and the
    // folder is never taken for stale work. The line is not waited onto the disk (that wait cost
    // every export tens of milliseconds): a process that dies still leaves it for the clean-up to
    // read, and only a machine crash can lose it, leaving the folder behind, never the user's data.
    if (::flock(fd, LOCK_EX) == 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {  // a clean-up took the folder before the lock
            ::close(fd);
            return Made::TakenAway;
        }
        if (!writeAll(fd,
                      kOwnerFirstLine + "host " + hostName() + "\nprocess " + QByteArray::number(::getpid()) + '\n')) {
            const Made result = failed();  // no room for a line: none for the work either
            (void)removeTree(AT_FDCWD, made);
            ::close(fd);
            return result;
        }
    }
    ownerFd_ = fd;
    path_ = QFile::decodeName(made);
    return Made::Done;
}

WorkFolder::~WorkFolder()
{
    if (!path_.isEmpty()) removeTree(AT_FDCWD, QFile::encodeName(path_));
    if (ownerFd_ >= 0) ::close(ownerFd_);  // the lock goes only when the folder has gone
}

int RemoveStale(const QString& folder) { return sweep(folder, nullptr); }

int RemoveStaleWork(const QStringList& folders)
{
    const QString temp = QDir::tempPath();
    int removed = RemoveStale(temp);
    const QDir tempDir(temp);
    const QString kept = QLatin1String(kKeptExportsPrefix) + QLatin1Char('*');
    for (const QString& name : tempDir.entryList({kept}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (isFolderOfMine(tempDir.filePath(name))) removed += RemoveStale(tempDir.filePath(name));
    removed += sweepNoted();
    for (const QString& folder : folders) removed += RemoveStale(folder);
    return removed;
}

BesideFile CreateBeside(const QString& target, const QString& prefix, const QString& suffix)
{
    BesideFile out;
    const auto failed = [&out](int errorNumber, const QString& why) {
        out.errorNumber = errorNumber;
        out.error = why;
        return out;
    };
    out.target = throughLinks(target);
    if (out.target.isEmpty()) return failed(errno, errnoText());
    struct stat existing {};
    const bool replaces = ::stat(QFile::encodeName(out.target).constData(), &existing) == 0;
    if (replaces && !S_ISREG(existing.st_mode)) return failed(0, QStringLiteral("it is not a regular file"));
    const QString folder = folderOf(out.target);
    RemoveStale(folder);
    auto work = std::make_shared<WorkFolder>(folder, prefix);
    if (!work->isValid()) return failed(work->errorNumber(), work->errorString());
    const QString path = work->filePath(QStringLiteral("new") + suffix);
    // 0666 less the umask is what the user's new files get; the file stays private until
    // ReplaceWith gives it that mode.
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    struct stat made {};
    const bool ok = fd >= 0 && ::fstat(fd, &made) == 0 && ::fchmod(fd, 0600) == 0;
    const int err = errno;
    const QString why = errnoText();
    if (fd >= 0) ::close(fd);
    if (!ok) return failed(err, why);
    out.path = path;
    out.mode = unsigned((replaces ? existing.st_mode : made.st_mode) & 0777);
    out.folder = std::move(work);
    return out;
}

WriteOutcome ReplaceWith(const BesideFile& file)
{
    const QByteArray from = QFile::encodeName(file.path);
    if (::chmod(from.constData(), mode_t(file.mode)) != 0 ||
        ::rename(from.constData(), QFile::encodeName(file.target).constData()) != 0)
        return systemFailure();
    return {};
}

namespace {

// Writes through a file in a work folder beside the target, for folders without unnamed files.
WriteOutcome writeNamed(const QString& target, const QString& prefix, const QByteArray& bytes,
                        const std::function<void()>& beforeCommit)
{
    const BesideFile file = CreateBeside(target, prefix);
    if (file.path.isEmpty()) return {file.error, file.errorNumber};
    const int named = ::open(QFile::encodeName(file.path).constData(), O_WRONLY | O_CLOEXEC);
    const bool written = named >= 0 && writeDurably(named, bytes);
    WriteOutcome why = systemFailure();
    if (named >= 0) ::close(named);
    if (!written) return why;
    if (beforeCommit) beforeCommit();
    return ReplaceWith(file);
}

// Gives the written unnamed file fd a name in a work folder beside the target and puts it in the
// target's place.
WriteOutcome commitUnnamed(int fd, const QString& target, const QString& prefix)
{
    const BesideFile file = CreateBeside(target, prefix);
    if (file.path.isEmpty()) return {file.error, file.errorNumber};
    const QByteArray name = QFile::encodeName(file.path);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::unlink(name.constData()) != 0 ||
        ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0)
        return systemFailure();
    return ReplaceWith(file);
}

}  // namespace

WriteOutcome WriteWhole(const QString& target, const QString& prefix, const QByteArray& bytes,
                        const std::function<void()>& beforeCommit)
{
    const QString resolved = throughLinks(target);
    if (resolved.isEmpty()) return systemFailure();
    const int fd = ::open(QFile::encodeName(folderOf(resolved)).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return writeNamed(resolved, prefix, bytes, beforeCommit);  // no unnamed files here
    WriteOutcome outcome;
    if (writeDurably(fd, bytes)) {
        if (beforeCommit) beforeCommit();
        // The name comes last: a process killed before this leaves nothing behind.
        outcome = commitUnnamed(fd, resolved, prefix);
    } else {
        outcome = systemFailure();
    }
    ::close(fd);
    return outcome;
}

}  // namespace tvl::workfiles
