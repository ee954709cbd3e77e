// Action statements run from Execute in the real designer bound to PostgreSQL through ODBC (the
// throw-away server of the tvl_postgres fixture), each test on a fresh copy of a small database:
// every built kind answered Yes, No and without rows, statements typed into the scratch pad, and a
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
using tvltest::Answer;
using tvltest::answeredCaseName;
using tvltest::answeredCases;
using tvltest::q;

namespace {

// CH holds orders 1, 2 and 4 (amounts 50, 150, 300) and UK holds 3 and 5. Amount > 100 picks 2, 3
// and 4. All amounts sum to 50+150+250+300+20 = 770.
const char* const kSchema =
    "CREATE TABLE orders (id integer PRIMARY KEY, amount numeric(10,2), status varchar(20), country varchar(20));\n"
    "CREATE TABLE archive (arch_id integer, arch_amount numeric(10,2));\n"
    "INSERT INTO orders VALUES (1, 50, 'open', 'CH'), (2, 150, 'open', 'CH'), (3, 250, 'open', 'UK'), "
    "(4, 300, 'open', 'CH'), (5, 20, 'open', 'UK')";

// A template database is built once per suite from kSchema. Each test gets its own copy, binds the
// designer to it through ODBC and makes the same picks as showOrders, with PostgreSQL's lowercase
// names.
class ActionPostgres : public tvltest::ActionHost {
protected:
    static void SetUpTestSuite() { suite.start(q("run_actions_base"), q(kSchema)); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        ActionHost::SetUp();
        // If the base SetUp skipped the test or failed fatally, SetUp returns before anything
        // touches PostgreSQL.
        if (IsSkipped() || HasFatalFailure()) return;
        pg = suite.copy(q("run_actions"));
        if (!pg) return;
        // The server's user and password are passed under these two keys, next to the copy's
        // connection string.
        const QMap<QString, QString> login{{q("TVL_PG_USER"), suite.server().user()},
                                           {q("TVL_PG_PASSWORD"), suite.server().password()}};
        ASSERT_NO_FATAL_FAILURE(connectPostgres(pg->connectionString(), login));
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {q("orders")});
        tvltest::chooseFields(ui(), {q("orders.id"), q("orders.amount")});
        ASSERT_TRUE(ui().TabDesigner->setTab(3));
        tvltest::PanelUser user(ui());
        // The criterion value comes from the virtual country() so that a derived fixture can pick
        // a country with no orders.
        ASSERT_TRUE(user.criterion(q("country"), q("="), q(country())));
        // Clearing events here leaves only what Execute raises for the tests to compare.
        events.clear();
    }

    // The criterion's country: CH selects orders 1, 2 and 4.
    virtual const char* country() const { return "CH"; }

    void TearDown() override
    {
        ActionHost::TearDown();
        // The database copy is released only after the host's own TearDown has run.
        pg.reset();
    }

    // Rows come from psql, one string per row with fields joined by '|', for example "1|50.00".
    QStringList rows(const char* sql) { return pg->rows(q(sql)); }

    static inline tvltest::PostgresTemplateSuite suite;
    std::unique_ptr<tvltest::PostgresDatabase> pg;
};

// Each case holds the target setter for one built kind, its success text and a psql query with the
// rows expected before and after Yes.
struct Built {
    const char* name;
    std::function<void(ActionHost&)> target;
    const char* success;
    const char* check;   // psql's rows: what the statement changes
    QStringList before;  // before the run, and after No or a preview without rows
    QStringList afterYes;
    // This is set only for MakeTable, where measure checks it with to_regclass before querying.
    const char* made = "";  // the table the statement makes: "absent" until it exists
};

// Under CH, orders 1, 2 and 4 are the three rows touched. Update's before is empty because no
// status is 'checked' yet, and Delete leaves orders 3 and 5.
const Built kBuilt[] = {
    {"Update",
     [](ActionHost& h) { h.setUpdateValue("orders.status", "'checked'"); },
     "3 record(s) updated successfully.",
     "SELECT id FROM orders WHERE status = 'checked' ORDER BY id",
     {},
     {q("1"), q("2"), q("4")}},
    {"Delete",
     [](ActionHost& h) { h.chooseDeleteTable("orders"); },
     "3 record(s) deleted successfully.",
     "SELECT id FROM orders ORDER BY id",
     {q("1"), q("2"), q("3"), q("4"), q("5")},
     {q("3"), q("5")}},
    {"Append",
     [](ActionHost& h) {
         // id maps to arch_id and amount to arch_amount. numeric(10,2) reads back as 50.00, 150.00
         // and 300.00.
         h.appendTo("archive", {q("arch_id"), q("arch_amount")});
     },
     "3 record(s) have been appended successfully.",
     "SELECT arch_id, arch_amount FROM archive ORDER BY arch_id",
     {},
     {q("1|50.00"), q("2|150.00"), q("4|300.00")}},
    {"MakeTable",
     [](ActionHost& h) { h.commitMakeTable(q("big orders")); },
     "3 record(s) have been successfully appended to the new table 'big orders'.\r\n\r\n"
     "'big orders' has been added to the Available Tables list.",
     "SELECT id FROM \"big orders\" ORDER BY id",
     {q("absent")},
     {q("1"), q("2"), q("4")},
     "\"big orders\""},
};

// The parameter is an index into kBuilt plus an Answer, giving 4 kinds times 3 answers, or 12
// tests.
class BuiltOnPostgres : public ActionPostgres, public ::testing::WithParamInterface<tvltest::AnsweredCase> {
protected:
    const Built& built() const { return kBuilt[std::get<0>(GetParam())]; }
    Answer answer() const { return std::get<1>(GetParam()); }
    // No order has country FR, so the preview counts zero rows and the zero-rows warning replaces
    // the question.
    const char* country() const override { return answer() == Answer::NoRows ? "FR" : "CH"; }
    QStringList measure()
    {
        const Built& b = built();
        // to_regclass('"big orders"') IS NULL yields "t" while the table is missing. Any reply
        // other than "f" reports "absent" instead of running a query on a table that is not there.
        if (*b.made && pg->rows(q("SELECT to_regclass('%1') IS NULL").arg(q(b.made))) != QStringList({q("f")}))
            return {q("absent")};
        return rows(b.check);
    }
};

TEST_P(BuiltOnPostgres, RunsOnlyOnYes)
{
    const Built& b = built();
    ASSERT_NO_FATAL_FAILURE(b.target(*this));
    EXPECT_EQ(measure(), b.before);
    // The answer is queued before the run. For NoRows the queued No is never used.
    msg.answer(answer() == Answer::Yes ? ui::vbYes : ui::vbNo);

    execute(f);

    const bool ran = answer() == Answer::Yes;
    // When the statement runs there are two messages, the question and then the success. Otherwise
    // there is one: the question answered No, or the zero-rows warning.
    ASSERT_EQ(msg.asked().size(), ran ? 2u : 1u);
    if (answer() == Answer::NoRows) {
        EXPECT_TRUE(msg.asked()[0].prompt.startsWith(q("There are 0 rows to "))) << msg.asked()[0].prompt.toStdString();
        EXPECT_EQ(msg.asked()[0].style, ui::vbExclamation);
    } else {
        EXPECT_TRUE(msg.asked()[0].prompt.contains(q(" 3 row(s)"))) << msg.asked()[0].prompt.toStdString();
        EXPECT_EQ(msg.asked()[0].style, 292);
    }
    if (ran) {
        EXPECT_EQ(msg.asked()[1].prompt, q(b.success))
            << window::statementBox(ui(), run::ChosenStatementKind(ui()))->text().toStdString();
    }
    // After No or NoRows the database must match before, so neither answer changes data.
    EXPECT_EQ(measure(), ran ? b.afterYes : b.before);
    // Whatever the answer, the host receives exactly one execution report with error number 0.
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
    EXPECT_EQ(executed[0].error, QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, BuiltOnPostgres, answeredCases(kBuilt), answeredCaseName(kBuilt));

// TableCreated arrives between the two run events. The new name, which contains a blank, is
// offered double-quoted in both the table list and the append-table combo.
TEST_F(ActionPostgres, ANewTableIsCataloguedAndAnnounced)
{
    ASSERT_NO_FATAL_FAILURE(commitMakeTable(q("big orders")));
    msg.answer(ui::vbYes);

    execute(f);

    EXPECT_EQ(events, QStringList({q("BeforeQueryExecution"), q("TableCreated(\"big orders\")"), q("QueryExecuted")}));
    EXPECT_TRUE(tvltest::entries(ui().lstPMWTableSelection).contains(q("\"big orders\"")));
    EXPECT_TRUE(tvltest::entries(ui().cmbAppendTable).contains(q("\"big orders\"")));
}

// The first pad statement keeps its \r\n line break and updates the UK orders 3 and 5, giving "2
// record(s)". The second, a SELECT INTO a quoted name, copies orders 2, 3 and 4, catalogues the
// new table and raises TableCreated as the last event.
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

// With the TABLE word, TableCreated arrives after QueryExecuted, unlike a built MAKE TABLE. The
// catalog grows by exactly one table.
TEST_F(ActionPostgres, APadMakeTableWithTheTableWordCataloguesItsTarget)
{
    ASSERT_NO_FATAL_FAILURE(typeIntoPad(q("SELECT id INTO TABLE kept_orders FROM orders WHERE country = 'UK'")));
    const int tables = G().gTables()->Count();

    execute(f);

    EXPECT_EQ(rows("SELECT id FROM kept_orders ORDER BY id"), QStringList({q("3"), q("5")}));
    EXPECT_EQ(events, QStringList({q("BeforeQueryExecution"), q("QueryExecuted"), q("TableCreated(kept_orders)")}));
    EXPECT_EQ(G().gTables()->Count(), tables + 1);
    EXPECT_TRUE(G().gTables()->TableNames()->Exists(q("kept_orders")));
    EXPECT_TRUE(tvltest::entries(ui().cmbAppendTable).contains(q("kept_orders")));
}

// The pad holds two statements joined by ';'. orders still has all 5 rows afterwards, and one
// [DELETE] error message and a nonzero error number are reported.
TEST_F(ActionPostgres, APadWithASecondStatementRunsNeither)
{
    ASSERT_NO_FATAL_FAILURE(typeIntoPad(q("DELETE FROM archive;\r\nDELETE FROM orders")));

    execute(f);

    EXPECT_EQ(rows("SELECT count(*) FROM orders"), QStringList({q("5")}));
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_TRUE(msg.asked()[0].prompt.startsWith(q("[DELETE] SQL Error: "))) << msg.asked()[0].prompt.toStdString();
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_NE(executed[0].number, 0);
}

// 'many' is not a number for the amount column. The server's error text names it, and the amount
// total stays at 770.00.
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
