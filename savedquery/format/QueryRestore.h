#pragma once
// Restoring a saved query that was read (SavedQueryReader.h) into the designer's shared state,
// and what the designer window must show of it.
//
// Model: each part that was read replaces its model recordset (rsAlias, rsUpdate, rsAppend,
// rsWhere, rsGroupBy, rsOrderBy, rsCalcFields, rsJoins, rsJoinTable, rsJoinTablesUsed) or is
// handed to its alias map (rsAliasTables, rsAliasFields). A part that was not stored, or that
// could not be read, leaves the recordset the designer's load made and the map's recordset as
// they were. rsJoinFields is never restored.
//
// Scalars of the query values record, each only when the record holds it (an older record has
// only Distinct): UserAlias -> gUseAliasTablesAndFields, DeleteTable -> gOpenedDeleteTableIndex,
// MakeTable -> gOpenedMakeTableName, SQLCom (0 to 4) -> gOpenedSQLCommand, AppendTable ->
// gOpenedAppendTableIndex; Distinct goes to the form.
//
// Lists, each made anew: Tables -> gSelectedTables, the table catalog; RemoveTables ->
// gRemovedTables, each item under itself as key; Fields -> gQueryFields and a field catalog row
// (split at the last ".", both sides trimmed; an item without "." makes no row); SelFields ->
// gSelectedFields; UnselTables -> the table catalog. Tables reach the catalog with empty schema
// and catalog while gOpenQueryMode is set, so the last one decides gTableQualifier. Items are
// taken as stored, duplicates included; the field catalog keeps the rows it held.
#include "savedquery/format/SavedQueryReader.h"

#include <optional>

namespace tvl {
class DesignerGlobalDeclarations;
}

namespace tvl::savedquery {

// What the designer window shows of a restored query, applied without running any handler.
struct RestoredForm {
    std::optional<int> Distinct;  // chkDistinct's value
    QStringList lstPMWTableTo;    // the selected tables
    QStringList lstPMWTableSelection;
    QStringList lstPMWFieldTo;  // the output fields
    QStringList lstPMWFieldFrom;
    QStringList cmbAppendTableAdded;  // added behind what cmbAppendTable holds
    // Set when the part was restored: the Edit buttons by the control's settings, Reset Joins
    // when the restored joins have rows.
    std::optional<bool> cmdEditGroupEnabled;
    std::optional<bool> cmdEditOrderEnabled;
    std::optional<bool> cmdEditCalcFieldEnabled;
    std::optional<bool> cmdResetJoinsEnabled;
};

RestoredForm RestoreSavedQuery(DesignerGlobalDeclarations& g, const OpenedQuery& query);

}  // namespace tvl::savedquery
