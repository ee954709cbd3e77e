// A calculated field shown in a grouped query, made in the real designer bound to PostgreSQL
// through ODBC (the throw-away cluster of the tvl_postgres test fixture), which refuses a
// column that is neither grouped on nor aggregated and a literal in GROUP BY: the designer's
// statement runs there, and its rows are those a statement written by hand gives.
#include "tests/designer/panel/GroupedCalcField.h"
#include "tests/designer/window/DesignerFixture.h"
#include "tests/support/PostgresDatabase.h"

#include "platform/data/Connection.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <QCoreApplication>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class GroupedCalcFieldPostgres : public tvltest::DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        const auto pg = tvltest::postgresSettings(q(TVL_PG_STATE_DIR));
        tvltest::requirePostgres(pg);
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(tvltest::registerOdbcDrivers(odbc.path(), {{q("TVL PostgreSQL"), q(TVL_PG_ODBC_DRIVER)}}));
        connection = q("Driver={TVL PostgreSQL};Server=%1;Port=%2;Database=%3")
                         .arg(pg["TVL_PG_HOST"], pg["TVL_PG_PORT"], pg["TVL_PG_DATABASE"]);
        db = Connection::create();
        ASSERT_TRUE(db->Open(connection, pg["TVL_PG_USER"], pg["TVL_PG_PASSWORD"]).isOk());
        // A table of this run's own, so that test programs running side by side do not meet.
        table = q("grouped_orders_") + QString::number(QCoreApplication::applicationPid());
        for (const QString& sql :
             {q("DROP TABLE IF EXISTS %1").arg(table),
              q("CREATE TABLE %1 (id integer, country varchar(15), via integer, freight numeric(10,2))").arg(table),
              q("INSERT INTO %1 VALUES (1, 'UK', 1, 10.5), (2, 'UK', 2, 20), (3, 'UK', 1, 30.25), (4, 'France', 3, 5), "
                "(5, 'France', 3, 7.75), (6, 'Spain', 2, 100), (7, 'Spain', 1, 1)")
                  .arg(table)})
            ASSERT_TRUE(db->Execute(sql).isOk()) << sql.toStdString();
        ASSERT_NO_FATAL_FAILURE(connectPostgres(connection, pg));
    }

    void TearDown() override
    {
        if (db && db->State() == adStateOpen) (void)db->Execute(q("DROP TABLE IF EXISTS %1").arg(table));
        DesignerHost::TearDown();
    }

    QTemporaryDir odbc;
    QString connection;
    ConnectionPtr db;
    QString table;
};

TEST_F(GroupedCalcFieldPostgres, TheStatementRunsAndGivesTheRowsOfTheGroupingWrittenByHand)
{
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    tvltest::chooseTables(ui, {table});
    ASSERT_TRUE(ui.TabDesigner->setTab(3));
    ASSERT_TRUE(tvltest::groupWithSum(ui, msg, q("country"), q("freight")));
    tvltest::addCalcField(ui, table + q(".via * 10"), q("ViaTen"));
    tvltest::addCalcField(ui, q("'all'"), q("Tag"));
    EXPECT_TRUE(ui.txtSQL->text().endsWith(q("GROUP BY %1.country, %1.via * 10\r\n").arg(table)))
        << ui.txtSQL->text().toStdString();

    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    ASSERT_TRUE(ui.txtSQLErrors->text().startsWith(q("QUERY SUCCESSFUL - 5 Records Returned")))
        << ui.txtSQLErrors->text().toStdString() << "\n"
        << ui.txtSQL->text().toStdString();
    const Result<RecordsetPtr> byHand =
        db->ExecuteQuery(q("SELECT country, SUM(freight), via * 10, 'all' FROM %1 GROUP BY country, via").arg(table));
    ASSERT_TRUE(byHand.isOk()) << byHand.status().description().toStdString();
    EXPECT_EQ(tvltest::sortedRows(G().rsQueryResults), tvltest::sortedRows(byHand.value()));
}

}  // namespace
