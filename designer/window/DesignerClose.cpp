#include "designer/window/DesignerClose.h"

#include "control/bridge/clsBridge.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/UIMessage.h"
#include "core/UIMessageKeys.h"
#include "core/widgets/DesignerStatus.h"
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

QString part(const UIMessage& msg, const char* key) { return msg.Item(QString::fromLatin1(key)).valueOr(QString()); }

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
    QString text;
    if (g.gOpenQueryRequested) {
        const UIMessage msg = GetUIMessage(QStringLiteral("QueryUnload"), QVariant(0), kForm).valueOr({});
        text = msg.Count() > 0 ? part(msg, "P1") + kCrLf + part(msg, "P2")
                               : QStringLiteral("You have chosen to Open a Saved Query.") + kCrLf +
                                     QStringLiteral("Do you want to save the current query before Opening the Saved Query ?");
    } else {
        const UIMessage msg = GetUIMessage(QStringLiteral("QueryUnload"), QVariant(1), kForm).valueOr({});
        text = msg.Count() > 0 ? part(msg, "P1") + QLatin1Char(' ') + caption + QLatin1Char('.') + kCrLf + part(msg, "P2")
                               : LoadResString(211) + QLatin1Char(' ') + caption + QLatin1Char('.') + kCrLf +
                                     LoadResString(212);
    }
    return ui::MsgBox(text, ui::vbQuestion + ui::vbYesNoCancel, caption, &form_);
}

void DesignerClose::Form_QueryUnload(qint16& Cancel)
{
    DesignerGlobalDeclarations& g = G();

    // Quiet close: no busy check, no question.
    if (g.gSilentUnload || !g.gAllowSaveDeleteQuery || !g.gShowSaveMsg) {
        if (Cancel == 0 && !g.gSilentUnload) raiseQueryUnload(Cancel);
        g.gSilentUnload = false;
        return;
    }

    // A run or a value search still uses the model: refuse while it runs or is being stopped.
    for (const UIMessageKey& key : kBusyStatusKeys) {
        if (StatusShows(QString::fromLatin1(key.procedure), QString::fromLatin1(key.english))) {
            Cancel = 1;
            return;
        }
    }

    const bool changed = form_.ui().txtSQL->text() != g.gSavedSQL;
    if (changed && (g.gOpenQueryRequested || g.gPromptUserSave)) {
        switch (askToSave()) {
        case ui::vbCancel:
            Cancel = 1;
            g.gOpenQueryRequested = false;
            return;
        case ui::vbYes: {
            const savedquery::SaveOutcome saved = savedquery::cmdSaveQuery_Click();
            // A save the user cancelled or that failed would lose the query: stay open instead.
            if (saved == savedquery::SaveOutcome::Cancelled || saved == savedquery::SaveOutcome::Failed) {
                Cancel = 1;
                g.gOpenQueryRequested = false;
                return;
            }
            break;
        }
        default:
            break;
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
    g.gScratchMode = false;

    DesignerGlobalDeclarations::closeAndRelease(g.gConnection);

    g.gTables.release();
    g.gFields.release();
    g.gTableMap.release();
    g.gFieldMap.release();

    DesignerGlobalDeclarations::closeAndRelease(g.rsJoinFields);
    DesignerGlobalDeclarations::closeAndRelease(g.rsJoinTable);
    DesignerGlobalDeclarations::closeAndRelease(g.rsJoinTablesUsed);

    g.gEachControl = nullptr;

    for (ui::DataGrid* grid : {ui.dgrQueryResults, ui.dgrSQL, ui.dgrEditSetUpdate, ui.dgrJoins, ui.dgrAppend})
        (void)grid->setDataSource(nullptr);

    DesignerGlobalDeclarations::closeAndRelease(g.rsCalcFields);
    DesignerGlobalDeclarations::closeAndRelease(g.rsGroupBy);
    DesignerGlobalDeclarations::closeAndRelease(g.rsHaving);
    DesignerGlobalDeclarations::closeAndRelease(g.rsOrderBy);
    DesignerGlobalDeclarations::closeAndRelease(g.rsQueryResults);
    DesignerGlobalDeclarations::closeAndRelease(g.rsJoins);
    DesignerGlobalDeclarations::closeAndRelease(g.rsWhere);
    DesignerGlobalDeclarations::closeAndRelease(g.rsCriteriaCopy);
    DesignerGlobalDeclarations::closeAndRelease(g.rsCriteriaClone);
    DesignerGlobalDeclarations::closeAndRelease(g.rsQueryMaster);
    DesignerGlobalDeclarations::closeAndRelease(g.rsUpdate);
    DesignerGlobalDeclarations::closeAndRelease(g.rsAppend);

    // The thread's designer is gone from here on: the designer test answers False.
    UnregisterDesignerInstance(&form_);
    form_.setObjectName(QString());

    g.gRemovedTables.release();
    g.gQueryFields.release();
    g.gSelectedFields.release();
    g.gSelectedTables.release();
    form_.formState().mOperators.reset();
    g.gCreatedViews.release();

    if (g.gFunctionList.isSet()) {
        TextCollection& functions = *g.gFunctionList();
        while (functions.Count() > 0)
            if (!functions.Remove(1)) break;
    }

    g.gFromClause.clear();
    g.gSelectClause.clear();
    g.gWhereClause.clear();
    g.gGroupByClause.clear();
    g.gOrderByClause.clear();
    g.gHavingClause.clear();
    g.gExecutedSQL.clear();
    g.gOpenedMakeTableName.clear();
    g.gOpenedDeleteTableIndex = -1;
    g.gOpenedAppendTableIndex = -1;

    if (g.gBridge) g.gBridge->CloseTVL(g.gQueryLoadError);

    g.gQueryLoadError.clear();
    g.gDesignerUnloaded = true;
    g.gOpenedSQLCommand = -1;
}

void DesignerClose::Form_Terminate()
{
    DesignerGlobalDeclarations& g = G();
    if (g.gOpenQueryRequested && g.gBridge) g.gBridge->RaiseOpenQuery();
}

}  // namespace tvl::window
