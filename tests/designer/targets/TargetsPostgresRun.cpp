// The action statements built through their target controls in the real designer bound to
// PostgreSQL through ODBC (the server of the tvl_postgres test fixture), each test on a fresh copy
// of a small database: each text runs through the designer's connection as the designer wrote it,
// and psql reads back exactly the rows the criterion names.
#include "tests/designer/targets/TargetsUser.h"
#include "tests/designer/window/DesignerFixture.h"
#include "tests/support/PostgresDatabase.h"

#include "dialogs/DialogLauncher.h"
#include "platform/data/Connection.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RichTextBox.h"

// googletest uses this overload when a QString or QStringList comparison fails, so the failure
// shows the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// With the criterion amount >= 100 committed in SetUp, rows 2 (150), 3 (250) and 5 (1000) are
// chosen, while 1 (50) and 4 (99.5) are not. The archive table starts empty for the APPEND test to
// fill.
const char* const kSetup =
    "CREATE TABLE orders (id integer, amount numeric(10,2), status varchar(20));\n"
    "CREATE TABLE archive (arch_id integer, arch_amount numeric(10,2));\n"
    "INSERT INTO orders VALUES (1, 50, 'open'), (2, 150, 'open'), (3, 250, 'held'), (4, 99.5, 'open'), "
    "(5, 1000, 'open')";

class TargetsPostgresRun : public tvltest::DesignerHost {
protected:
    // The server and the base database are made once for the whole suite. The base is made only
    // when the server runs, so that each test's SetUp can skip instead of failing.
    static void SetUpTestSuite()
    {
        server = std::make_unique<tvltest::PostgresServer>(q(TVL_PG_STATE_DIR), q(TVL_PG_ODBC_DRIVER));
        if (server->running()) base = std::make_unique<tvltest::PostgresDatabase>(*server, q("targets_base"), QString(), q(kSetup));
    }
    static void TearDownTestSuite()
    {
        // The base is released before the server it was made on.
        base.reset();
        server.reset();
    }

    // Each test works on its own copy made from the base, so rows one statement changes never
    // reach the next test. The designer is then bound to that copy and committed to orders with id
    // and amount as output and amount >= 100 as the criterion.
    void SetUp() override
    {
        DesignerHost::SetUp();
        tvltest::requirePostgres(*server);
        // When the server is not running, base is null, and the copy below would dereference it,
        // so the test stops here.
        if (IsSkipped() || HasFatalFailure()) return;
        copy = std::make_unique<tvltest::PostgresDatabase>(*server, q("targets"), base->name());
        ASSERT_TRUE(copy->made());
        const QMap<QString, QString> login = {{q("TVL_PG_USER"), server->user()}, {q("TVL_PG_PASSWORD"), server->password()}};
        ASSERT_NO_FATAL_FAILURE(connectPostgres(copy->connectionString(), login));
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {q("orders")});
        tvltest::chooseFields(f->ui(), {q("orders.id"), q("orders.amount")});
        // Tab 3 is the Build Query tab, where the criterion panel and the statement pages live.
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        tvltest::PanelUser panel(f->ui());
        ASSERT_TRUE(panel.criterion(q("amount"), q(">="), q("100")));
    }

    // The copy goes only after the host's teardown, because the designer's connection is to that
    // database.
    void TearDown() override
    {
        DesignerHost::TearDown();
        copy.reset();
    }

    window::DesignerUi& ui() { return f->ui(); }
    // Runs a statement through the designer's own connection and answers the rows it changed.
    long run(const QString& sql)
    {
        // This stays -1 when Execute leaves it unset. A failing statement is reported together
        // with its text, and the count is still returned, so the caller's comparison fails as
        // well.
        long affected = -1;
        const Status st = G().gConnection()->Execute(sql, &affected);
        EXPECT_TRUE(st.isOk()) << st.description().toStdString() << "\n" << sql.toStdString();
        return affected;
    }
    // What another client reads.
    QStringList rows(const QString& sql) { return copy->rows(sql); }

    static inline std::unique_ptr<tvltest::PostgresServer> server;
    static inline std::unique_ptr<tvltest::PostgresDatabase> base;
    std::unique_ptr<tvltest::PostgresDatabase> copy;
    window::frmDesigner* f = nullptr;
    dialogs::ScriptedDialogLauncher dialogs;
    dialogs::DialogLauncherOverride dialogsGuard{dialogs};
};

// These are the ids of the three rows that amount >= 100 selects from kSetup.
const QStringList kChosen = {q("2"), q("3"), q("5")};

// Kind 3 is APPEND. Each output field is mapped to an archive column, the text is read back on tab
// 0 of TabAppend, and it must insert exactly the three chosen ids.
TEST_F(TargetsPostgresRun, AppendIntoTheMappedFields)
{
    tvltest::TargetsUser user(ui());
    user.kind(3);
    ASSERT_TRUE(tvltest::pick(ui().cmbAppendTable, q("archive")));
    ASSERT_TRUE(user.mapTo(q("orders.id"), q("arch_id")));
    ASSERT_TRUE(user.mapTo(q("orders.amount"), q("arch_amount")));
    ASSERT_TRUE(ui().TabAppend->setTab(0));
    const QString sql = ui().txtSQLAppend->text();
    ASSERT_TRUE(sql.startsWith(q("INSERT INTO archive ( arch_id, arch_amount )\r\n"))) << sql.toStdString();
    EXPECT_EQ(run(sql), kChosen.size());
    EXPECT_EQ(rows(q("SELECT arch_id FROM archive ORDER BY 1")), kChosen);
}

// Kind 4 is MAKE TABLE. A name with a space must come out in double quotes for PostgreSQL. Only
// the rows read back from the new table are checked, not the count the statement returns.
TEST_F(TargetsPostgresRun, MakeTableUnderAQuotedName)
{
    tvltest::TargetsUser user(ui());
    user.kind(4);
    ASSERT_TRUE(user.makeTable(q("Big Orders")));
    const QString sql = ui().txtSQLInto->text();
    ASSERT_TRUE(sql.contains(q("INTO \"Big Orders\"\r\n"))) << sql.toStdString();
    (void)run(sql);
    EXPECT_EQ(rows(q("SELECT id FROM \"Big Orders\" ORDER BY 1")), kChosen);
}

// Kind 1 is UPDATE. The SET grid has a column for orders.status even though it is not an output
// field. The value typed as "= 'checked'" becomes status='checked' in the SET list.
TEST_F(TargetsPostgresRun, UpdateWithATypedValue)
{
    tvltest::TargetsUser user(ui());
    user.kind(1);
    ASSERT_TRUE(user.setValue(q("orders.status"), q("= 'checked'")));
    ASSERT_TRUE(ui().TabSQLUpdate->setTab(0));
    const QString sql = ui().txtSQLUpdate->text();
    EXPECT_EQ(sql, q("UPDATE orders SET orders.status='checked'\r\nWHERE (orders.amount >= 100)"));
    EXPECT_EQ(run(sql), kChosen.size());
    EXPECT_EQ(rows(q("SELECT id FROM orders WHERE status = 'checked' ORDER BY 1")), kChosen);
}

// Kind 2 is DELETE. Once the three chosen rows are gone, only ids 1 and 4 remain.
TEST_F(TargetsPostgresRun, DeleteFromTheChosenTable)
{
    tvltest::TargetsUser user(ui());
    user.kind(2);
    ASSERT_TRUE(tvltest::pick(ui().cmbDelTable, q("orders")));
    const QString sql = ui().txtSQLDelete->text();
    EXPECT_EQ(sql, q("DELETE orders\r\nFROM orders\r\nWHERE (orders.amount >= 100)"));
    EXPECT_EQ(run(sql), kChosen.size());
    EXPECT_EQ(rows(q("SELECT id FROM orders ORDER BY 1")), (QStringList{q("1"), q("4")}));
}

}  // namespace
