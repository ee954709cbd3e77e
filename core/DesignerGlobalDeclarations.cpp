/*
 * Keeps one lazily created shared state per thread in a thread_local slot. G() creates it on first
 * use, peekG() only looks, and the reset drops it so the next G() builds a fresh one. The
 * close-and-release helpers close a held recordset or connection and ignore a failing Close, then
 * drop the reference. The designer-unload and control-end release lists use these helpers. The
 * refused-criterion reason is tied to one rsWhere through a weak pointer.
 */
#include "core/DesignerGlobalDeclarations.h"

namespace tvl {

namespace {

// Owns the thread's instance. While the instance is being destroyed the slot is already
// empty, so objects released by that destruction see no state (peekG() is nullptr) and do not
// create a new one.
struct ThreadSlot {
    std::unique_ptr<DesignerGlobalDeclarations> state;
    ~ThreadSlot() { drop(); }
    void drop()
    {
        // Moving the pointer out first leaves the slot empty while the old instance is destroyed,
        // so peekG() returns nullptr to destructors running inside that destruction.
        std::unique_ptr<DesignerGlobalDeclarations> old = std::move(state);
        old.reset();
    }
};

ThreadSlot& slot()
{
    // Each thread gets its own slot; the slot's destructor drops that thread's instance when the
    // thread ends.
    thread_local ThreadSlot s;
    return s;
}

}  // namespace

DesignerGlobalDeclarations::DesignerGlobalDeclarations() = default;
DesignerGlobalDeclarations::~DesignerGlobalDeclarations() = default;

DesignerGlobalDeclarations& G()
{
    ThreadSlot& s = slot();
    if (!s.state) s.state = std::make_unique<DesignerGlobalDeclarations>();
    return *s.state;
}

DesignerGlobalDeclarations* peekG() { return slot().state.get(); }

void resetDesignerGlobalDeclarations() { slot().drop(); }

void DesignerGlobalDeclarations::closeAndRelease(OnFirstUse<Recordset>& rs)
{
    // isSet() is checked before peek(), because using the member through operator() would create
    // an empty object only to close it.
    if (rs.isSet()) (void)rs.peek()->Close();
    rs.release();
}

void DesignerGlobalDeclarations::closeAndRelease(OnFirstUse<Connection>& cn)
{
    if (cn.isSet()) (void)cn.peek()->Close();
    cn.release();
}

void DesignerGlobalDeclarations::closeAndRelease(RecordsetPtr& rs)
{
    if (rs) (void)rs->Close();
    rs.reset();
}

QString DesignerGlobalDeclarations::refusedCriteriaEntry() const
{
    // The lock fails once the recordset is gone, and peek() does not create rsWhere, so a reason
    // only shows while it belongs to the current rsWhere.
    const RecordsetPtr in = gRefusedCriteriaEntry.in.lock();
    return in && in == rsWhere.peek() ? gRefusedCriteriaEntry.reason : QString();
}

void DesignerGlobalDeclarations::releaseForDesignerUnload()
{
    closeAndRelease(gConnection);
    gTables.release();
    gFields.release();
    gTableMap.release();
    gFieldMap.release();
    for (auto* rs : {&rsJoinFields, &rsJoinTable, &rsJoinTablesUsed}) closeAndRelease(*rs);
    for (auto* rs : {&rsCalcFields, &rsGroupBy, &rsHaving, &rsOrderBy}) closeAndRelease(*rs);
    closeAndRelease(rsQueryResults);
    for (auto* rs : {&rsJoins, &rsWhere, &rsCriteriaClone, &rsQueryMaster, &rsUpdate, &rsAppend}) closeAndRelease(*rs);
    for (auto* c : {&gRemovedTables, &gQueryFields, &gSelectedFields, &gSelectedTables}) c->release();
    // The function list is emptied in place, so anyone holding it keeps the same object; it is
    // only emptied if it already exists.
    if (gFunctionList.isSet()) gFunctionList.peek()->Clear();
    gFromClause.clear();
    gSelectClause.clear();
    gWhereClause.clear();
    gGroupByClause.clear();
    gOrderByClause.clear();
    gHavingClause.clear();
    gExecutedSQL.clear();
    gRefusedCriteriaEntry = {};
    gOpenedMakeTableName.clear();
    gOpenedDeleteTableIndex = -1;
    gOpenedAppendTableIndex = -1;
    gDesignerUnloaded = true;
    gOpenedSQLCommand = -1;
}

void DesignerGlobalDeclarations::releaseForControlEnd()
{
    gTablesAndFields.release();
    gMakeConnection.release();
    gFunctions.release();
    gTables.release();
    gTableMap.release();
    gFieldMap.release();
    gRunTimeControlIcon = QIcon();
    closeAndRelease(rsTablesSchema);
    closeAndRelease(gConnection);
    closeAndRelease(rsScratchColumns);
    // gBridge is a plain shared pointer, so resetting it just drops this reference.
    gBridge.reset();
    gQueryFields.release();
    gSelectedTables.release();
}

}  // namespace tvl
