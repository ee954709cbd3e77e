// The per-thread shared state: start values, creation on first use, the releases of the
// designer's unload and the control's end, and one instance per thread.
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsFunctions.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTable.h"
#include "core/clsTableAndField.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using namespace tvl;

namespace {

// G() hands out one instance per thread, and successive tests on the same thread would otherwise
// share it. Resetting before and after each test keeps one test's state from reaching the next.
struct FreshState : ::testing::Test {
    void SetUp() override { resetDesignerGlobalDeclarations(); }
    void TearDown() override { resetDesignerGlobalDeclarations(); }
};

}  // namespace

// The start values: flags false, numbers zero and texts empty. Every lazily created reference is
// unset, raw pointers are null and the icon is null.
TEST_F(FreshState, StartsEmpty)
{
    DesignerGlobalDeclarations& g = G();
    EXPECT_FALSE(g.gUseAliasTablesAndFields);
    EXPECT_FALSE(g.gAllowTableSelection);
    EXPECT_EQ(g.gOpenedSQLCommand, 0);  // -1 only after a designer unloaded
    EXPECT_EQ(g.gLanguageOffset, 0);
    EXPECT_EQ(g.gTableQualifier, 0);
    EXPECT_TRUE(g.gDateDelimeter.isEmpty());
    EXPECT_FALSE(g.gLeftFieldorTableSpaceChr.isValid());
    EXPECT_FALSE(g.gConnection.isSet());
    EXPECT_FALSE(g.rsGroupBy.isSet());
    EXPECT_FALSE(g.gTables.isSet());
    EXPECT_FALSE(g.gBridge);
    EXPECT_FALSE(g.rsQueryResults);
    EXPECT_TRUE(g.gRunTimeControlIcon.isNull());
}

// Calling a reference member such as rsGroupBy() creates its object on first use. Later calls
// return that same object until release() drops it, and the next call then builds a new, empty
// one.
TEST_F(FreshState, ReferencesAreCreatedEmptyOnFirstUseAndAfterARelease)
{
    DesignerGlobalDeclarations& g = G();
    RecordsetPtr first = g.rsGroupBy();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->FieldCount(), 0);
    // A newly created recordset has no fields and is closed.
    EXPECT_EQ(first->State(), adStateClosed);
    EXPECT_EQ(g.rsGroupBy(), first);  // the same object while held

    EXPECT_EQ(g.gSelectedTables()->Count(), 0);
    ASSERT_TRUE(g.gSelectedTables()->Add(QStringLiteral("Orders"), QStringLiteral("Orders")));
    g.gSelectedTables.release();
    EXPECT_EQ(g.gSelectedTables()->Count(), 0);

    g.rsGroupBy.release();
    // The test's own handle still holds the old recordset, so the object built after the release
    // is a different pointer.
    EXPECT_NE(g.rsGroupBy(), first);
}

// Calling Close through gConnection() creates the connection first. So even a failed Close leaves
// gConnection set, closed and without a connection string.
TEST_F(FreshState, ClosingAnUnsetConnectionFailsHarmlessly)
{
    DesignerGlobalDeclarations& g = G();
    EXPECT_TRUE(g.gConnection()->Close().failed());
    ASSERT_TRUE(g.gConnection.isSet());
    EXPECT_EQ(g.gConnection()->State(), adStateClosed);
    EXPECT_TRUE(g.gConnection()->ConnectionString().isEmpty());
}

// The unload releases the connection, the table and field catalogs and the joins recordset, and
// leaves the function list with no names. It clears the FROM clause and executed SQL, sets
// gOpenedSQLCommand to -1 and marks the designer unloaded. The alias recordset, the update head,
// the last modified and saved SQL, the query path and the distinct flag stay.
TEST_F(FreshState, DesignerUnloadKeepsOnlyWhatCarriesIntoTheNextDesigner)
{
    DesignerGlobalDeclarations& g = G();
    g.gLeftFieldorTableSpaceChr = QStringLiteral("[");
    g.gRightFieldorTableSpaceChr = QStringLiteral("]");
    g.gTables()->Add(QStringLiteral("Orders"));
    g.gFields()->Add(QStringLiteral("OrderID"), QStringLiteral("Orders"));
    (void)g.gFunctionList()->Add(QStringLiteral("Sum"));
    RecordsetPtr alias = g.rsAlias();
    RecordsetPtr joins = g.rsJoins();
    g.gFromClause = QStringLiteral("FROM Orders");
    g.gExecutedSQL = QStringLiteral("SELECT 1");
    g.gUpdateHead = QStringLiteral("UPDATE Orders");
    g.gLastModifiedSQL = QStringLiteral("SELECT Orders.OrderID FROM Orders");
    g.gSavedSQL = QStringLiteral("saved");
    g.gQueryPath = QStringLiteral("/tmp/q");
    g.gAllowDistinct = true;

    g.releaseForDesignerUnload();

    EXPECT_FALSE(g.gConnection.isSet());
    EXPECT_FALSE(g.gTables.isSet());
    EXPECT_FALSE(g.gFields.isSet());
    EXPECT_FALSE(g.rsJoins.isSet());
    EXPECT_EQ(g.gFunctionList()->Count(), 0);
    EXPECT_TRUE(g.gFromClause.isEmpty());
    EXPECT_TRUE(g.gExecutedSQL.isEmpty());
    EXPECT_EQ(g.gOpenedSQLCommand, -1);
    EXPECT_TRUE(g.gDesignerUnloaded);

    // The alias recordset survives as the very same object, not as a new empty one.
    EXPECT_EQ(g.rsAlias(), alias);
    EXPECT_EQ(g.gUpdateHead, QStringLiteral("UPDATE Orders"));
    EXPECT_FALSE(g.gLastModifiedSQL.isEmpty());
    EXPECT_EQ(g.gSavedSQL, QStringLiteral("saved"));
    EXPECT_EQ(g.gQueryPath, QStringLiteral("/tmp/q"));
    EXPECT_TRUE(g.gAllowDistinct);

    // The next designer starts with fresh, empty catalogs.
    EXPECT_EQ(g.gTables()->Count(), 0);
    EXPECT_EQ(g.gFields()->Count(), 0);
}

TEST_F(FreshState, ControlEndReleasesHostObjectsCatalogsAndConnection)
{
    DesignerGlobalDeclarations& g = G();
    auto root = g.gTablesAndFields();
    g.gTables()->Add(QStringLiteral("Orders"));
    (void)g.gQueryFields()->Add(QStringLiteral("Orders.OrderID"));
    // These calls only create the connection and the schema recordset, so the release has
    // something to drop.
    g.gConnection();
    g.rsTablesSchema();

    // The test drops its own handle to the root first, so the release below is the last hold on
    // it. The final check relies on the root's end.
    root.reset();
    g.releaseForControlEnd();

    EXPECT_FALSE(g.gTablesAndFields.isSet());
    EXPECT_FALSE(g.gFunctions.isSet());
    EXPECT_FALSE(g.gTables.isSet());
    EXPECT_FALSE(g.gConnection.isSet());
    EXPECT_FALSE(g.rsTablesSchema.isSet());
    EXPECT_FALSE(g.gQueryFields.isSet());
    // The root's end released the field catalog with the others.
    EXPECT_FALSE(g.gFields.isSet());
}

// The main thread's delimiter and its one table must stay invisible to both workers. Each worker
// starts from the start values and gets its own instance, and its changes do not reach the main
// thread's state.
TEST_F(FreshState, EachThreadHasItsOwnState)
{
    G().gDateDelimeter = QStringLiteral("#");
    G().gTables()->Add(QStringLiteral("Orders"));
    const DesignerGlobalDeclarations* mine = &G();

    // Each worker writes only its own slot, indexed by i, and the main thread reads the slots only
    // after both joins.
    const DesignerGlobalDeclarations* theirs[2] = {};
    QString seenDelimiter[2];
    int seenTables[2] = {-1, -1};
    // Both threads stay alive until both have recorded their state, so a finished thread's
    // storage cannot be reused by the other one.
    std::latch bothRecorded(2);
    auto worker = [&](int i) {
        seenDelimiter[i] = G().gDateDelimeter;
        seenTables[i] = G().gTables()->Count();
        G().gDateDelimeter = QString::number(i);
        G().gTables()->Add(QStringLiteral("T%1").arg(i));
        theirs[i] = &G();
        bothRecorded.arrive_and_wait();
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();

    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(seenDelimiter[i].isEmpty());
        EXPECT_EQ(seenTables[i], 0);
        EXPECT_NE(theirs[i], mine);
    }
    EXPECT_NE(theirs[0], theirs[1]);
    EXPECT_EQ(G().gDateDelimeter, QStringLiteral("#"));
    EXPECT_EQ(G().gTables()->Count(), 1);
}

// The reset returns the calling thread's state to the start values, undoing both the -1 and the
// added table.
TEST_F(FreshState, ResetStartsOverAsOnANewThread)
{
    G().gOpenedSQLCommand = -1;
    G().gTables()->Add(QStringLiteral("Orders"));
    resetDesignerGlobalDeclarations();
    EXPECT_EQ(G().gOpenedSQLCommand, 0);
    EXPECT_EQ(G().gTables()->Count(), 0);
}
