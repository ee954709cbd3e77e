// The action statements built through their target controls in the real designer bound to
// PostgreSQL through ODBC (the throw-away cluster of the tvl_postgres test fixture): each text
// runs there as the designer wrote it and changes exactly the rows the criterion names.
#include "tests/designer/targets/TargetsUser.h"
#include "tests/designer/window/DesignerFixture.h"
#include "tests/support/DatabaseChecks.h"

#include "dialogs/DialogLauncher.h"
#include "platform/data/Connection.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RichTextBox.h"

#include <QCoreApplication>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class TargetsPostgresRun : public tvltest::DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        const auto pg = tvltest::postgresSettings(q(TVL_PG_STATE_DIR));
        if (pg.isEmpty()) {
            if (qEnvironmentVariableIsSet("TVL_SKIP_POSTGRES")) GTEST_SKIP() << "TVL_SKIP_POSTGRES is set";
            FAIL() << "The PostgreSQL test server is not running (ctest starts it through the tvl_postgres fixture).";
        }
        ASSERT_TRUE(tvltest::registerOdbcDrivers(odbc.path(), {{q("TVL PostgreSQL"), q(TVL_PG_ODBC_DRIVER)}}));
        const QString connection = q("Driver={TVL PostgreSQL};Server=%1;Port=%2;Database=%3")
                                       .arg(pg["TVL_PG_HOST"], pg["TVL_PG_PORT"], pg["TVL_PG_DATABASE"]);
        db = Connection::create();
        ASSERT_TRUE(db->Open(connection, pg["TVL_PG_USER"], pg["TVL_PG_PASSWORD"]).isOk());

        // Tables of this run's own, so that test programs running side by side do not meet.
        const QString id = QString::number(QCoreApplication::applicationPid());
        orders = q("targets_orders_") + id;
        archive = q("targets_archive_") + id;
        made = q("targets made ") + id;
        for (const QString& sql :
             {q("DROP TABLE IF EXISTS %1, %2, \"%3\"").arg(orders, archive, made),
              q("CREATE TABLE %1 (id integer, amount numeric(10,2), status varchar(20))").arg(orders),
              q("CREATE TABLE %1 (arch_id integer, arch_amount numeric(10,2))").arg(archive),
              q("INSERT INTO %1 VALUES (1, 50, 'open'), (2, 150, 'open'), (3, 250, 'held'), (4, 99.5, 'open'), "
                "(5, 1000, 'open')").arg(orders)})
            ASSERT_TRUE(db->Execute(sql).isOk()) << sql.toStdString();

        ASSERT_NO_FATAL_FAILURE(connectPostgres(connection, pg));
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {orders});
        tvltest::chooseFields(f->ui(), {orders + q(".id"), orders + q(".amount")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        tvltest::PanelUser panel(f->ui());
        ASSERT_TRUE(panel.criterion(q("amount"), q(">="), q("100")));
    }

    void TearDown() override
    {
        if (db && db->State() == adStateOpen)
            (void)db->Execute(q("DROP TABLE IF EXISTS %1, %2, \"%3\"").arg(orders, archive, made));
        DesignerHost::TearDown();
    }

    window::DesignerUi& ui() { return f->ui(); }
    QList<int> ids(const QString& sql) { return tvltest::sortedIds(db, sql); }
    long run(const QString& sql) { return tvltest::affectedBy(db, sql); }

    QTemporaryDir odbc;
    ConnectionPtr db;
    QString orders, archive, made;
    window::frmDesigner* f = nullptr;
    dialogs::ScriptedDialogLauncher dialogs;
    dialogs::DialogLauncherOverride dialogsGuard{dialogs};
};

const QList<int> kChosen = {2, 3, 5};

TEST_F(TargetsPostgresRun, AppendIntoTheMappedFields)
{
    tvltest::TargetsUser user(ui());
    user.kind(3);
    ASSERT_TRUE(tvltest::pick(ui().cmbAppendTable, archive));
    ASSERT_TRUE(user.mapTo(orders + q(".id"), q("arch_id")));
    ASSERT_TRUE(user.mapTo(orders + q(".amount"), q("arch_amount")));
    ASSERT_TRUE(ui().TabAppend->setTab(0));
    const QString sql = ui().txtSQLAppend->text();
    ASSERT_TRUE(sql.startsWith(q("INSERT INTO %1 ( arch_id, arch_amount )\r\n").arg(archive))) << sql.toStdString();
    EXPECT_EQ(run(sql), kChosen.size());
    EXPECT_EQ(ids(q("SELECT arch_id FROM %1").arg(archive)), kChosen);
}

TEST_F(TargetsPostgresRun, MakeTableUnderAQuotedName)
{
    tvltest::TargetsUser user(ui());
    user.kind(4);
    ASSERT_TRUE(user.makeTable(made));
    const QString sql = ui().txtSQLInto->text();
    ASSERT_TRUE(sql.contains(q("INTO \"%1\"\r\n").arg(made))) << sql.toStdString();
    (void)run(sql);
    EXPECT_EQ(ids(q("SELECT id FROM \"%1\"").arg(made)), kChosen);
}

TEST_F(TargetsPostgresRun, UpdateWithATypedValue)
{
    tvltest::TargetsUser user(ui());
    user.kind(1);
    ASSERT_TRUE(user.setValue(orders + q(".status"), q("= 'checked'")));
    ASSERT_TRUE(ui().TabSQLUpdate->setTab(0));
    const QString sql = ui().txtSQLUpdate->text();
    EXPECT_EQ(run(sql), kChosen.size()) << sql.toStdString();
    EXPECT_EQ(ids(q("SELECT id FROM %1 WHERE status = 'checked'").arg(orders)), kChosen);
}

TEST_F(TargetsPostgresRun, DeleteFromTheChosenTable)
{
    tvltest::TargetsUser user(ui());
    user.kind(2);
    ASSERT_TRUE(tvltest::pick(ui().cmbDelTable, orders));
    const QString sql = ui().txtSQLDelete->text();
    EXPECT_EQ(run(sql), kChosen.size()) << sql.toStdString();
    EXPECT_EQ(ids(q("SELECT id FROM %1").arg(orders)), (QList<int>{1, 4}));
}

}  // namespace
