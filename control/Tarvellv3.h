#pragma once
// The control Tarvellv3 as hosts see it. Hosts drive it through Qt's meta-object system only:
// every property below under its documented name and type, the persistence events
// (InitProperties, ReadProperties, WriteProperties) and the notification PropertyChanged.
//
// Each property keeps its value in this instance; setting one reports PropertyChanged(name)
// and marks the instance as changed (PropertiesChanged(), cleared by WriteProperties); a set that
// changes another property's value as well (the coupled pairs) reports that one too. A live
// property set while this control's designer is open reports PropertyChanged when it changed
// what the host reads, and leaves the stored value and the changed mark alone. A value a
// property cannot hold (a text longer than it takes, a number or Boolean that is not one) leaves
// it as it was and sets LastError...; a value taken clears them. The Boolean and whole-number
// properties are declared QVariant for the meta-object so that the control sees what the host
// passed (control/HostValues.h); they read back as bool and qint32. The
// designer reads only the thread's shared state (core/DesignerGlobalDeclarations.h), which takes
// the stored values when the bag is read, when the designer opens and, for the properties that
// say so below, at once.
//
// Kinds of property (see the comments in the list):
//   stored           keeps the value
//   writes g...      also writes the shared-state variable at once
//   read copies      reading first copies the stored value into its shared-state variable
//   coupled          TVLAllowTableSelection / TVLAllowJoinCreation, see their setters
//   hidden           design-time connection settings (not DESIGNABLE)
//   live             acts on the designer window while one is loaded on this thread
//                    (through the designer hooks of core/DesignerInstance.h); otherwise stored
//   read-only        objects and texts of the shared connection and catalog
//
// Objects handed to a host (the read-only object properties, QueryResults) are shared
// references (core/HostReference.h): they stay valid while the host keeps them, also after this
// control has ended, and at least as long as this control lives however the host read them (a
// plain QObject* or a QPointer included). The rows of QueryResults that no host shares close
// when the next run starts (Execute or Stop pressed) and when the designer closes.
//
// Help texts: each member that has one carries it as class information under the member's own
// name, read with metaObject()->classInfo(metaObject()->indexOfClassInfo("TVLAllowDistinct")).
// The block below is the one table of them.
//
// Threads: create and use on one user-interface thread. Not copyable.
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "control/ConnectionObject.h"
#include "control/RecordsetObject.h"
#include "control/Tarvellv3Settings.h"
#include "control/HostValues.h"
#include "control/PersistedKeys.h"
#include "control/clsMakeConnection.h"
#include "core/bridge/clsValueCollection.h"
#include "core/HostReference.h"
#include "core/clsCalcFieldFunctions.h"
#include "core/clsTableAndField.h"
#include "platform/data/Connection.h"
#include "platform/component/LiveObjects.h"
#include "platform/component/ObjectSafety.h"
#include "platform/component/PropertyBag.h"

namespace tvl {
class clsBridge;
}

namespace tvl::control {

class Tarvellv3 : public QWidget, public component::IObjectSafety {
    Q_OBJECT
    Q_INTERFACES(tvl::component::IObjectSafety)

    // ---- Help texts of the members, in the order of the interface ----
    Q_CLASSINFO("TVLCommandTimeout", "Sets value for connection command timeout. (Design-time only).")
    Q_CLASSINFO("ConnectionTimeout", "Sets value for Connection timeout. (Design-time only).")
    Q_CLASSINFO("TVLMakeConnection", "Bind TVL to Database based on MakeConnection arguments.")
    Q_CLASSINFO("TVLDisconnectConnection", "Disconnect active connection.")
    Q_CLASSINFO("TVLShowTarvell", "Launch Tarvell. (Please ensure that you make a connection either bound or unbound "
                                  "to TVL using TVLMakeConnection, prior to running this method).")
    Q_CLASSINFO("TVLAllowTableSelection", "Allow user to select tables.")
    Q_CLASSINFO("TVLAllowJoinCreation", "Allow user to build joins between selected table.")
    Q_CLASSINFO("TVLAllowFieldSelection", "Allow user to select the fields they wish to view in their query results.")
    Q_CLASSINFO("TVLShowQueryResults", "Show executed query results in grid.")
    Q_CLASSINFO("TVLAllowValueSearch", "Allow user to search for valid database values against the  connected "
                                       "database. (Only available in bound mode).")
    Q_CLASSINFO("TVLCreateQueryRecordset", "If set to True, the executed query will produce a populated recordset, "
                                           "handed to the host with QueryExecuted. If False, nothing is executed.")
    Q_CLASSINFO("TVLRunTimeControlIcon", "Change default form icon.")
    Q_CLASSINFO("TVLRunTimeControlCaption", "Change default form caption.")
    Q_CLASSINFO("TVLAllowGroupByOption", "Allow user to group fields.")
    Q_CLASSINFO("TVLAllowOrderByOption", "Allow user to order fields in query result.")
    Q_CLASSINFO("TVLAllowCalcFieldOption", "Allow user to build Calculated Fields.")
    Q_CLASSINFO("TVLEnableDataExportButton", "Enable export data results button.")
    Q_CLASSINFO("TVLAllowSaveDeleteQuery", "Allow user to save new query and delete saved queries.")
    Q_CLASSINFO("TVLAllowSQLReset", "Allows user to reset the SQL back to it's original state by removing all Query "
                                    "Criteria.")
    Q_CLASSINFO("TVLActiveConnectionString", "TVL Active Connection String.")
    Q_CLASSINFO("TVLModalForm", "Show TVL Form as  Modal (True/False). When modal, TVLShowTarvell returns once the "
                                "form has closed; the events fire meanwhile.")
    Q_CLASSINFO("TVLDateFormat", "Date format of date Field values. (Depends on Database).")
    Q_CLASSINFO("TVLDisableDefaultExportToExcel", "Disable built in data export to Excel function.")
    Q_CLASSINFO("TVLDateDelimeter", "Date delimeter required to wrap around date value. (Depends on Database)")
    Q_CLASSINFO("TVLLikeOperator", "Like operator. (Depends on Database)")
    Q_CLASSINFO("TVLJoinTypesSupported", "Restrict the join types available to the user")
    Q_CLASSINFO("TVLLeftFieldorTableSpaceChr", "Character to add if Field or Table contains a space")
    Q_CLASSINFO("TVLRightFieldorTableSpaceChr", "Character to add if Field or Table contains a space")
    Q_CLASSINFO("TVLDataExportBtnCaption", "Change data export query results button caption.")
    Q_CLASSINFO("TVLTablesAndFields", "Add and remove Tables and Fields.")
    Q_CLASSINFO("TVLCalcFieldFunctions", "Add and remove Database Functions to enable users to build Calculated "
                                         "Fields.")
    Q_CLASSINFO("TVLHelpFileLocation", "Location of applicable Help file: a local file the desktop opens, usually "
                                       "an HTML page.")
    Q_CLASSINFO("TVLEnableUserHelp", "Enable User Help. Makes help button visible/invisible")
    Q_CLASSINFO("TVLAllowOpenSavedQuery", "Allow user to open saved queries from within TVL. ")
    Q_CLASSINFO("TVLCloseTarvell", "Force TVL to close and indicate if Save msg should be shown to the user on "
                                   "closure.")
    Q_CLASSINFO("TVLAllowManualSQLEdit", "Allow user to edit by hand a copy of the SQL that TVL generates.")
    Q_CLASSINFO("TVLAllowDistinct", "Allow user to select Distinct SQL function")
    Q_CLASSINFO("TVLMinWindowOnQueryExecution", "Minimize TVL window on Query execution. ")
    Q_CLASSINFO("TVLFormTop", "Returns or sets the distance between the internal top edge of TVL form and the top "
                              "edge of its container.")
    Q_CLASSINFO("TVLFormLeft", "Returns or sets the distance between the internal left edge of TVL form and the left "
                               "edge of itscontainer.\r\n")
    Q_CLASSINFO("TVLFormSetFocus", "Moves the focus to the TVL form.")
    Q_CLASSINFO("TVLFormVisible", "Change TVL form visibility.")
    Q_CLASSINFO("TVLSQLWindowVisible", "Enable/disable TVL UI SQL Window.")
    Q_CLASSINFO("TVLIsLoaded", "Check if TVL UI is loaded")
    Q_CLASSINFO("TVLSaveQuery", "Force TVL to save user query.")
    Q_CLASSINFO("TVLOverrideQuerySaveDelete", "Override built-in Save and Delete Query functionality.")
    Q_CLASSINFO("TVLPromptUserSave", "Show/hide Save Query user prompt on TVL unload.")
    Q_CLASSINFO("TVLShowQueryProgress", "Enable or disable the query execution progress bar.")
    Q_CLASSINFO("TVLUIFont", "Font used by TVL User Interface")
    Q_CLASSINFO("TVLUITextRightToLeft", "Determines text display direction and control visual appearance on "
                                        "bidirectional system.")
    Q_CLASSINFO("TVLLanguageDatFileLocation", "Optional Property to set an alternative path to the language dat "
                                              "file. Default: TVLv3_UI.dat beside the control library.")
    Q_CLASSINFO("TVLUseAliasTablesAndFields", "Set control to use alias table and field names")
    Q_CLASSINFO("TVLGetQuerySQL", "Get current query SQL")
    Q_CLASSINFO("TVLGetAliasQuerySQL", "Get current alias query SQL")
    Q_CLASSINFO("TVLCriteriaValueMaxRecords", "Set the max records to return from a criteria value search")
    Q_CLASSINFO("TVLCriteriaValueSortAsc", "Criteria value sort order")
    // events
    Q_CLASSINFO("ExportData", "Event fires on the click event of the export data button.")
    Q_CLASSINFO("QueryExecuted", "Event fires after every query execution, also one that failed, ran nothing or "
                                 "was ended: ErrorNumber is 0 when the statement ran, or when the user declined "
                                 "an action statement or it had no rows to change.")
    Q_CLASSINFO("QuerySaved", "Event fires after a query has been saved by the user.")
    Q_CLASSINFO("QueryDeleted", "Event fires if a user has deleted a query.")
    Q_CLASSINFO("TVLUnloaded", "Event fires when TVL has unloaded; QueryLoadError says why a load failed.")
    Q_CLASSINFO("OpenSavedQuery", "Event fires when a user requests to open a saved query by clicking the open query "
                                  "button on the UI.")
    Q_CLASSINFO("BeforeQueryExecution", "Event fires on prior to Query execution.")
    Q_CLASSINFO("BeforeQuerySave", "Event fires when save query button has been clicked by the user in the UI.")
    Q_CLASSINFO("BeforeQueryDelete", "Event fires when delete query button has been clicked by the user in the UI.")
    Q_CLASSINFO("QueryModified", "Event fires whenever query SQL has been changed")

public:
    // Hosts may pass any 32-bit number where these are asked for: with a fixed type every such
    // number is a value of the enumeration, not undefined behaviour.
    enum TVLTableTypesEnum : qint32 { ttTablesOnly = 0, ttViewsOnly = 1, ttBoth = 2 };
    Q_ENUM(TVLTableTypesEnum)
    enum TVLTableQualifierEnum : qint32 { tqCatalogAndSchema = 0, tqSchemaOnly = 1, tqNone = 2 };
    Q_ENUM(TVLTableQualifierEnum)
    enum TVLJoinTypesEnum : qint32 { jtInnerOuterAndFullOuterJoin = 0, jtInnerAndOuterJoin = 1, jtInnerJoinOnly = 2 };
    Q_ENUM(TVLJoinTypesEnum)

private:
    // hidden; TVLConnectionString and TVLTableString also write gDesignConnectionString and
    // gDesignTableString at once (NewQuery's fallback)
    Q_PROPERTY(QString TVLConnectionString READ TVLConnectionString WRITE setTVLConnectionString DESIGNABLE false)
    Q_PROPERTY(QString TVLCommandType READ TVLCommandType WRITE setTVLCommandType DESIGNABLE false)
    Q_PROPERTY(QVariant TVLCommandTimeout READ hostTVLCommandTimeout WRITE setHostTVLCommandTimeout DESIGNABLE false)
    Q_PROPERTY(QString TVLTableString READ TVLTableString WRITE setTVLTableString DESIGNABLE false)
    Q_PROPERTY(QVariant ConnectionTimeout READ hostConnectionTimeout WRITE setHostConnectionTimeout DESIGNABLE false)
    // coupled
    Q_PROPERTY(QVariant TVLAllowTableSelection READ hostTVLAllowTableSelection WRITE setHostTVLAllowTableSelection)
    Q_PROPERTY(QVariant TVLAllowJoinCreation READ hostTVLAllowJoinCreation WRITE setHostTVLAllowJoinCreation)
    // stored
    Q_PROPERTY(QVariant TVLAllowFieldSelection READ hostTVLAllowFieldSelection WRITE setHostTVLAllowFieldSelection)
    Q_PROPERTY(QVariant TVLShowQueryResults READ hostTVLShowQueryResults WRITE setHostTVLShowQueryResults)  // live
    Q_PROPERTY(QVariant TVLAllowValueSearch READ hostTVLAllowValueSearch WRITE setHostTVLAllowValueSearch)
    Q_PROPERTY(
        QVariant TVLCreateQueryRecordset READ hostTVLCreateQueryRecordset WRITE setHostTVLCreateQueryRecordset)  // live
    // A QImage (null: an empty picture) or an invalid QVariant (no object); QPixmap and QIcon
    // are accepted and kept as a QImage.
    Q_PROPERTY(QVariant TVLRunTimeControlIcon READ TVLRunTimeControlIcon WRITE setTVLRunTimeControlIcon)
    Q_PROPERTY(QString TVLRunTimeControlCaption READ TVLRunTimeControlCaption WRITE setTVLRunTimeControlCaption)
    Q_PROPERTY(QVariant TVLAllowGroupByOption READ hostTVLAllowGroupByOption WRITE setHostTVLAllowGroupByOption)
    Q_PROPERTY(QVariant TVLAllowOrderByOption READ hostTVLAllowOrderByOption WRITE setHostTVLAllowOrderByOption)
    Q_PROPERTY(QVariant TVLAllowCalcFieldOption READ hostTVLAllowCalcFieldOption WRITE setHostTVLAllowCalcFieldOption)
    Q_PROPERTY(QVariant TVLEnableDataExportButton READ hostTVLEnableDataExportButton WRITE
                   setHostTVLEnableDataExportButton)  // live
    Q_PROPERTY(QVariant TVLAllowSaveDeleteQuery READ hostTVLAllowSaveDeleteQuery WRITE setHostTVLAllowSaveDeleteQuery)
    Q_PROPERTY(QVariant TVLAllowSQLReset READ hostTVLAllowSQLReset WRITE setHostTVLAllowSQLReset)
    Q_PROPERTY(QString TVLActiveConnectionString READ TVLActiveConnectionString)  // read-only
    Q_PROPERTY(QVariant TVLModalForm READ hostTVLModalForm WRITE setHostTVLModalForm)
    Q_PROPERTY(QString TVLDateFormat READ TVLDateFormat WRITE setTVLDateFormat)
    Q_PROPERTY(QVariant TVLDisableDefaultExportToExcel READ hostTVLDisableDefaultExportToExcel WRITE
                   setHostTVLDisableDefaultExportToExcel)  // live
    Q_PROPERTY(QString TVLDateDelimeter READ TVLDateDelimeter WRITE setTVLDateDelimeter)
    Q_PROPERTY(QString TVLLikeOperator READ TVLLikeOperator WRITE setTVLLikeOperator)
    Q_PROPERTY(TVLJoinTypesEnum TVLJoinTypesSupported READ TVLJoinTypesSupported WRITE setTVLJoinTypesSupported)
    // writes gLeftFieldorTableSpaceChr / gRightFieldorTableSpaceChr
    Q_PROPERTY(
        QString TVLLeftFieldorTableSpaceChr READ TVLLeftFieldorTableSpaceChr WRITE setTVLLeftFieldorTableSpaceChr)
    Q_PROPERTY(
        QString TVLRightFieldorTableSpaceChr READ TVLRightFieldorTableSpaceChr WRITE setTVLRightFieldorTableSpaceChr)
    Q_PROPERTY(QString TVLDataExportBtnCaption READ TVLDataExportBtnCaption WRITE setTVLDataExportBtnCaption)  // live
    // read-only objects, handed out as shared references (core/HostReference.h)
    Q_PROPERTY(QSharedPointer<tvl::clsTableAndField> TVLTablesAndFields READ TVLTablesAndFields)
    Q_PROPERTY(bool TVLIsLoaded READ TVLIsLoaded)  // Tarvellv3Methods.cpp
    // This control's connection maker (Tarvellv3Methods.cpp): the same object on every read; it
    // prepares the thread's shared state, falling back on this control's design-time connection.
    Q_PROPERTY(QSharedPointer<tvl::clsMakeConnection> TVLMakeConnection READ TVLMakeConnection)
    Q_PROPERTY(QSharedPointer<tvl::clsCalcFieldFunctions> TVLCalcFieldFunctions READ TVLCalcFieldFunctions)
    // Default: the start page of the help installed with the library. Empty: no help file.
    Q_PROPERTY(QString TVLHelpFileLocation READ TVLHelpFileLocation WRITE setTVLHelpFileLocation)
    Q_PROPERTY(QVariant TVLEnableUserHelp READ hostTVLEnableUserHelp WRITE setHostTVLEnableUserHelp)
    Q_PROPERTY(QVariant TVLAllowOpenSavedQuery READ hostTVLAllowOpenSavedQuery WRITE setHostTVLAllowOpenSavedQuery)
    Q_PROPERTY(QVariant TVLAllowManualSQLEdit READ hostTVLAllowManualSQLEdit WRITE setHostTVLAllowManualSQLEdit)
    Q_PROPERTY(QVariant TVLAllowDistinct READ hostTVLAllowDistinct WRITE setHostTVLAllowDistinct)
    // hidden
    Q_PROPERTY(QString TVLTableSchema READ TVLTableSchema WRITE setTVLTableSchema DESIGNABLE false)
    Q_PROPERTY(QString TVLCatalog READ TVLCatalog WRITE setTVLCatalog DESIGNABLE false)
    Q_PROPERTY(QVariant TVLTableQualifier READ hostTVLTableQualifier WRITE setHostTVLTableQualifier DESIGNABLE false)
    Q_PROPERTY(QVariant TVLChkSchema READ hostTVLChkSchema WRITE setHostTVLChkSchema DESIGNABLE false)
    Q_PROPERTY(QVariant TVLChkCatalog READ hostTVLChkCatalog WRITE setHostTVLChkCatalog DESIGNABLE false)
    // live
    Q_PROPERTY(QVariant TVLMinWindowOnQueryExecution READ hostTVLMinWindowOnQueryExecution WRITE
                   setHostTVLMinWindowOnQueryExecution)
    Q_PROPERTY(QVariant TVLFormTop READ hostTVLFormTop WRITE setHostTVLFormTop)
    Q_PROPERTY(QVariant TVLFormLeft READ hostTVLFormLeft WRITE setHostTVLFormLeft)
    Q_PROPERTY(QVariant TVLFormVisible READ hostTVLFormVisible WRITE setHostTVLFormVisible)
    Q_PROPERTY(QVariant TVLSQLWindowVisible READ hostTVLSQLWindowVisible WRITE setHostTVLSQLWindowVisible)
    Q_PROPERTY(
        QVariant TVLOverrideQuerySaveDelete READ hostTVLOverrideQuerySaveDelete WRITE setHostTVLOverrideQuerySaveDelete)
    // writes gPromptUserSave, gShowQueryProgress, gUIFont, gUITextRightToLeft
    Q_PROPERTY(QVariant TVLPromptUserSave READ hostTVLPromptUserSave WRITE setHostTVLPromptUserSave)
    Q_PROPERTY(QVariant TVLShowQueryProgress READ hostTVLShowQueryProgress WRITE setHostTVLShowQueryProgress)
    Q_PROPERTY(QFont TVLUIFont READ TVLUIFont WRITE setTVLUIFont)
    Q_PROPERTY(QVariant TVLUITextRightToLeft READ hostTVLUITextRightToLeft WRITE setHostTVLUITextRightToLeft)
    // writes and read copies. Empty: "TVLv3_UI.dat" beside the control library.
    Q_PROPERTY(QString TVLLanguageDatFileLocation READ TVLLanguageDatFileLocation WRITE setTVLLanguageDatFileLocation)
    // read-only: the shared connection itself
    Q_PROPERTY(QSharedPointer<tvl::ConnectionObject> TVLConnectionObject READ TVLConnectionObject)
    Q_PROPERTY(
        QVariant TVLUseAliasTablesAndFields READ hostTVLUseAliasTablesAndFields WRITE setHostTVLUseAliasTablesAndFields)
    Q_PROPERTY(
        QVariant TVLCriteriaValueMaxRecords READ hostTVLCriteriaValueMaxRecords WRITE setHostTVLCriteriaValueMaxRecords)
    Q_PROPERTY(QVariant TVLCriteriaValueSortAsc READ hostTVLCriteriaValueSortAsc WRITE setHostTVLCriteriaValueSortAsc)
    // read-only: the failure of the last method call (0 and "" when it succeeded)
    Q_PROPERTY(qint64 LastErrorNumber READ LastErrorNumber)
    Q_PROPERTY(QString LastErrorSource READ LastErrorSource)
    Q_PROPERTY(QString LastErrorDescription READ LastErrorDescription)

public:
    explicit Tarvellv3(QWidget* parent = nullptr);
    ~Tarvellv3() override;

    // ---- Persistence events ----
    // A new instance: every setting to its default; writes the two quoting characters of the
    // shared state and nothing else of it.
    Q_INVOKABLE void InitProperties();
    // An instance loaded from its bag; copies the settings the bag governs into the shared state.
    void ReadProperties(component::PropertyBag& PropBag);
    // Saves the stored values (never values shown by an open designer); clears PropertiesChanged.
    void WriteProperties(component::PropertyBag& PropBag);
    // The bag events for hosts that reach the control only through the meta-object system:
    // the argument is a QObject that implements component::PropertyBag (FilePropertyBag does).
    // They return false, doing nothing, when it is not one.
    Q_INVOKABLE bool ReadProperties(QObject* PropBag);
    Q_INVOKABLE bool WriteProperties(QObject* PropBag);
    // Keeps the control at its fixed size on the host's form, whatever size was asked for.
    void UserControl_Resize();

    // Whether a property changed since the last WriteProperties (the container saves then).
    Q_INVOKABLE bool PropertiesChanged() const { return changed_; }
    // The host's ambient font: the parent's font, else the application's.
    QFont ambientFont() const;

    // ---- Properties ----
    // Read back without its password; the control keeps the password in memory for connecting.
    QString TVLConnectionString() const;
    void setTVLConnectionString(const QString& v);
    QString TVLCommandType() const { return s_.TVLCommandType; }
    void setTVLCommandType(const QString& v);
    qint32 TVLCommandTimeout() const { return s_.TVLCommandTimeout; }
    void setTVLCommandTimeout(qint32 v);
    QString TVLTableString() const { return s_.TVLTableString; }
    void setTVLTableString(const QString& v);
    qint32 ConnectionTimeout() const { return s_.ConnectionTimeout; }
    void setConnectionTimeout(qint32 v);

    bool TVLAllowTableSelection() const { return s_.TVLAllowTableSelection; }
    void setTVLAllowTableSelection(bool v);
    bool TVLAllowJoinCreation() const { return s_.TVLAllowJoinCreation; }
    void setTVLAllowJoinCreation(bool v);
    bool TVLAllowFieldSelection() const { return s_.TVLAllowFieldSelection; }
    void setTVLAllowFieldSelection(bool v);
    bool TVLShowQueryResults() const;
    void setTVLShowQueryResults(bool v);
    bool TVLAllowValueSearch() const { return s_.TVLAllowValueSearch; }
    void setTVLAllowValueSearch(bool v);
    bool TVLCreateQueryRecordset() const;
    void setTVLCreateQueryRecordset(bool v);
    QVariant TVLRunTimeControlIcon() const { return s_.TVLRunTimeControlIcon; }
    void setTVLRunTimeControlIcon(const QVariant& v);
    QString TVLRunTimeControlCaption() const { return s_.TVLRunTimeControlCaption; }
    void setTVLRunTimeControlCaption(const QString& v);
    bool TVLAllowGroupByOption() const { return s_.TVLAllowGroupByOption; }
    void setTVLAllowGroupByOption(bool v);
    bool TVLAllowOrderByOption() const { return s_.TVLAllowOrderByOption; }
    void setTVLAllowOrderByOption(bool v);
    bool TVLAllowCalcFieldOption() const { return s_.TVLAllowCalcFieldOption; }
    void setTVLAllowCalcFieldOption(bool v);
    bool TVLEnableDataExportButton() const;
    void setTVLEnableDataExportButton(bool v);
    bool TVLAllowSaveDeleteQuery() const { return s_.TVLAllowSaveDeleteQuery; }
    void setTVLAllowSaveDeleteQuery(bool v);
    bool TVLAllowSQLReset() const { return s_.TVLAllowSQLReset; }
    void setTVLAllowSQLReset(bool v);
    QString TVLActiveConnectionString() const;
    // The thread's one catalog root: created on the first read, the same object afterwards
    // until a control instance ends. Shared by the thread's state and every host reference.
    QSharedPointer<clsTableAndField> TVLTablesAndFields() const;
    // A new object on every read, all over the thread's one function list; it lives as long as
    // the host keeps it.
    QSharedPointer<clsCalcFieldFunctions> TVLCalcFieldFunctions();
    // The shared connection itself (a closed, empty one when none was made yet), the same object
    // for every read while the thread keeps that connection.
    QSharedPointer<ConnectionObject> TVLConnectionObject() const;
    bool TVLModalForm() const { return s_.TVLModalForm; }
    void setTVLModalForm(bool v);
    QString TVLDateFormat() const { return s_.TVLDateFormat; }
    void setTVLDateFormat(const QString& v);
    bool TVLDisableDefaultExportToExcel() const;
    void setTVLDisableDefaultExportToExcel(bool v);
    QString TVLDateDelimeter() const { return s_.TVLDateDelimeter; }
    void setTVLDateDelimeter(const QString& v);
    QString TVLLikeOperator() const { return s_.TVLLikeOperator; }
    void setTVLLikeOperator(const QString& v);
    // Any 32-bit value is kept, also outside the enumeration.
    TVLJoinTypesEnum TVLJoinTypesSupported() const { return TVLJoinTypesEnum(s_.TVLJoinTypesSupported); }
    void setTVLJoinTypesSupported(TVLJoinTypesEnum v);
    QString TVLLeftFieldorTableSpaceChr() const { return s_.TVLLeftFieldorTableSpaceChr; }
    void setTVLLeftFieldorTableSpaceChr(const QString& v);
    QString TVLRightFieldorTableSpaceChr() const { return s_.TVLRightFieldorTableSpaceChr; }
    void setTVLRightFieldorTableSpaceChr(const QString& v);
    QString TVLDataExportBtnCaption() const;
    void setTVLDataExportBtnCaption(const QString& v);
    QString TVLHelpFileLocation() const { return s_.TVLHelpFileLocation; }
    void setTVLHelpFileLocation(const QString& v);
    bool TVLEnableUserHelp() const { return s_.TVLEnableUserHelp; }
    void setTVLEnableUserHelp(bool v);
    bool TVLAllowOpenSavedQuery() const { return s_.TVLAllowOpenSavedQuery; }
    void setTVLAllowOpenSavedQuery(bool v);
    bool TVLAllowManualSQLEdit() const { return s_.TVLAllowManualSQLEdit; }
    void setTVLAllowManualSQLEdit(bool v);
    bool TVLAllowDistinct() const { return s_.TVLAllowDistinct; }
    void setTVLAllowDistinct(bool v);
    QString TVLTableSchema() const { return s_.TVLTableSchema; }
    void setTVLTableSchema(const QString& v);
    QString TVLCatalog() const { return s_.TVLCatalog; }
    void setTVLCatalog(const QString& v);
    qint32 TVLTableQualifier() const { return s_.TVLTableQualifier; }
    void setTVLTableQualifier(qint32 v);
    qint32 TVLChkSchema() const { return s_.TVLChkSchema; }
    void setTVLChkSchema(qint32 v);
    qint32 TVLChkCatalog() const { return s_.TVLChkCatalog; }
    void setTVLChkCatalog(qint32 v);
    bool TVLMinWindowOnQueryExecution() const;
    void setTVLMinWindowOnQueryExecution(bool v);
    qint32 TVLFormTop() const;
    void setTVLFormTop(qint32 v);
    qint32 TVLFormLeft() const;
    void setTVLFormLeft(qint32 v);
    // Gives the focus to an open designer window; does nothing while none is loaded.
    Q_INVOKABLE void TVLFormSetFocus();
    bool TVLFormVisible() const;
    void setTVLFormVisible(bool v);
    bool TVLSQLWindowVisible() const { return s_.TVLSQLWindowVisible; }
    void setTVLSQLWindowVisible(bool v);
    bool TVLOverrideQuerySaveDelete() const { return s_.TVLOverrideQuerySaveDelete; }
    void setTVLOverrideQuerySaveDelete(bool v);
    bool TVLPromptUserSave() const { return s_.TVLPromptUserSave; }
    void setTVLPromptUserSave(bool v);
    bool TVLShowQueryProgress() const { return s_.TVLShowQueryProgress; }
    void setTVLShowQueryProgress(bool v);
    QFont TVLUIFont() const { return s_.TVLUIFont; }
    void setTVLUIFont(const QFont& v);
    bool TVLUITextRightToLeft() const { return s_.TVLUITextRightToLeft; }
    void setTVLUITextRightToLeft(bool v);
    // Read copies: reading writes the stored value into the shared state, so these are not const.
    QString TVLLanguageDatFileLocation();
    void setTVLLanguageDatFileLocation(const QString& v);
    bool TVLUseAliasTablesAndFields();
    void setTVLUseAliasTablesAndFields(bool v);
    qint32 TVLCriteriaValueMaxRecords();
    void setTVLCriteriaValueMaxRecords(qint32 v);
    bool TVLCriteriaValueSortAsc();
    void setTVLCriteriaValueSortAsc(bool v);

    // The stored settings as they stand (tests, the designer's start).
    const Tarvellv3Settings& settings() const { return s_; }

    // ---- Safety answers (IObjectSafety) ----
    component::HResult GetInterfaceSafetyOptions(const QUuid* riid, quint32* supported, quint32* enabled) override;
    component::HResult SetInterfaceSafetyOptions(const QUuid* riid, quint32 optionSetMask,
                                                 quint32 enabledOptions) override;

    // ---- Methods: opening and closing the designer (Tarvellv3Methods.cpp) ----
    Q_INVOKABLE void TVLDisconnectConnection();
    Q_INVOKABLE void TVLShowTarvell();
    Q_INVOKABLE void TVLCloseTarvell(bool ShowSaveMsg);
    Q_INVOKABLE void TVLExportResultsToExcel();
    Q_INVOKABLE void TVLDeleteQuery(const QString& QueryName = QString());
    Q_INVOKABLE void TVLSaveQuery(bool UserDialog = true, const QString& QueryName = QString());
    Q_INVOKABLE QString TVLGetQuerySQL();
    Q_INVOKABLE QString TVLGetAliasQuerySQL();
    bool TVLIsLoaded() const;
    QSharedPointer<clsMakeConnection> TVLMakeConnection() const;
    qint64 LastErrorNumber() const { return lastError_.failed() ? lastError_.number() : 0; }
    QString LastErrorSource() const { return lastError_.failed() ? lastError_.source() : QString(); }
    QString LastErrorDescription() const { return lastError_.failed() ? lastError_.description() : QString(); }
    // The end of this instance (run by the destructor): releases the thread's shared connection,
    // catalogs and bridge and closes a loaded designer silently, whoever opened it.
    void UserControl_Terminate();
    // The bridge whose events this instance relays (null when it holds none).
    const std::shared_ptr<tvl::clsBridge>& bridge() const { return oclsBridge2; }

signals:
    // The container's change notification: the property's own name.
    void PropertyChanged(const QString& PropertyName);

    // ---- Events, relayed synchronously from the bridge. A pointer parameter is by reference:
    // what the host writes through it during the emission reaches the designer. ----
    void ExportData();
    // QueryResults: a tvl::RecordsetObject over a clone standing before its first record, or
    // over an empty unopened recordset. A shared reference: it stays valid while the host keeps
    // it, also after this control has ended (its rows are closed once the bridge that handed it
    // out has ended), and while this control lives when the host keeps only its plain pointer
    // (its rows then close when the next run starts or the designer closes).
    void QueryExecuted(qint32* ErrorNumber, QString* Error, QString* SQL, QSharedPointer<QObject> QueryResults);
    // After an opened saved query connected, failed to, or had its stored connection refused.
    void ConnectionComplete(qint32* ErrorNumber, QString* ErrorDescription, QString* ErrorSource);
    void QuerySaved(QString* QueryName, QString* SQL);
    void QueryDeleted(QString* QueryName);
    void TVLUnloaded(QString* QueryLoadError);
    void TVLQueryUnload(qint16* Cancel, bool* QueryExecuted);
    void OpenSavedQuery();
    void BeforeQueryExecution();
    void BeforeQuerySave();
    void BeforeQueryDelete();
    void QueryModified(QString* SQL);
    // *ValueCollection may be replaced by another collection (its values are taken over) or
    // set to null (no host values).
    void SearchFieldValueCriteria(const QString& SelectedTable, QString* SelectedField,
                                  tvl::clsValueCollection** ValueCollection);
    void TableCreated(QString* TableName);
    void TableDropped(QString* TableName);
    void AddTable();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The Boolean and whole-number properties, as the meta-object reaches them (see
    // control/HostValues.h): each reads as its own type and takes only a value that is one.
    TVL_HOST_RANGED(TVLCommandTimeout)
    TVL_HOST_RANGED(ConnectionTimeout)
    TVL_HOST_VALUE(bool, TVLAllowTableSelection)
    TVL_HOST_VALUE(bool, TVLAllowJoinCreation)
    TVL_HOST_VALUE(bool, TVLAllowFieldSelection)
    TVL_HOST_VALUE(bool, TVLShowQueryResults)
    TVL_HOST_VALUE(bool, TVLAllowValueSearch)
    TVL_HOST_VALUE(bool, TVLCreateQueryRecordset)
    TVL_HOST_VALUE(bool, TVLAllowGroupByOption)
    TVL_HOST_VALUE(bool, TVLAllowOrderByOption)
    TVL_HOST_VALUE(bool, TVLAllowCalcFieldOption)
    TVL_HOST_VALUE(bool, TVLEnableDataExportButton)
    TVL_HOST_VALUE(bool, TVLAllowSaveDeleteQuery)
    TVL_HOST_VALUE(bool, TVLAllowSQLReset)
    TVL_HOST_VALUE(bool, TVLModalForm)
    TVL_HOST_VALUE(bool, TVLDisableDefaultExportToExcel)
    TVL_HOST_VALUE(bool, TVLEnableUserHelp)
    TVL_HOST_VALUE(bool, TVLAllowOpenSavedQuery)
    TVL_HOST_VALUE(bool, TVLAllowManualSQLEdit)
    TVL_HOST_VALUE(bool, TVLAllowDistinct)
    TVL_HOST_RANGED(TVLTableQualifier)
    TVL_HOST_RANGED(TVLChkSchema)
    TVL_HOST_RANGED(TVLChkCatalog)
    TVL_HOST_VALUE(bool, TVLMinWindowOnQueryExecution)
    TVL_HOST_VALUE(qint32, TVLFormTop)
    TVL_HOST_VALUE(qint32, TVLFormLeft)
    TVL_HOST_VALUE(bool, TVLFormVisible)
    TVL_HOST_VALUE(bool, TVLSQLWindowVisible)
    TVL_HOST_VALUE(bool, TVLOverrideQuerySaveDelete)
    TVL_HOST_VALUE(bool, TVLPromptUserSave)
    TVL_HOST_VALUE(bool, TVLShowQueryProgress)
    TVL_HOST_VALUE(bool, TVLUITextRightToLeft)
    TVL_HOST_VALUE(bool, TVLUseAliasTablesAndFields)
    TVL_HOST_RANGED(TVLCriteriaValueMaxRecords)
    TVL_HOST_VALUE(bool, TVLCriteriaValueSortAsc)

    void notifyChanged(const char* name);
    // A live set on this control's open designer: runs the change, then tells the host of each
    // property whose value, as the host reads it, the change altered. The stored values stay as
    // they were (nothing new to save), so the instance is not marked as changed.
    void changeLive(std::initializer_list<const char*> properties, const std::function<void()>& change);
    template <class T>
    void store(T& member, const T& value, const char* name)
    {
        member = value;
        notifyChanged(name);
    }
    // A stored property the shared state keeps a copy of: a write stores and copies; a read
    // refreshes the copy from the stored value.
    template <class T, class Copy>
    void storeCopied(T& member, const T& value, const char* name, Copy& copy)
    {
        store(member, value, name);
        if (mayWriteShared()) copy = value;
    }
    template <class T, class Copy>
    T readCopied(const T& member, Copy& copy) const
    {
        if (mayWriteShared()) copy = member;
        return member;
    }

    // A host's write of a Boolean or whole-number property: a value that is one goes to the typed
    // setter and clears LastError...; any other (1e300 for a number, "nope" for a Boolean, no
    // value at all) leaves the property as it was, and LastError... say why.
    template <class T>
    void setHostValue(const char* name, const QVariant& v, void (Tarvellv3::*set)(T),
                      std::optional<WholeRange> range = std::nullopt)
    {
        const std::optional<T> typed = HostValueOf<T>(v);
        if (!typed) {
            lastError_ = HostValueRefused(name, v, HostValueKind<T>());
            return;
        }
        if constexpr (std::is_same_v<T, qint32>) {
            if (range && !range->holds(*typed)) {
                lastError_ = HostValueOutOfRange(name, *typed, *range);
                return;
            }
        }
        lastError_ = Status();
        (this->*set)(*typed);
    }

    // Designer start: the settings copy and the bridge's handlers (Tarvellv3Methods.cpp).
    void CopySettingsToGlobals();
    // One designer is open per thread. The control that opened it (whose bridge is the
    // thread's) owns it; another control's methods that would act on it fail instead, with
    // the reason in LastError..., and its properties keep their values without reaching the
    // shared state until that designer has closed.
    bool ownsOpenDesigner() const;
    bool anotherDesignerOpen() const;
    bool mayWriteShared() const { return !anotherDesignerOpen(); }
    // The loaded designer window when this control owns it, else null.
    QWidget* ownDesigner() const;
    // Clears the last failure; records and answers true when another control's designer is open.
    bool refuseForAnotherDesigner(const char* method);
    // Of the last method call, of the last set of a text property (too long, or for a text that
    // goes into SQL not well-formed), or of a bag read that found a text that is not well-formed.
    tvl::Status lastError_;
    bool takesText(const QString& v, const char* name);
    bool takesSqlText(const QString& v, const char* name);
    void setBridge(std::shared_ptr<tvl::clsBridge> bridge);
    // Closes the rows of the results handed out that no host shares (the bridge's own hold on
    // the last results aside).
    void closeUnsharedResults();
    void oclsBridge2_AddTable();
    void oclsBridge2_TVLClosed(QString* loadError);
    void oclsBridge2_ConnectionComplete(qint32* errorNumber, QString* errorDescription, QString* errorSource);
    void oclsBridge2_TVLQueryUnloaded(qint16* Cancel, bool* QueryExecuted);
    void oclsBridge2_BeforeQueryComplete();
    void oclsBridge2_BeforeQueryDelete();
    void oclsBridge2_BeforeQuerySave();
    void oclsBridge2_DeleteQuery(QString* queryName);
    void oclsBridge2_ExportToExcel();
    void oclsBridge2_OpenQuery();
    void oclsBridge2_QueryComplete(qint32* errorNumber, QString* errorText, QString* sql, tvl::RecordsetPtr* results,
                                   tvl::RecordsetPtr* whereValues, tvl::RecordsetPtr* havingValues);
    void oclsBridge2_SaveQuery(QString* queryName, QString* sql);
    void oclsBridge2_SQLModify(QString* sql);
    void oclsBridge2_TableCreated(const QString& tableName);
    void oclsBridge2_TableDropped(const QString& tableName);
    void oclsBridge2_ValueSearch(const QString& selectedTable, QString* selectedField,
                                 std::shared_ptr<tvl::clsValueCollection>* valueCollection);

    // Keeps what the thread hands out to hosts while this control lives.
    LentObjectsHold lent_;
    // The results handed out with QueryExecuted, whose rows close once no host shares them.
    std::vector<std::weak_ptr<RecordsetObject>> lentResults_;
    std::shared_ptr<tvl::clsBridge> oclsBridge2;
    std::shared_ptr<clsMakeConnection> maker_;
    Tarvellv3Settings s_;
    bool changed_ = false;
    bool resizing_ = false;
    // While the host handles TVLQueryUnload, and whether its handler called TVLCloseTarvell: that
    // close is the one under way, which then goes on without asking the host again.
    bool inQueryUnload_ = false;
    bool closeAskedInQueryUnload_ = false;
    component::LiveObjectToken token_;
};

}  // namespace tvl::control
