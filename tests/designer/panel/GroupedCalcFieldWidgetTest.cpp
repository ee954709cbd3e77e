// A calculated field shown in a grouped query, made in the real designer on the sample database
// with the control's defaults: the statement groups on it and runs, and its rows are those a
// statement written by hand gives on the same database; a constant is shown without grouping.
#include "tests/designer/panel/GroupedCalcField.h"
#include "tests/designer/window/DesignerFixture.h"

#include "core/widgets/DesignerStatus.h"
#include "designer/panel/QueryPanel.h"
#include "platform/data/Connection.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

using namespace tvl;
using tvltest::DesignerHost;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The designer on the sample database with a new control's settings: Orders grouped on
// ShipCountry with the sum of Freight, and the calculated field ViaTen (Orders.ShipVia * 10).
class GroupedOrders : public DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        ctl->InitProperties();
        connectBound();
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(f->ui(), {q("Orders")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        ASSERT_TRUE(tvltest::groupWithSum(f->ui(), msg, q("ShipCountry"), q("Freight")));
        tvltest::addCalcField(f->ui(), q("Orders.ShipVia * 10"), q("ViaTen"));
    }
    window::frmDesigner* f = nullptr;
};

TEST_F(GroupedOrders, AShownCalculatedFieldOfAGroupedQueryIsGroupedOnAndItsRowsAreTheEnginesOwn)
{
    window::DesignerUi& ui = f->ui();
    tvltest::addCalcField(ui, q("'all'"), q("Tag"));

    EXPECT_EQ(ui.txtSQL->text(),
              q("SELECT Orders.ShipCountry, SUM(Orders.Freight) AS SUMOFFreight, Orders.ShipVia * 10 AS ViaTen, "
                "'all' AS Tag\r\nFROM Orders\r\nGROUP BY Orders.ShipCountry, Orders.ShipVia * 10\r\n"));

    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    ASSERT_TRUE(ui.txtSQLErrors->text().startsWith(q("QUERY SUCCESSFUL - "))) << ui.txtSQLErrors->text().toStdString();
    const QStringList shown = tvltest::sortedRows(G().rsQueryResults);

    ConnectionPtr db = Connection::create();
    ASSERT_TRUE(db->Open(q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk());
    const Result<RecordsetPtr> byHand = db->ExecuteQuery(
        q("SELECT ShipCountry, SUM(Freight), ShipVia * 10, 'all' FROM Orders GROUP BY ShipCountry, ShipVia"));
    ASSERT_TRUE(byHand.isOk()) << byHand.status().description().toStdString();
    const QStringList expected = tvltest::sortedRows(byHand.value());
    EXPECT_GT(expected.size(), 20);  // more rows than countries: the shipper splits them
    EXPECT_EQ(shown, expected);
    if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
        tvltest::saveScreenshot(f, shots, q("grouped-calc-field-results"));
}

// Criteria rows joined by OR in a grouped query, typed into the criteria grid on the sample
// database with the control's defaults: a row holding a total beside the calculated field the
// query groups on, another the calculated field alone, run with the rows of the condition written
// by hand in HAVING; a row on a field the query neither groups on nor totals is refused, naming it.
TEST_F(GroupedOrders, CriteriaRowsJoinedByOrInAGroupedQueryGiveTheRowsMeant)
{
    window::DesignerUi& ui = f->ui();
    f->panel().cmdEditWhere_Click();
    ASSERT_TRUE(tvltest::typeCriterion(ui, 0, q("SUMOFFreight"), q("> 1000")));
    ASSERT_TRUE(tvltest::typeCriterion(ui, 0, q("ViaTen"), q("= 10")));
    ASSERT_TRUE(tvltest::typeCriterion(ui, 1, q("ViaTen"), q("= 30")));
    EXPECT_TRUE(ui.txtSQL->text().endsWith(
        q("GROUP BY Orders.ShipCountry, Orders.ShipVia * 10\r\n"
          "HAVING (SUM(Orders.Freight) > 1000) AND (Orders.ShipVia * 10 = 10) OR (Orders.ShipVia * 10 = 30)\r\n")))
        << ui.txtSQL->text().toStdString();

    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    ASSERT_TRUE(ui.txtSQLErrors->text().startsWith(q("QUERY SUCCESSFUL - "))) << ui.txtSQLErrors->text().toStdString();
    ConnectionPtr db = Connection::create();
    ASSERT_TRUE(db->Open(q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk());
    const Result<RecordsetPtr> byHand =
        db->ExecuteQuery(q("SELECT ShipCountry, SUM(Freight), ShipVia * 10 FROM Orders GROUP BY ShipCountry, ShipVia "
                           "HAVING (SUM(Freight) > 1000 AND ShipVia * 10 = 10) OR ShipVia * 10 = 30"));
    ASSERT_TRUE(byHand.isOk()) << byHand.status().description().toStdString();
    const QStringList expected = tvltest::sortedRows(byHand.value());
    EXPECT_GT(expected.size(), 5);
    EXPECT_EQ(tvltest::sortedRows(G().rsQueryResults), expected);

    ASSERT_TRUE(tvltest::typeCriterion(ui, 2, q("Orders.ShipCity"), q("= 'Madrid'")));
    EXPECT_TRUE(ui.txtSQL->text().isEmpty()) << ui.txtSQL->text().toStdString();
    EXPECT_TRUE(StatusText().contains(q("Orders.ShipCity, which the query neither groups on nor totals")))
        << StatusText().toStdString();
    // The host reads no statement while the status bar says they were cleared, never a SELECT list
    // without the rest.
    QObject* host = ctl.get();
    QString hostSql = q("not read");
    ASSERT_TRUE(QMetaObject::invokeMethod(host, "TVLGetQuerySQL", Q_RETURN_ARG(QString, hostSql)));
    EXPECT_TRUE(hostSql.trimmed().isEmpty()) << hostSql.toStdString();
    // A later step that writes the statements again (an ordering) does not write them without it.
    ASSERT_TRUE(ui.TabDesigner->setTab(3) || ui.TabDesigner->Tab() == 3);
    tvltest::PanelUser user(ui);
    user.mode(2);
    ASSERT_TRUE(user.field(q("ShipCountry")));
    ASSERT_TRUE(user.op(q("DESC")));
    ASSERT_TRUE(user.commit());
    EXPECT_TRUE(ui.txtSQL->text().isEmpty()) << ui.txtSQL->text().toStdString();
}

}  // namespace
