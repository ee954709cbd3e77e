#pragma once
// The string table: built-in English texts by numeric id (dialog captions by control tag,
// tool tips, fallback texts of messages). The texts live in resources/strings/en.tsv.
// Callers add the language offset themselves before the look-up.
#include <QList>
#include <QString>

namespace tvl {

// The text with this id; empty when the table has none.
QString LoadResString(int id);

// Every id the table holds, ascending.
QList<int> ResStringIds();

}  // namespace tvl
