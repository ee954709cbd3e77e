#pragma once
// The table catalog: the ordered list of tables and views the designer offers, each under its
// stored name (qualified by the table qualifier and quoted where the name asks for it). It
// checks nothing against the database; in bound mode (the shared connection has a connection
// string) each table added brings its columns into the field catalog, and removing a table
// removes its fields there.
//
// Hosts obtain the thread's instance (gTables) through clsTableAndField; they cannot create one.
// See clsAutomationBase.h for the two faces (try... members and the automation surface).
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsAutomationBase.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace tvl {

class clsTable : public clsAutomationBase {
    Q_OBJECT
public:
    enum TableRejectReason {
        trAleadyExists = 0,
        trConnection = 1,
        trTableDoesNotExist = 2,
        trTableNotInCollection = 3,
    };
    Q_ENUM(TableRejectReason)

    clsTable();
    ~clsTable() override;

    // ---- automation face ----
    Q_INVOKABLE void Add(const QString& TableName, const QString& TableSchema = QString(),
                         const QString& TableCatalog = QString());
    Q_INVOKABLE void Remove(const QString& TableName, const QString& TableSchema = QString(),
                            const QString& TableCatalog = QString());
    Q_INVOKABLE void RemoveAll();
    Q_INVOKABLE int Count();
    Q_INVOKABLE QString Item(int Index);

    // ---- C++ face ----
    // A name already stored (ignoring case) changes nothing and is no error. A stored name too
    // long for the list fails with the list's error and changes nothing.
    Status tryAdd(const QString& TableName, const QString& TableSchema = QString(),
                  const QString& TableCatalog = QString());
    // A name that is not stored is no error.
    Status tryRemove(const QString& TableName, const QString& TableSchema = QString(),
                     const QString& TableCatalog = QString());
    Status tryRemoveAll();
    // 0-based; 1003 outside the rows (an empty catalog answers "" for an index of 0 or below).
    Result<QString> tryItem(int Index);

    // ---- for the library's own code ----
    // Every stored name, as item and key, in catalog order.
    TextCollectionPtr TableNames() const;
    // The stored name that tryAdd would give (without adding it).
    QString StoredNameOf(const QString& TableName, const QString& TableSchema = QString(),
                         const QString& TableCatalog = QString()) const;
    bool bound() const { return mBound; }

    // What the table and field catalogs hold, to put back when a change of the whole catalog
    // fails half-way (a NewQuery that fails changes nothing).
    struct Contents {
        QStringList tables;                // stored names, in catalog order
        std::vector<QVariantList> fields;  // the field catalog's rows, in list order
    };
    Contents contents() const;
    // Both catalogs hold exactly the contents afterwards.
    void restore(const Contents& contents);
    std::shared_ptr<clsField> fieldCatalog() const { return mFieldCatalog; }

    static Status RaiseTableError(const QString& name, int reason);

private:
    Status AddTableChecked(const QString& name);
    Status InsertTable(const QString& name);
    void UpdateBoundFlag();

    std::shared_ptr<clsField> mFieldCatalog;
    QString mTableSchema;
    QString mTableCatalog;
    RecordsetPtr rsTableList;
    bool mBound = false;
    TextCollection colTableKeys;
};

}  // namespace tvl
