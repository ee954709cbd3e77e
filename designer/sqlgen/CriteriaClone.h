#pragma once
// The working copy of the criteria (rsCriteriaClone) filled from the criteria recordsets and
// emptied again: the designer window's public operations SQLWhereCloneRS, SQLHavingCloneRS and
// DestroyRSClone, over the shared state they are given.
//
// Each stops at its first failure and returns it; rows copied or deleted before it stay so.
// The clause texts are built from the criteria grid itself (CriteriaModel.h), so nothing of the
// generator depends on these operations.
//
// Thread: the user-interface thread that owns the shared state.
#include "core/DesignerGlobalDeclarations.h"
#include "platform/runtime/Error.h"

namespace tvl::sqlgen {

// Appends one row to rsCriteriaClone per row of rsWhere, in order, each cell copied into the
// copy's column of exactly the same name (a Null stays Null); leaves rsWhere past its last row
// and the copy on its first row.
Status SQLWhereCloneRS(DesignerGlobalDeclarations& g);
// The same over rsHaving, copying cells by position for every column of the copy.
Status SQLHavingCloneRS(DesignerGlobalDeclarations& g);
// Deletes every row of rsCriteriaClone.
Status DestroyRSClone(DesignerGlobalDeclarations& g);

}  // namespace tvl::sqlgen
