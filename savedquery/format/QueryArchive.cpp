/*
 * Writes a saved-query archive and, for the reader, unpacks, opens and recognises one.
 * WriteQueryArchive first checks the target name. It then makes a private work folder under the
 * temporary folder and saves the query values record and each wanted part to files named after the
 * part. Next it builds the master record from the stored paths of the parts written, saves it
 * last, and passes every file with its member name to archive::PackFiles. The optional step hook
 * is called after each member and once more just before the pack commits. IsSavedQueryFile accepts
 * either an archive of ".dat" members or a loose master recordset file.
 */
#include "savedquery/format/QueryArchive.h"

#include "platform/runtime/Errors.h"
#include "platform/runtime/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tvl::savedquery {

namespace {

const QString kSource = QStringLiteral("SaveQuery");

bool partWanted(const RecordsetPtr& rs, PartCondition condition)
{
    // A null, closed or fieldless recordset is never written. WhenRows also needs at least one
    // record, while Always and WhenOpen need nothing more in this test.
    if (!rs || rs->State() != adStateOpen || rs->FieldCount() == 0) return false;
    return condition != PartCondition::WhenRows || rs->RecordCount() > 0;
}

// The path column's text: the part's path beside the archive, or the bare member name when the
// path does not fit the column.
QString storedPath(const QString& stem, const QString& member)
{
    // Example: the stem "/q/Sales" and member "SalesrsWhere.dat" give "/q/SalesrsWhere.dat". A
    // path longer than kPathColumnSize (2000) characters falls back to the bare member name.
    const QString beside = QFileInfo(stem).absolutePath() + QLatin1Char('/') + member;
    return beside.size() <= kPathColumnSize ? beside : member;
}

// Whether the archive's file name fits its folder's file system (a folder that is not there says
// so when the archive is written).
Status nameFits(const QString& archivePath)
{
    const QFileInfo info(archivePath);
    // Lengths are compared in bytes of the file-system encoding, since that is what the limit
    // counts. A pathconf result of 0 or less, meaning no known limit or a failed call, lets the
    // name through so that the write reports its own error.
    const long nameMax = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    const qsizetype bytes = QFile::encodeName(info.fileName()).size();
    if (nameMax <= 0 || bytes <= nameMax) return {};
    return Status(archive::kFileAccessError, kSource,
                  QStringLiteral("\"%1\" could not be written: %2 (its name has %3 bytes, the file system holds "
                                 "names of %4).")
                      .arg(archivePath, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)))
                      .arg(bytes)
                      .arg(nameMax));
}

}  // namespace

Result<WrittenQueryArchive> WriteQueryArchive(const QuerySnapshot& snapshot, const QString& stem,
                                              const SaveStepHook& step)
{
    const QString fileName = QueryFileNameOf(stem);
    // An empty file name, as from a stem ending in '/', stops the save before anything is made. So
    // does a master member name that archive::IsPlainMemberName rejects.
    if (fileName.isEmpty() || !archive::IsPlainMemberName(MasterMemberName(fileName)))
        return Status(archive::kFileAccessError, kSource,
                      QStringLiteral("\"%1\" is not a name a query can be saved under.").arg(stem));
    const QString archivePath = ArchivePathOf(stem);
    if (QFileInfo(archivePath).isDir())
        return Status(archive::kFileAccessError, kSource, QStringLiteral("\"%1\" is a folder.").arg(archivePath));
    if (Status fits = nameFits(archivePath); fits.failed()) return fits;

    // A work folder: one a killed save left behind goes at the next save, open or export (the
    // archive's own folder is swept when the archive is written there).
    workfiles::RemoveStaleWork();
    const workfiles::WorkFolder work(QDir::tempPath(), QStringLiteral("tvl-save-"));
    if (!work.isValid()) {
        // Running out of room becomes errors::diskFull naming the temporary folder. Any other
        // failure is a file access error with the system's text.
        if (workfiles::IsNoRoom(work.errorNumber()))
            return errors::diskFull(kSource, QStringLiteral("There is no room for the save's work files in %1 (%2).")
                                                 .arg(QDir::tempPath(), work.errorString()));
        return Status(archive::kFileAccessError, kSource,
                      QStringLiteral("No private folder could be made for the save in %1: %2.")
                          .arg(QDir::tempPath(), work.errorString()));
    }

    // The work files are named by the part, not by the query: the query's name may be as long as
    // a file name can be, and its members' names longer.
    WrittenQueryArchive written;
    QList<archive::PackMember> files;
    std::array<QString, kPartCount> paths;
    // The query values record is built fresh from snapshot.values and returned in
    // written.queryValues, so the caller gets the record actually saved.
    Result<RecordsetPtr> values = BuildQueryValuesRecord(snapshot.values);
    if (!values) return values.status();
    written.queryValues = values.value();

    for (int p = 0; p < kPartCount; ++p) {
        const PartSpec& part = kParts[size_t(p)];
        // For the query values part, the freshly built record stands in for the snapshot's entry.
        const RecordsetPtr& rs = p == kQueryValuesPart ? written.queryValues : snapshot.parts[size_t(p)];
        // A skipped part leaves its paths entry empty, so its master column holds empty text and
        // the master names only members that get packed.
        if (!partWanted(rs, part.condition)) continue;
        const QString member = PartMemberName(fileName, part.partName);
        // Work file names such as "rsWhere.dat" are short and unique per part. The long query name
        // goes only into the member name.
        const QString file = work.filePath(QLatin1String(part.partName) + QStringLiteral(".dat"));
        // The first failing member save returns at once, before PackFiles is reached.
        if (Status s = rs->SaveWorkingFile(file); s.failed()) return s;
        files.append({file, member});
        written.members << member;
        paths[size_t(p)] = storedPath(stem, member);
        if (step) step(QLatin1String(part.partName));
    }

    // The master is built after the loop because it needs every part's stored path.
    Result<RecordsetPtr> master = BuildQueryMasterRecord(paths, snapshot.connection);
    if (!master) return master.status();
    written.master = master.value();
    const QString masterMember = MasterMemberName(fileName);
    const QString masterFile = work.filePath(QStringLiteral("master.dat"));
    // The master is saved and appended last, so members lists it after every part.
    if (Status s = written.master->SaveWorkingFile(masterFile); s.failed()) return s;
    files.append({masterFile, masterMember});
    written.members << masterMember;
    if (step) step(QStringLiteral("master"));

    std::function<void()> beforeCommit;
    // Without a hook, beforeCommit stays empty. With one, the lambda captures step by reference,
    // which stays valid for the duration of the PackFiles call below.
    if (step) beforeCommit = [&step] { step(QStringLiteral("packed")); };
    if (Status s = archive::PackFiles(files, archivePath, beforeCommit); s.failed()) return s;
    return written;
}

Result<archive::UnpackedFolderPtr> UnpackQueryArchive(const QString& archivePath, const archive::UnpackLimits& limits)
{
    return archive::UnpackFiles(archivePath, IsQueryMemberName, limits);
}

Result<RecordsetPtr> OpenMemberRecordset(const QString& path, bool editable)
{
    RecordsetPtr rs = Recordset::create();
    // Editable opens use batch-optimistic locking; otherwise the lock type is left unspecified.
    if (Status s = rs->OpenFile(path, adOpenUnspecified, editable ? adLockBatchOptimistic : adLockUnspecified);
        s.failed())
        return s;
    return rs;
}

bool IsSavedQueryFile(const QString& path)
{
    const QFileInfo info(path);
    // Links and anything that is not a regular file are refused before any read.
    if (info.isSymLink() || !info.isFile()) return false;
    // A file that lists as an archive must hold at least one member, and every member must end in
    // ".dat".
    if (Result<QStringList> members = archive::ListMembers(path); members.isOk()) {
        if (members.value().isEmpty()) return false;
        for (const QString& m : members.value())
            if (!IsQueryMemberName(m)) return false;
        return true;
    }
    // A file that does not list as an archive is tried as a loose master recordset, recognised by
    // its rsTVLQueryValues column.
    Result<RecordsetPtr> master = OpenMemberRecordset(path);
    return master.isOk() && master.value()->FieldIndex(QStringLiteral("rsTVLQueryValues")) >= 0;
}

}  // namespace tvl::savedquery
