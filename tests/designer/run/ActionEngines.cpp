// Every action statement kind built in the real designer and run from Execute on three backends:
// SQLite natively, SQLite through its ODBC driver and PostgreSQL through ODBC, each test on a
// fresh copy of a small database with mixed-case names, a name with a blank and a join. The host
// connects with NewQuery, the user picks tables, fields, the join and the criterion, answers Yes,
// and another client (psql on PostgreSQL, a native connection on SQLite) reads what changed.
#include "BackendActionHost.h"

#include "platform/ui/ListBox.h"

using namespace tvl;
using tvltest::q;

namespace {

using tvltest::Backend;

// The fixture runs once for each backend in the instantiation. The suite object starts once before
// the first test and stops after the last. SetUp binds every test to the database the suite hands
// out for the current parameter.
class ActionEngines : public tvltest::BackendActionHost {
protected:
    // Starting the suite in SetUpTestSuite rather than SetUp keeps the backend setup out of every
    // test. stop in TearDownTestSuite pairs with it.
    static void SetUpTestSuite() { suite.start(q("engines")); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        // The base SetUp runs first so the host exists before its properties are set. Both name
        // delimiters become a double quote, the same quoting the read-back queries below use for
        // "Orders" and "Order Archive".
        ActionHost::SetUp();
        set("TVLLeftFieldorTableSpaceChr", q("\""));
        set("TVLRightFieldorTableSpaceChr", q("\""));
        // bind asserts internally, so ASSERT_NO_FATAL_FAILURE makes a failed bind end SetUp, and
        // googletest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(bind(suite.database(GetParam()), clsMakeConnection::tqSchemaOnly));
    }

    // The user's picks: tables, output fields, the join, one criterion.
    void chooseOrders(bool withCustomers, const QStringList& output)
    {
        // Names go through table() and field() rather than literals, so one test text serves all
        // three backends.
        QStringList tables{table("Orders")};
        if (withCustomers) tables << table("Customers");
        tvltest::chooseTables(*f, tables);
        // The join is added only when Customers is chosen. It pairs Orders.CustID with
        // Customers.CustID under "=".
        if (withCustomers)
            tvltest::join(ui(), table("Orders"), table("Customers"), q("="),
                          {{field("Orders", "CustID"), field("Customers", "CustID")}});
        tvltest::chooseFields(ui(), output);
        // Tab 3 is the one the criterion calls that follow work on. Callers wrap this helper in
        // ASSERT_NO_FATAL_FAILURE so a failed switch stops the test.
        ASSERT_TRUE(ui().TabDesigner->setTab(3));
    }

    // A single static instance is shared by every test and every backend parameter of this
    // fixture.
    static inline tvltest::OrdersSuite suite;
};

}  // namespace

// A SELECT asks no question, so execute runs it directly. The host's one execution record must
// carry error number 0 and the three joined rows of North customers.
TEST_P(ActionEngines, SelectOverAJoin)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(true, {field("Orders", "OrderID"), field("Customers", "Name")}));
    ASSERT_NO_FATAL_FAILURE(criterion("region", "=", "North"));
    execute(f);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
    EXPECT_EQ(executed[0].records, 3) << executed[0].sql.toStdString();
}

// Amount >= 100 matches orders 2, 3 and 4. The other client's read shows "id|status", with rows 1
// and 5 still 'open'.
TEST_P(ActionEngines, UpdateWithASetValue)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(false, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "100"));
    ASSERT_NO_FATAL_FAILURE(setUpdateValue(field("Orders", "status").toUtf8().constData(), "'checked'"));
    EXPECT_EQ(executeWithYes(), q("3 record(s) updated successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\", status FROM \"Orders\" ORDER BY 1"),
              (QStringList{"1|open", "2|checked", "3|checked", "4|checked", "5|open"}));
}

// The criterion is on the joined Customers table, but only Orders rows change: orders 1, 2 and 4,
// whose customers are in the North region.
TEST_P(ActionEngines, UpdateOverAJoin)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(true, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("region", "=", "North"));
    ASSERT_NO_FATAL_FAILURE(setUpdateValue(field("Orders", "status").toUtf8().constData(), "'north'"));
    EXPECT_EQ(executeWithYes(), q("3 record(s) updated successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\", status FROM \"Orders\" ORDER BY 1"),
              (QStringList{"1|north", "2|north", "3|open", "4|north", "5|open"}));
}

// The delete target comes from cmbDelTable. Orders 2, 3 and 4 go, leaving 1 and 5.
TEST_P(ActionEngines, DeleteWithATarget)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(false, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "100"));
    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable(table("Orders").toUtf8().constData()));
    EXPECT_EQ(executeWithYes(), q("3 record(s) deleted successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\" FROM \"Orders\" ORDER BY 1"), (QStringList{"1", "5"}));
}

// Only the chosen target table loses rows, orders 3 and 5. Customers still holds three rows after
// the delete over the join.
TEST_P(ActionEngines, DeleteOverAJoin)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(true, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("region", "=", "South"));
    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable(table("Orders").toUtf8().constData()));
    EXPECT_EQ(executeWithYes(), q("2 record(s) deleted successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\" FROM \"Orders\" ORDER BY 1"), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(read("SELECT count(*) FROM \"Customers\""), QStringList{"3"});
}

// Output fields map to targets by column position: OrderID goes to ArchID and Amount goes to
// ArchAmount.
TEST_P(ActionEngines, AppendWithAMapping)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(false, {field("Orders", "OrderID"), field("Orders", "Amount")}));
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "100"));
    ASSERT_NO_FATAL_FAILURE(
        appendTo(table("Order Archive").toUtf8().constData(), {QuoteName(q("ArchID")), QuoteName(q("ArchAmount"))}));
    EXPECT_EQ(executeWithYes(), q("3 record(s) have been appended successfully."));
    EXPECT_EQ(read("SELECT \"ArchID\", \"ArchAmount\" FROM \"Order Archive\" ORDER BY 1"),
              (QStringList{"2|150", "3|200", "4|300"}));
}

// startsWith is used because the success message goes on past its first sentence. The checks after
// the run find the table both in the table list and, with its OrderID column, in the field
// catalog.
TEST_P(ActionEngines, MakeTableUnderAMixedCaseName)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(false, {field("Orders", "OrderID"), field("Orders", "Amount")}));
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "100"));
    ASSERT_NO_FATAL_FAILURE(commitMakeTable(q("BigOrders")));
    EXPECT_TRUE(
        executeWithYes().startsWith(q("3 record(s) have been successfully appended to the new table 'BigOrders'.")));
    EXPECT_EQ(read("SELECT \"OrderID\" FROM \"BigOrders\" ORDER BY 1"), (QStringList{"2", "3", "4"}));
    // The new table is catalogued under the name that reads it back, with its columns.
    const QString made = QuoteName(q("BigOrders"));
    EXPECT_TRUE(tvltest::entries(ui().lstPMWTableSelection).contains(made))
        << tvltest::entries(ui().lstPMWTableSelection).join(u',').toStdString();
    EXPECT_EQ(
        G().gFields()->FieldsOfTables(*G().gTables()->TableNames())->Exists(made + q(".") + QuoteName(q("OrderID"))),
        true);
}

// The name generator turns each Backend value into a readable test-name suffix.
INSTANTIATE_TEST_SUITE_P(Backends, ActionEngines,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const auto& info) { return tvltest::backendName(info.param); });
