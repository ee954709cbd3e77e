#pragma once
// The tab numbers of the designer window's tab strips. The SQL window's tabs (TabSQL) follow the
// statement kinds and are named with them (designer/sqlgen/SqlViewState.h).
namespace tvl {

// TabDesigner, the main tab strip: the wizard's steps from choosing tables to seeing results.
enum DesignerTab : int { kTablesTab = 0, kJoinsTab = 1, kFieldsTab = 2, kQueryTab = 3, kResultsTab = 4 };

// TabSQLUpdate on the UPDATE tab: the statement text, then the grid of SET values.
enum UpdateTab : int { kUpdateTextTab = 0, kUpdateSetTab = 1 };

// TabAppend on the APPEND tab: the statement text, then the grid that maps fields to the target's.
enum AppendTab : int { kAppendTextTab = 0, kAppendMapTab = 1 };

}  // namespace tvl
