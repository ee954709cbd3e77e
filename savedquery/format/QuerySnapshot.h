#pragma once
// What a save reads of the designer's shared state: the model recordsets, the lists kept in the
// shared state, the alias maps and the connection settings. The form's own values (the Distinct
// box, the DELETE/APPEND/MAKE TABLE choices, the statement kind and the two lists of available
// tables and fields) come from the caller, which reads them off the window.
#include "savedquery/format/QueryArchive.h"

namespace tvl {
class DesignerGlobalDeclarations;
}

namespace tvl::savedquery {

// formValues supplies Distinct, DeleteTable, MakeTable, AppendTable, SQLCom, UnselTables and
// UnselFields; everything else is taken from g. Reads only: rsFieldList keeps its position and
// the alias maps are copied (a map not made yet is made empty first).
QuerySnapshot TakeQuerySnapshot(DesignerGlobalDeclarations& g, const QueryValues& formValues);

}  // namespace tvl::savedquery
