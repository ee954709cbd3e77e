#pragma once
// The state every part of the designer shares: the settings copied from the control, the
// connection and its parameters, the catalogs, the query-model recordsets, the clause and
// statement texts, the designer's run state and the values handed to and from the dialogs.
//
// One instance per user-interface thread: G() returns the calling thread's instance, created
// on the thread's first call and destroyed when the thread ends. Every control instance,
// window, dialog and catalog class of a thread works on the same instance; other threads
// never see it. There are no locks: use it only from the thread that owns it.
//
// Members keep their documented names and are read and written directly.
//
// Start values: every member starts empty (false, 0, "", a null QVariant, nothing held),
// unless its line says otherwise.
//
// Created on first use: members of type OnFirstUse<T> behave like references that create
// an empty object of their type the first time they are used while holding nothing
// (a closed connection, a recordset without fields, an empty keyed collection, an empty
// catalog object). The forms:
//     G().rsGroupBy()            -> RecordsetPtr&, created first when empty (the usual use)
//     G().rsGroupBy = rs;        replaces the object (e.g. a newly built recordset)
//     G().rsGroupBy.release();   drops the reference; the next use gets a fresh, empty object
//     G().rsGroupBy.isSet()      whether it holds an object, without creating one
//     G().rsGroupBy.peek()       the held pointer or nullptr, without creating one
// Releasing a recordset or connection does not close it; callers that must close first
// (designer unload, control end) use closeAndRelease(), which ignores a failing Close.
//
// Object lifetime: references are shared pointers, so an object stays alive while anybody
// (for instance a host that obtained a catalog) still holds it, as a counted reference would;
// the state itself then works with the new object it creates at its next use.
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Collection.h"

#include <QFont>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

namespace tvl {

class clsTable;
class clsField;
class clsMapTableToDBTable;
class clsMapFieldToDBField;
class clsFunctions;
class clsTableAndField;
// Built by the control subsystem; held here by reference only. Code that creates them on
// first use includes their headers (the creation is instantiated where it is used).
class clsBridge;
class clsMakeConnection;

using TextCollection = Collection<QString>;
using TextCollectionPtr = std::shared_ptr<TextCollection>;

// How an empty object of each type is made. Types with a public default constructor need
// nothing; recordsets and connections are made through their factories.
template <class T>
std::shared_ptr<T> createOnFirstUse()
{
    return std::make_shared<T>();
}
template <>
inline std::shared_ptr<Recordset> createOnFirstUse<Recordset>()
{
    return Recordset::create();
}
template <>
inline std::shared_ptr<Connection> createOnFirstUse<Connection>()
{
    return Connection::create();
}

template <class T>
class OnFirstUse {
public:
    using Ptr = std::shared_ptr<T>;

    Ptr& operator()()
    {
        if (!p_) p_ = createOnFirstUse<T>();
        return p_;
    }
    T* operator->() { return (*this)().get(); }
    OnFirstUse& operator=(Ptr p)
    {
        p_ = std::move(p);
        return *this;
    }
    OnFirstUse& operator=(std::nullptr_t)
    {
        p_.reset();
        return *this;
    }

    bool isSet() const { return static_cast<bool>(p_); }
    const Ptr& peek() const { return p_; }
    void release() { p_.reset(); }

private:
    Ptr p_;
};

class DesignerGlobalDeclarations {
public:
    DesignerGlobalDeclarations();
    ~DesignerGlobalDeclarations();
    DesignerGlobalDeclarations(const DesignerGlobalDeclarations&) = delete;
    DesignerGlobalDeclarations& operator=(const DesignerGlobalDeclarations&) = delete;

    // ---- Settings copied from the control ----
    bool gUseAliasTablesAndFields = false;
    int gCriteriaValueMaxRecords = 0;
    bool gCriteriaValueSortAsc = false;
    bool gUITextRightToLeft = false;
    QFont gUIFont;
    QString gLanguageDatFileLocation;
    int gFormLeft = 0;
    int gFormTop = 0;
    bool gFormVisible = false;
    bool gShowQueryProgress = false;
    bool gPromptUserSave = false;
    bool gOverrideQuerySaveDelete = false;
    bool gSQLWindowVisible = false;
    bool gMinWindowOnQueryExecution = false;
    bool gAllowDistinct = false;
    bool gAllowManualSQLEdit = false;
    bool gAllowOpenSavedQuery = false;
    QString gHelpFileLocation;
    bool gEnableUserHelp = false;
    QString gDataExportBtnCaption;
    QString gDateDelimeter;
    QString gLikeOperator;
    int gJoinTypesSupported = 0;
    QString gDateFormat;
    QVariant gLeftFieldorTableSpaceChr;   // a text; empty until a control instance sets it
    QVariant gRightFieldorTableSpaceChr;  // a text; empty until a control instance sets it
    bool gAllowSQLReset = false;
    bool gAllowTableSelection = false;
    bool gAllowJoinCreation = false;
    bool gAllowFieldSelection = false;
    bool gAllowSaveDeleteQuery = false;
    bool gShowQueryResults = false;
    bool gAllowValueSearch = false;
    bool gCreateQueryRecordset = false;
    bool gEnableDataExportButton = false;
    bool gAllowGroupByOption = false;
    bool gAllowOrderByOption = false;
    bool gAllowCalcFieldOption = false;
    bool gDisableDefaultExportToExcel = false;
    QIcon gRunTimeControlIcon;
    QString gRunTimeControlCaption;

    // ---- Connection and database parameters ----
    OnFirstUse<Connection> gConnection;
    OnFirstUse<Recordset> rsTablesSchema;
    QString gConnectionString;
    QString gUserId;
    QString gPassword;  // memory only: never written to a file, a log or a connection string shown
    int gConnectionTimeout = 0;
    int gCommandTimeout = 0;
    QString gTableSchema;
    QString gTableCatalog;
    int gTableQualifier = 0;  // TableQualifier (SqlNames.h): 0 catalog.schema.table, 1 schema.table, 2 table
    QString gDesignConnectionString;
    QString gDesignTableString;
    int gMaxRecords = 0;

    // ---- Catalog and shared objects ----
    OnFirstUse<clsTable> gTables;
    OnFirstUse<clsField> gFields;
    OnFirstUse<clsMapTableToDBTable> gTableMap;
    OnFirstUse<clsMapFieldToDBField> gFieldMap;
    OnFirstUse<Recordset> rsFieldList;  // the field catalog's rows; clsField gives it its fields
    OnFirstUse<TextCollection> gFunctionList;
    OnFirstUse<clsFunctions> gFunctions;
    OnFirstUse<clsTableAndField> gTablesAndFields;
    OnFirstUse<clsMakeConnection> gMakeConnection;  // created where clsMakeConnection.h is included
    std::shared_ptr<clsBridge> gBridge;             // not created on first use
    bool gQualifiedTableNames = false;
    bool gViewCreated = false;

    // ---- Query model and working lists ----
    OnFirstUse<Recordset> rsJoins;
    OnFirstUse<Recordset> rsJoinTable;
    OnFirstUse<Recordset> rsJoinTablesUsed;
    OnFirstUse<Recordset> rsJoinFields;
    OnFirstUse<Recordset> rsWhere;
    OnFirstUse<Recordset> rsHaving;
    OnFirstUse<Recordset> rsCriteriaClone;
    OnFirstUse<Recordset> rsGroupBy;
    OnFirstUse<Recordset> rsOrderBy;
    OnFirstUse<Recordset> rsCalcFields;
    OnFirstUse<Recordset> rsAlias;
    OnFirstUse<Recordset> rsUpdate;
    OnFirstUse<Recordset> rsAppend;
    RecordsetPtr rsQueryResults;
    RecordsetPtr rsQueryValues;
    OnFirstUse<Recordset> rsQueryMaster;
    RecordsetPtr rsScratchColumns;
    OnFirstUse<TextCollection> gQueryFields;
    OnFirstUse<TextCollection> gSelectedFields;
    OnFirstUse<TextCollection> gSelectedTables;
    OnFirstUse<TextCollection> gRemovedTables;

    // ---- Clause and statement texts ----
    QString gFromClause;
    QString gSelectClause;
    QString gWhereClause;
    QString gGroupByClause;
    QString gOrderByClause;
    QString gHavingClause;
    QString gUpdateHead;
    QString gDeleteHead;
    QString gIntoHead;
    QString gAppendHead;
    QString gLastModifiedSQL;
    QString gExecutedSQL;
    QString gSavedSQL;
    QString gScratchSQL;
    QString gScratchSnapshotSQL;

    // ---- Designer and run state ----
    bool gUseUILanguage = false;
    int gLanguageOffset = 0;  // never set
    bool gDesignerUnloaded = false;
    bool gForcedClose = false;
    bool gShowSaveMsg = false;
    bool gSilentUnload = false;
    QString gQueryLoadError;
    // How the designer being loaded is shown: a modeless show returns to its caller at once, so
    // a failure of its load goes to the host (TVLUnloaded) without a message box that would
    // block the caller.
    bool gDesignerShownModal = true;
    // A query run is waiting for its statement, or for the user's answer before an action
    // statement runs: a control that ends meanwhile tells its host that the run was ended.
    bool gQueryRunWaiting = false;
    bool gOpenQueryRequested = false;
    bool gOpenQueryMode = false;
    QString gOpenQueryName;
    bool gRebuildUpdateGrid = false;
    bool gQueryExecuted = false;
    int gOpenedSQLCommand = 0;         // 0 on a new thread; -1 once a designer has unloaded
    int gOpenedDeleteTableIndex = -1;  // -1: no restored target pending
    int gOpenedAppendTableIndex = -1;  // -1: no restored target pending
    QString gOpenedMakeTableName;
    QString gQueryPath;
    QString gQueryFileTitle;
    int gScratchQueryCounter = 0;
    QString gEditMode;

    // ---- Values passed to and from the model dialogs ----
    QString gCalcEditExpression;
    QString gCalcEditAlias;
    int gCalcEditOutput = 0;
    bool gCalcEditOK = false;
    QString gCalcExpression;
    QString gCriteriaText;
    bool gCriteriaChanged = false;

    // ---- A criterion the criteria grid could not hold ----
    // A text typed into a cell of rsWhere (`in`) longer than the cell holds: while it stands no
    // statement is written, and `reason` says why (the status bar, the host's Execute). Set by the
    // grid; dropped when a criteria cell is next written or the criteria are reset, and void once
    // rsWhere is another recordset.
    struct RefusedCriteriaEntry {
        std::weak_ptr<Recordset> in;
        QString reason;
    };
    RefusedCriteriaEntry gRefusedCriteriaEntry;
    // Its reason while it stands for the current rsWhere; empty otherwise.
    QString refusedCriteriaEntry() const;

    // ---- Releases shared by several callers ----
    // Closes (ignoring a failure) and drops a recordset or connection reference.
    static void closeAndRelease(OnFirstUse<Recordset>& rs);
    static void closeAndRelease(OnFirstUse<Connection>& cn);
    static void closeAndRelease(RecordsetPtr& rs);

    // The designer window's unload (its only release list): the connection closed and released,
    // the catalogs, maps, model recordsets (all but rsAlias, closed first) and working
    // collections released, the function list emptied, the six clause texts and gExecutedSQL
    // cleared, a criterion the grid could not hold dropped, the opened-query values reset
    // (gOpenedSQLCommand -1) and gDesignerUnloaded True.
    // The bridge, the settings, rsAlias, the four statement heads, gLastModifiedSQL, gQueryPath,
    // gSavedSQL and gQueryLoadError stay (the unload hands the last one to the host afterwards).
    void releaseForDesignerUnload();

    // What the end of a control instance releases: the objects made for the host, the catalogs,
    // the connection, rsTablesSchema, rsScratchColumns, the bridge and the table and field lists.
    // (Closing an open designer is the control's own step.)
    void releaseForControlEnd();
};

// The calling thread's shared state.
DesignerGlobalDeclarations& G();

// The calling thread's shared state when it exists, without creating it; nullptr while it is
// being destroyed at the thread's end (destructors of shared objects use this).
DesignerGlobalDeclarations* peekG();

// Replaces the calling thread's shared state by a fresh one, as on a new thread (tests).
void resetDesignerGlobalDeclarations();

}  // namespace tvl
