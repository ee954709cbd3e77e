// Criteria committed through the panel of the real designer, bound to a copy of the sample
// database: the SELECT, UPDATE and DELETE built from them run there and touch exactly the rows
// the criteria name (text with apostrophes, numbers, dates, a LIKE pattern, AND and OR).
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/window/DesignerFixture.h"
#include "tests/support/DatabaseChecks.h"

#include "designer/sqlgen/SqlGenerator.h"
#include "platform/data/Connection.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// What the criteria below select, written by hand.
const char* kCondition =
    "(Freight > 500 AND ShipCountry = 'UK') OR ShipName = 'Holmont''s Imports' "
    "OR OrderDate BETWEEN '2021-07-05 00:00:00' AND '2021-07-06 00:00:00' OR CustomerID LIKE 'NO%'";

// Each test gets its own fixture object, so the sample copy is made afresh and the criteria are
// committed again before every test; Update and Delete therefore never see each other's changes.
class PanelStatementsRun : public tvltest::DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        ctl->InitProperties();
        set("TVLDateFormat", q("yyyy-mm-dd hh:nn:ss"));
        // The designer is bound to the copy, so the UPDATE and DELETE below change only that file.
        ASSERT_NO_FATAL_FAILURE(connectBound(copy.path));
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {q("Orders")});
        tvltest::chooseFields(f->ui(), {q("Orders.OrderID"), q("Orders.ShipName")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));

        tvltest::PanelUser user(f->ui());
        // The first criterion has no AND/OR; in later ones join 0 is AND and 1 is OR, giving the
        // grouping kCondition writes by hand.
        ASSERT_TRUE(user.criterion(q("Freight"), q(">"), q("500")));
        ASSERT_TRUE(user.criterion(q("ShipCountry"), q("="), q("UK"), {}, 0));
        ASSERT_TRUE(user.criterion(q("ShipName"), q("="), q("Holmont's Imports"), {}, 1));
        // The two dates are typed in different forms; kCondition expects both as 'yyyy-mm-dd
        // hh:nn:ss' midnights, following TVLDateFormat.
        ASSERT_TRUE(user.criterion(q("OrderDate"), q("BETWEEN"), q("2021-07-05"), q("7/6/2021"), 1));
        ASSERT_TRUE(user.criterion(q("CustomerID"), q("BEGINS WITH"), q("NO"), {}, 1));

        // A second connection to the same copy counts rows by hand, apart from the designer's own.
        db = Connection::create();
        ASSERT_TRUE(db->Open(q("Provider=SQLite;Data Source=") + copy.path).isOk());
        expected = count(q("SELECT COUNT(*) FROM Orders WHERE ") + q(kCondition));
        total = count(q("SELECT COUNT(*) FROM Orders"));
        // Requiring more than two rows but fewer than all catches a statement that drops its WHERE
        // or matches nothing.
        ASSERT_GT(expected, 2);
        ASSERT_LT(expected, total);
    }

    long count(const QString& sql) { return tvltest::countOf(db, sql); }
    long run(const QString& sql) { return tvltest::affectedBy(db, sql); }

    tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    window::frmDesigner* f = nullptr;
    ConnectionPtr db;
    long expected = 0;
    long total = 0;
};

TEST_F(PanelStatementsRun, Select)
{
    const Result<RecordsetPtr> rs = db->ExecuteQuery(f->ui().txtSQL->text());
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString() << "\n" << f->ui().txtSQL->text().toStdString();
    EXPECT_EQ(rs.value()->RecordCount(), expected) << f->ui().txtSQL->text().toStdString();
}

TEST_F(PanelStatementsRun, Update)
{
    // The SET value must be in rsUpdate before BuildUpdateHead runs, or txtSQLUpdate would be
    // written without it.
    ASSERT_TRUE(G().rsUpdate()->SetValue(q("Orders.ShipRegion"), q("'Checked'")).isOk());
    ASSERT_TRUE(G().rsUpdate()->Update().isOk());
    f->ui().optSQLCom[1]->setValue(true);
    f->runGenerator([](sqlgen::SqlViewState& v) { sqlgen::BuildUpdateHead(G(), v); });
    EXPECT_EQ(run(f->ui().txtSQLUpdate->text()), expected);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM Orders WHERE ShipRegion = 'Checked'")), expected);
    // With the count above, this shows every row marked 'Checked' also meets the hand-written
    // condition.
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM Orders WHERE ShipRegion = 'Checked' AND (") + q(kCondition) + q(")")),
              expected);
}

TEST_F(PanelStatementsRun, Delete)
{
    f->ui().optSQLCom[2]->setValue(true);
    // The DELETE text is read only after its table is picked in cmbDelTable.
    ASSERT_TRUE(tvltest::pick(f->ui().cmbDelTable, q("Orders")));
    EXPECT_EQ(run(f->ui().txtSQLDelete->text()), expected);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM Orders")), total - expected);
    // No row meeting the condition is left, and the count above shows no other row went.
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM Orders WHERE ") + q(kCondition)), 0);
}

}  // namespace
