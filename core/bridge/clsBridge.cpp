/*
 * Each Pass method first stores its arguments in the bridge's members and then emits its signal
 * with pointers to those members, so receivers read, and may change, the stored copies. Raise
 * methods emit at once with the caller's own variables. The destructor closes the three recordsets
 * the bridge still holds. GetSQL and GetAliasSQL read statement text through the designer hooks
 * and return "" when no designer is loaded or a hook is missing.
 */
#include "core/bridge/clsBridge.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/TranslateAliasSQL.h"

namespace tvl {

namespace {

// The argument is taken by value, so the caller's text is untouched. Only CR LF pairs become a
// blank, and a lone CR or LF stays: "SELECT a\r\nFROM t" becomes "SELECT a FROM t".
QString oneLine(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")); }

// Only a recordset that is not already closed gets a Close. The reference is dropped in every
// case, and a null pointer is simply reset.
void closeQuietly(RecordsetPtr& rs)
{
    if (rs && rs->State() != adStateClosed) (void)rs->Close();  // a failing close is skipped
    rs.reset();
}

}  // namespace

clsBridge::clsBridge(QObject* parent) : QObject(parent) {}

// Only the current members are closed here; clones handed out earlier were only released and stay
// open while a host holds them.
clsBridge::~clsBridge()
{
    closeQuietly(mResults);
    closeQuietly(mWhereValues);
    closeQuietly(mHavingValues);
}

void clsBridge::RaiseValueSearch(const QString& selectedTable, QString& selectedField,
                                 ValueCollectionPtr& valueCollection)
{
    emit ValueSearch(selectedTable, &selectedField, &valueCollection);
}

void clsBridge::PassSQLandResultRecordset(qint32 QueryErrorNumber, const QString& QueryError, const QString& sSQL,
                                          const RecordsetPtr& rsQuery, const RecordsetPtr& /*WhereRS*/,
                                          const RecordsetPtr& /*HavingRS*/)
{
    // The previous members are released, not closed: a host may still hold an earlier clone.
    mResults = Recordset::create();
    mWhereValues = Recordset::create();
    mHavingValues = Recordset::create();
    mSQL = oneLine(sSQL);
    mError = QueryError;
    mErrorNumber = QueryErrorNumber;
    // Only an open recordset is cloned. A null or closed rsQuery, or a failed clone, leaves the
    // empty, unopened recordset created above, so the host never receives a null pointer.
    if (rsQuery && rsQuery->State() == adStateOpen) {
        if (Result<RecordsetPtr> clone = rsQuery->Clone(); clone.isOk()) {
            mResults = clone.value();
            // A fresh clone stands on its first record; one step back puts it before it.
            // On an empty clone the move fails and is skipped.
            (void)mResults->MovePrevious();
        }
    }
    // The signal is emitted only after every member is set, so receivers see the number, text, SQL
    // and results of this one run together.
    raiseQueryComplete();
}

void clsBridge::raiseQueryComplete()
{
    emit QueryComplete(&mErrorNumber, &mError, &mSQL, &mResults, &mWhereValues, &mHavingValues);
}

void clsBridge::PassSavedQueryName(const QString& QueryName, const QString& SQL)
{
    mQueryName = QueryName;
    mSQL = SQL;
    raiseSaveQuery();
}

void clsBridge::raiseSaveQuery() { emit SaveQuery(&mQueryName, &mSQL); }

void clsBridge::PassDeleteQueryName(const QString& QueryName)
{
    mQueryName = QueryName;
    raiseDeleteQuery();
}

void clsBridge::PassViewName(const QString& vwName, const QString& vwAction)
{
    mViewName = vwName;
    mViewAction = vwAction;
    raiseUserViewCreated();
}

void clsBridge::raiseDeleteQuery() { emit DeleteQuery(&mQueryName); }

// Copies are made because the signal takes writable pointers; anything a receiver writes changes
// only these locals and never reaches the caller.
void clsBridge::PassConnectionComplete(qint32 ErrorNumber, const QString& ErrorDescription, const QString& ErrorSource)
{
    QString description = ErrorDescription;
    QString source = ErrorSource;
    emit ConnectionComplete(&ErrorNumber, &description, &source);
}

void clsBridge::CloseTVL(const QString& sLoadQueryError)
{
    mLoadError = sLoadQueryError;
    raiseTVLClosed();
}

void clsBridge::raiseTVLClosed() { emit TVLClosed(&mLoadError); }

void clsBridge::raiseUserViewCreated() { emit UserViewCreated(&mViewName, &mViewAction); }

void clsBridge::RaiseExportToExcel() { emit ExportToExcel(); }
void clsBridge::RaiseOpenQuery() { emit OpenQuery(); }
void clsBridge::RaiseBeforeQueryExecution() { emit BeforeQueryComplete(); }
void clsBridge::RaiseQueryUnload(qint16& Cancel, bool& QueryExecuted)
{
    emit TVLQueryUnloaded(&Cancel, &QueryExecuted);
}
void clsBridge::RaiseBeforeQuerySave() { emit BeforeQuerySave(); }
void clsBridge::RaiseBeforeQueryDelete() { emit BeforeQueryDelete(); }
void clsBridge::MessageRaise(const QString& Routine) { emit RaiseMessage(Routine); }
void clsBridge::SQLModified(QString& SQL) { emit SQLModify(&SQL); }

QString clsBridge::GetSQL() const
{
    const DesignerHooks& hooks = designerHooks();
    // Both hooks must be present before any text is asked for; a missing hook gives "" just as an
    // unloaded designer does.
    if (!IsDesignerLoaded() || !hooks.chosenStatementKind || !hooks.statementText) return QString();
    const std::optional<StatementKind> kind = hooks.chosenStatementKind();
    // None chosen, or a kind whose text is not offered (APPEND, MAKE TABLE): no text.
    if (!kind || !statementKindSyntax(*kind).textOffered) return QString();
    // The text is translated into database names first and only then put on one line.
    return oneLine(TranslateAliasSQL(G(), hooks.statementText(*kind), *kind));
}

QString clsBridge::GetAliasSQL() const
{
    const DesignerHooks& hooks = designerHooks();
    if (!IsDesignerLoaded() || !hooks.statementText) return QString();
    // The SELECT text is always used, whatever kind is chosen, and it is not translated, so
    // aliases stay as shown.
    return oneLine(hooks.statementText(StatementKind::Select));
}

void clsBridge::RaiseTableCreated(const QString& TableName) { emit TableCreated(TableName); }
void clsBridge::RaiseTableDropped(const QString& TableName) { emit TableDropped(TableName); }
void clsBridge::RaiseAddTable() { emit AddTable(); }

}  // namespace tvl
