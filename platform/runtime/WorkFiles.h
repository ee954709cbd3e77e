#pragma once
// Files and folders this program keeps only while it works, and how what a killed process left of
// them is told from what a running process still uses.
//
// Every piece of work lives in a work folder "<prefix><host>-<pid>-XXXXXX" (mode 0700), where
// prefix is "tvl-<kind>-" or ".tvl-<kind>-". The folder holds the owner file ".tvl-owner": the
// process that made the folder holds an exclusive lock (flock) on it for as long as it works, and
// its text starts with a line that says it is this program's. The kernel drops the lock when the
// process ends, however it ends, so a folder whose owner file can be locked was left by a process
// that has ended. That holds where process ids tell nothing, as between sandboxes with their own
// process ids that share one temporary folder under one host name.
//
// Clean-up removes a folder only when all of these hold: its name has this host's mark, it is a
// folder of this user (not a link), and either it holds the owner file with the program's first
// line and the lock on that file is free, or it is a folder its maker never finished: empty, or
// holding nothing but an owner file without that line whose lock is free. So it never removes a
// plain file, a link, a folder of someone's files or a folder whose owner is still working,
// whatever their names say. A maker that finds its unfinished folder taken away (the owner file
// cannot be made, or is gone once its lock is held) makes another. The host's name goes into the
// mark whole and unambiguously: letters and digits as they are, every other byte as "_" and two
// hex digits, so two hosts never share a mark.
//
// Where work folders are made outside the temporary folder (beside the files saves and exports
// write), a note of this user says so: one file per folder in the state folder
// ($XDG_STATE_HOME, else ~/.local/state) under TVLv3/work-places, named after this host and the
// folder and holding the folder's path. The note is in place, under a shared lock, before the
// work folder is made, so every clean-up visits the folders where a killed process may have left
// work, and removes a note (under its exclusive lock) only when its folder holds no work folder
// of this host any more. Where no note can be written, only the folders a clean-up is given and
// the temporary folder are visited.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tvl::workfiles {

// The mark of a host name in work folder names (see above).
QString HostMark(const QByteArray& hostName);

// The folders of the temporary folder that keep exported workbooks after the process has ended
// ("tvl-export-XXXXXX"). They are no work themselves, but a killed export leaves its work in them.
inline constexpr char kKeptExportsPrefix[] = "tvl-export-";

// A work folder of this process in parent, locked while the object lives and removed with
// everything in it when the object ends.
class WorkFolder {
public:
    WorkFolder(const QString& parent, const QString& prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    const QString& path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }
    // Why the folder could not be made (when not valid), and the system's error number.
    const QString& errorString() const { return error_; }
    int errorNumber() const { return errno_; }

private:
    enum class Made { Done, Failed, TakenAway };
    Made make(const QString& parent, const QString& prefix);

    QString path_;
    QString error_;
    int errno_ = 0;
    int ownerFd_ = -1;
};

// Whether a write failed for want of room: the disk is full, the user's quota is used up, or the
// file would pass the size the process may write.
bool IsNoRoom(int errorNumber);

// Writes all of bytes to fd, going on after a write a signal cut short: 0 when done, else the
// system's error number (a write of nothing counting as no room).
int WriteAllTo(int fd, const char* bytes, qint64 size);

// Copies the file from into a new file to (mode 0600, never over an existing name): 0 when done,
// else the system's error number, and nothing of the copy stays.
int CopyNew(const QString& from, const QString& to);

// Removes from folder the work folders whose owners have ended (see above); answers how many.
int RemoveStale(const QString& folder);

// Removes the work of ended processes from the system's temporary folder, from the folders of
// kept exports in it, from the folders this user's notes name (see above), and from each of
// folders (those of the files a save, an open or an export reads or writes). Answers how many
// work folders were removed.
int RemoveStaleWork(const QStringList& folders = {});

// How a write into the user's folder went: "" when done, else why not in the system's words, with
// the system's error number (IsNoRoom tells a full disk from other failures).
struct WriteOutcome {
    QString error;
    int errorNumber = 0;
    bool ok() const { return error.isEmpty(); }
};

// A new empty file "new<suffix>" in a work folder made with prefix beside the target, after the
// stale work of that folder was removed. A target that is a symbolic link is written through:
// target is then the file the links lead to (a link that leads nowhere names the file to make).
// mode is what ReplaceWith gives the file: the mode of the file it replaces less the set-user-ID,
// set-group-ID and sticky bits, else 0666 less the umask, as any new file the user makes; the file
// is 0600 until then. path is empty and error says why when none could be made (errorNumber is
// the system's number, 0 for a refusal of this program's own); a target that exists and is not a
// regular file is refused. The work folder goes when the last copy ends.
struct BesideFile {
    QString path;
    QString target;
    unsigned mode = 0;
    QString error;
    int errorNumber = 0;
    std::shared_ptr<WorkFolder> folder;
};
BesideFile CreateBeside(const QString& target, const QString& prefix, const QString& suffix = QString());

// Gives file its mode and renames it over its target; on failure the file stays.
WriteOutcome ReplaceWith(const BesideFile& file);

// Writes bytes as the new target (written through a link as CreateBeside does): into a file
// without a name in the target's folder where the file system allows one (else a CreateBeside
// file), which gets its name in a work folder only just before it is renamed over the target,
// with the mode CreateBeside describes; beforeCommit runs when the bytes are on disk. On failure
// nothing of the new file stays.
WriteOutcome WriteWhole(const QString& target, const QString& prefix, const QByteArray& bytes,
                        const std::function<void()>& beforeCommit = {});

}  // namespace tvl::workfiles
