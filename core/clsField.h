#pragma once
// The field catalog: every field of the tables the designer offers, with its name, its data
// type, the stored name of its table and its qualified name (table, dot, field).
//
// The rows live in the thread's shared list rsFieldList (columns FieldName, FieldType,
// TableName, TableandFieldNames, in this order; the saved-query store reads them by position),
// which every clsField works on. Creating an instance starts a new, empty list; ending it drops
// the list only when the list is still the one it created, so an old instance a host kept does
// not take the current catalog's rows with it.
//
// Hosts obtain the thread's instance (gFields) through clsTableAndField; they cannot create one.
// See clsAutomationBase.h for the two faces (try... members and the automation surface).
#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "core/clsAutomationBase.h"

#include <QHash>
#include <QSet>
#include <memory>

namespace tvl {

struct FieldGroups;

class clsField : public clsAutomationBase {
    Q_OBJECT
public:
    enum FieldRejectReason {
        frAleadyExists = 0,
        frConnection = 1,
        frFieldDoesNotExist = 2,
        frFieldNotInCollection = 3,
    };
    Q_ENUM(FieldRejectReason)

    // Column positions of rsFieldList.
    enum : int { colFieldName = 0, colFieldType = 1, colTableName = 2, colTableandFieldNames = 3 };

    clsField();
    ~clsField() override;

    // ---- automation face ----
    Q_INVOKABLE void Add(const QString& FieldName, const QString& TableName, int FieldType = 0,
                         const QString& TableSchema = QString(), const QString& TableCatalog = QString());
    Q_INVOKABLE void Remove(const QString& FieldName, const QString& TableName, const QString& TableSchema = QString(),
                            const QString& TableCatalog = QString());
    Q_INVOKABLE void RemoveAll();
    Q_INVOKABLE int Count();
    Q_INVOKABLE QString Item(int Index);

    // ---- C++ face ----
    Status tryAdd(const QString& FieldName, const QString& TableName, int FieldType = 0,
                  const QString& TableSchema = QString(), const QString& TableCatalog = QString());
    // Fails with 1006 when no row matched.
    Status tryRemove(const QString& FieldName, const QString& TableName, const QString& TableSchema = QString(),
                     const QString& TableCatalog = QString());
    Status tryRemoveAll();
    // 0-based; 1007 outside the rows (an empty list answers "" for an index of 0 or below).
    Result<QString> tryItem(int Index);

    // ---- for the library's own code ----
    // Adds the columns of one table from the shared connection (bound mode). Never fails:
    // a table the database cannot describe simply brings no fields.
    void LoadTableColumns(const QString& name, const QString& schema, const QString& catalog);
    // The types of a stored table's columns as the shared connection describes them, by column
    // name upper-cased; empty when it cannot (no connection, no such table). A dotted name is read
    // as catalog.schema.table, each part unquoted.
    QHash<QString, long> ColumnTypesOf(const QString& storedTable);
    // The type of the first field whose qualified name matches (ignoring case); 0 when none.
    // Answered from an index of the list's names, built again only after the rows changed.
    long FieldTypeOf(const QString& tableAndFieldName);
    // Qualified names (resp. field names) of the fields of the given stored table names, table
    // by table in the order given, each once.
    TextCollectionPtr FieldsOfTables(const TextCollection& tableNames);
    TextCollectionPtr FieldNamesOfTables(const TextCollection& tableNames);
    // Stores exactly what it is given.
    Status InsertField(const QString& FieldName, const QString& TableName, const QString& TableandFieldNames,
                       long FieldType);
    // Deletes the fields whose table is exactly this stored name (case significant).
    Status RemoveTableFields(const QString& storedTableName);
    // The same for many tables in one pass over the rows.
    Status RemoveTableFields(const QSet<QString>& storedTableNames);

    static Status RaiseFieldError(const QString& name, int reason);

    // The shared list, created with its columns when the thread has none.
    static RecordsetPtr fieldList();

private:
    // The forms a host's table name may take: first as the catalogs build it from Add's
    // arguments, then as given, then with each of its parts quoted on its own.
    static QStringList tableForms(const QString& TableName, const QString& TableSchema, const QString& TableCatalog,
                                  const QuoteChars& q);
    // The listed table those forms mean: one listed under one of them, else the one listed
    // table of their bare name; none (table empty), or several (ambiguous) that cannot be told
    // apart.
    struct TableMatch {
        QString table;
        QStringList ambiguous;
    };
    static TableMatch listedTableFor(const QStringList& forms, const QuoteChars& q);
    TextCollectionPtr collectOfTables(const TextCollection& tableNames, int valueColumn);
    // One row at the end of the list, leaving its position alone; a name too long for the list
    // refuses the row and changes nothing.
    Status appendRow(Recordset& list, const QString& FieldName, const QString& TableName,
                     const QString& TableandFieldNames, long FieldType);
    // The groups of a column of the list, made again when the rows changed.
    FieldGroups& groupsOf(Recordset& list, int column);
    RecordsetPtr ownList_;
    std::unique_ptr<FieldGroups> groups_;      // the qualified names by table, with their types
    std::unique_ptr<FieldGroups> nameGroups_;  // the field names by table, made when asked for
};

}  // namespace tvl
