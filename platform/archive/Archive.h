#pragma once
// Packing files into one archive file and unpacking it again (zip, through libzip).
//
// An archive holds flat members only: each member is stored under a plain file name (no folder
// part). Packing builds the whole archive in memory and writes it to a temporary file beside the
// target, renamed over the target only when everything was written, so a failed or interrupted
// pack leaves the previous file as it was.
//
// Unpacking never writes where a caller's files lie: it makes a new work folder (mode 0700,
// platform/runtime/WorkFiles.h) under the system's temporary folder, writes only the members the
// caller asks for, each under a short name of its own (so a member's name may be longer than a
// file name can be), and removes the folder again when the returned object ends, whatever
// happened. An archive is refused whole
// when any entry has a name that is not a plain file name (a folder part, "..", an absolute
// name, a control character), is a link or a folder, occurs twice, or when the archive has more
// entries or bigger members than the limits allow (the sizes actually read count, not the sizes
// the archive declares).
//
// Errors are values (Status/Result); nothing throws. Not thread-safe per object; separate calls
// may run on separate threads.
#include "platform/runtime/Error.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tvl::workfiles {
class WorkFolder;
}

namespace tvl::archive {

// Error numbers (the runtime's file error numbers).
inline constexpr long kFileNotFound = 53;
inline constexpr long kFileAccessError = 75;
inline constexpr long kInvalidFileFormat = 321;

struct UnpackLimits {
    int maxEntries = 64;
    qint64 maxMemberBytes = qint64(64) << 20;  // one member, unpacked
    qint64 maxTotalBytes = qint64(256) << 20;  // all unpacked members together
};

// A plain member name: not empty, not "." or "..", no '/' or '\\', no control character.
bool IsPlainMemberName(const QString& name);

// A file to pack and the member name it gets in the archive.
struct PackMember {
    QString file;
    QString name;
};

// Packs the members into the archive at archivePath, replacing any file there. Two members of
// one name, a file that cannot be read or a name that is not plain fail and leave the target
// unchanged; so does a target that cannot be written, with errors::kDiskFull when there was no
// room for it (WorkFiles.h, IsNoRoom) and kFileAccessError otherwise, each with the system's
// reason. A member's name is not limited by the length of a file name: the files may be named
// anything. The new archive is written beside the target
// in a work folder (platform/runtime/WorkFiles.h; one a killed save left there goes at the next
// save, open or export that reads or writes that folder) and takes the target's mode, or for a new
// file the umask's. A target that is a symbolic link is written through: the file it leads to is
// replaced and the link stays. `beforeCommit`
// (for tests of interrupted saves) runs once the temporary file is fully written, just before the
// rename.
Status PackFiles(const QList<PackMember>& members, const QString& archivePath,
                 const std::function<void()>& beforeCommit = {});
// The same with each file packed under its own file name.
Status PackFiles(const QStringList& files, const QString& archivePath, const std::function<void()>& beforeCommit = {});

// The member names of an archive, in archive order, checked as unpacking checks them (the
// limits on entries and declared sizes; nothing is unpacked).
Result<QStringList> ListMembers(const QString& archivePath, const UnpackLimits& limits = {});

// The private folder of one unpack, removed with everything in it when the object ends.
class UnpackedFolder {
public:
    UnpackedFolder();
    ~UnpackedFolder();
    UnpackedFolder(const UnpackedFolder&) = delete;
    UnpackedFolder& operator=(const UnpackedFolder&) = delete;

    bool isValid() const;
    QString path() const;
    // Names of the members written into the folder, in archive order.
    const QStringList& members() const { return members_; }
    // Full path of the file that holds a written member ("" when the archive had no such member);
    // the name is compared exactly. The file's own name is not the member's.
    QString memberPath(const QString& name) const;

private:
    friend Result<std::shared_ptr<UnpackedFolder>>
    UnpackFiles(const QString&, const std::function<bool(const QString&)>&, const UnpackLimits&);
    std::unique_ptr<workfiles::WorkFolder> dir_;
    QStringList members_;
    QHash<QString, QString> paths_;  // member name -> its file
};
using UnpackedFolderPtr = std::shared_ptr<UnpackedFolder>;

// Unpacks the members that `wanted` accepts (all when it is empty) into a new private folder;
// members not wanted are skipped. On failure nothing is left on disk. A write that fails for want
// of room (WorkFiles.h, IsNoRoom) fails with errors::kDiskFull and the text "there is no room to
// unpack it in <folder> (<the system's reason>)".
Result<UnpackedFolderPtr> UnpackFiles(const QString& archivePath,
                                      const std::function<bool(const QString&)>& wanted = {},
                                      const UnpackLimits& limits = {});

}  // namespace tvl::archive
