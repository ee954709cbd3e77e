#include "platform/runtime/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace tvl::workfiles {

namespace {

// The host's name in letters and digits only, so that the mark reads back unambiguously.
const QString& hostMark()
{
    static const QString mark = [] {
        QString out;
        for (const QChar c : QSysInfo::machineHostName())
            if (c.unicode() < 0x80 && c.isLetterOrNumber()) out += c;
        return out.isEmpty() ? QStringLiteral("host") : out.left(32);
    }();
    return mark;
}

QString mark() { return hostMark() + QLatin1Char('-') + QString::number(::getpid()) + QLatin1Char('-'); }

bool processEnded(qint64 pid)
{
    if (pid <= 0 || pid > INT_MAX || pid == ::getpid()) return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString randomPart()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString out;
    for (int i = 0; i < 6; ++i) out += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return out;
}

}  // namespace

QString Template(const QString& prefix, const QString& suffix)
{
    return prefix + mark() + QStringLiteral("XXXXXX") + suffix;
}

int RemoveStale(const QString& folder, const QString& prefix, const QString& suffix)
{
    const QRegularExpression marked(
        QStringLiteral("^%1([A-Za-z0-9]+)-([0-9]{1,10})-[A-Za-z0-9]{6}%2(\\.[A-Za-z0-9]{6})?$")
            .arg(QRegularExpression::escape(prefix), QRegularExpression::escape(suffix)));
    int removed = 0;
    const QDir dir(folder);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, all, QDir::Unsorted)) {
        const QRegularExpressionMatch m = marked.match(name);
        if (!m.hasMatch() || m.captured(1) != hostMark() || !processEnded(m.captured(2).toLongLong())) continue;
        const QString path = dir.filePath(name);
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != ::geteuid()) continue;
        if (S_ISDIR(st.st_mode))
            removed += QDir(path).removeRecursively() ? 1 : 0;
        else if (S_ISREG(st.st_mode))
            removed += ::unlink(QFile::encodeName(path).constData()) == 0 ? 1 : 0;
    }
    return removed;
}

BesideFile CreateBeside(const QString& target, const QString& prefix, const QString& suffix)
{
    BesideFile out;
    const QString folder = QFileInfo(target).absolutePath();
    RemoveStale(folder, prefix, suffix);
    struct stat existing {};
    const bool replaces = ::stat(QFile::encodeName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder + QLatin1Char('/') + prefix + mark() + randomPart() + suffix;
        // 0666 less the umask is what the user's new files get; the file stays private until
        // ReplaceWith gives it that mode.
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            out.error = errnoText();
            return out;
        }
        struct stat made {};
        const bool ok = ::fstat(fd, &made) == 0 && ::fchmod(fd, 0600) == 0;
        const QString why = errnoText();
        ::close(fd);
        if (!ok) {
            ::unlink(QFile::encodeName(path).constData());
            out.error = why;
            return out;
        }
        out.path = path;
        out.mode = unsigned((replaces ? existing.st_mode : made.st_mode) & 07777);
        return out;
    }
    out.error = QStringLiteral("no unused name was found");
    return out;
}

QString ReplaceWith(const BesideFile& file, const QString& target)
{
    const QByteArray from = QFile::encodeName(file.path);
    if (::chmod(from.constData(), mode_t(file.mode)) != 0 ||
        ::rename(from.constData(), QFile::encodeName(target).constData()) != 0)
        return errnoText();
    return {};
}

namespace {

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return ::fsync(fd) == 0;
}

// Writes through a marked file beside the target, for folders without unnamed files.
QString writeNamed(const QString& target, const QString& prefix, const QByteArray& bytes,
                   const std::function<void()>& beforeCommit)
{
    const BesideFile file = CreateBeside(target, prefix);
    if (file.path.isEmpty()) return file.error;
    const int named = ::open(QFile::encodeName(file.path).constData(), O_WRONLY | O_CLOEXEC);
    const bool written = named >= 0 && writeAll(named, bytes);
    QString why = errnoText();
    if (named >= 0) ::close(named);
    if (written) {
        if (beforeCommit) beforeCommit();
        why = ReplaceWith(file, target);
        if (why.isEmpty()) return {};
    }
    ::unlink(QFile::encodeName(file.path).constData());
    return why;
}

// Gives the written unnamed file fd a marked name beside the target and puts it in the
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
    QString why = ReplaceWith(file, target);
    if (!why.isEmpty()) ::unlink(name.constData());
    return why;
}

}  // namespace

QString WriteWhole(const QString& target, const QString& prefix, const QByteArray& bytes,
                   const std::function<void()>& beforeCommit)
{
    const QString folder = QFileInfo(target).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return writeNamed(target, prefix, bytes, beforeCommit);  // no unnamed files here
    QString why;
    if (writeAll(fd, bytes)) {
        if (beforeCommit) beforeCommit();
        // The name comes last: a process killed before this leaves nothing behind.
        why = commitUnnamed(fd, target, prefix);
    } else {
        why = errnoText();
    }
    ::close(fd);
    return why;
}

}  // namespace tvl::workfiles
