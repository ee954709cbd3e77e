#include "savedquery/format/QueryArchive.h"

#include "platform/runtime/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tvl::savedquery {

namespace {

const QString kSource = QStringLiteral("SaveQuery");

bool partWanted(const RecordsetPtr& rs, PartCondition condition)
{
    if (!rs || rs->State() != adStateOpen || rs->FieldCount() == 0) return false;
    return condition != PartCondition::WhenRows || rs->RecordCount() > 0;
}

// The path column's text: the part's path beside the archive, or the bare member name when the
// path does not fit the column.
QString storedPath(const QString& stem, const QString& member)
{
    const QString beside = QFileInfo(stem).absolutePath() + QLatin1Char('/') + member;
    return beside.size() <= kPathColumnSize ? beside : member;
}

}  // namespace

Result<WrittenQueryArchive> WriteQueryArchive(const QuerySnapshot& snapshot, const QString& stem,
                                              const SaveStepHook& step)
{
    const QString fileName = QueryFileNameOf(stem);
    if (fileName.isEmpty() || !archive::IsPlainMemberName(MasterMemberName(fileName)))
        return Status(archive::kFileAccessError, kSource,
                      QStringLiteral("\"%1\" is not a name a query can be saved under.").arg(stem));
    const QString archivePath = ArchivePathOf(stem);
    if (QFileInfo(archivePath).isDir())
        return Status(archive::kFileAccessError, kSource, QStringLiteral("\"%1\" is a folder.").arg(archivePath));

    // A work folder: one a killed save left behind goes at the next save, open or export (the
    // archive's own folder is swept when the archive is written there).
    workfiles::RemoveStaleWork();
    const workfiles::WorkFolder work(QDir::tempPath(), QStringLiteral("tvl-save-"));
    if (!work.isValid())
        return Status(archive::kFileAccessError, kSource,
                      QStringLiteral("No private folder could be made for the save."));

    WrittenQueryArchive written;
    QStringList files;
    std::array<QString, kPartCount> paths;
    Result<RecordsetPtr> values = BuildQueryValuesRecord(snapshot.values);
    if (!values) return values.status();
    written.queryValues = values.value();

    for (int p = 0; p < kPartCount; ++p) {
        const PartSpec& part = kParts[size_t(p)];
        const RecordsetPtr& rs = p == kQueryValuesPart ? written.queryValues : snapshot.parts[size_t(p)];
        if (!partWanted(rs, part.condition)) continue;
        const QString member = PartMemberName(fileName, part.partName);
        const QString file = work.path() + QLatin1Char('/') + member;
        if (Status s = rs->SaveWorkingFile(file); s.failed()) return s;
        files << file;
        written.members << member;
        paths[size_t(p)] = storedPath(stem, member);
        if (step) step(QLatin1String(part.partName));
    }

    Result<RecordsetPtr> master = BuildQueryMasterRecord(paths, snapshot.connection);
    if (!master) return master.status();
    written.master = master.value();
    const QString masterMember = MasterMemberName(fileName);
    const QString masterFile = work.path() + QLatin1Char('/') + masterMember;
    if (Status s = written.master->SaveWorkingFile(masterFile); s.failed()) return s;
    files << masterFile;
    written.members << masterMember;
    if (step) step(QStringLiteral("master"));

    std::function<void()> beforeCommit;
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
    if (Status s = rs->OpenFile(path, adOpenUnspecified, editable ? adLockBatchOptimistic : adLockUnspecified);
        s.failed())
        return s;
    return rs;
}

bool IsSavedQueryFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile()) return false;
    if (Result<QStringList> members = archive::ListMembers(path); members.isOk()) {
        if (members.value().isEmpty()) return false;
        for (const QString& m : members.value())
            if (!IsQueryMemberName(m)) return false;
        return true;
    }
    Result<RecordsetPtr> master = OpenMemberRecordset(path);
    return master.isOk() && master.value()->FieldIndex(QStringLiteral("rsTVLQueryValues")) >= 0;
}

}  // namespace tvl::savedquery
