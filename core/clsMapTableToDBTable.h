#pragma once
// The alias table map: which database table stands behind each alias table name a host shows
// its users. Rows (TableName, DBTableName), both text of at most 255 characters, in the order
// added; the same alias may be added twice. The recordset's layout is also a saved-query part,
// so its columns never change.
//
// Hosts obtain the thread's instance (gTableMap) through clsTableAndField.
// See clsAutomationBase.h for the two faces (try... members and the automation surface).
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsAutomationBase.h"

namespace tvl {

class clsMapTableToDBTable : public clsAutomationBase {
    Q_OBJECT
public:
    enum TableMapRejectReason {
        trAleadyExists = 0,
        trConnection = 1,
        trTableDoesNotExist = 2,
        trTableNotInCollection = 3,
    };
    Q_ENUM(TableMapRejectReason)

    enum : int { colTableName = 0, colDBTableName = 1 };

    clsMapTableToDBTable();
    ~clsMapTableToDBTable() override;

    // ---- automation face ----
    Q_INVOKABLE void Add(const QString& TableName, const QString& DBTableName, const QString& DBTableSchema = QString(),
                         const QString& DBTableCatalog = QString());
    Q_INVOKABLE void Remove(const QString& TableName);
    Q_INVOKABLE void RemoveAll();
    Q_INVOKABLE int Count();
    Q_INVOKABLE QString Item(int Index);

    // ---- C++ face ----
    // A value longer than 255 characters (after quoting and qualification) fails; the map is unchanged.
    Status tryAdd(const QString& TableName, const QString& DBTableName, const QString& DBTableSchema = QString(),
                  const QString& DBTableCatalog = QString());
    // Fails with 1002 when no row matched.
    Status tryRemove(const QString& TableName);
    Status tryRemoveAll();
    // 0-based alias name; 1003 outside the rows (an empty map answers "" for 0 or below).
    Result<QString> tryItem(int Index);

    // ---- for the library's own code ----
    // The live recordset (callers clone it before walking or keeping it).
    RecordsetPtr MapRecordset() const { return rsAliasTables; }
    // Adopts a recordset as it is (a saved query's map part); the old one is closed.
    void SetMapRecordset(const RecordsetPtr& rs);
    // The database table for an alias table name (ignoring case), or "" when not mapped.
    QString DBTableOf(const QString& aliasTableName) const;
    // The alias table name for a stored database table name (ignoring case), or "".
    QString AliasTableOf(const QString& dbTableName) const;

private:
    RecordsetPtr rsAliasTables;
    QString mTableSchema;
    QString mTableCatalog;
};

}  // namespace tvl
