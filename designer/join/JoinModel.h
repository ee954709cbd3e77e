#pragma once
// The join model over the shared state's join recordsets, without widgets:
//   rsJoins           one row per join condition (JoinChain.h's six fields)
//   rsJoinTable       the selected tables (TableName, Visable: still free to be joined)
//   rsJoinTablesUsed  the tables joined so far, in the order they were first joined
//   rsJoinFields      the field pairs of the locked table pair (TableName, FieldName)
// The Build Joins tab reads its lists from here and writes what one Add Join adds through here;
// the tab itself only moves the texts between the model and its controls.
//
// Every procedure takes the four join recordsets (JoinRecordsets), not the whole shared state; a
// step that fails is skipped and leaves
// the recordset as it was (the join rows are the one exception: AddJoinRow reports its failure,
// and the caller then records nothing else).
#include "core/DesignerGlobalDeclarations.h"
#include "designer/join/JoinChain.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <QStringList>

namespace tvl::join {

// The lock of the table pair, kept in the lock button's Tag as a whole number: non-zero while
// the pair is locked ("1"), zero while it may be chosen ("0").
enum class PairLock { Unlocked, Locked };
PairLock PairLockFromTag(const QString& tag);
QString TagOf(PairLock lock);

// The members of the shared state the join model reads and writes. Made from the shared state
// where a caller passes it (G()); each recordset is created on its first use, as in the state.
struct JoinRecordsets {
    JoinRecordsets(DesignerGlobalDeclarations& g);  // not explicit: callers pass G()
    OnFirstUse<Recordset>& joins;                   // rsJoins
    OnFirstUse<Recordset>& joinTable;               // rsJoinTable
    OnFirstUse<Recordset>& joinTablesUsed;          // rsJoinTablesUsed
    OnFirstUse<Recordset>& joinFields;              // rsJoinFields
    bool qualifiedTableNames;                       // gQualifiedTableNames: how a join row names its tables
};

// What the user picked for one join condition.
struct JoinPick {
    QString fromTable, toTable, fromField, toField, symbol;
};

// Whether any join condition exists.
bool HasJoins(JoinRecordsets j);

// rsJoinTable after the table selection changed. Without joins it holds exactly the selected
// tables, every one free; with joins the tables selected beyond its rows are added, free. The
// answer is the tables added, in the order they were added (what the pair's lists gain).
QStringList FollowSelectedTables(JoinRecordsets j, const TextCollection& selected);

// The From list: the tables joined so far, or before the first join every selected table.
QStringList FromTables(JoinRecordsets j);

// The To list for a From table: the tables still free to be joined, in row order; before the
// first join the From table itself is left out (a table is never its own partner).
QStringList PartnerTables(JoinRecordsets j, const QString& fromTable);

// The rsJoins row of one Add Join (MakeJoinRow: a join row for the pair's first condition, an
// AND row after it), added as the last row; rsJoins then stands on its first row. Fields the row
// does not write stay Null. A failure adds nothing.
Status AddJoinRow(JoinRecordsets j, const JoinPick& pick);

// What one Add Join records besides its row: the field pair in rsJoinFields, the two tables in
// rsJoinTablesUsed (each once, in the order first joined) and both tables taken out of the free
// ones in rsJoinTable.
void RecordJoinFields(JoinRecordsets j, const JoinPick& pick);

// Unlocking the pair forgets its field pairs.
void ForgetPairFields(JoinRecordsets j);

// Every join removed: rsJoins and rsJoinTablesUsed emptied, every selected table free again.
void ClearJoins(JoinRecordsets j);

// The nested join text of rsJoins (JoinChainText).
QString JoinChainOf(JoinRecordsets j);

// Every selected table takes part in a join (or none is selected): the later tabs may open.
bool AllTablesJoined(JoinRecordsets j);

}  // namespace tvl::join
