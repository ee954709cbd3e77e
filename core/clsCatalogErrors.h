#pragma once
// Errors of the public collection classes: object-error base plus a code from 1000 to 1009,
// the operation as source, and a description that begins with the offending name or index.
#include "platform/runtime/Error.h"

#include <QString>
#include <QStringList>

namespace tvl::catalog_errors {

// 0x80040000 as hosts read it: a signed 32-bit number (-2147221504), like every other error
// number the control hands out.
inline constexpr long kObjectErrorBase = -2147221504L;

inline constexpr long number(int code) { return kObjectErrorBase + code; }

// Which call raises which code: the one table the help's error page is generated from
// (tools/helpref, "@CATALOG_ERRORS@" on errors.html); tests/core/CatalogErrorTableTest makes each
// listed call raise its code. A code no call raises (1000, 1004: adding a name already listed
// changes nothing) has no row.
struct CatalogErrorRow {
    int code;
    const char* source;    // LastErrorSource, as the factories below give it
    const char* raisedBy;  // the calls and cases, as HTML for the page
};
inline constexpr CatalogErrorRow kCatalogErrorTable[] = {
    {1001, "Add Table",
     "<code>Table.Add</code>, <code>MapTableToDBTable.Add</code>: a name that cannot be written into SQL (a NUL "
     "character or a lone surrogate)."},
    {1002, "Remove Table", "<code>MapTableToDBTable.Remove</code>: the alias is not in the map."},
    {1003, "Table Item",
     "<code>Table.Item</code>, <code>MapTableToDBTable.Item</code>: a position outside the entries (see "
     "<a href=\"#items\">Item outside a list</a>)."},
    {1005, "Add Field",
     "<code>Field.Add</code>: a field of a table the table list does not hold, or whose table name several listed "
     "tables share (the description names them); <code>MapFieldToDBField.Add</code>: a name that cannot be written "
     "into SQL."},
    {1006, "Remove Field",
     "<code>Field.Remove</code>, <code>MapFieldToDBField.Remove</code>: the field is not in the list."},
    {1007, "Field Item",
     "<code>Field.Item</code>, <code>MapFieldToDBField.Item</code>: a position outside the entries (see "
     "<a href=\"#items\">Item outside a list</a>)."},
    {1007, "Function : Remove", "<code>Functions.Remove</code>: no function at that position or key."},
    {1008, "Function : Item",
     "<code>Functions.Item</code>: no function at that position (see <a href=\"#items\">Item outside a "
     "list</a>) or under that key."},
    {1009, "Function - Add", "<code>Functions.Add</code>: the key is already in use."},
};

// What Item of each list answers outside its entries: the one table the lists decide an index by
// (itemGivesEmptyText) and the help states it from (tools/helpref: "@CATALOG_ITEMS@" on
// errors.html, "@ITEM@" in the reference's note of each Item). tests/core/CatalogErrorTableTest
// asks every list at the positions each row names.
enum class ItemList { Table, TableMap, Field, FieldMap, Functions };
struct CatalogItemRow {
    ItemList list;
    const char* className;     // the class the reference documents
    const char* call;          // as the error page names it
    int code;                  // raised at a position outside the entries
    int first;                 // the first entry's position: 0, or 1 for the function list
    bool emptyGivesEmptyText;  // on an empty list, a position at or below the first answers "" and no error
};
inline constexpr CatalogItemRow kCatalogItemTable[] = {
    {ItemList::Table, "clsTable", "Table.Item", 1003, 0, true},
    {ItemList::TableMap, "clsMapTableToDBTable", "MapTableToDBTable.Item", 1003, 0, true},
    {ItemList::Field, "clsField", "Field.Item", 1007, 0, true},
    {ItemList::FieldMap, "clsMapFieldToDBField", "MapFieldToDBField.Item", 1007, 0, false},
    {ItemList::Functions, "clsFunctions", "Functions.Item", 1008, 1, false},
};

constexpr const CatalogItemRow& itemRow(ItemList list)
{
    for (const CatalogItemRow& r : kCatalogItemTable)
        if (r.list == list) return r;
    return kCatalogItemTable[0];  // every list has its row
}

// Whether Item of a list of `count` entries answers "" without an error at `position`; any other
// position outside the entries raises the row's code.
constexpr bool itemGivesEmptyText(ItemList list, long count, long position)
{
    const CatalogItemRow& r = itemRow(list);
    return r.emptyGivesEmptyText && count == 0 && position <= r.first;
}

inline Status make(int code, const QString& source, const QString& subject, const char* text)
{
    return Status(number(code), source, subject + QLatin1String(text));
}

// Table catalog and table map (codes 1000 to 1003).
inline Status tableAlreadyExists(const QString& name)
{
    return make(1000, QStringLiteral("Add Table"), name, " already exists in Table collection. Unable to add Table");
}
inline Status tableNotValid(const QString& name)
{
    return make(1001, QStringLiteral("Add Table"), name, " is not a valid database Table. Unable to add Table");
}
inline Status tableNotInCollection(const QString& name)
{
    return make(1002, QStringLiteral("Remove Table"), name,
                " does not exist in Table collection. Unable to remove Table");
}
inline Status tableItemInvalid(const QString& index)
{
    return make(1003, QStringLiteral("Table Item"), index, " is an invalid Index. Unable to return Table Item");
}

// Field catalog and field map (codes 1004 to 1007).
inline Status fieldAlreadyExists(const QString& name)
{
    return make(1004, QStringLiteral("Add Field"), name, " already exists in field collection. Unable to add field");
}
inline Status fieldNotValid(const QString& name)
{
    return make(1005, QStringLiteral("Add Field"), name, " is not a valid database field. Unable to add field");
}
// A field whose table the host named by a bare name that several listed tables share.
inline Status fieldTableAmbiguous(const QString& name, const QStringList& tables)
{
    return Status(number(1005), QStringLiteral("Add Field"),
                  name + QStringLiteral(" is not a valid database field: the table list holds ") +
                      tables.join(QStringLiteral(", ")) +
                      QStringLiteral(". Give the table's schema and catalog. Unable to add field"));
}
// A field of a table the table list does not hold, or of no table (an empty table name): the
// designer could never offer it. Both names as the host gave them.
inline Status fieldTableNotListed(const QString& name, const QString& table)
{
    const QString why =
        table.isEmpty()
            ? QStringLiteral(": no table name was given. Give the table as the table list holds it")
            : QStringLiteral(": the table list holds no table ") + table + QStringLiteral(". Add the table first");
    return Status(number(1005), QStringLiteral("Add Field"),
                  name + QStringLiteral(" is not a valid database field") + why +
                      QStringLiteral(". Unable to add field"));
}
inline Status fieldNotInCollection(const QString& name)
{
    return make(1006, QStringLiteral("Remove Field"), name,
                " does not exist in field collection. Unable to remove field");
}
inline Status fieldItemInvalid(const QString& index)
{
    return make(1007, QStringLiteral("Field Item"), index, " is an invalid Index. Unable to return Field Item");
}

// Calculated-field function list (codes 1007 to 1009).
inline Status functionRemoveInvalid(const QString& index)
{
    return make(1007, QStringLiteral("Function : Remove"), index,
                " is an invalid Index. Unable to Remove function Item");
}
inline Status functionItemInvalid(const QString& index)
{
    return make(1008, QStringLiteral("Function : Item"), index, " is an invalid Index. Unable to return function Item");
}
inline Status functionKeyExists(const QString& key)
{
    return make(1009, QStringLiteral("Function - Add"), key,
                " Item Key already exists in Calc Field Function Collection. Unable to add Item");
}

}  // namespace tvl::catalog_errors
