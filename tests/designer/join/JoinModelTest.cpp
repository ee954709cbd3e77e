// The join model over its four recordsets, without a window: the lists the pair offers, what
// one Add Join records, removing every join and the lock state of the pair.
#include "designer/join/JoinModel.h"
#include "tests/designer/join/JoinRecordsets.h"
#include "platform/data/DataTypes.h"
#include "platform/data/RecordsetRows.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

// Reads one recordset column as strings and writes "<null>" for null cells, so the empty table
// cells of AND rows show in comparisons.
QStringList column(const RecordsetPtr& rs, int index)
{
    QStringList out;
    for (const QVariant& v : rows::column(*rs, index)) out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return out;
}

// The join recordsets of a designer whose load built them, and the selected tables.
class JoinModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds the four join recordsets into g before any table is selected, since select()
        // hands the selection to the join model.
        tvltest::makeJoinRecordsets(g);
        select({"Customers", "Orders", "Products"});
    }

    // Replaces the whole selection and passes it to FollowSelectedTables. The returned list of
    // added tables is ignored here.
    void select(std::initializer_list<const char*> tables)
    {
        selected.Clear();
        for (const char* t : tables) (void)selected.Add(QString::fromLatin1(t));
        (void)join::FollowSelectedTables(g, selected);
    }

    // Add Join as the tab runs it: the row, then what it records.
    void addJoin(const join::JoinPick& pick)
    {
        // The row must be added before its fields are recorded. ASSERT_TRUE returns only from this
        // helper, so on failure RecordJoinFields is skipped while the test goes on.
        ASSERT_TRUE(join::AddJoinRow(g, pick).isOk());
        join::RecordJoinFields(g, pick);
    }

    DesignerGlobalDeclarations g;
    TextCollection selected;
};

// Pick fields: the from-table, the to-table, their two fields and the comparison symbol, which
// chooses the join word.
const join::JoinPick kCustomersOrders{"Customers", "Orders", "Customers.ID", "Orders.CustomerID", "="};

TEST_F(JoinModel, BeforeTheFirstJoinEveryTableIsOfferedButNotAsItsOwnPartner)
{
    EXPECT_FALSE(join::HasJoins(g));
    // Before any join, every selected table is a possible from-table, and PartnerTables leaves out
    // only the table asked about.
    EXPECT_EQ(join::FromTables(g), QStringList({"Customers", "Orders", "Products"}));
    EXPECT_EQ(join::PartnerTables(g, "Orders"), QStringList({"Customers", "Products"}));
    EXPECT_FALSE(join::AllTablesJoined(g));
}

TEST_F(JoinModel, AddJoinRecordsTheRowsAndTakesBothTablesOutOfTheFreeOnes)
{
    addJoin(kCustomersOrders);
    // A second condition of the locked pair is an AND row.
    addJoin({"Customers", "Orders", "Customers.Region", "Orders.ShipRegion", ">="});

    // Column 0 holds the from-table and column 1 the join word, and both are null on the AND row.
    // Column 2 holds "Orders ON" or "AND".
    EXPECT_EQ(column(g.rsJoins(), 0), QStringList({"Customers", "<null>"}));
    EXPECT_EQ(column(g.rsJoins(), 1), QStringList({"INNER JOIN", "<null>"}));
    EXPECT_EQ(column(g.rsJoins(), 2), QStringList({"Orders ON", "AND"}));
    EXPECT_EQ(
        join::JoinChainOf(g),
        "(Customers INNER JOIN Orders ON Customers.ID = Orders.CustomerID AND Customers.Region = Orders.ShipRegion)");
    // Column 1 records both fields of each pick in pick order, four entries for two picks.
    EXPECT_EQ(column(g.rsJoinFields(), 1),
              QStringList({"Customers.ID", "Orders.CustomerID", "Customers.Region", "Orders.ShipRegion"}));
    EXPECT_EQ(column(g.rsJoinTablesUsed(), 0), QStringList({"Customers", "Orders"}));
    // Column 1 reads "true" for a table still free. Customers and Orders stop being free after the
    // first join.
    EXPECT_EQ(column(g.rsJoinTable(), 1), QStringList({"false", "false", "true"}));

    // Later pairs start from the joined tables and reach only the free ones.
    EXPECT_EQ(join::FromTables(g), QStringList({"Customers", "Orders"}));
    EXPECT_EQ(join::PartnerTables(g, "Orders"), QStringList({"Products"}));
    EXPECT_FALSE(join::AllTablesJoined(g));

    // The pair's fields are forgotten before the next pair is picked. The "<>" pick then gives a
    // FULL OUTER JOIN row.
    join::ForgetPairFields(g);
    addJoin({"Orders", "Products", "Orders.ProductID", "Products.ID", "<>"});
    EXPECT_EQ(column(g.rsJoins(), 1).last(), "FULL OUTER JOIN");
    EXPECT_EQ(column(g.rsJoinTablesUsed(), 0), QStringList({"Customers", "Orders", "Products"}));
    EXPECT_TRUE(join::AllTablesJoined(g));
}

TEST_F(JoinModel, TablesSelectedAfterAJoinAreAddedFree)
{
    addJoin(kCustomersOrders);
    selected.Clear();
    for (const char* t : {"Customers", "Orders", "Products", "Suppliers"}) (void)selected.Add(QString::fromLatin1(t));
    // Once joins exist, the call returns only the newly selected tables and appends them as free,
    // while the joined tables keep their flags.
    EXPECT_EQ(join::FollowSelectedTables(g, selected), QStringList({"Suppliers"}));
    EXPECT_EQ(column(g.rsJoinTable(), 0), QStringList({"Customers", "Orders", "Products", "Suppliers"}));
    EXPECT_EQ(column(g.rsJoinTable(), 1), QStringList({"false", "false", "true", "true"}));
}

TEST_F(JoinModel, WithoutJoinsTheSelectionReplacesTheTables)
{
    // Without joins, the call returns the whole selection and replaces the table list, as the
    // Shippers reselect shows.
    EXPECT_EQ(join::FollowSelectedTables(g, selected), QStringList({"Customers", "Orders", "Products"}));
    select({"Shippers"});
    EXPECT_EQ(column(g.rsJoinTable(), 0), QStringList({"Shippers"}));
}

TEST_F(JoinModel, ClearJoinsFreesEveryTable)
{
    addJoin(kCustomersOrders);
    // Clears the join rows and the used-table list and sets every table free again, so all tables
    // are offered as partners once more.
    join::ClearJoins(g);
    EXPECT_FALSE(join::HasJoins(g));
    EXPECT_EQ(rows::rowCount(*g.rsJoinTablesUsed()), 0);
    EXPECT_EQ(column(g.rsJoinTable(), 1), QStringList({"true", "true", "true"}));
    EXPECT_EQ(join::JoinChainOf(g), "");
    EXPECT_EQ(join::PartnerTables(g, "Customers"), QStringList({"Orders", "Products"}));
}

TEST(PairLock, TheTagHoldsAWholeNumber)
{
    // "1" and " 2 " lock the pair, while "0", an empty tag and "x" leave it unlocked.
    const std::pair<const char*, join::PairLock> cases[] = {{"1", join::PairLock::Locked},
                                                            {" 2 ", join::PairLock::Locked},
                                                            {"0", join::PairLock::Unlocked},
                                                            {"", join::PairLock::Unlocked},
                                                            {"x", join::PairLock::Unlocked}};
    for (const auto& [tag, lock] : cases) EXPECT_EQ(join::PairLockFromTag(QString::fromLatin1(tag)), lock) << tag;
    // TagOf and PairLockFromTag round-trip for both states.
    EXPECT_EQ(join::PairLockFromTag(join::TagOf(join::PairLock::Locked)), join::PairLock::Locked);
    EXPECT_EQ(join::PairLockFromTag(join::TagOf(join::PairLock::Unlocked)), join::PairLock::Unlocked);
}

}  // namespace
