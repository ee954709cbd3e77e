// Action statements run from Execute in the real designer bound to PostgreSQL through ODBC (the
// throw-away server of the tvl_postgres fixture), each test on a fresh copy of a small database:
// every built kind confirmed and run, one declined, statements typed into the scratch pad, and a
// statement the server rejects. psql, another client, reads what changed.
#include "ActionFixture.h"
#include "tests/support/PostgresDatabase.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsTable.h"
#include "designer/run/StatementChoice.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

using namespace tvl;
using tvltest::ActionHost;
using tvltest::q;

namespace {

const char* const kSchema =
    "CREATE TABLE orders (id integer PRIMARY KEY, amount numeric(10,2), status varchar(20), country varchar(20));\n"
    "CREATE TABLE archive (arch_id integer, arch_amount numeric(10,2));\n"
    "INSERT INTO orders VALUES (1, 50, 'open', 'CH'), (2, 150, 'open', 'CH'), (3, 250, 'open', 'UK'), "
    "(4, 300, 'open', 'CH'), (5, 20, 'open', 'UK')";

class ActionPostgres : public tvltest::ActionHost {
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<tvltest::PostgresServer>(q(TVL_PG_STATE_DIR), q(TVL_PG_ODBC_DRIVER));
        if (server->running()) base = std::make_unique<tvltest::PostgresDatabase>(*server, q("run_actions_base"), QString(), q(kSchema));
    }
    static void TearDownTestSuite()
    {
        base.reset();
        server.reset();
    }

    void SetUp() override
    {
        ActionHost::SetUp();
        tvltest::requirePostgres(*server);
        if (IsSkipped() || HasFatalFailure()) return;
        pg = std::make_unique<tvltest::PostgresDatabase>(*server, q("run_actions"), base->name());
        ASSERT_TRUE(pg->made());
        const QMap<QString, QString> login{{q("TVL_PG_USER"), server->user()}, {q("TVL_PG_PASSWORD"), server->password()}};
        ASSERT_NO_FATAL_FAILURE(connectPostgres(pg->connectionString(), login));
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {q("orders")});
        tvltest::chooseFields(ui(), {q("orders.id"), q("orders.amount")});
        ASSERT_TRUE(ui().TabDesigner->setTab(3));
        tvltest::PanelUser user(ui());
        ASSERT_TRUE(user.criterion(q("country"), q("="), q("CH")));  // orders 1, 2 and 4
        events.clear();
    }

    void TearDown() override
    {
        ActionHost::TearDown();
        pg.reset();
    }

    QStringList rows(const char* sql) { return pg->rows(q(sql)); }

    static inline std::unique_ptr<tvltest::PostgresServer> server;
    static inline std::unique_ptr<tvltest::PostgresDatabase> base;
    std::unique_ptr<tvltest::PostgresDatabase> pg;
};

struct Built {
    const char* name;
    std::function<void(ActionHost&)> target;
    const char* success;
    const char* check;     // psql's rows afterwards
    QStringList expected;
};

class BuiltOnPostgres : public ActionPostgres, public ::testing::WithParamInterface<Built> {};

TEST_P(BuiltOnPostgres, RunsOnYes)
{
    const Built& b = GetParam();
    ASSERT_NO_FATAL_FAILURE(b.target(*this));
    msg.answer(ui::vbYes);

    execute(f);

    ASSERT_EQ(msg.asked().size(), 2u) << (msg.asked().empty() ? std::string() : msg.asked()[0].prompt.toStdString());
    EXPECT_TRUE(msg.asked()[0].prompt.contains(q(" 3 row(s)"))) << msg.asked()[0].prompt.toStdString();
    EXPECT_EQ(msg.asked()[1].prompt, q(b.success)) << window::statementBox(ui(), run::ChosenStatementKind(ui()))->text().toStdString();
    EXPECT_EQ(rows(b.check), b.expected);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltOnPostgres,
    ::testing::Values(
        Built{"Update", [](ActionHost& h) { h.setUpdateValue("orders.status", "'checked'"); },
              "3 record(s) updated successfully.", "SELECT id FROM orders WHERE status = 'checked' ORDER BY id",
              {q("1"), q("2"), q("4")}},
        Built{"Delete", [](ActionHost& h) { h.chooseDeleteTable("orders"); }, "3 record(s) deleted successfully.",
              "SELECT id FROM orders ORDER BY id", {q("3"), q("5")}},
        Built{"Append", [](ActionHost& h) { h.appendTo("archive", {q("arch_id"), q("arch_amount")}); },
              "3 record(s) have been appended successfully.", "SELECT arch_id, arch_amount FROM archive ORDER BY arch_id",
              {q("1|50.00"), q("2|150.00"), q("4|300.00")}},
        Built{"MakeTable", [](ActionHost& h) { h.commitMakeTable(q("big orders")); },
              "3 record(s) have been successfully appended to the new table 'big orders'.\r\n\r\n"
              "'big orders' has been added to the Available Tables list.",
              "SELECT id FROM \"big orders\" ORDER BY id", {q("1"), q("2"), q("4")}}),
    [](const ::testing::TestParamInfo<Built>& info) { return std::string(info.param.name); });

TEST_F(ActionPostgres, ANewTableIsCataloguedAndAnnounced)
{
    ASSERT_NO_FATAL_FAILURE(commitMakeTable(q("big orders")));
    msg.answer(ui::vbYes);

    execute(f);

    EXPECT_EQ(events, QStringList({q("BeforeQueryExecution"), q("TableCreated(\"big orders\")"), q("QueryExecuted")}));
    EXPECT_TRUE(tvltest::entries(ui().lstPMWTableSelection).contains(q("\"big orders\"")));
    EXPECT_TRUE(tvltest::entries(ui().cmbAppendTable).contains(q("\"big orders\"")));
}

TEST_F(ActionPostgres, NoRunsNothing)
{
    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable("orders"));
    msg.answer(ui::vbNo);

    execute(f);

    EXPECT_EQ(rows("SELECT count(*) FROM orders"), QStringList({q("5")}));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0);
}

TEST_F(ActionPostgres, PadStatementsRunInTheServersOwnForms)
{
    ASSERT_NO_FATAL_FAILURE(typeIntoPad(q("UPDATE orders SET status = 'pad'\r\nWHERE country = 'UK'")));
    execute(f);
    EXPECT_EQ(rows("SELECT id FROM orders WHERE status = 'pad' ORDER BY id"), QStringList({q("3"), q("5")}));

    ui().txtSQLScratchPad->setText(q("SELECT id, amount INTO \"Pad Copy\" FROM orders WHERE amount > 100"));
    execute(f);
    EXPECT_EQ(rows("SELECT id FROM \"Pad Copy\" ORDER BY id"), QStringList({q("2"), q("3"), q("4")}));
    EXPECT_TRUE(G().gTables()->TableNames()->Exists(q("\"Pad Copy\"")));
    EXPECT_EQ(events.last(), q("TableCreated(\"Pad Copy\")"));

    ASSERT_EQ(msg.asked().size(), 2u);
    EXPECT_EQ(msg.asked()[0].prompt, q("2 record(s) updated successfully."));
    ASSERT_EQ(executed.size(), 2u);
    EXPECT_EQ(executed[1].number, 0) << executed[1].error.toStdString();
}

TEST_F(ActionPostgres, AStatementTheServerRejectsIsReportedWithItsError)
{
    ASSERT_NO_FATAL_FAILURE(typeIntoPad(q("UPDATE orders SET amount = 'many'")));

    execute(f);

    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_TRUE(msg.asked()[0].prompt.startsWith(q("[UPDATE] SQL Error: "))) << msg.asked()[0].prompt.toStdString();
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_NE(executed[0].number, 0);
    EXPECT_TRUE(executed[0].error.contains(q("many"))) << executed[0].error.toStdString();
    EXPECT_EQ(rows("SELECT sum(amount) FROM orders"), QStringList({q("770.00")}));
}

}  // namespace
