/*
 * Builds the four join recordsets in the global declarations as empty lists from column specs. The
 * table, tables-used and field lists each carry a boolean Visable column with default 0, and the
 * joins list gets six plain columns in the listed order. Each makeList result is unwrapped with
 * value().
 */
#pragma once
// The join recordsets with the columns the designer's load gives them, empty.
#include "core/DesignerGlobalDeclarations.h"
#include "platform/data/DataTypes.h"
#include "platform/data/RecordsetRows.h"

namespace tvltest {

inline void makeJoinRecordsets(tvl::DesignerGlobalDeclarations& g)
{
    using C = tvl::rows::Column;
    g.rsJoinTable = tvl::rows::makeList({C{"TableName"}, C{"Visable", tvl::adBoolean, 0}}).value();
    g.rsJoinTablesUsed = tvl::rows::makeList({C{"TableName"}, C{"Visable", tvl::adBoolean, 0}}).value();
    g.rsJoinFields = tvl::rows::makeList({C{"TableName"}, C{"FieldName"}, C{"Visable", tvl::adBoolean, 0}}).value();
    // The joins columns are collected in a loop because all six are plain columns with no type or
    // default.
    std::vector<C> joins;
    for (const char* name : {"TableFrom", "Join", "TableTo", "FieldFrom", "Compare", "FieldTo"})
        joins.push_back({name});
    g.rsJoins = tvl::rows::makeList(joins).value();
}

}  // namespace tvltest
