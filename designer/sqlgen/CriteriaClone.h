#pragma once
// The working copy of the criteria (rsCriteriaClone) filled from the criteria recordsets and
// emptied again: the designer window's public operations SQLWhereCloneRS, SQLHavingCloneRS and
// DestroyRSClone, over the recordsets they are given (the window passes rsWhere, rsHaving and
// rsCriteriaClone of the shared state).
//
// Each stops at its first failure and returns it; rows copied or deleted before it stay so.
// The clause texts are built from the criteria grid itself (CriteriaModel.h), so nothing of the
// generator depends on these operations.
//
// Thread: the user-interface thread that owns the shared state.
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"

namespace tvl::sqlgen {

// Appends one row to the copy per row of where, in order, each cell copied into the copy's
// column of exactly the same name (a Null stays Null); leaves where past its last row and the
// copy on its first row.
Status SQLWhereCloneRS(Recordset& where, Recordset& copy);
// The same from having, copying cells by position for every column of the copy.
Status SQLHavingCloneRS(Recordset& having, Recordset& copy);
// Deletes every row of the copy.
Status DestroyRSClone(Recordset& copy);

}  // namespace tvl::sqlgen
