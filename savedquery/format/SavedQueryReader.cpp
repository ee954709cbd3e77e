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

namespace tvl::savedquery {

namespace {

const QString kSource = QStringLiteral("OpenQuery");
const QString kQueryValuesColumn = QStringLiteral("rsTVLQueryValues");

Status notAQuery(const QString& path, const QString& why)
{
    return {archive::kInvalidFileFormat, kSource, QStringLiteral("\"%1\" is not a saved query: %2").arg(path, why)};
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
    QSet<QString> names;
    // Part files of a loose query that were not taken, with the reason (the conversion waits).
    QMap<QString, QString> leftOut;

    QString pathOf(const QString& name) const
    {
        return names.contains(name) ? folder + QLatin1Char('/') + name : QString();
    }
};

Result<Members> unpackArchive(const QString& path, const archive::UnpackLimits& limits)
{
    Result<archive::UnpackedFolderPtr> unpacked = UnpackQueryArchive(path, limits);
    if (!unpacked) return notAQuery(path, unpacked.status().description());
    Members m;
    m.unpacked = unpacked.value();
    m.folder = m.unpacked->path();
    for (const QString& name : m.unpacked->members()) m.names.insert(name);
    return m;
}

std::shared_ptr<workfiles::WorkFolder> privateFolder()
{
    return std::make_shared<workfiles::WorkFolder>(QDir::tempPath(), QStringLiteral("tvl-open-"));
}

// The part files the master names and those named after the query, each once, from `folder`
// (which ends in '/'). Names after the query go to `ownNames`; a named part that is no regular
// file goes to m.leftOut.
void choosePartFiles(const QString& folder, const QString& fileName, const Recordset& master, Members& m,
                     QStringList& wanted, QSet<QString>& ownNames)
{
    for (int p = 0; p < kPartCount; ++p) {
        const QString own = PartMemberName(fileName, kParts[size_t(p)].partName);
        ownNames.insert(own);
        const QString named = MemberNameOfStoredPath(MasterText(master, QLatin1String(kParts[size_t(p)].masterColumn)));
        for (const QString& name : {own, named}) {
            if (!IsPartMemberNameFor(p, name) || wanted.contains(name) || m.leftOut.contains(name)) continue;
            const QFileInfo part(folder + name);
            if (isRegularFile(folder + name))
                wanted << name;
            else if (name == named && (part.exists() || part.isSymLink()))
                m.leftOut.insert(name, QStringLiteral("it is not a regular file"));
        }
    }
}

// Copies the wanted part files into the private folder within the limits, the master's
// `masterSize` bytes counted first; each copy is added to m.names and `packed`, each refusal to
// m.leftOut with its reason.
void copyPartFiles(const QString& folder, const QStringList& wanted, qint64 masterSize,
                   const archive::UnpackLimits& limits, Members& m, QStringList& packed)
{
    qint64 total = masterSize;
    for (const QString& name : wanted) {
        const qint64 size = QFileInfo(folder + name).size();
        QFile source(folder + name);
        QString why;
        if (size > limits.maxMemberBytes)
            why = QStringLiteral("it is larger than %1 bytes").arg(limits.maxMemberBytes);
        else if (total + size > limits.maxTotalBytes)
            why = QStringLiteral("the query's files together are larger than %1 bytes").arg(limits.maxTotalBytes);
        else if (!source.copy(m.folder + QLatin1Char('/') + name))
            why = QStringLiteral("it could not be read (%1)").arg(source.errorString());
        if (!why.isEmpty()) {
            m.leftOut.insert(name, why);
            continue;
        }
        total += size;
        m.names.insert(name);
        packed << m.folder + QLatin1Char('/') + name;
    }
}

// Copies a loose query (the ".tvl" master and the part files beside it) into a private folder
// and converts it into an archive in place. `converted` tells whether the archive now stands.
Result<Members> copyLooseQuery(const QString& path, const QString& fileName, const archive::UnpackLimits& limits,
                               const ReadStepHook& step, bool& converted)
{
    const QFileInfo info(path);
    if (info.size() > limits.maxMemberBytes) return notAQuery(path, QStringLiteral("the file is too big."));
    Members m;
    m.copies = privateFolder();
    if (!m.copies->isValid()) return notAQuery(path, QStringLiteral("no private folder could be made to read it."));
    m.folder = m.copies->path();

    const QString masterName = MasterMemberName(fileName);
    const QString masterCopy = m.folder + QLatin1Char('/') + masterName;
    if (!QFile::copy(path, masterCopy)) return notAQuery(path, QStringLiteral("it could not be read."));
    Result<RecordsetPtr> master = OpenMemberRecordset(masterCopy);
    if (!master) return notAQuery(path, master.status().description());
    if (master.value()->FieldIndex(kQueryValuesColumn) < 0)
        return notAQuery(path, QStringLiteral("its record has no column %1.").arg(kQueryValuesColumn));

    const QString folder = info.absolutePath() + QLatin1Char('/');
    QStringList wanted;
    QSet<QString> ownNames;
    choosePartFiles(folder, fileName, *master.value(), m, wanted, ownNames);
    QStringList packed = {masterCopy};
    copyPartFiles(folder, wanted, info.size(), limits, m, packed);
    m.names.insert(masterName);

    // A part left out would be lost to every later open: the files stay as they are.
    if (!m.leftOut.isEmpty()) return m;
    // The new archive replaces the master in one rename; the loose parts go only after that.
    std::function<void()> beforeCommit;
    if (step) beforeCommit = [&step] { step(QStringLiteral("packed")); };
    converted = archive::PackFiles(packed, path, beforeCommit).isOk();
    if (converted)
        for (const QString& name : m.names)
            if (ownNames.contains(name)) (void)QFile::remove(folder + name);  // a leftover is only a stray copy
    return m;
}

// Reads part `p` as the master names it into out.parts, with its outcome in out.readings.
void readPart(int p, const Members& m, const QuoteChars& q, OpenedQuery& out)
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
        fail(PartOutcome::Missing, QStringLiteral("%1 was not read: %2. The query's files were left as they were.")
                                       .arg(r.member, m.leftOut.value(r.member)));
        return;
    }
    if (file.isEmpty()) {
        fail(PartOutcome::Missing, QStringLiteral("the query has no file %1.").arg(r.member));
        return;
    }
    Result<RecordsetPtr> rs = OpenMemberRecordset(file, true);
    if (!rs) {
        fail(PartOutcome::Refused, QStringLiteral("%1 could not be read: %2").arg(r.member, rs.status().description()));
        return;
    }
    if (Status checked = CheckPartRecordset(p, *rs.value(), q); checked.failed()) {
        fail(PartOutcome::Refused, QStringLiteral("%1 was refused: %2").arg(r.member, checked.description()));
        return;
    }
    if (rows::hasRows(rs.value())) (void)rs.value()->MoveFirst();
    out.parts[size_t(p)] = rs.value();
    r.outcome = PartOutcome::Read;
}

}  // namespace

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

Result<OpenedQuery> ReadSavedQuery(const QString& queryPath, const QuoteChars& q, const ReadStepHook& step,
                                   const archive::UnpackLimits& limits)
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
    if (!master) return notAQuery(path, master.status().description());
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
