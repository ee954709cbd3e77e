/*
 * Packs files into a zip archive and reads zip archives back, checking each entry before anything
 * is unpacked. A pack reads every source file into memory, builds the archive in a libzip memory
 * buffer, reads the finished bytes back and writes them beside the target before renaming them
 * into place. Listing and unpacking share openForReading and checkedEntries, which refuse unsafe
 * names, repeated names, entries that are not plain files, and counts or declared sizes over the
 * limits. UnpackFiles then writes the wanted members into a private temporary folder held by
 * UnpackedFolder, counting the bytes actually inflated against the same limits.
 */
#include "platform/archive/Archive.h"

#include "platform/runtime/Errors.h"
#include "platform/runtime/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tvl::archive {

namespace {

// The source names carried by every Status these functions return.
const QString kPackSource = QStringLiteral("PackFiles");
const QString kUnpackSource = QStringLiteral("UnpackFiles");
// The work folders of an archive being written beside its target, and of an unpack.
const QString kPackPrefix = QStringLiteral(".tvl-pack-");
// The prefix of the private folder made in the temp folder for each unpack.
const QString kUnpackPrefix = QStringLiteral("tvl-unpack-");

Status accessError(const QString& source, const QString& text) { return {kFileAccessError, source, text}; }

// The write of member `name` into the file `path` of an unpack's private folder failed with
// errorNumber: for want of room (a disk-full error that names the folder it was unpacked into),
// or otherwise.
Status unpackWriteError(int errorNumber, const QString& path, const QString& name)
{
    // std::strerror is read first, while errorNumber still names this failure.
    const QString why = QString::fromLocal8Bit(std::strerror(errorNumber));
    // For example, with path "/tmp/tvl-unpack-X/3.member", folder is "/tmp/tvl-unpack-X", and the
    // disk-full text names its parent "/tmp".
    const QString folder = QFileInfo(path).absolutePath();
    if (workfiles::IsNoRoom(errorNumber))
        return errors::diskFull(
            kUnpackSource,
            QStringLiteral("there is no room to unpack it in %1 (%2)").arg(QFileInfo(folder).absolutePath(), why));
    return accessError(kUnpackSource,
                       QStringLiteral("The member \"%1\" could not be written into %2: %3.").arg(name, folder, why));
}
Status formatError(const QString& source, const QString& text) { return {kInvalidFileFormat, source, text}; }

// Takes the text and then frees the error's resources, so the error must not be used afterwards.
QString zipErrorText(zip_error_t* error)
{
    QString text = QString::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    return text;
}

// Closes an archive opened for reading on every path.
struct ReadArchive {
    zip_t* za = nullptr;
    ~ReadArchive()
    {
        // zip_discard closes the archive without writing anything.
        if (za) zip_discard(za);
    }
};

Status openForReading(const QString& archivePath, ReadArchive& archive)
{
    const QFileInfo info(archivePath);
    // These checks come before zip_open, so a missing path gives kFileNotFound rather than a
    // format error.
    if (!info.exists())
        return {kFileNotFound, kUnpackSource, QStringLiteral("File \"%1\" not found.").arg(archivePath)};
    if (!info.isFile()) return accessError(kUnpackSource, QStringLiteral("\"%1\" is not a file.").arg(archivePath));
    int code = 0;
    // On failure zip_open yields only an integer code, which is wrapped into a zip_error_t to get
    // its text.
    archive.za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (archive.za) return {};
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    return formatError(kUnpackSource,
                       QStringLiteral("\"%1\" is not an archive (%2).").arg(archivePath, zipErrorText(&error)));
}

// One entry of an archive being read, checked.
struct Entry {
    zip_uint64_t index = 0;
    QString name;
};

// Refuses an entry that a unix archiver marked as something other than a plain file.
Status checkEntryKind(zip_t* za, zip_uint64_t index, const QString& archivePath, const QString& name)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // Only entries recorded by a unix archiver carry a mode in the upper 16 bits. A non-unix
    // entry, or a failed query, passes unchecked.
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
        const mode_t mode = mode_t(attributes >> 16);
        // A mode with no type bits passes. A symbolic link (S_IFLNK) or a directory is refused.
        if ((mode & S_IFMT) != 0 && !S_ISREG(mode))
            return formatError(kUnpackSource,
                               QStringLiteral("\"%1\": the entry \"%2\" is not a plain file.").arg(archivePath, name));
    }
    return {};
}

// Adds the entry's unpacked size to total, refusing a member or a whole over the limits.
Status checkEntrySize(zip_t* za, zip_uint64_t index, const QString& archivePath, const QString& name,
                      const UnpackLimits& limits, qint64& total)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, 0, &st) != 0)
        return formatError(kUnpackSource,
                           QStringLiteral("\"%1\": the entry \"%2\" cannot be read.").arg(archivePath, name));
    // Sizes are checked only when the header reports one; writeMember still counts the bytes it
    // really reads.
    if (st.valid & ZIP_STAT_SIZE) {
        if (st.size > zip_uint64_t(limits.maxMemberBytes))
            return formatError(
                kUnpackSource,
                QStringLiteral("\"%1\": the entry \"%2\" is larger than allowed.").arg(archivePath, name));
        // total runs over all entries. For example, with maxTotalBytes 1000, entries declaring 600
        // and 500 bytes fail at the second one.
        total += qint64(st.size);
        if (total > limits.maxTotalBytes)
            return formatError(kUnpackSource,
                               QStringLiteral("\"%1\" is larger than allowed when unpacked.").arg(archivePath));
    }
    return {};
}

Result<std::vector<Entry>> checkedEntries(zip_t* za, const QString& archivePath, const UnpackLimits& limits)
{
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0)
        return formatError(kUnpackSource, QStringLiteral("\"%1\" cannot be read as an archive.").arg(archivePath));
    // The count is checked before any entry is walked.
    if (count > limits.maxEntries)
        return formatError(kUnpackSource, QStringLiteral("\"%1\" holds %2 entries, more than the %3 allowed.")
                                              .arg(archivePath)
                                              .arg(count)
                                              .arg(limits.maxEntries));
    std::vector<Entry> entries;
    QSet<QString> seen;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t index = zip_uint64_t(i);
        const char* rawName = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
        // A missing name becomes empty, which IsPlainMemberName refuses.
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        if (!IsPlainMemberName(name))
            return formatError(
                kUnpackSource,
                QStringLiteral("\"%1\" holds an entry whose name is not a plain file name.").arg(archivePath));
        // Names are compared exactly, so "a.txt" and "A.txt" both pass.
        if (seen.contains(name))
            return formatError(kUnpackSource,
                               QStringLiteral("\"%1\" holds the entry \"%2\" twice.").arg(archivePath, name));
        seen.insert(name);
        // The first failing check ends the walk. Because UnpackFiles calls this first, one bad
        // entry means nothing is unpacked.
        if (Status kind = checkEntryKind(za, index, archivePath, name); !kind) return kind;
        if (Status size = checkEntrySize(za, index, archivePath, name, limits, total); !size) return size;
        entries.push_back({index, name});
    }
    return entries;
}

// Writes one member into the private folder; never follows or replaces an existing name.
Status writeMember(zip_t* za, const Entry& entry, const QString& path, qint64 memberCap, qint64& totalLeft,
                   const QString& archivePath)
{
    zip_file_t* in = zip_fopen_index(za, entry.index, 0);
    if (!in)
        return formatError(kUnpackSource, QStringLiteral("\"%1\": the entry \"%2\" cannot be read (%3).")
                                              .arg(archivePath, entry.name, QString::fromUtf8(zip_strerror(za))));
    // O_EXCL with O_NOFOLLOW fails on any existing name, a symbolic link included. Mode 0600
    // leaves the file readable by its owner only.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // errno is saved before zip_fclose can change it.
        const int err = errno;
        zip_fclose(in);
        return unpackWriteError(err, path, entry.name);
    }
    Status result;
    qint64 written = 0;
    // A 64 KiB buffer (64 << 10 = 65536 bytes).
    std::vector<char> buffer(size_t(64) << 10);
    for (;;) {
        const zip_int64_t n = zip_fread(in, buffer.data(), buffer.size());
        if (n < 0) {
            result =
                formatError(kUnpackSource, QStringLiteral("\"%1\": the entry \"%2\" is damaged (%3).")
                                               .arg(archivePath, entry.name, QString::fromUtf8(zip_file_strerror(in))));
            break;
        }
        if (n == 0) break;
        written += n;
        totalLeft -= n;
        // The check comes before the write, so an over-limit chunk is never written. For example,
        // with memberCap 100000, the second 65536-byte chunk brings written to 131072 and stops
        // the member.
        if (written > memberCap || totalLeft < 0) {
            result = formatError(
                kUnpackSource,
                QStringLiteral("\"%1\": the entry \"%2\" is larger than allowed.").arg(archivePath, entry.name));
            break;
        }
        // WriteAllTo returns 0 on success, otherwise an errno value.
        if (const int err = workfiles::WriteAllTo(fd, buffer.data(), n); err != 0) {
            result = unpackWriteError(err, path, entry.name);
            break;
        }
    }
    zip_fclose(in);
    // A close failure is reported only when nothing failed earlier, so the first error is the one
    // returned.
    if (::close(fd) != 0 && result.isOk()) result = unpackWriteError(errno, path, entry.name);
    return result;
}

}  // namespace

bool IsPlainMemberName(const QString& name)
{
    // Refuses the empty name, ".", "..", any name with a slash or backslash, and any name with a
    // control character or DEL. For example "a/b.txt" is refused, while "..x" passes.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return false;
    return true;
}

Status PackFiles(const QList<PackMember>& files, const QString& archivePath, const std::function<void()>& beforeCommit)
{
    // Read every member first: nothing is written unless all of them are there.
    std::vector<std::pair<QString, QByteArray>> members;
    QSet<QString> names;
    // Member names are checked for form and repeats before their files are opened.
    for (const auto& [file, name] : files) {
        if (!IsPlainMemberName(name))
            return accessError(kPackSource, QStringLiteral("\"%1\" cannot be a member of an archive.").arg(name));
        if (names.contains(name))
            return accessError(kPackSource, QStringLiteral("Two members are named \"%1\".").arg(name));
        names.insert(name);
        QFile in(file);
        // isFile also refuses a directory. The message says "it does not exist" only when nothing
        // is at the path.
        if (!QFileInfo(file).isFile() || !in.open(QIODevice::ReadOnly))
            return accessError(
                kPackSource,
                QStringLiteral("\"%1\" could not be read: %2.")
                    .arg(file, QFileInfo::exists(file) ? in.errorString() : QStringLiteral("it does not exist")));
        members.emplace_back(name, in.readAll());
        // Checked after readAll, so a read that fails partway is refused even though some bytes
        // arrived.
        if (in.error() != QFileDevice::NoError)
            return accessError(kPackSource,
                               QStringLiteral("\"%1\" could not be read: %2.").arg(file, in.errorString()));
    }

    // Build the archive in memory.
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source that grows as zip_close writes the archive into it.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        return accessError(kPackSource, QStringLiteral("The archive could not be made: %1.").arg(zipErrorText(&error)));
    zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!za) {
        // zip_open_from_source did not take the source when it failed, so it is freed here.
        zip_source_free(buffer);
        return accessError(kPackSource, QStringLiteral("The archive could not be made: %1.").arg(zipErrorText(&error)));
    }
    // The extra reference keeps the buffer alive after zip_close; it is dropped by the
    // zip_source_free in fail or after the read-back.
    zip_source_keep(buffer);  // stays readable after zip_close
    auto fail = [&](const QString& what) {
        const QString text =
            QStringLiteral("The archive could not be made: %1 (%2).").arg(what, QString::fromUtf8(zip_strerror(za)));
        zip_discard(za);
        zip_source_free(buffer);
        return accessError(kPackSource, text);
    };
    for (const auto& [name, bytes] : members) {
        // freep 0: the source does not copy the bytes, which the members vector keeps alive until
        // zip_close has used them.
        zip_source_t* data = zip_source_buffer(za, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!data) return fail(name);
        const zip_int64_t index = zip_file_add(za, name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that zip_file_add refused is still the caller's to free.
            zip_source_free(data);
            return fail(name);
        }
        (void)zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                               zip_uint32_t(S_IFREG | 0644) << 16);
    }
    // zip_close compresses and writes every member into the buffer; a failure there goes through
    // fail like the others.
    if (zip_close(za) != 0) return fail(QStringLiteral("closing"));

    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    // Reads the finished archive back: its size from the stat, then one read of exactly that many
    // bytes.
    bool read = zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(buffer) == 0;
    if (read) {
        bytes.resize(qsizetype(st.size));
        read = zip_source_read(buffer, bytes.data(), st.size) == zip_int64_t(st.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (!read)
        return accessError(kPackSource,
                           QStringLiteral("The archive could not be made in memory: it could not be read back."));

    // Write it beside the target and rename it into place (a link's target is replaced).
    const workfiles::WriteOutcome written = workfiles::WriteWhole(archivePath, kPackPrefix, bytes, beforeCommit);
    if (written.ok()) return {};
    // A lack of room is reported as disk full, naming the file and its folder; any other failure
    // gives the writer's error text.
    if (workfiles::IsNoRoom(written.errorNumber))
        return errors::diskFull(kPackSource, QStringLiteral("There is no room for \"%1\" in %2 (%3).")
                                                 .arg(QFileInfo(archivePath).fileName(),
                                                      QFileInfo(archivePath).absolutePath(), written.error));
    return accessError(kPackSource, QStringLiteral("\"%1\" could not be written: %2.").arg(archivePath, written.error));
}

Status PackFiles(const QStringList& files, const QString& archivePath, const std::function<void()>& beforeCommit)
{
    QList<PackMember> members;
    // Each member is named after its file, so two files with the same name in different folders
    // fail as repeated members.
    for (const QString& file : files) members.append({file, QFileInfo(file).fileName()});
    return PackFiles(members, archivePath, beforeCommit);
}

Result<QStringList> ListMembers(const QString& archivePath, const UnpackLimits& limits)
{
    ReadArchive archive;
    if (Status s = openForReading(archivePath, archive); s.failed()) return s;
    // Listing uses the same checks as unpacking, so only an archive those checks accept gives its
    // names.
    Result<std::vector<Entry>> entries = checkedEntries(archive.za, archivePath, limits);
    if (!entries) return entries.status();
    QStringList names;
    for (const Entry& e : entries.value()) names << e.name;
    return names;
}

// The private folder is made in the system temp folder; isValid tells whether that worked.
UnpackedFolder::UnpackedFolder() : dir_(std::make_unique<workfiles::WorkFolder>(QDir::tempPath(), kUnpackPrefix)) {}

UnpackedFolder::~UnpackedFolder() = default;

bool UnpackedFolder::isValid() const { return dir_ && dir_->isValid(); }

QString UnpackedFolder::path() const { return dir_ ? dir_->path() : QString(); }

// Empty for a name that was not unpacked.
QString UnpackedFolder::memberPath(const QString& name) const { return paths_.value(name); }

Result<UnpackedFolderPtr> UnpackFiles(const QString& archivePath, const std::function<bool(const QString&)>& wanted,
                                      const UnpackLimits& limits)
{
    ReadArchive archive;
    if (Status s = openForReading(archivePath, archive); s.failed()) return s;
    Result<std::vector<Entry>> entries = checkedEntries(archive.za, archivePath, limits);
    if (!entries) return entries.status();

    auto folder = std::make_shared<UnpackedFolder>();
    if (!folder->isValid()) {
        // A folder that could not be made for want of room is reported as disk full, naming the
        // temp folder.
        if (workfiles::IsNoRoom(folder->dir_->errorNumber()))
            return errors::diskFull(kUnpackSource, QStringLiteral("there is no room to unpack it in %1 (%2)")
                                                       .arg(QDir::tempPath(), folder->dir_->errorString()));
        return accessError(kUnpackSource, QStringLiteral("No private folder could be made to unpack \"%1\": %2.")
                                              .arg(archivePath, folder->dir_->errorString()));
    }
    // totalLeft is shared by all members, so the limit applies to the bytes actually inflated,
    // summed.
    qint64 totalLeft = limits.maxTotalBytes;
    for (const Entry& entry : entries.value()) {
        // A null wanted unpacks every member. Skipped members do not count against totalLeft.
        if (wanted && !wanted(entry.name)) continue;
        // Each member's file is named by its place in the archive: a member's name may be longer
        // than a file name can be.
        const QString path = folder->dir_->filePath(QStringLiteral("%1.member").arg(entry.index));
        // A member that fails may leave a partly written file in the private folder.
        if (Status s = writeMember(archive.za, entry, path, limits.maxMemberBytes, totalLeft, archivePath); s.failed())
            return s;  // the folder goes with `folder`
        // members_ keeps archive order; paths_ maps each name to its file.
        folder->members_ << entry.name;
        folder->paths_.insert(entry.name, path);
    }
    return folder;
}

}  // namespace tvl::archive
