#pragma once
// The event bridge: the one object through which the designer window, its dialogs and the
// saved-query store notify the host. It is kept in gBridge; the control that opened the
// designer holds the same bridge, relays its events as its own (Tarvellv3's signals) and reads
// the current SQL through it. TVLShowTarvell makes a new bridge for every designer.
//
// Delivery: every Raise/Pass method emits its signal synchronously and returns after the
// control's handler, and with it the host's, has finished. Receivers connect with
// Qt::DirectConnection. A bridge that no control holds any more (replaced or released) raises
// its events to nobody.
//
// By-reference parameters: a signal parameter that is a pointer points at the bridge's own
// member or at the caller's variable; a receiver that writes through it changes that member or
// variable (Cancel / QueryExecuted of the close check, the selected field and the value
// collection of a value search, the SQL of SQLModify). Pointers are valid during the emission
// only.
//
// Results: PassSQLandResultRecordset hands out a clone of the run's results standing before its
// first record, or an empty, unopened recordset when the run left none, never nothing. The bridge
// closes the results it holds when it ends (the last clone a host received); earlier clones
// were only released and stay open while somebody holds them.
//
// Threads: user-interface thread only, like the shared state.
#include "core/bridge/clsValueCollection.h"
#include "platform/data/Recordset.h"

#include <QObject>
#include <QString>
#include <memory>

namespace tvl {

using ValueCollectionPtr = std::shared_ptr<clsValueCollection>;

class clsBridge : public QObject {
    Q_OBJECT

public:
    explicit clsBridge(QObject* parent = nullptr);
    ~clsBridge() override;  // Class_Terminate: closes the results, WHERE and HAVING members

    // ---- Operations, in the order of the method table ----

    // Raises ValueSearch with the arguments themselves: the receiver may assign selectedField
    // and replace or clear *valueCollection (null afterwards means an empty collection).
    void RaiseValueSearch(const QString& selectedTable, QString& selectedField, ValueCollectionPtr& valueCollection);

    // After every run, refused run or failure: stores the SQL on one line (every CR LF pair a
    // blank), the error text and number, a clone of rsQuery before its first record (an empty,
    // unopened recordset when rsQuery is not an open recordset) and two empty WHERE / HAVING
    // recordsets, then raises QueryComplete with those members. WhereRS / HavingRS are not read.
    void PassSQLandResultRecordset(qint32 QueryErrorNumber, const QString& QueryError, const QString& sSQL,
                                   const RecordsetPtr& rsQuery, const RecordsetPtr& WhereRS = {},
                                   const RecordsetPtr& HavingRS = {});

    // Stores the name and SQL of a save, raises SaveQuery with the stored copies.
    void PassSavedQueryName(const QString& QueryName, const QString& SQL);
    // Stores the name of a delete, raises DeleteQuery with the stored copy.
    void PassDeleteQueryName(const QString& QueryName);
    // Stores a view notice, raises UserViewCreated (which no control relays).
    void PassViewName(const QString& vwName, const QString& vwAction);
    // Called by an open of a saved query once it has connected to the stored database (or the
    // host's alternative), failed to, or refused the stored connection string: raises
    // ConnectionComplete with copies (0 and empty texts when it connected).
    void PassConnectionComplete(qint32 ErrorNumber, const QString& ErrorDescription, const QString& ErrorSource);
    // Called by the designer's unload: stores the load error, raises TVLClosed.
    void CloseTVL(const QString& sLoadQueryError);

    void RaiseExportToExcel();         // ExportToExcel
    void RaiseOpenQuery();             // OpenQuery
    void RaiseBeforeQueryExecution();  // BeforeQueryComplete
    // The designer's close check: the receiver may set Cancel (non-zero keeps the designer
    // open) and QueryExecuted.
    void RaiseQueryUnload(qint16& Cancel, bool& QueryExecuted);
    void RaiseBeforeQuerySave();                // BeforeQuerySave
    void RaiseBeforeQueryDelete();              // BeforeQueryDelete
    void MessageRaise(const QString& Routine);  // RaiseMessage (nobody relays it)
    // A statement assembler's new text; the receiver may change it.
    void SQLModified(QString& SQL);

    // The selected statement (SELECT, UPDATE or DELETE) of the loaded designer, rewritten into
    // database names (TranslateAliasSQL, whatever alias mode is) and on one line; "" for APPEND
    // and MAKE TABLE, and when no designer is loaded.
    QString GetSQL() const;
    // The SELECT text as the designer shows it, on one line; "" when no designer is loaded.
    QString GetAliasSQL() const;

    void RaiseTableCreated(const QString& TableName);  // TableCreated
    void RaiseTableDropped(const QString& TableName);  // TableDropped
    void RaiseAddTable();                              // AddTable

    // ---- Members, readable for tests and the control ----
    const QString& sqlText() const { return mSQL; }
    const QString& queryName() const { return mQueryName; }
    const QString& viewName() const { return mViewName; }
    const QString& viewAction() const { return mViewAction; }
    const RecordsetPtr& results() const { return mResults; }
    const RecordsetPtr& whereValues() const { return mWhereValues; }
    const RecordsetPtr& havingValues() const { return mHavingValues; }
    const QString& errorText() const { return mError; }
    qint32 errorNumber() const { return mErrorNumber; }
    const QString& loadError() const { return mLoadError; }

signals:
    // ---- Events, in declaration order ----
    void BeforeQueryComplete();
    void QueryComplete(qint32* errorNumber, QString* errorText, QString* sql, tvl::RecordsetPtr* results,
                       tvl::RecordsetPtr* whereValues, tvl::RecordsetPtr* havingValues);
    void SaveQuery(QString* queryName, QString* sql);
    void DeleteQuery(QString* queryName);
    void TVLClosed(QString* loadError);
    void ConnectionComplete(qint32* errorNumber, QString* errorDescription, QString* errorSource);
    void UserViewCreated(QString* viewName, QString* viewAction);
    void ExportToExcel();
    void OpenQuery();
    void TVLQueryUnloaded(qint16* Cancel, bool* QueryExecuted);
    void BeforeQuerySave();
    void BeforeQueryDelete();
    void RaiseMessage(const QString& routine);
    void SQLModify(QString* sql);
    void ValueSearch(const QString& selectedTable, QString* selectedField, tvl::ValueCollectionPtr* valueCollection);
    void TableCreated(const QString& tableName);
    void TableDropped(const QString& tableName);
    void AddTable();

private:
    void raiseQueryComplete();
    void raiseSaveQuery();
    void raiseDeleteQuery();
    void raiseTVLClosed();
    void raiseUserViewCreated();

    QString mSQL;
    QString mQueryName;
    QString mViewName;
    QString mViewAction;
    RecordsetPtr mResults;
    RecordsetPtr mWhereValues;
    RecordsetPtr mHavingValues;
    QString mError;
    qint32 mErrorNumber = 0;
    QString mLoadError;
};

}  // namespace tvl
