/*
 * Works on the four shared join recordsets through JoinRecordsets, which holds references to the
 * state's members, so every procedure reads and changes the same recordsets. FollowSelectedTables
 * keeps rsJoinTable in step with the table selection. FromTables and PartnerTables fill the pair's
 * lists. AddJoinRow and RecordJoinFields write one Add Join, while ForgetPairFields and ClearJoins
 * undo it. The Visable field marks a table as still free, so a joined table drops out of the To
 * list.
 */
#include "designer/join/JoinModel.h"

#include "platform/data/RecordsetRows.h"
#include "platform/runtime/Errors.h"

#include <functional>

namespace tvl::join {

namespace {

// Field positions of the join recordsets.
constexpr int kTableName = 0;
// Visable and FieldName share position 1: the first in rsJoinTable, the second in rsJoinFields.
constexpr int kVisable = 1;
constexpr int kFieldName = 1;

// Calls visit on every row of an open recordset from the first, and leaves it on its first row.
template <class Visit>
void eachRow(const RecordsetPtr& rs, Visit visit)
{
    // With no rows, or a failed move to the first row, visit is never called; a failed MoveNext
    // ends the walk early.
    if (!rows::hasRows(rs) || !rs->MoveFirst()) return;
    while (!rs->EOF()) {
        visit(*rs);
        if (!rs->MoveNext()) break;
    }
    (void)rs->MoveFirst();
}

QStringList tableNames(const RecordsetPtr& rs)
{
    QStringList names;
    eachRow(rs, [&](Recordset& r) { names << r.Value(kTableName).toString(); });
    return names;
}

void addFreeTable(const RecordsetPtr& joinTable, const QString& table)
{
    (void)rows::addRow(*joinTable, {{kTableName, table}, {kVisable, true}});
}

// Marks the rows of rsJoinTable that match as free to be joined or not.
void setFree(const RecordsetPtr& joinTable, bool free, const std::function<bool(const QString&)>& matches)
{
    eachRow(joinTable, [&](Recordset& r) {
        if (!matches(r.Value(kTableName).toString())) return;
        (void)r.SetValue(kVisable, free);
        (void)r.Update();
    });
}

// A missing or empty recordset counts as zero rows, so AllTablesJoined holds when neither
// recordset has rows.
long rowsOf(const RecordsetPtr& rs) { return rows::hasRows(rs) ? rs->RecordCount() : 0; }

}  // namespace

JoinRecordsets::JoinRecordsets(DesignerGlobalDeclarations& g)
    : joins(g.rsJoins), joinTable(g.rsJoinTable), joinTablesUsed(g.rsJoinTablesUsed), joinFields(g.rsJoinFields),
      qualifiedTableNames(g.gQualifiedTableNames)
{}

PairLock PairLockFromTag(const QString& tag)
{
    // Text that does not read as a non-zero whole number, such as "" or "x", unlocks, because
    // toInt then gives 0.
    return tag.trimmed().toInt() != 0 ? PairLock::Locked : PairLock::Unlocked;
}

QString TagOf(PairLock lock) { return lock == PairLock::Locked ? QStringLiteral("1") : QStringLiteral("0"); }

bool HasJoins(JoinRecordsets j) { return rows::hasRows(j.joins()); }

QStringList FollowSelectedTables(JoinRecordsets j, const TextCollection& selected)
{
    const RecordsetPtr joinTable = j.joinTable();
    QStringList added;
    // Without joins rsJoinTable is rebuilt from scratch in selection order.
    if (!HasJoins(j)) {
        (void)rows::deleteAllRows(joinTable);
        for (const QString& t : selected) added << t;
    } else {
        // The tables selected since the first join stand at the end of the selection.
        const int k = selected.Count() - int(rows::rowCount(*joinTable));
        for (int i = 0; i < k; ++i) added << selected.at(selected.Count() - i);
    }
    // Each added table enters with Visable true, free to be joined.
    for (const QString& t : added) addFreeTable(joinTable, t);
    return added;
}

QStringList FromTables(JoinRecordsets j)
{
    // Once any table has been joined, only joined tables may be the From side of a new join.
    return tableNames(rows::hasRows(j.joinTablesUsed()) ? j.joinTablesUsed() : j.joinTable());
}

QStringList PartnerTables(JoinRecordsets j, const QString& fromTable)
{
    QStringList partners;
    eachRow(j.joinTable(), [&](Recordset& r) {
        if (r.Value(kVisable).toBool()) partners << r.Value(kTableName).toString();
    });
    // Before the first join every table is still visible, so the From table must be removed.
    // Afterwards every From table is a joined one, which RecordJoinFields has already made not
    // free.
    if (!rows::hasRows(j.joinTablesUsed())) {
        const qsizetype self = partners.indexOf(fromTable);
        if (self >= 0) partners.removeAt(self);
    }
    return partners;
}

Status AddJoinRow(JoinRecordsets j, const JoinPick& pick)
{
    const RecordsetPtr rs = j.joins();
    if (!rs) return errors::objectNotSet(QStringLiteral("AddNew"));
    NewJoinCondition c;
    c.fromTable = pick.fromTable;
    c.toTable = pick.toTable;
    c.fromField = pick.fromField;
    c.toField = pick.toField;
    c.symbol = pick.symbol;
    // Both flags are read before the row is added. The first row of rsJoins gets TableFrom, and
    // any field pair already in rsJoinFields makes this an AND row. AddJoinRow must therefore run
    // before RecordJoinFields for the same pick.
    c.firstRowOfJoins = !rows::hasRows(rs);
    c.andRow = rows::hasRows(j.joinFields());
    c.qualifiedTableNames = j.qualifiedTableNames;
    const JoinRow r = MakeJoinRow(c);
    // Fields a row never writes stay Null.
    std::vector<std::pair<int, QVariant>> values;
    // Positions 0 and 1 are left out rather than written empty, so they stay Null; positions 2 to
    // 5 are always written.
    if (c.firstRowOfJoins) values.emplace_back(0, r[0]);
    if (!c.andRow) values.emplace_back(1, r[1]);
    for (int pos = 2; pos < 6; ++pos) values.emplace_back(pos, r[size_t(pos)]);
    if (Status s = rows::addRow(*rs, values); s.failed()) return s;
    // Returns the status of MoveFirst, so a failed move reports failure even though the row was
    // added.
    return rs->MoveFirst();
}

void RecordJoinFields(JoinRecordsets j, const JoinPick& pick)
{
    const RecordsetPtr fields = j.joinFields();
    (void)rows::addRow(*fields, {{kTableName, pick.fromTable}, {kFieldName, pick.fromField}});
    (void)rows::addRow(*fields, {{kTableName, pick.toTable}, {kFieldName, pick.toField}});

    const RecordsetPtr used = j.joinTablesUsed();
    // tableNames is read again for each table, so a pick whose two tables share a name adds that
    // name once.
    for (const QString& t : {pick.fromTable, pick.toTable})
        if (!tableNames(used).contains(t)) (void)rows::addRow(*used, {{kTableName, t}});

    // Both tables stop being free, so PartnerTables no longer offers them.
    setFree(j.joinTable(), false, [&](const QString& t) { return t == pick.fromTable || t == pick.toTable; });
}

void ForgetPairFields(JoinRecordsets j) { (void)rows::deleteAllRows(j.joinFields()); }

void ClearJoins(JoinRecordsets j)
{
    (void)rows::deleteAllRows(j.joins());
    // rsJoinFields is left as it is; only ForgetPairFields empties it.
    setFree(j.joinTable(), true, [](const QString&) { return true; });
    (void)rows::deleteAllRows(j.joinTablesUsed());
}

QString JoinChainOf(JoinRecordsets j) { return JoinChainText(ReadJoinRows(j.joins())); }

// Compares row counts only, not names: 4 rows in each recordset count as every table joined.
bool AllTablesJoined(JoinRecordsets j) { return rowsOf(j.joinTable()) == rowsOf(j.joinTablesUsed()); }

}  // namespace tvl::join
