// Every action statement kind built in the real designer and run from Execute on three backends:
// SQLite natively, SQLite through its ODBC driver and PostgreSQL through ODBC, each test on a
// fresh copy of a small database with mixed-case names, a name with a blank and a join. The host
// connects with NewQuery, the user picks tables, fields, the join and the criterion, answers Yes,
// and another client (psql on PostgreSQL, a native connection on SQLite) reads what changed.
#include "ActionFixture.h"
#include "tests/support/BackendDatabase.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "core/clsTable.h"
#include "platform/ui/ListBox.h"

using namespace tvl;
using tvltest::ActionHost;
using tvltest::q;

namespace {

using tvltest::Backend;

class ActionEngines : public ActionHost, public ::testing::WithParamInterface<Backend> {
protected:
    static void SetUpTestSuite() { suite.start(q("engines")); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        ActionHost::SetUp();
        database = suite.database(GetParam());
        if (!database) return;
        set("TVLLeftFieldorTableSpaceChr", q("\""));
        set("TVLRightFieldorTableSpaceChr", q("\""));
        clsMakeConnection::NewQueryArgs args;
        args.ConnectionString = database->connectionString();
        args.UserName = database->user();
        args.Password = database->password();
        args.AutoPopulateTableCollection = true;
        args.TableTypes = clsMakeConnection::ttTablesOnly;
        args.TableQualifier = clsMakeConnection::tqSchemaOnly;
        const Status st = G().gMakeConnection->tryNewQuery(args);
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        f = show();
        ASSERT_NE(f, nullptr);
    }

    void TearDown() override
    {
        ActionHost::TearDown();
        database.reset();
    }

    // A table's name as the catalog stores it (and the lists show it): schema-qualified on
    // PostgreSQL, and wrapped where the engine would not read it back.
    QString table(const char* bare)
    {
        const QuoteChars quotes = QuoteChars::fromGlobals();
        const TextCollectionPtr names = G().gTables()->TableNames();
        for (const QString& stored : *names)
            if (UnquoteName(stored.section(u'.', -1), quotes) == q(bare)) return stored;
        ADD_FAILURE() << bare << " is not in the catalog";
        return QString();
    }
    QString field(const char* tableName, const char* column) { return table(tableName) + u'.' + QuoteName(q(column)); }

    // The user's picks: tables, output fields, the join, one criterion.
    void chooseOrders(bool withCustomers, const QStringList& output)
    {
        QStringList tables{table("Orders")};
        if (withCustomers) tables << table("Customers");
        tvltest::chooseTables(*f, tables);
        if (withCustomers)
            tvltest::join(ui(), table("Orders"), table("Customers"), q("="),
                          {{field("Orders", "CustID"), field("Customers", "CustID")}});
        tvltest::chooseFields(ui(), output);
        ASSERT_TRUE(ui().TabDesigner->setTab(3));
    }
    // The Query Fields list shows the column's name alone.
    void criterion(const char* column, const char* op, const char* value)
    {
        tvltest::PanelUser user(ui());
        ASSERT_TRUE(user.criterion(QuoteName(q(column)), q(op), q(value)));
        events.clear();
    }

    // Execute with Yes to the question: the success box's text.
    QString executeWithYes()
    {
        msg.answer(ui::vbYes);
        execute(f);
        EXPECT_EQ(msg.asked().size(), 2u);
        EXPECT_EQ(executed.size(), 1u);
        if (!executed.empty()) {
            EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
        }
        return msg.asked().size() == 2 ? msg.asked()[1].prompt : QString();
    }

    QStringList read(const char* sql) { return database->read(q(sql)); }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
};

}  // namespace

TEST_P(ActionEngines, SelectOverAJoin)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(true, {field("Orders", "OrderID"), field("Customers", "Name")}));
    ASSERT_NO_FATAL_FAILURE(criterion("region", "=", "North"));
    execute(f);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
    EXPECT_EQ(executed[0].records, 3) << executed[0].sql.toStdString();
}

TEST_P(ActionEngines, UpdateWithASetValue)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(false, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "100"));
    ASSERT_NO_FATAL_FAILURE(setUpdateValue(field("Orders", "status").toUtf8().constData(), "'checked'"));
    EXPECT_EQ(executeWithYes(), q("3 record(s) updated successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\", status FROM \"Orders\" ORDER BY 1"),
              (QStringList{"1|open", "2|checked", "3|checked", "4|checked", "5|open"}));
}

TEST_P(ActionEngines, UpdateOverAJoin)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(true, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("region", "=", "North"));
    ASSERT_NO_FATAL_FAILURE(setUpdateValue(field("Orders", "status").toUtf8().constData(), "'north'"));
    EXPECT_EQ(executeWithYes(), q("3 record(s) updated successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\", status FROM \"Orders\" ORDER BY 1"),
              (QStringList{"1|north", "2|north", "3|open", "4|north", "5|open"}));
}

TEST_P(ActionEngines, DeleteWithATarget)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(false, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "100"));
    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable(table("Orders").toUtf8().constData()));
    EXPECT_EQ(executeWithYes(), q("3 record(s) deleted successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\" FROM \"Orders\" ORDER BY 1"), (QStringList{"1", "5"}));
}

TEST_P(ActionEngines, DeleteOverAJoin)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(true, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("region", "=", "South"));
    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable(table("Orders").toUtf8().constData()));
    EXPECT_EQ(executeWithYes(), q("2 record(s) deleted successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\" FROM \"Orders\" ORDER BY 1"), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(read("SELECT count(*) FROM \"Customers\""), QStringList{"3"});
}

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

INSTANTIATE_TEST_SUITE_P(Backends, ActionEngines,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const auto& info) { return tvltest::backendName(info.param); });
