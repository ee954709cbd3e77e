#include "designer/window/DesignerClose.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/UIMessage.h"
#include "core/UIMessageKeys.h"
#include "core/bridge/RunOutcomes.h"
#include "core/bridge/clsBridge.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/run/ActiveWork.h"
#include "designer/window/SqlView.h"
#include "designer/window/WindowStrings.h"
#include "designer/window/frmDesigner.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichTextBox.h"
#include "savedquery/clsQuery.h"

namespace tvl::window {

namespace {

// UI messages are keyed by the window's object name.
const QString kForm = QString::fromLatin1(kDesignerObjectName);
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

void DesignerClose::raiseQueryUnload(qint16& Cancel)
{
    DesignerGlobalDeclarations& g = G();
    if (g.gBridge) g.gBridge->RaiseQueryUnload(Cancel, g.gQueryExecuted);
}

int DesignerClose::askToSave()
{
    const DesignerGlobalDeclarations& g = G();
    const QString caption = form_.windowTitle();
    // The question names the query when it has a name, else the window.
    const QString closing = form_.queryName().isEmpty() ? caption : form_.queryName();
    QString text;
    if (g.gOpenQueryRequested) {
        const UIMessage msg = GetUIMessage(QStringLiteral("QueryUnload"), QVariant(0), kForm).valueOr({});
        text = msg.Count() > 0
                   ? UIMessagePart(msg, "P1") + kCrLf + UIMessagePart(msg, "P2")
                   : QStringLiteral("You have chosen to Open a Saved Query.") + kCrLf +
                         QStringLiteral("Do you want to save the current query before Opening the Saved Query ?");
    } else {
        const UIMessage msg = GetUIMessage(QStringLiteral("QueryUnload"), QVariant(1), kForm).valueOr({});
        text = msg.Count() > 0 ? UIMessagePart(msg, "P1") + QLatin1Char(' ') + closing + QLatin1Char('.') + kCrLf +
                                     UIMessagePart(msg, "P2")
                               : LoadResString(kStrChosenToClose) + QLatin1Char(' ') + closing + QLatin1Char('.') +
                                     kCrLf + LoadResString(kStrSaveBeforeClosing);
    }
    return ui::MsgBox(text, ui::vbQuestion + ui::vbYesNoCancel, caption, &form_);
}

Status DesignerClose::busyRefusal()
{
    // A run that is only waiting for the host's handler of its outcome no longer uses the model.
    if (run::ActiveWork::modelReleased()) return Status();
    for (const UIMessageKey& key : kBusyStatusKeys) {
        if (!StatusShows(QString::fromLatin1(key.procedure), QString::fromLatin1(key.english))) continue;
        const bool values =
            qstrcmp(key.procedure, "Values_Status") == 0 || qstrcmp(key.procedure, "StopValueRetrieval_Status") == 0;
        const RunOutcome why = values ? CloseRefusedWhileRetrievingValues() : CloseRefusedWhileRunning();
        return Status(why.number, QString::fromLatin1(kDesignerObjectName), why.text);
    }
    return Status();
}

void DesignerClose::Form_QueryUnload(qint16& Cancel)
{
    DesignerGlobalDeclarations& g = G();
    refusal_ = Status();

    // Quiet close: no busy check, no question.
    if (g.gSilentUnload || !g.gAllowSaveDeleteQuery || !g.gShowSaveMsg) {
        if (Cancel == 0 && !g.gSilentUnload) raiseQueryUnload(Cancel);
        g.gSilentUnload = false;
        return;
    }

    // A run or a value search still uses the model: refuse while it runs or is being stopped,
    // and say why (the caller tells the user or the host).
    refusal_ = busyRefusal();
    if (refusal_.failed()) {
        Cancel = 1;
        return;
    }

    // A query whose archive was deleted while it was open exists only here: asked about as a change.
    const bool changed = form_.ui().txtSQL->text() != g.gSavedSQL || form_.formState().mQueryFileDeleted;
    if (changed && (g.gOpenQueryRequested || g.gPromptUserSave)) {
        switch (askToSave()) {
        case ui::vbCancel:
            Cancel = 1;
            g.gOpenQueryRequested = false;
            return;
        case ui::vbYes: {
            // A query that has its own archive is saved back to it; a new one asks where.
            QString archive;
            const savedquery::SaveOutcome saved =
                savedquery::cmdSaveQuery_Click(form_.saveView(), savedquery::SaveTarget::QueryFile, &archive);
            if (saved == savedquery::SaveOutcome::Saved) form_.setQueryFile(archive);
            // A save the user cancelled or that failed would lose the query: stay open instead.
            if (saved == savedquery::SaveOutcome::Cancelled || saved == savedquery::SaveOutcome::Failed) {
                Cancel = 1;
                g.gOpenQueryRequested = false;
                return;
            }
            break;
        }
        default: break;
        }
    }

    if (Cancel == 0 && !g.gSilentUnload) raiseQueryUnload(Cancel);
}

void DesignerClose::Form_Unload()
{
    DesignerGlobalDeclarations& g = G();
    DesignerUi& ui = form_.ui();

    g.gOpenQueryMode = false;
    g.gOpenQueryName.clear();
    g.gScratchSQL.clear();

    // The grids let go of the model before it is closed.
    for (ui::DataGrid* grid : {ui.dgrQueryResults, ui.dgrSQL, ui.dgrEditSetUpdate, ui.dgrJoins, ui.dgrAppend})
        (void)grid->setDataSource(nullptr);

    // The shared state's own release list: the connection, catalogs, model recordsets, working
    // collections, function list and clause texts; the designer counts as unloaded from here on,
    // also for a host that opens the next designer from its TVLUnloaded handler below.
    g.releaseForDesignerUnload();

    // The thread's designer is gone from here on: the designer test answers False.
    UnregisterDesignerInstance(&form_);
    form_.setObjectName(QString());
    form_.formState().mOperators.reset();

    if (g.gBridge) g.gBridge->CloseTVL(g.gQueryLoadError);
    g.gQueryLoadError.clear();
}

void DesignerClose::Form_Terminate()
{
    DesignerGlobalDeclarations& g = G();
    if (g.gOpenQueryRequested && g.gBridge) g.gBridge->RaiseOpenQuery();
}

}  // namespace tvl::window
