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
    {1003, "Table Item", "<code>Table.Item</code>, <code>MapTableToDBTable.Item</code>: no entry at that index."},
    {1005, "Add Field",
     "<code>Field.Add</code>: a field of a table the table list does not hold, or whose table name several listed "
     "tables share (the description names them); <code>MapFieldToDBField.Add</code>: a name that cannot be written "
     "into SQL."},
    {1006, "Remove Field",
     "<code>Field.Remove</code>, <code>MapFieldToDBField.Remove</code>: the field is not in the list."},
    {1007, "Field Item", "<code>Field.Item</code>, <code>MapFieldToDBField.Item</code>: no entry at that index."},
    {1007, "Function : Remove", "<code>Functions.Remove</code>: no function at that position or key."},
    {1008, "Function : Item", "<code>Functions.Item</code>: no function at that position or key."},
    {1009, "Function - Add", "<code>Functions.Add</code>: the key is already in use."},
};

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
// A field of a table the table list does not hold: the designer could never offer it.
inline Status fieldTableNotListed(const QString& name, const QString& table)
{
    return Status(number(1005), QStringLiteral("Add Field"),
                  name + QStringLiteral(" is not a valid database field: the table list holds no table ") + table +
                      QStringLiteral(". Add the table first. Unable to add field"));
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
