/*
 * Gives tests small helpers: files read or written whole, environment variables set for a scope, a
 * private copy of the sample database, the PostgreSQL fixture's settings, a private unixODBC
 * configuration, a file size limit and a full disk. The ODBC helpers build on one another:
 * usePostgresOverOdbc reads pg.env through postgresSettings and hands its entries to
 * usePrivateOdbcConfig, which writes three ini files and then points environment variables at
 * them; registerOdbcDrivers does the same with no data sources. ScopedVariable, FileSizeLimit and
 * FullDisk change process or mount state in their constructors and put it back in their
 * destructors, so the object's lifetime bounds the change.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QtGlobal>
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace tvltest {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncate keeps no tail of older, longer contents, and a short write counts as a failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

ScopedVariable::ScopedVariable(const char* name, const QString& value)
    : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name))
{
    qputenv(name, QFile::encodeName(value));
}

ScopedVariable::~ScopedVariable()
{
    // name_ keeps only the pointer, so the caller's name must outlive the object, as a string
    // literal does.
    if (wasSet_)
        qputenv(name_, saved_);
    else
        qunsetenv(name_);
}

QString sampleDatabasePath()
{
    const QByteArray fromEnv = qgetenv("TVL_SAMPLE_DB");
    // An empty TVL_SAMPLE_DB counts as unset and falls back to the path built in.
    return fromEnv.isEmpty() ? QString::fromUtf8(TVL_SAMPLE_DB_PATH) : QString::fromLocal8Bit(fromEnv);
}

SampleCopy copySampleDatabase()
{
    SampleCopy copy;
    copy.path = copy.dir.filePath("Sample.db");
    QFile::copy(sampleDatabasePath(), copy.path);
    // The copy is made readable and writable by its owner, whatever permissions came with it, so
    // tests can change it.
    QFile::setPermissions(copy.path, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

QMap<QString, QString> postgresSettings(const QString& stateDir)
{
    QMap<QString, QString> env;
    QFile file(QDir(stateDir).filePath(QStringLiteral("pg.env")));
    // A missing pg.env gives an empty map, which callers read as the server not running.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return env;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // eq > 0 skips lines without '=' and lines with an empty key; the value keeps all after
        // the first '=', so "A=b=c" gives A -> "b=c", and a later line with the same key replaces
        // an earlier one.
        if (eq > 0) env.insert(line.left(eq), line.mid(eq + 1));
    }
    return env;
}

namespace {

bool writeIni(const QString& path, const QList<OdbcEntry>& entries)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    QTextStream out(&file);
    for (const OdbcEntry& e : entries) {
        // Each entry becomes a section, e.g. {"TVL PostgreSQL", {{"Driver", "/x.so"}}} gives "[TVL
        // PostgreSQL]", "Driver=/x.so" and a blank line.
        out << '[' << e.name << "]\n";
        for (const auto& [key, value] : e.attributes) out << key << '=' << value << '\n';
        out << '\n';
    }
    return true;
}

}  // namespace

bool usePrivateOdbcConfig(const QString& folder, const QList<OdbcEntry>& drivers, const QList<OdbcEntry>& dataSources)
{
    // The SQLite ODBC driver loads libodbcinst to read a data source's settings and unloads it
    // again, losing what libodbcinst cached of the ini files: a leak report that can name no
    // library. Kept loaded for the life of the process, that cache stays reachable.
    static void* const odbcinst = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    (void)odbcinst;
    const QDir dir(folder);
    // All three files are written before any variable changes, so a failed write leaves the
    // environment as it was; user-odbc.ini is written empty so no data source of the user's is
    // read.
    if (!writeIni(dir.filePath(QStringLiteral("odbcinst.ini")), drivers) ||
        !writeIni(dir.filePath(QStringLiteral("odbc.ini")), dataSources) ||
        !writeIni(dir.filePath(QStringLiteral("user-odbc.ini")), {}))
        return false;
    qputenv("ODBCSYSINI", QFile::encodeName(folder));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    qputenv("ODBCINI", QFile::encodeName(dir.filePath(QStringLiteral("user-odbc.ini"))));
    return true;
}

bool registerOdbcDrivers(const QString& folder, const QList<QPair<QString, QString>>& drivers)
{
    QList<OdbcEntry> entries;
    // Each (name, library) pair becomes a section with a single Driver line.
    for (const auto& [name, library] : drivers) entries.push_back({name, {{QStringLiteral("Driver"), library}}});
    return usePrivateOdbcConfig(folder, entries, {});
}

QMap<QString, QString> usePostgresOverOdbc(const QString& stateDir, const QString& driverPath)
{
    QMap<QString, QString> pg = postgresSettings(stateDir);
    if (pg.isEmpty()) return pg;
    // Static, so the folder lives as long as the process whose ODBCSYSINI and ODBCINI point into
    // it; a later call rewrites the same files.
    static QTemporaryDir folder;
    usePrivateOdbcConfig(folder.path(), {{QStringLiteral("TVL PostgreSQL"), {{QStringLiteral("Driver"), driverPath}}}},
                         {{QStringLiteral("TVL PG"),
                           {{QStringLiteral("Driver"), QStringLiteral("TVL PostgreSQL")},
                            {QStringLiteral("Servername"), pg[QStringLiteral("TVL_PG_HOST")]},
                            {QStringLiteral("Port"), pg[QStringLiteral("TVL_PG_PORT")]},
                            {QStringLiteral("Database"), pg[QStringLiteral("TVL_PG_DATABASE")]}}}});
    return pg;
}

FileSizeLimit::FileSizeLimit(long long bytes)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    saved_ = limit.rlim_cur;
    // SIGXFSZ is ignored before the limit drops, so no write between the two steps can end the
    // process.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; a value above the hard limit makes setrlimit fail and leaves
    // set_ false.
    limit.rlim_cur = rlim_t(bytes);
    set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit limit {};
    if (set_ && ::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        // The hard limit is read again and only the soft one put back.
        limit.rlim_cur = rlim_t(saved_);
        (void)::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, savedHandler_);
}

namespace {

QString systemError(const char* step)
{
    // errno is read when this runs, so it must follow the failing call directly.
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

// Writes into fd until the file system has no byte left: false when a write fails otherwise.
bool fillUp(int fd)
{
    // Writes 4096-byte blocks until the disk refuses, then halves the size (2048, 1024, ... 1) so
    // that space smaller than a block is taken too; a write of 0 bytes also ends a round.
    const QByteArray block(4096, 'x');
    for (qint64 size = block.size(); size > 0; size /= 2)
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(size));
            if (n > 0) continue;
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != ENOSPC) return false;
            break;
        }
    return true;
}

}  // namespace

FullDisk::FullDisk(const QString& folder, const QList<QPair<QString, QByteArray>>& before) : folder_(folder)
{
    // The folder is made before unshare, in the caller's namespace, so it stays after the mount
    // goes.
    if (!QDir().mkpath(folder)) {
        whyNot_ = QStringLiteral("the folder %1 cannot be made").arg(folder);
        return;
    }
    // A namespace of this thread's own, whose mounts reach no other (private propagation).
    if (::unshare(CLONE_NEWNS) != 0) {
        whyNot_ = QStringLiteral("no full disk can be made here (%1)").arg(systemError("unshare"));
        return;
    }
    // Making all mounts under "/" private in the new namespace keeps the tmpfs mount from reaching
    // shared peers outside it.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tvl-full", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=256k,mode=0700") != 0) {
        whyNot_ = QStringLiteral("no full disk can be made here (%1)").arg(systemError("mount"));
        return;
    }
    // Set before anything else is written, so the destructor unmounts even when a later step
    // fails.
    mounted_ = true;
    // Files of `before` are written while space is left, so they stay readable once the disk is
    // full.
    for (const auto& [name, bytes] : before)
        if (!writeFile(folder + QLatin1Char('/') + name, bytes)) {
            whyNot_ = QStringLiteral("%1 cannot be written on the new disk").arg(name);
            return;
        }
    const QByteArray filler = QFile::encodeName(folder + QStringLiteral("/.filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || !fillUp(fd)) whyNot_ = QStringLiteral("the disk cannot be filled (%1)").arg(systemError("write"));
    if (fd >= 0) ::close(fd);
}

FullDisk::~FullDisk()
{
    // MNT_DETACH unmounts even while files on the disk are still open.
    if (mounted_) (void)::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

}  // namespace tvltest
