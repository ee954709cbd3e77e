#include "savedquery/clsQuery.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/SharedConnection.h"
#include "core/SqlNames.h"
#include "core/UIMessage.h"
#include "core/bridge/RunOutcomes.h"
#include "core/bridge/clsBridge.h"
#include "platform/protect/Protect.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/DocumentFolder.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "savedquery/SavedQueryStrings.h"
#include "savedquery/format/QueryArchive.h"
#include "savedquery/format/QueryRestore.h"
#include "savedquery/format/QuerySnapshot.h"
#include "savedquery/format/StoredConnectionRequest.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace tvl::savedquery {

namespace {

const QString kFilter = QStringLiteral("tvl(*.tvl)|*.tvl");
const QString kForm = QString::fromLatin1(kDesignerObjectName);

QWidget* designerWindow() { return qobject_cast<QWidget*>(DesignerInstance()); }

// The Title of a dialog's message, else the built-in title.
QString dialogTitle(const char* key, const char* fallback)
{
    const UIMessage msg = GetUIMessage(QLatin1String(key), QVariant(), kForm).valueOr({});
    const QString title = msg.Count() > 0 ? UIMessagePart(msg, "Title") : QString();
    return title.isEmpty() ? QLatin1String(fallback) : title;
}

// The query could not be read: the user is told why before the designer closes, and the host
// gets the same text with TVLUnloaded (the not-valid message, then the reason on its own line).
// A query that found no room to be read is not called invalid: the reason, which says the disk
// is full, comes first.
void openFailed(const QString& path, const Status& why, bool tellUser)
{
    DesignerGlobalDeclarations& g = G();
    const UIMessage msg = GetUIMessage(QStringLiteral("OpenQuery"), QVariant(), kForm).valueOr({});
    const QString unable = msg.Count() > 0 ? UIMessagePart(msg, "P2") : QStringLiteral("Unable to Open Query.");
    if (why.number() == errors::kDiskFull)
        g.gQueryLoadError = why.description() + QStringLiteral("\r\n") + unable;
    else if (msg.Count() > 0)
        g.gQueryLoadError = path + UIMessagePart(msg, "P1") + QStringLiteral("\r\n") + unable;
    else
        g.gQueryLoadError = path + QStringLiteral(" is not a valid Query.\r\n") + unable;
    if (why.number() != errors::kDiskFull && !why.description().isEmpty())
        g.gQueryLoadError += QStringLiteral("\r\n") + why.description();
    g.gSilentUnload = true;
    g.gQueryPath.clear();
    // A modeless show of a query the host named returns to its host at once: the host hears it
    // with TVLUnloaded instead.
    if (tellUser) ui::MsgBox(g.gQueryLoadError, ui::vbExclamation, g.gRunTimeControlCaption, designerWindow());
}

// Whether the user may delete a file chosen in the delete dialog: a regular file (not a link)
// whose name ends in the saved-query extension. Its content is not read, so a damaged query can
// be deleted too.
Status deletableByUser(const QString& path)
{
    const QString source = QStringLiteral("DeleteQuery");
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {archive::kFileNotFound, source, QStringLiteral("The file does not exist.")};
    if (info.isSymLink() || !info.isFile() || ArchivePathOf(QueryStem(path)) != path)
        return {archive::kFileAccessError, source, QStringLiteral("Only a saved query file (.tvl) can be deleted.")};
    return {};
}

Status removeFile(const QString& path)
{
    QFile file(path);
    if (!file.remove()) return {archive::kFileAccessError, QStringLiteral("DeleteQuery"), file.errorString()};
    return {};
}

// Removes a saved query's file for the host, who is asked nothing: the same files as the delete
// dialog, damaged ones included. A file that is not there needs no removing.
Status removeForHost(const QString& path)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return {};
    if (Status s = deletableByUser(path); s.failed()) return s;
    return removeFile(path);
}

// The statement text as the host receives it: every CR LF pair a blank.
QString oneLine(const QString& text) { return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")); }

// Connects to the stored database, or to the host's alternative: the query opens whether or not
// it answers, and the user is told why it did not; the host hears ConnectionComplete with the
// outcome. A stored connection sealed for another user, or a clear-text one naming a key that
// loads code or runs statements, is never used; the host's alternative still is.
QStringList connectStored(const OpenedQuery& query, const QString& AltConnection)
{
    QStringList problems;
    const auto tellHost = [](qint32 number, const QString& description, const QString& source) {
        if (const auto& bridge = G().gBridge) bridge->PassConnectionComplete(number, description, source);
    };
    if (!query.connection && AltConnection.isEmpty()) {
        const Status& why = query.connection.status();
        const bool sealed = why.number() == protect::kCannotUnseal || why.number() == protect::kProtectFailed;
        problems << (sealed ? QStringLiteral("The stored connection could not be read: %1").arg(why.description())
                            : why.description());
        MarkStoredConnectionFailed(G().gConnection());
        tellHost(qint32(why.number()), why.description(), why.source());
    } else if (const std::optional<ConnectRequest> cn =
                   ConnectionToMake(query.connection.valueOr(StoredConnection{
                                        MasterText(*query.master, QStringLiteral("ConnectionString")), {}, {}, {}, {}}),
                                    AltConnection)) {
        const ConnectionErrors errors =
            MakeDBConnection(cn->connectionString, cn->connectionTimeout, cn->commandTimeout, cn->userId, cn->password);
        const QString description = errors.Item(1).valueOr(QVariant()).toString();
        MarkStoredConnectionFailed(errors.Count() > 0 ? G().gConnection() : ConnectionPtr());
        if (errors.Count() > 0) problems << QStringLiteral("The database could not be connected: %1").arg(description);
        tellHost(qint32(errors.Item(2).valueOr(QVariant(0)).toLongLong()), description,
                 errors.Item(3).valueOr(QVariant()).toString());
    }
    if (query.connection && AltConnection.isEmpty() && !query.connection->leftOut.isEmpty())
        problems << QStringLiteral("The stored connection string was used without %1: a file you did not save "
                                   "yourself may name only the settings the connection builder writes.")
                        .arg(query.connection->leftOut.join(QStringLiteral(", ")));
    return problems;
}

}  // namespace

QString QueryFilePath(const QString& queryName) { return ArchivePathOf(QueryStem(queryName)); }

bool SameQueryFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty()) return false;
    const auto canonical = [](const QString& path) {
        const QFileInfo info(path);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
    };
    return canonical(a) == canonical(b);
}

QString clsQuery::OpenQuery_Dialog()
{
    ui::CommonDialog dlg;
    dlg.DialogTitle = dialogTitle("OpenQuery_Dialog", "Open Saved Query");
    dlg.Filter = kFilter;
    dlg.DocumentDialog = true;
    if (dlg.ShowOpen(designerWindow()) == ui::DialogOutcome::Cancelled || dlg.FileName.isEmpty()) return QString();
    G().gQueryFileTitle = dlg.FileTitle;
    return dlg.FileName;
}

std::optional<OpenedQueryView> clsQuery::OpenQuery(const QString& QueryName, bool UserDialog,
                                                   const QString& AltConnection)
{
    ui::HourglassGuard hourglass;
    DesignerGlobalDeclarations& g = G();
    g.rsQueryValues = Recordset::create();
    const QString name = UserDialog ? OpenQuery_Dialog() : QueryName;
    if (name.isEmpty()) {  // cancelled, or nothing to open
        g.gQueryPath.clear();
        g.gSilentUnload = true;
        return std::nullopt;
    }
    g.gQueryPath = QueryFilePath(QFileInfo(name).absoluteFilePath());

    // The alias maps' database names are judged once the connection is made, below.
    Result<OpenedQuery> read = ReadSavedQuery(g.gQueryPath, std::nullopt);
    if (!read) {
        openFailed(g.gQueryPath, read.status(), UserDialog || g.gDesignerShownModal);
        return std::nullopt;
    }
    // A query the host opens by its path shows the user where queries are kept.
    if (!UserDialog) ui::RememberDocumentFolder(g.gQueryPath);
    OpenedQuery& query = read.value();
    if (const RecordsetPtr& old = g.rsQueryMaster.peek(); old && old != query.master) (void)old->Close();
    g.rsQueryMaster = query.master;

    OpenedQueryView opened;
    opened.problems = connectStored(query, AltConnection);
    // Those names go into the statements the connected engine runs: they must be identifiers as
    // it reads them (a name saved on PostgreSQL is wrapped in its double quotes). Without a
    // connection they are read with the control's quoting characters.
    CheckStoredMapNames(query, QuoteChars::of(g));
    opened.form = RestoreSavedQuery(g, query);
    if (const RecordsetPtr& values = query.parts[size_t(kQueryValuesPart)]) {
        g.rsQueryValues = values;
        (void)values->Close();
    }
    for (const QString& part : query.partProblems()) opened.problems << QStringLiteral("Part ") + part;
    opened.converted = query.converted;
    return opened;
}

void TellOpenProblems(const QStringList& problems, bool converted)
{
    TellOpenProblems(problems, converted, G().gQueryPath);
}

void TellOpenProblems(const QStringList& problems, bool converted, const QString& queryPath, bool waits)
{
    if (problems.isEmpty() && !converted) return;
    DesignerGlobalDeclarations& g = G();
    QString text;
    if (converted)
        text = QStringLiteral("The Query %1 was stored in the older layout of loose files; it was converted into "
                              "one file, which holds every part, and the loose files were removed.")
                   .arg(queryPath);
    if (!problems.isEmpty()) {
        if (!text.isEmpty()) text += QStringLiteral("\r\n");
        text +=
            QStringLiteral("The Query %1 was opened, but:\r\n%2").arg(queryPath, problems.join(QStringLiteral("\r\n")));
    }
    const int style = problems.isEmpty() ? ui::vbInformation : ui::vbExclamation;
    if (waits)
        ui::MsgBox(text, style, g.gRunTimeControlCaption, designerWindow());
    else
        ui::MsgBoxWithoutWaiting(text, style, g.gRunTimeControlCaption, designerWindow());
}

QString clsQuery::SaveQuery_Dialog(const QString& queryFile)
{
    ui::CommonDialog dlg;
    dlg.DialogTitle = dialogTitle("SaveQuery_Dialog", "Save Query");
    dlg.FileName = queryFile;
    dlg.Filter = kFilter;
    dlg.Flags = ui::cdlOFNOverwritePrompt;
    dlg.DocumentDialog = true;
    if (dlg.ShowSave(designerWindow()) == ui::DialogOutcome::Cancelled) return QString();
    const QString chosen = dlg.FileName;
    QString stem = QueryStem(chosen);
    if (stem.isEmpty()) return QString();
    // The dialog asked about the name as typed; the archive gets ".tvl" added when the name
    // lacks it, and may replace another file: ask about that one too.
    const QString archive = ArchivePathOf(stem);
    if (archive != chosen && QFileInfo::exists(archive)) {
        const QString question = QStringLiteral("%1 already exists.\r\nDo you want to replace it?").arg(archive);
        if (ui::MsgBox(question, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2, dlg.DialogTitle,
                       designerWindow()) != ui::vbYes)
            return QString();
    }
    return stem;
}

SaveOutcome clsQuery::SaveQuery(const QString& QueryName, bool UserDialog, const SaveFormView& view)
{
    DesignerGlobalDeclarations& g = G();
    const QuerySnapshot snapshot = TakeQuerySnapshot(g, view.form);
    const QString stem = UserDialog ? SaveQuery_Dialog(view.queryFile) : QueryStem(QueryName);
    if (stem.isEmpty()) return UserDialog ? SaveOutcome::Cancelled : SaveOutcome::Failed;
    const Status written = writeArchive(stem, snapshot, view, !UserDialog);
    if (written.failed()) {
        ui::MsgBox(written.description(), ui::vbExclamation, g.gRunTimeControlCaption, designerWindow());
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

Status clsQuery::SaveQueryForHost(const QString& QueryName, const SaveFormView& view)
{
    const QString stem = QueryStem(QueryName);
    // A name without a file name ("", ".tvl", "folder/", "folder/.tvl") names no file to save.
    if (QueryFileNameOf(stem).isEmpty())
        return errors::invalidCall(QStringLiteral("TVLSaveQuery"),
                                   QStringLiteral("TVLSaveQuery needs a query name when it shows no dialog: \"%1\" "
                                                  "names no file. Nothing was saved.")
                                       .arg(QueryName));
    const Status written = writeArchive(stem, TakeQuerySnapshot(G(), view.form), view, true);
    if (written.isOk()) return {};
    // Whatever step failed, the host hears that the file could not be written (or that there was
    // no room for it), with the reason.
    const long number = written.number() == errors::kDiskFull ? errors::kDiskFull : errors::kPathFileAccess;
    return Status(number, QStringLiteral("TVLSaveQuery"), written.description());
}

Status clsQuery::writeArchive(const QString& stem, const QuerySnapshot& snapshot, const SaveFormView& view, bool byName)
{
    DesignerGlobalDeclarations& g = G();
    g.gQueryPath = stem;
    Result<WrittenQueryArchive> written = WriteQueryArchive(snapshot, stem);
    g.gQueryPath.clear();
    if (!written)
        return Status(written.status().number(), written.status().source(),
                      QStringLiteral("The Query could not be saved as %1.\r\n%2")
                          .arg(ArchivePathOf(stem), written.status().description()));
    if (byName) ui::RememberDocumentFolder(ArchivePathOf(stem));  // where the host keeps its queries
    g.rsQueryValues = written.value().queryValues;
    g.rsQueryMaster = written.value().master;
    (void)g.rsQueryMaster()->Close();
    g.gSavedSQL = view.txtSQL;
    savedArchive_ = ArchivePathOf(stem);
    if (g.gBridge) g.gBridge->PassSavedQueryName(stem, oneLine(view.statementText));
    return {};
}

QString clsQuery::DeleteQuery_Dialog()
{
    DesignerGlobalDeclarations& g = G();
    ui::CommonDialog dlg;
    dlg.Flags = ui::cdlOFNFileMustExist;
    dlg.DialogTitle = dialogTitle("DeleteQuery_Dialog", "Delete Query");
    dlg.AcceptLabel = QStringLiteral("Delete");
    dlg.Filter = kFilter;
    dlg.DocumentDialog = true;
    if (dlg.ShowOpen(designerWindow()) == ui::DialogOutcome::Cancelled || dlg.FileName.isEmpty()) return {};
    g.gQueryPath = dlg.FileName;
    QString path = g.gQueryPath;  // given back once the file is deleted
    const auto notDeleted = [&](const Status& why) {
        ui::MsgBox(QStringLiteral("The Query %1 could not be deleted.\r\n%2").arg(path, why.description()),
                   ui::vbExclamation, g.gRunTimeControlCaption, designerWindow());
        return QString();
    };
    // A file that cannot be deleted is said so before anything is asked.
    if (Status s = deletableByUser(path); s.failed()) return notDeleted(s);
    const int answer = ui::MsgBox(LoadResString(kStrConfirmDeleteQuery) + QLatin1Char(' ') + path,
                                  ui::vbYesNo + ui::vbQuestion, g.gRunTimeControlCaption, designerWindow());
    if (answer != ui::vbYes) return {};
    if (Status removed = removeFile(path); removed.failed()) return notDeleted(removed);
    if (g.gBridge) g.gBridge->PassDeleteQueryName(path);
    return path;
}

Status clsQuery::DeleteQuery(const QString& QueryName, bool UserDialog)
{
    if (!UserDialog) return DeleteQueryForHost(QueryName).status();
    DesignerGlobalDeclarations& g = G();
    g.gQueryPath = QueryStem(QueryName);
    deletedFile_ = DeleteQuery_Dialog();
    g.gQueryPath.clear();
    return {};
}

Result<QString> clsQuery::DeleteQueryForHost(const QString& QueryName)
{
    const QString stem = QueryStem(QueryName);
    if (stem.isEmpty()) return QString();  // no name: nothing to delete
    const QString path = ArchivePathOf(stem);
    const Status removed = removeForHost(path);
    if (removed.failed())
        return Status(removed.number(), removed.source(),
                      QStringLiteral("The Query %1 could not be deleted: %2").arg(path, removed.description()));
    return stem;
}

SaveOutcome cmdSaveQuery_Click(const SaveFormView& view, SaveTarget target, QString* savedArchive)
{
    ui::HourglassGuard hourglass;
    DesignerGlobalDeclarations& g = G();
    if (g.gOverrideQuerySaveDelete) {
        if (g.gBridge) g.gBridge->RaiseBeforeQuerySave();
        return SaveOutcome::Announced;
    }
    clsQuery query;
    const bool backToFile = target == SaveTarget::QueryFile && !view.queryFile.isEmpty();
    const SaveOutcome saved = query.SaveQuery(backToFile ? view.queryFile : QString(), !backToFile, view);
    if (savedArchive && saved == SaveOutcome::Saved) *savedArchive = query.savedArchive();
    return saved;
}

bool cmdDeleteQuery_Click(const QString& openQueryFile)
{
    DesignerGlobalDeclarations& g = G();
    if (g.gOverrideQuerySaveDelete) {
        if (g.gBridge) g.gBridge->RaiseBeforeQueryDelete();
        return false;
    }
    clsQuery query;
    (void)query.DeleteQuery(QString(), true);  // the dialog tells the user itself
    if (openQueryFile.isEmpty() || !SameQueryFile(query.deletedFile(), openQueryFile)) return false;
    ui::MsgBox(QStringLiteral("The Query %1 has been deleted.\r\nThe query on display stays open, but it is no "
                              "longer saved: Save Query saves it again.")
                   .arg(openQueryFile),
               ui::vbInformation, g.gRunTimeControlCaption, designerWindow());
    return true;
}

}  // namespace tvl::savedquery
