#include "savedquery/format/SavedQueryReader.h"

#include "platform/data/RecordsetRows.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/WorkFiles.h"
#include "savedquery/format/PartChecks.h"
#include "savedquery/format/QueryArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace tvl::savedquery {

namespace {

const QString kSource = QStringLiteral("OpenQuery");
const QString kQueryValuesColumn = QStringLiteral("rsTVLQueryValues");

Status notAQuery(const QString& path, const QString& why)
{
    return {archive::kInvalidFileFormat, kSource, QStringLiteral("\"%1\" is not a saved query: %2").arg(path, why)};
}

// The query could not be laid down where it is read: the disk is full, whatever the file is.
Status noRoom(const QString& path, const QString& why)
{
    return errors::diskFull(kSource,
                            QStringLiteral("\"%1\" could not be opened: the disk is full; %2.").arg(path, why));
}

bool isRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile();
}

// An archive starts with a zip header; a recordset file is text.
bool looksLikeArchive(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(2) == "PK";
}

// The private folder a read takes its members from: an unpacked archive or the copies of a
// loose query's files.
struct Members {
    archive::UnpackedFolderPtr unpacked;
    std::shared_ptr<workfiles::WorkFolder> copies;
    QString folder;
    // Member name -> the file in the private folder that holds it.
    QMap<QString, QString> files;
    // Part files of a loose query that were not taken, with the reason (the conversion waits).
    QMap<QString, QString> leftOut;
    // The user's file: the archive, or a loose query's ".tvl" file.
    QString userFile;
    // A loose query's copies: member name -> the file in the query's folder it was copied from.
    QMap<QString, QString> sources;

    QString pathOf(const QString& name) const { return files.value(name); }

    // A reader's text with the private folder's paths replaced by the user's files: a loose
    // query's own file, or the archive and the member in it. The private folder goes when the
    // read ends, so a path into it tells the user nothing.
    QString inUserTerms(QString text) const
    {
        if (folder.isEmpty()) return text;
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString& name = it.key();
            const QString shown =
                sources.contains(name) ? sources.value(name) : QStringLiteral("%1 (%2)").arg(userFile, name);
            text.replace(it.value(), shown);
        }
        return text.replace(folder, QFileInfo(userFile).absolutePath());
    }
};

Result<Members> unpackArchive(const QString& path, const archive::UnpackLimits& limits)
{
    Result<archive::UnpackedFolderPtr> unpacked = UnpackQueryArchive(path, limits);
    if (!unpacked && unpacked.status().number() == errors::kDiskFull)
        return noRoom(path, unpacked.status().description());
    if (!unpacked) return notAQuery(path, unpacked.status().description());
    Members m;
    m.unpacked = unpacked.value();
    m.folder = m.unpacked->path();
    m.userFile = path;
    for (const QString& name : m.unpacked->members()) m.files.insert(name, m.unpacked->memberPath(name));
    return m;
}

std::shared_ptr<workfiles::WorkFolder> privateFolder()
{
    return std::make_shared<workfiles::WorkFolder>(QDir::tempPath(), QStringLiteral("tvl-open-"));
}

// The file in `folder` (which ends in '/') that holds member `name`: the file of that name, else
// the one file whose name differs from it only in letter case. Fails with the reason, naming
// the file the user would look for.
Result<QString> findPartFile(const QString& folder, const QString& name)
{
    const QFileInfo exact(folder + name);
    if (exact.exists() || exact.isSymLink()) {
        if (!isRegularFile(folder + name))
            return Status(archive::kFileAccessError, kSource, QStringLiteral("it is not a regular file"));
        return name;
    }
    QStringList alike;
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) alike << entry;
    if (alike.isEmpty())
        return Status(archive::kFileNotFound, kSource, QStringLiteral("there is no file %1 in %2").arg(name, folder));
    if (alike.size() > 1)
        return Status(archive::kFileAccessError, kSource,
                      QStringLiteral("the files %1 in %2 differ only in letter case")
                          .arg(alike.join(QStringLiteral(", ")), folder));
    if (!isRegularFile(folder + alike[0]))
        return Status(archive::kFileAccessError, kSource, QStringLiteral("%1 is not a regular file").arg(alike[0]));
    return alike[0];
}

// The part files the master names and those named after the query, each once, from `folder`
// (which ends in '/'), in part order, as member name and file name in the folder. A part the
// master names is
// taken under another letter case too; one that cannot be taken (missing, not a regular file)
// goes to m.leftOut. Names after the query go to `ownNames`.
void choosePartFiles(const QString& folder, const QString& fileName, const Recordset& master, Members& m,
                     std::vector<std::pair<QString, QString>>& wanted, QSet<QString>& ownNames)
{
    const auto isWanted = [&wanted](const QString& name) {
        return std::any_of(wanted.begin(), wanted.end(), [&name](const auto& w) { return w.first == name; });
    };
    for (int p = 0; p < kPartCount; ++p) {
        const QString own = PartMemberName(fileName, kParts[size_t(p)].partName);
        ownNames.insert(own);
        // A name that is not one of its part's files is never looked for (the read refuses it).
        const QString stored = MasterText(master, QLatin1String(kParts[size_t(p)].masterColumn));
        QString named = stored.isEmpty() ? QString() : MemberNameOfStoredPath(stored);
        if (!IsPartMemberNameFor(p, named)) named.clear();
        if (!named.isEmpty() && !isWanted(named) && !m.leftOut.contains(named)) {
            Result<QString> file = findPartFile(folder, named);
            if (file)
                wanted.emplace_back(named, file.value());
            else
                m.leftOut.insert(named, file.status().description());
        }
        if (own != named && !isWanted(own) && isRegularFile(folder + own)) wanted.emplace_back(own, own);
    }
}

// Copies a file of a loose query into the private folder: "" when done, else why not; a copy that
// found no room fails the whole read (noRoomWhy), since no part could be read then.
QString copyIntoPrivateFolder(const QString& source, const QString& copy, QString& noRoomWhy)
{
    const int err = workfiles::CopyNew(source, copy);
    if (err == 0) return {};
    const QString why = QString::fromLocal8Bit(std::strerror(err));
    if (workfiles::IsNoRoom(err))
        noRoomWhy = QStringLiteral("there is no room to copy it into %1 (%2)").arg(QDir::tempPath(), why);
    return QStringLiteral("it could not be read (%1)").arg(why);
}

// Copies the wanted part files into the private folder within the limits, the master's
// `masterSize` bytes counted first; each copy is added to m.files, m.sources and `packed`, each
// refusal to m.leftOut with its reason. Why a copy found no room goes to noRoomWhy.
void copyPartFiles(const QString& folder, const std::vector<std::pair<QString, QString>>& wanted, qint64 masterSize,
                   const archive::UnpackLimits& limits, Members& m, QStringList& packed, QString& noRoomWhy)
{
    qint64 total = masterSize;
    for (const auto& [name, file] : wanted) {
        const QString source = folder + file;
        const qint64 size = QFileInfo(source).size();
        QString why;
        if (size > limits.maxMemberBytes)
            why = QStringLiteral("it is larger than %1 bytes").arg(limits.maxMemberBytes);
        else if (total + size > limits.maxTotalBytes)
            why = QStringLiteral("the query's files together are larger than %1 bytes").arg(limits.maxTotalBytes);
        else
            why = copyIntoPrivateFolder(source, m.folder + QLatin1Char('/') + name, noRoomWhy);
        if (!why.isEmpty()) {
            m.leftOut.insert(name, why);
            continue;
        }
        total += size;
        const QString copy = m.folder + QLatin1Char('/') + name;
        m.files.insert(name, copy);
        m.sources.insert(name, source);
        packed << copy;
    }
}

// Copies a loose query (the ".tvl" master and the part files beside it) into a private folder
// and converts it into an archive in place, but only when every part the master names was
// taken. `converted` tells whether the archive now stands.
Result<Members> copyLooseQuery(const QString& path, const QString& fileName, const archive::UnpackLimits& limits,
                               const ReadStepHook& step, bool& converted)
{
    const QFileInfo info(path);
    if (info.size() > limits.maxMemberBytes) return notAQuery(path, QStringLiteral("the file is too big."));
    Members m;
    m.copies = privateFolder();
    if (!m.copies->isValid()) {
        const QString why = m.copies->errorString();
        if (workfiles::IsNoRoom(m.copies->errorNumber()))
            return noRoom(path, QStringLiteral("there is no room to read it in %1 (%2)").arg(QDir::tempPath(), why));
        return notAQuery(path, QStringLiteral("no private folder could be made to read it (%1).").arg(why));
    }
    m.folder = m.copies->path();
    m.userFile = path;

    const QString masterName = MasterMemberName(fileName);
    const QString masterCopy = m.folder + QLatin1Char('/') + masterName;
    m.sources.insert(masterName, path);
    QString noRoomWhy;
    if (const QString why = copyIntoPrivateFolder(path, masterCopy, noRoomWhy); !why.isEmpty())
        return noRoomWhy.isEmpty() ? notAQuery(path, why + u'.') : noRoom(path, noRoomWhy);
    m.files.insert(masterName, masterCopy);
    Result<RecordsetPtr> master = OpenMemberRecordset(masterCopy);
    if (!master) return notAQuery(path, m.inUserTerms(master.status().description()));
    if (master.value()->FieldIndex(kQueryValuesColumn) < 0)
        return notAQuery(path, QStringLiteral("its record has no column %1.").arg(kQueryValuesColumn));

    const QString folder = info.absolutePath() + QLatin1Char('/');
    std::vector<std::pair<QString, QString>> wanted;
    QSet<QString> ownNames;
    choosePartFiles(folder, fileName, *master.value(), m, wanted, ownNames);
    QStringList packed = {masterCopy};
    copyPartFiles(folder, wanted, info.size(), limits, m, packed, noRoomWhy);
    if (!noRoomWhy.isEmpty()) return noRoom(path, noRoomWhy);

    // A part left out would be lost to every later open: the files stay as they are.
    if (!m.leftOut.isEmpty()) return m;
    // The new archive replaces the master in one rename; the loose parts go only after that.
    std::function<void()> beforeCommit;
    if (step) beforeCommit = [&step] { step(QStringLiteral("packed")); };
    converted = archive::PackFiles(packed, path, beforeCommit).isOk();
    if (converted)
        for (auto it = m.sources.cbegin(); it != m.sources.cend(); ++it)
            if (ownNames.contains(it.key())) (void)QFile::remove(it.value());  // a leftover is only a stray copy
    return m;
}

// Reads part `p` as the master names it into out.parts, with its outcome in out.readings.
void readPart(int p, const Members& m, const std::optional<QuoteChars>& q, OpenedQuery& out)
{
    PartReading& r = out.readings[size_t(p)];
    const QString stored = MasterText(*out.master, QLatin1String(kParts[size_t(p)].masterColumn));
    if (stored.isEmpty()) {
        if (p == kQueryValuesPart) {
            r.outcome = PartOutcome::Missing;
            r.reason = QStringLiteral("the master names no file for it.");
        }
        return;
    }
    r.member = MemberNameOfStoredPath(stored);
    const auto fail = [&r](PartOutcome outcome, const QString& reason) {
        r.outcome = outcome;
        r.reason = reason;
    };
    if (!IsPartMemberNameFor(p, r.member)) {
        fail(PartOutcome::Refused, QStringLiteral("\"%1\" is not a name of its file.").arg(r.member));
        return;
    }
    const QString file = m.pathOf(r.member);
    if (file.isEmpty() && m.leftOut.contains(r.member)) {
        fail(PartOutcome::Missing,
             QStringLiteral("%1 was not read: %2. The query was not converted; its files were left as they were.")
                 .arg(r.member, m.leftOut.value(r.member)));
        return;
    }
    if (file.isEmpty()) {
        fail(PartOutcome::Missing, QStringLiteral("the query has no file %1.").arg(r.member));
        return;
    }
    Result<RecordsetPtr> rs = OpenMemberRecordset(file, true);
    if (!rs) {
        fail(PartOutcome::Refused,
             QStringLiteral("%1 could not be read: %2").arg(r.member, m.inUserTerms(rs.status().description())));
        return;
    }
    if (Status checked = q ? CheckPartRecordset(p, *rs.value(), *q) : CheckPartLayout(p, *rs.value());
        checked.failed()) {
        fail(PartOutcome::Refused,
             QStringLiteral("%1 was refused: %2").arg(r.member, m.inUserTerms(checked.description())));
        return;
    }
    if (rows::hasRows(rs.value())) (void)rs.value()->MoveFirst();
    out.parts[size_t(p)] = rs.value();
    r.outcome = PartOutcome::Read;
}

}  // namespace

void CheckStoredMapNames(OpenedQuery& query, const QuoteChars& q)
{
    for (int p = 0; p < kPartCount; ++p) {
        RecordsetPtr& part = query.parts[size_t(p)];
        if (!part) continue;
        if (Status checked = CheckMapNames(p, *part, q); checked.failed()) {
            PartReading& r = query.readings[size_t(p)];
            r.outcome = PartOutcome::Refused;
            r.reason = QStringLiteral("%1 was refused: %2").arg(r.member, checked.description());
            part.reset();
        }
    }
}

QStringList OpenedQuery::partProblems() const
{
    QStringList out;
    for (int p = 0; p < kPartCount; ++p) {
        const PartReading& r = readings[size_t(p)];
        if (r.outcome == PartOutcome::Missing || r.outcome == PartOutcome::Refused)
            out << QStringLiteral("%1: %2").arg(QLatin1String(kParts[size_t(p)].partName), r.reason);
    }
    return out;
}

Result<OpenedQuery> ReadSavedQuery(const QString& queryPath, const std::optional<QuoteChars>& q,
                                   const ReadStepHook& step, const archive::UnpackLimits& limits)
{
    OpenedQuery out;
    out.archivePath = QFileInfo(queryPath).absoluteFilePath();
    const QString& path = out.archivePath;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return errors::fileNotFound(kSource, QStringLiteral("\"%1\" does not exist.").arg(path));
    if (!isRegularFile(path)) return notAQuery(path, QStringLiteral("it is not a regular file."));
    workfiles::RemoveStaleWork({QFileInfo(path).absolutePath()});  // what killed saves or opens left
    const QString fileName = QueryFileNameOf(QueryStem(path));

    Result<Members> members = looksLikeArchive(path) ? unpackArchive(path, limits)
                                                     : copyLooseQuery(path, fileName, limits, step, out.converted);
    if (!members) return members.status();
    const Members& m = members.value();

    const QString masterPath = m.pathOf(MasterMemberName(fileName));
    if (masterPath.isEmpty())
        return notAQuery(path, QStringLiteral("it holds no member %1.").arg(MasterMemberName(fileName)));
    Result<RecordsetPtr> master = OpenMemberRecordset(masterPath);
    if (!master) return notAQuery(path, m.inUserTerms(master.status().description()));
    out.master = master.value();
    if (out.master->RecordCount() < 1 || out.master->FieldIndex(kQueryValuesColumn) < 0)
        return notAQuery(path, QStringLiteral("its master record is incomplete."));

    for (int p = 0; p < kPartCount; ++p) readPart(p, m, q, out);
    if (const RecordsetPtr& values = out.parts[size_t(kQueryValuesPart)])
        out.values = ReadQueryValuesRecord(*values).valueOr({});
    out.connection = ReadMasterConnection(*out.master);
    (void)out.master->MoveFirst();
    return out;
}

}  // namespace tvl::savedquery
