// The control's methods: opening the designer with a copy of the settings, closing it, the end
// of an instance, the methods that act on an open designer, and the relay of the bridge's events.
// The designer window is reached only through core/DesignerInstance.h (its registry and hooks).
#include "control/Tarvellv3.h"

#include "control/HostQueryName.h"
#include "control/clsMakeConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/HostReference.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "core/clsTableAndField.h"
#include "core/bridge/RunOutcomes.h"
#include "core/bridge/clsBridge.h"
#include "platform/runtime/Errors.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <algorithm>

namespace tvl::control {

namespace {

QWidget* designerWindow() { return qobject_cast<QWidget*>(DesignerInstance()); }

// Unloads the loaded designer through the window's hook; without one, closes the window. The
// close check's refusal of a busy designer, if it refused.
Status unloadDesigner()
{
    if (const auto& unload = designerHooks().unload) return unload();
    if (QWidget* w = designerWindow()) w->close();
    return Status();
}

// A method of a control whose designer is not the one open on this thread.
Status anotherControlsDesigner(const char* method)
{
    return errors::invalidCall(QLatin1String(method),
                               QStringLiteral("Another control of this program has the designer open: only one "
                                              "designer can be open at a time, and this control does not act on "
                                              "another's. Close that designer first."));
}

QIcon iconOf(const QVariant& picture)
{
    if (picture.canConvert<QImage>()) {
        const QImage image = picture.value<QImage>();
        if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
    }
    return QIcon();
}

}  // namespace

// ---- designer start and close ----

bool Tarvellv3::ownsOpenDesigner() const
{
    const DesignerGlobalDeclarations* g = peekG();
    return oclsBridge2 && g && g->gBridge == oclsBridge2;
}

bool Tarvellv3::anotherDesignerOpen() const { return IsDesignerLoaded() && !ownsOpenDesigner(); }

bool Tarvellv3::refuseForAnotherDesigner(const char* method)
{
    lastError_ = Status();
    if (!anotherDesignerOpen()) return false;
    lastError_ = anotherControlsDesigner(method);
    return true;
}

void Tarvellv3::TVLShowTarvell()
{
    if (refuseForAnotherDesigner("TVLShowTarvell") || IsDesignerLoaded()) return;
    DesignerGlobalDeclarations& g = G();

    // The previous bridge goes once nothing refers to it; its events no longer reach us.
    setBridge(std::make_shared<clsBridge>());
    g.gBridge = oclsBridge2;

    CopySettingsToGlobals();

    g.gSelectedTables = g.gTables()->TableNames();
    if (!g.gAllowTableSelection) g.gQueryFields = g.gFields()->FieldsOfTables(*g.gSelectedTables());

    const DesignerHooks& hooks = designerHooks();
    if (!hooks.show) return;
    const bool modal = s_.TVLModalForm;
    // The host may delete this control while the designer loads or shows (from a handler or
    // under one of its boxes): nothing of it is touched after the show then.
    const QPointer<Tarvellv3> self(this);
    hooks.show(modal);
    if (modal || !self) return;

    if (!g.gFormVisible) {
        if (QWidget* w = designerWindow()) w->hide();  // stays loaded until TVLFormVisible shows it
    }
    if (const std::optional<StatementKind> kind = statementKindAt(g.gOpenedSQLCommand);
        kind && IsDesignerLoaded() && hooks.chooseStatementKind)
        hooks.chooseStatementKind(*kind);
}

void Tarvellv3::CopySettingsToGlobals()
{
    DesignerGlobalDeclarations& g = G();
    g.gUIFont = TVLUIFont();
    g.gUseAliasTablesAndFields = TVLUseAliasTablesAndFields();
    g.gCriteriaValueSortAsc = TVLCriteriaValueSortAsc();
    g.gCriteriaValueMaxRecords = TVLCriteriaValueMaxRecords();
    g.gLanguageDatFileLocation = TVLLanguageDatFileLocation();
    g.gUITextRightToLeft = TVLUITextRightToLeft();
    g.gFormLeft = TVLFormLeft();
    g.gFormTop = TVLFormTop();
    g.gShowQueryProgress = TVLShowQueryProgress();
    g.gPromptUserSave = TVLPromptUserSave();
    g.gOverrideQuerySaveDelete = TVLOverrideQuerySaveDelete();
    g.gSQLWindowVisible = TVLSQLWindowVisible();
    g.gFormVisible = TVLFormVisible();
    g.gMinWindowOnQueryExecution = TVLMinWindowOnQueryExecution();
    g.gAllowDistinct = TVLAllowDistinct();
    g.gAllowManualSQLEdit = TVLAllowManualSQLEdit();
    g.gAllowOpenSavedQuery = TVLAllowOpenSavedQuery();
    g.gHelpFileLocation = TVLHelpFileLocation();
    g.gEnableUserHelp = TVLEnableUserHelp();
    g.gDataExportBtnCaption = TVLDataExportBtnCaption();
    g.gDateDelimeter = TVLDateDelimeter();
    g.gLikeOperator = TVLLikeOperator();
    CopyJoinTypes(qint32(TVLJoinTypesSupported()), g.gJoinTypesSupported);
    g.gDateFormat = TVLDateFormat();
    g.gLeftFieldorTableSpaceChr = QVariant(TVLLeftFieldorTableSpaceChr());
    g.gRightFieldorTableSpaceChr = QVariant(TVLRightFieldorTableSpaceChr());
    g.gAllowSQLReset = TVLAllowSQLReset();
    g.gAllowTableSelection = TVLAllowTableSelection();
    g.gAllowJoinCreation = TVLAllowJoinCreation();
    g.gAllowFieldSelection = TVLAllowFieldSelection();
    g.gAllowSaveDeleteQuery = TVLAllowSaveDeleteQuery();
    g.gShowQueryResults = TVLShowQueryResults();
    g.gAllowValueSearch = TVLAllowValueSearch();
    g.gCreateQueryRecordset = TVLCreateQueryRecordset();
    g.gEnableDataExportButton = TVLEnableDataExportButton();
    g.gAllowGroupByOption = TVLAllowGroupByOption();
    g.gAllowOrderByOption = TVLAllowOrderByOption();
    g.gAllowCalcFieldOption = TVLAllowCalcFieldOption();
    g.gDisableDefaultExportToExcel = TVLDisableDefaultExportToExcel();
    g.gRunTimeControlIcon = iconOf(TVLRunTimeControlIcon());
    g.gRunTimeControlCaption = TVLRunTimeControlCaption();
}

void Tarvellv3::TVLCloseTarvell(bool ShowSaveMsg)
{
    if (refuseForAnotherDesigner("TVLCloseTarvell")) return;
    // From the TVLQueryUnload handler: the designer is closing already (its question, if any, was
    // asked); the close goes on when the handler returns, and TVLQueryUnload is not raised again.
    if (inQueryUnload_) {
        closeAskedInQueryUnload_ = true;
        return;
    }
    if (IsDesignerLoaded()) {
        DesignerGlobalDeclarations& g = G();
        g.gForcedClose = true;  // set back only by the next designer load
        g.gShowSaveMsg = ShowSaveMsg;
        // The close check may still keep it open; the bridge stays. A designer that is busy (a
        // run or a value search) and would ask about saving stays open, and the host hears why.
        const QPointer<Tarvellv3> self(this);
        const Status refused = unloadDesigner();
        if (self && refused.failed())
            lastError_ = Status(refused.number(), QStringLiteral("TVLCloseTarvell"), refused.description());
        return;
    }
    G().gBridge.reset();
    setBridge(nullptr);
}

void Tarvellv3::UserControl_Terminate()
{
    // A maker the host keeps has no design-time connection once its control has ended.
    if (maker_) maker_->setDesignTimeSource([] { return clsMakeConnection::DesignTime{}; });
    // At the thread's end the shared state may already be gone; then nothing is left to release.
    DesignerGlobalDeclarations* g = peekG();
    if (!g) {
        setBridge(nullptr);
        return;
    }
    // The designer another control opened, and the connection and catalogs it works on, stay
    // that control's: this one lets go of its own bridge only.
    if (anotherDesignerOpen()) {
        setBridge(nullptr);
        return;
    }
    // A run still waiting for its statement ends with the designer below, after the bridge has
    // gone: the host that opened it hears now that it did not finish.
    if (g->gQueryRunWaiting && IsDesignerLoaded() && oclsBridge2 && g->gBridge == oclsBridge2) {
        const RunOutcome ended = RunEndedByControlEnd();
        oclsBridge2->PassSQLandResultRecordset(ended.number, ended.text, g->gExecutedSQL, Recordset::create());
    }
    // A root that a host keeps must not empty a later control's catalogs when it finally goes.
    if (const auto& root = g->gTablesAndFields.peek()) root->EndOfControl();
    g->releaseForControlEnd();
    setBridge(nullptr);
    if (IsDesignerLoaded()) {
        // Silent: no save question, no TVLQueryUnload, and no TVLUnloaded since the bridge is gone.
        g->gSilentUnload = true;
        (void)unloadDesigner();  // a silent close is never refused
        if (DesignerGlobalDeclarations* still = peekG()) still->gSilentUnload = false;
    }
}

// ---- methods on the connection and an open designer ----

void Tarvellv3::TVLDisconnectConnection()
{
    if (refuseForAnotherDesigner("TVLDisconnectConnection")) return;
    (void)G().gConnection()->Close();
}

bool Tarvellv3::TVLIsLoaded() const { return IsDesignerLoaded(); }

QSharedPointer<clsMakeConnection> Tarvellv3::TVLMakeConnection() const { return hostReference(maker_); }

void Tarvellv3::TVLExportResultsToExcel()
{
    if (refuseForAnotherDesigner("TVLExportResultsToExcel")) return;
    const auto& showExport = designerHooks().showResultsExport;
    if (IsDesignerLoaded() && G().rsQueryResults && showExport) showExport();
}

void Tarvellv3::TVLSaveQuery(bool UserDialog, const QString& QueryName)
{
    if (refuseForAnotherDesigner("TVLSaveQuery")) return;
    if (!UserDialog) {
        lastError_ = CheckHostQueryName(QueryName, QStringLiteral("TVLSaveQuery"));
        if (lastError_.failed()) return;
    }
    const auto& save = designerHooks().saveQuery;
    if (!IsDesignerLoaded() || !save) return;
    // The host may delete this control in its QuerySaved handler.
    const QPointer<Tarvellv3> self(this);
    const Status saved = save(QueryName, UserDialog);
    if (self) lastError_ = saved;
}

void Tarvellv3::TVLDeleteQuery(const QString& QueryName)
{
    const auto& remove = designerHooks().deleteQuery;
    lastError_ = CheckHostQueryName(QueryName, QStringLiteral("TVLDeleteQuery"));
    if (lastError_.failed() || QueryName.isEmpty() || !remove) return;
    // This control tells its own host, with or without a designer open, whoever opened it.
    const Result<QString> deleted = remove(QueryName);
    if (!deleted.isOk()) {
        lastError_ = deleted.status();
    } else if (!deleted.value().isEmpty()) {
        QString name = deleted.value();
        emit QueryDeleted(&name);
    }
}

QString Tarvellv3::TVLGetQuerySQL()
{
    if (refuseForAnotherDesigner("TVLGetQuerySQL")) return QString();
    if (!IsDesignerLoaded() || !oclsBridge2) return QString();
    return oclsBridge2->GetSQL();
}

QString Tarvellv3::TVLGetAliasQuerySQL()
{
    if (refuseForAnotherDesigner("TVLGetAliasQuerySQL")) return QString();
    if (!IsDesignerLoaded() || !oclsBridge2) return QString();
    return oclsBridge2->GetAliasSQL();
}

// ---- the bridge and its events ----

void Tarvellv3::setBridge(std::shared_ptr<clsBridge> bridge)
{
    if (oclsBridge2) oclsBridge2->disconnect(this);
    oclsBridge2 = std::move(bridge);
    clsBridge* b = oclsBridge2.get();
    if (!b) return;
    constexpr auto direct = Qt::DirectConnection;
    connect(b, &clsBridge::AddTable, this, &Tarvellv3::oclsBridge2_AddTable, direct);
    connect(b, &clsBridge::TVLClosed, this, &Tarvellv3::oclsBridge2_TVLClosed, direct);
    connect(b, &clsBridge::ConnectionComplete, this, &Tarvellv3::oclsBridge2_ConnectionComplete, direct);
    connect(b, &clsBridge::TVLQueryUnloaded, this, &Tarvellv3::oclsBridge2_TVLQueryUnloaded, direct);
    connect(b, &clsBridge::BeforeQueryComplete, this, &Tarvellv3::oclsBridge2_BeforeQueryComplete, direct);
    connect(b, &clsBridge::BeforeQueryDelete, this, &Tarvellv3::oclsBridge2_BeforeQueryDelete, direct);
    connect(b, &clsBridge::BeforeQuerySave, this, &Tarvellv3::oclsBridge2_BeforeQuerySave, direct);
    connect(b, &clsBridge::DeleteQuery, this, &Tarvellv3::oclsBridge2_DeleteQuery, direct);
    connect(b, &clsBridge::ExportToExcel, this, &Tarvellv3::oclsBridge2_ExportToExcel, direct);
    connect(b, &clsBridge::OpenQuery, this, &Tarvellv3::oclsBridge2_OpenQuery, direct);
    connect(b, &clsBridge::QueryComplete, this, &Tarvellv3::oclsBridge2_QueryComplete, direct);
    connect(b, &clsBridge::SaveQuery, this, &Tarvellv3::oclsBridge2_SaveQuery, direct);
    connect(b, &clsBridge::SQLModify, this, &Tarvellv3::oclsBridge2_SQLModify, direct);
    connect(b, &clsBridge::TableCreated, this, &Tarvellv3::oclsBridge2_TableCreated, direct);
    connect(b, &clsBridge::TableDropped, this, &Tarvellv3::oclsBridge2_TableDropped, direct);
    connect(b, &clsBridge::ValueSearch, this, &Tarvellv3::oclsBridge2_ValueSearch, direct);
}

void Tarvellv3::closeUnsharedResults()
{
    // Results handed out that no host shares (neither the object nor its recordset) cannot be
    // read by any host any more: their rows close, so that a long session does not keep them.
    // The bridge's hold on the last results is only kept for the host and does not count.
    const RecordsetPtr* kept = oclsBridge2 ? &oclsBridge2->results() : nullptr;
    for (const std::weak_ptr<RecordsetObject>& lent : lentResults_) {
        const std::shared_ptr<RecordsetObject> rs = lent.lock();
        if (!rs || sharedWithHost(rs)) continue;
        const long holders = (kept && *kept == rs->recordset()) ? 2 : 1;
        if (rs->recordset().use_count() == holders && rs->State() != adStateClosed) (void)rs->Close();
    }
    lentResults_.erase(std::remove_if(lentResults_.begin(), lentResults_.end(),
                                      [](const std::weak_ptr<RecordsetObject>& w) { return w.expired(); }),
                       lentResults_.end());
}

void Tarvellv3::oclsBridge2_AddTable() { emit AddTable(); }

void Tarvellv3::oclsBridge2_TVLClosed(QString* loadError)
{
    const QPointer<Tarvellv3> self(this);  // the host may delete the control in its handler
    emit TVLUnloaded(loadError);
    // The designer is gone: the memory of results no host kept goes back now.
    if (self) closeUnsharedResults();
}
void Tarvellv3::oclsBridge2_ConnectionComplete(qint32* errorNumber, QString* errorDescription, QString* errorSource)
{
    emit ConnectionComplete(errorNumber, errorDescription, errorSource);
}

void Tarvellv3::oclsBridge2_TVLQueryUnloaded(qint16* Cancel, bool* QueryExecuted)
{
    const QPointer<Tarvellv3> self(this);  // the host may delete the control in its handler
    inQueryUnload_ = true;
    closeAskedInQueryUnload_ = false;
    emit TVLQueryUnload(Cancel, QueryExecuted);
    if (!self) return;
    inQueryUnload_ = false;
    // The host's own TVLCloseTarvell in the handler asked for this close: it is not kept open.
    if (closeAskedInQueryUnload_ && Cancel) *Cancel = 0;
}

void Tarvellv3::oclsBridge2_BeforeQueryComplete()
{
    const QPointer<Tarvellv3> self(this);  // the host may delete the control in its handler
    emit BeforeQueryExecution();
    // A new run is starting: the rows of the last one that no host kept go before the new come.
    if (self) closeUnsharedResults();
}
void Tarvellv3::oclsBridge2_BeforeQueryDelete() { emit BeforeQueryDelete(); }
void Tarvellv3::oclsBridge2_BeforeQuerySave() { emit BeforeQuerySave(); }
void Tarvellv3::oclsBridge2_DeleteQuery(QString* queryName) { emit QueryDeleted(queryName); }
void Tarvellv3::oclsBridge2_ExportToExcel() { emit ExportData(); }

void Tarvellv3::oclsBridge2_OpenQuery()
{
    // Only once per request of the user, however often the bridge event arrives.
    DesignerGlobalDeclarations& g = G();
    if (!g.gOpenQueryRequested) return;
    g.gOpenQueryRequested = false;
    emit OpenSavedQuery();
}

void Tarvellv3::oclsBridge2_QueryComplete(qint32* errorNumber, QString* errorText, QString* sql, RecordsetPtr* results,
                                          RecordsetPtr* /*whereValues*/, RecordsetPtr* /*havingValues*/)
{
    // The object stays valid while this control lives (a host may keep a plain pointer) and as
    // long as a host shares it. The rows of an earlier run that nobody shares close now.
    closeUnsharedResults();
    auto object = std::make_shared<RecordsetObject>(results ? *results : RecordsetPtr());
    lentResults_.push_back(object);
    emit QueryExecuted(errorNumber, errorText, sql, hostReference(std::move(object)).staticCast<QObject>());
}

void Tarvellv3::oclsBridge2_SaveQuery(QString* queryName, QString* sql) { emit QuerySaved(queryName, sql); }
void Tarvellv3::oclsBridge2_SQLModify(QString* sql) { emit QueryModified(sql); }

void Tarvellv3::oclsBridge2_TableCreated(const QString& tableName)
{
    QString copy = tableName;  // the host's changes do not reach the designer
    emit TableCreated(&copy);
}

void Tarvellv3::oclsBridge2_TableDropped(const QString& tableName)
{
    QString copy = tableName;
    emit TableDropped(&copy);
}

void Tarvellv3::oclsBridge2_ValueSearch(const QString& selectedTable, QString* selectedField,
                                        std::shared_ptr<clsValueCollection>* valueCollection)
{
    clsValueCollection* const offered = valueCollection ? valueCollection->get() : nullptr;
    clsValueCollection* answer = offered;
    emit SearchFieldValueCriteria(selectedTable, selectedField, &answer);
    if (!valueCollection || answer == offered) return;
    if (!answer) {
        valueCollection->reset();  // the command then has no host values
        return;
    }
    // Another collection of the host's: its values are handed over, the object stays the host's.
    auto taken = std::make_shared<clsValueCollection>();
    for (const QVariant& v : answer->ValueList()) (void)taken->AddValue(v);
    *valueCollection = taken;
}

}  // namespace tvl::control
