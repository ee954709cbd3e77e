#pragma once
// The connection maker: how a host chooses the control's mode before it opens the designer.
//   bound mode        NewQuery: the control opens the thread's shared connection and fills the
//                     table catalog (from the database's tables, or from the design-time table
//                     string);
//   saved-query mode  OpenQuery: the next designer loads a saved query;
//   unbound mode      nothing here: the host fills the catalogs through TVLTablesAndFields.
// Both only prepare the thread's shared state; the designer reads it when TVLShowTarvell opens
// it. While a designer is loaded they change nothing. The later call wins: a NewQuery after
// OpenQuery connects, and the saved query is not opened. NewQuery without a connection string,
// on a control without a design-time connection, is refused (5) and changes nothing. A NewQuery
// that fails changes nothing either (control/BindingSnapshot.h): the connection and tables it
// had stay, and so does a saved query OpenQuery prepared.
//
// Errors (see clsAutomationBase.h): the automation face records the failure of the call in
// LastErrorNumber / LastErrorSource / LastErrorDescription; the C++ face returns it. NewQuery's
// failures carry the source "TVLMakeConnection" and the failure's number and description;
// an empty tables rowset (3021) has the description "Unable to establish Database Tables." CR LF
// "Please check your Connection Properties and try again.". OpenQuery's carry
// "TVLMakeDBConnection".
//
// Each control hands out a maker of its own through its TVLMakeConnection property: what the
// maker prepares is the thread's one shared state, but the design-time connection NewQuery falls
// back on is its control's. The thread's own maker (gMakeConnection, which the library's tools
// and tests use) falls back on gDesignConnectionString and gDesignTableString, the values a
// control set last.
#include "core/clsAutomationBase.h"

#include <QString>
#include <QVariantMap>
#include <functional>

namespace tvl {

class clsMakeConnection : public clsAutomationBase {
    Q_OBJECT

public:
    // Hosts may pass any 32-bit number where these are asked for: with a fixed type every such
    // number is a value of the enumeration, not undefined behaviour.
    enum TVLTableTypesEnum : qint32 { ttTablesOnly = 0, ttViewsOnly = 1, ttBoth = 2 };
    Q_ENUM(TVLTableTypesEnum)
    enum TVLTableQualifierEnum : qint32 { tqCatalogAndSchema = 0, tqSchemaOnly = 1, tqNone = 2 };
    Q_ENUM(TVLTableQualifierEnum)

    // The arguments of NewQuery with their defaults.
    struct NewQueryArgs {
        QString ConnectionString;
        QString UserName;
        QString Password;
        qint32 ConnectTimeout = 60;
        qint32 CommandTimeout = 60;
        qint32 TableTypes = ttBoth;
        bool AutoPopulateTableCollection = false;
        bool RemoveSystemTables = true;
        qint32 MaxRecords = 0;
        QString TableCatalog;
        QString TableSchema;
        qint32 TableQualifier = tqCatalogAndSchema;
    };

    // The design-time connection NewQuery falls back on when it is given no connection string.
    struct DesignTime {
        QString connectionString;
        QString tableString;
    };

    explicit clsMakeConnection(QObject* parent = nullptr);
    // Where this maker reads its design-time connection, at each NewQuery (a control's maker reads
    // its control's); a maker given none reads the shared state's.
    void setDesignTimeSource(std::function<DesignTime()> source) { designTime_ = std::move(source); }

    // ---- automation face ----
    // AltConnection, by reference: the connection string a saved query reconnects with instead
    // of its own (none when null or empty). The host's variable holds what the call leaves in it;
    // OpenQuery only reads it.
    Q_INVOKABLE void OpenQuery(const QString& QueryName = QString(), QString* AltConnection = nullptr);
    // The same for a host that passes the connection string as a value.
    Q_INVOKABLE void OpenQuery(const QString& QueryName, const QString& AltConnection);
    Q_INVOKABLE void NewQuery(const QString& ConnectionString = QString(), const QString& UserName = QString(),
                              const QString& Password = QString(), qint32 ConnectTimeout = 60,
                              qint32 CommandTimeout = 60, qint32 TableTypes = ttBoth,
                              bool AutoPopulateTableCollection = false, bool RemoveSystemTables = true,
                              qint32 MaxRecords = 0, const QString& TableCatalog = QString(),
                              const QString& TableSchema = QString(), qint32 TableQualifier = tqCatalogAndSchema);
    // The same with named arguments (the keys are the argument names above; absent keys take
    // their defaults), for hosts whose meta-object calls cannot pass all twelve.
    Q_INVOKABLE void NewQuery(const QVariantMap& Arguments);

    // ---- C++ face ----
    Status tryOpenQuery(const QString& QueryName = QString(), const QString& AltConnection = QString());
    Status tryNewQuery(const NewQueryArgs& args);
    // The named arguments; 3001 for a name that is no argument of NewQuery, or a value that is not
    // of its argument's kind (a list, a text that is no number, ...).
    static Result<NewQueryArgs> argsFromMap(const QVariantMap& arguments);

    // ---- the two fillers (library-internal; their failures end NewQuery) ----
    // Adds the rows of rsTablesSchema that TableTypes and RemoveSystemTables select to gTables
    // (which is not emptied first), then selects every catalog table.
    static Status FillTablesFromSchema(qint32 TableTypes, bool RemoveSystemTables);
    // Replaces gTables by the entries of a design-time table string (";"-separated; each
    // table, schema.table or catalog.schema.table), then selects every catalog table. An empty
    // string leaves the catalog empty and the selection as it was.
    static Status FillTablesFromTableString(const QString& tableString);

private:
    DesignTime designTime() const;
    // NewQuery's steps after its checks; a failure ends them where it happened.
    Status bind(const NewQueryArgs& a, const DesignTime& design);

    std::function<DesignTime()> designTime_;
};

}  // namespace tvl
