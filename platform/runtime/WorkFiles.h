#pragma once
// Files and folders this program keeps only while it works: a new version of a file written
// beside it and renamed over it when whole, and working folders in the system's temporary folder.
// Their names carry the mark of the process that made them, "<prefix><host>-<pid>-XXXXXX<suffix>",
// so that what a killed process left behind can be told from what a running one is still writing.
// RemoveStale removes only entries with such a mark, made on this host by this user, whose process
// has ended; never a link, never a name without the mark, never another process's live work.
#include <QByteArray>
#include <QString>
#include <functional>

namespace tvl::workfiles {

// A template for QTemporaryDir (suffix empty) and QTemporaryFile: prefix, this process's mark,
// "XXXXXX", suffix.
QString Template(const QString& prefix, const QString& suffix = QString());

// Removes from folder the marked entries of ended processes: prefix, mark, six characters,
// suffix, and optionally a further "." and six characters (a library's temporary copy of such a
// file). Answers how many were removed.
int RemoveStale(const QString& folder, const QString& prefix, const QString& suffix = QString());

// A new empty file beside target (mode 0600 while it is written), named by Template(prefix,
// suffix) in target's folder, after the stale files of that name were removed from there. mode
// is what ReplaceWith gives it: target's mode when target exists, else 0666 less the umask, as
// any new file the user makes. path is empty and error says why when none could be made.
struct BesideFile {
    QString path;
    unsigned mode = 0;
    QString error;
};
BesideFile CreateBeside(const QString& target, const QString& prefix, const QString& suffix = QString());

// Gives file its mode and renames it over target: "" when done, else why not (file stays).
QString ReplaceWith(const BesideFile& file, const QString& target);

// Writes bytes as the new target: into a file without a name in target's folder where the file
// system allows one (else a CreateBeside file), which gets its marked name only just before it is
// renamed over target, with the mode CreateBeside describes; beforeCommit runs when the bytes are
// on disk. "" when done, else why not, and nothing of the new file stays.
QString WriteWhole(const QString& target, const QString& prefix, const QByteArray& bytes,
                   const std::function<void()>& beforeCommit = {});

}  // namespace tvl::workfiles
