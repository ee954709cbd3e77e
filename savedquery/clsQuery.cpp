#include "savedquery/clsQuery.h"

#include "control/bridge/clsBridge.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/UIMessage.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Hourglass.h"

#include <QFile>

namespace tvl::savedquery {

namespace {

const QString kFilter = QStringLiteral("Tarvell Query (*.tvl)|*.tvl");

QString baseName(const QString& queryName)
{
    QString name = queryName;
    if (name.endsWith(QLatin1String(".tvl"), Qt::CaseInsensitive)) name.chop(4);
    return name;
}

std::optional<QString> askFile(ui::FileDialogRequest::Kind kind)
{
    ui::CommonDialog dlg;
    dlg.Filter = kFilter;
    dlg.DefaultExt = QStringLiteral("tvl");
    if (kind == ui::FileDialogRequest::Save) {
        dlg.Flags = ui::cdlOFNOverwritePrompt | ui::cdlOFNPathMustExist;
        if (dlg.ShowSave() == ui::DialogOutcome::Cancelled) return std::nullopt;
    } else {
        dlg.Flags = ui::cdlOFNFileMustExist;
        if (dlg.ShowOpen() == ui::DialogOutcome::Cancelled) return std::nullopt;
    }
    return dlg.FileName;
}

void openFailed(const QString& path)
{
    DesignerGlobalDeclarations& g = G();
    const UIMessage msg = GetUIMessage(QStringLiteral("OpenQuery"), QVariant(), QStringLiteral("frmDesigner")).valueOr({});
    if (msg.Count() > 0)
        g.gQueryLoadError = path + msg.Item(QStringLiteral("P1")).valueOr({}) + QStringLiteral("\r\n")
                            + msg.Item(QStringLiteral("P2")).valueOr({});
    else
        g.gQueryLoadError = path + QStringLiteral(" is not a valid Query.\r\nUnable to Open Query.");
    g.gSilentUnload = true;
    g.gQueryPath.clear();
}

}  // namespace

QString QueryFilePath(const QString& queryName) { return baseName(queryName) + QStringLiteral(".tvl"); }

void clsQuery::OpenQuery(const QString& QueryName, bool UserDialog, QString& AltConnection)
{
    Q_UNUSED(AltConnection);
    DesignerGlobalDeclarations& g = G();
    QString path = QueryName;
    if (UserDialog) {
        const std::optional<QString> chosen = askFile(ui::FileDialogRequest::Open);
        if (!chosen) {
            g.gQueryPath.clear();
            g.gSilentUnload = true;
            return;
        }
        path = *chosen;
    }
    // Reading the archive is not built yet: every file is refused as an invalid query.
    openFailed(QueryFilePath(path));
}

SaveOutcome clsQuery::SaveQuery(const QString& QueryName, bool UserDialog)
{
    if (UserDialog) {
        if (!askFile(ui::FileDialogRequest::Save)) return SaveOutcome::Cancelled;
    } else if (baseName(QueryName).isEmpty()) {
        return SaveOutcome::Failed;
    }
    // Writing the archive is not built yet.
    return SaveOutcome::Failed;
}

void clsQuery::DeleteQuery(const QString& QueryName, bool UserDialog)
{
    DesignerGlobalDeclarations& g = G();
    if (UserDialog) return;  // the delete dialog comes with the store
    const QString name = baseName(QueryName);
    if (name.isEmpty()) return;
    const QString path = name + QStringLiteral(".tvl");
    QFile::remove(path);
    if (g.gBridge) g.gBridge->PassDeleteQueryName(path);
    g.gQueryPath.clear();
}

SaveOutcome cmdSaveQuery_Click()
{
    ui::HourglassGuard hourglass;
    DesignerGlobalDeclarations& g = G();
    if (g.gOverrideQuerySaveDelete) {
        if (g.gBridge) g.gBridge->RaiseBeforeQuerySave();
        return SaveOutcome::Announced;
    }
    return clsQuery().SaveQuery(QString(), true);
}

}  // namespace tvl::savedquery
