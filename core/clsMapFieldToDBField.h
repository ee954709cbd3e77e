#pragma once
// The alias field map: which database table and field stand behind each alias table and
// field. Rows (FieldName, TableName, TableandFieldNames, DBFieldName, DBTableName,
// DBTableandFieldNames), all text of at most 255 characters, in the order added. The layout is
// also a saved-query part, so its columns never change.
//
// Hosts obtain the thread's instance (gFieldMap) through clsTableAndField.
// See clsAutomationBase.h for the two faces (try... members and the automation surface).
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsAutomationBase.h"

namespace tvl {

class clsMapFieldToDBField : public clsAutomationBase {
    Q_OBJECT
public:
    enum MapFieldRejectReason {
        frAleadyExists = 0,
        frConnection = 1,
        frFieldDoesNotExist = 2,
        frFieldNotInCollection = 3,
    };
    Q_ENUM(MapFieldRejectReason)

    enum : int {
        colFieldName = 0,
        colTableName = 1,
        colTableandFieldNames = 2,
        colDBFieldName = 3,
        colDBTableName = 4,
        colDBTableandFieldNames = 5,
    };

    clsMapFieldToDBField();
    ~clsMapFieldToDBField() override;

    // ---- automation face ----
    Q_INVOKABLE void Add(const QString& FieldName, const QString& TableName, const QString& DBFieldName,
                         const QString& DBTableName, const QString& DBTableSchema = QString(),
                         const QString& DBTableCatalog = QString());
    Q_INVOKABLE void Remove(const QString& FieldName, const QString& TableName);
    Q_INVOKABLE void RemoveAll();
    Q_INVOKABLE int Count();
    Q_INVOKABLE QString Item(int Index);

    // ---- C++ face ----
    Status tryAdd(const QString& FieldName, const QString& TableName, const QString& DBFieldName,
                  const QString& DBTableName, const QString& DBTableSchema = QString(),
                  const QString& DBTableCatalog = QString());
    // Fails with 1006 when no row matched.
    Status tryRemove(const QString& FieldName, const QString& TableName);
    Status tryRemoveAll();
    // 0-based alias TableandFieldNames; 1007 outside the rows, and on an empty map.
    Result<QString> tryItem(int Index);

    // ---- for the library's own code ----
    RecordsetPtr MapRecordset() const { return rsAliasFields; }
    void SetMapRecordset(const RecordsetPtr& rs);
    // The database table.field for an alias table.field (ignoring case), or "" when not mapped.
    QString DBFieldOf(const QString& aliasTableAndField) const;
    // The alias table.field for a stored database table.field (ignoring case), or "".
    QString AliasFieldOf(const QString& dbTableAndField) const;

private:
    RecordsetPtr rsAliasFields;
};

}  // namespace tvl
