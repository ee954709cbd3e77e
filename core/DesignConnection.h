#pragma once
// The rules of the design-time connection settings that the property page edits and the
// connection maker reads (TVLTableString, TVLTableQualifier, TVLCommandType and the timeouts),
// kept apart from the page's widgets so they are tested without a window.
//
// Design-time table string: empty when no table is selected, else ";" followed by each selected
// entry, in list order: ";Orders;dbo.Customers". Readers split it at ";" and skip empty pieces,
// so an entry cannot hold a ";".
#include "platform/data/TimeoutSeconds.h"  // the timeout boxes' texts

#include <QString>
#include <QStringList>
#include <optional>

namespace tvl {

// The qualifier texts of the page, by TVLTableQualifierEnum value (0, 1, 2).
QString QualifierText(int value);         // "" outside 0..2
int QualifierValue(const QString& text);  // -1 for any other text (compared exactly)

// The command types the page offers: "Tables", "Views", "Both".
bool IsCommandType(const QString& text);
// Whether a tables-rowset row of tableType is listed for the command type. Only "TABLE",
// "VIEW", "LINK" and "PASS-THROUGH" are ever listed (compared exactly): "Tables" takes TABLE,
// LINK and PASS-THROUGH, "Views" takes VIEW, "Both" all four.
bool ListsTableType(const QString& commandType, const QString& tableType);

// The entry a tables-rowset row gives under the qualifier text (empty parts count as missing):
//   "None": name; "Schema Only": schema.name, or name without a schema;
//   "Schema and Catalog": catalog.schema.name with both, schema.name with a schema only, else name.
// Nothing (std::nullopt) for any other qualifier text.
std::optional<QString> TableEntry(const QString& qualifierText, const QString& catalog, const QString& schema,
                                  const QString& name);

QString BuildTableString(const QStringList& entries);
QStringList SplitTableString(const QString& tableString);

}  // namespace tvl
