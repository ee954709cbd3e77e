// A total kept out of the output (No to "as an Output Field ?") in the real designer on the
// sample database with a new control's settings, the question answered on the real message box:
// a SUM of a text field adds nothing, so the query stays as it was and runs with the rows sqlite3
// gives; a SUM of a number field is kept as a hidden total.
#include "tests/designer/panel/GroupedCalcField.h"
#include "tests/designer/panel/OrdersDesigner.h"

#include "core/SqlModel.h"
#include "platform/data/Connection.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <QMessageBox>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class HiddenTotal : public tvltest::DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        ctl->InitProperties();
        connectBound();
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {q("Orders")});
        tvltest::chooseFields(
            f->ui(), {q("Orders.OrderID"), q("Orders.CustomerID"), q("Orders.Freight"), q("Orders.ShipCountry")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
    }

    // SUM of the line in GROUP mode, the output question answered No on the real box; its text
    // comes back.
    QString sumAnsweredNo(const QString& line)
    {
        ui::RealMessageBox real;
        ui::ServiceOverride<ui::MessageBoxService> realGuard(real);
        QString asked;
        dialogtest::whenShown<QMessageBox>([&asked](QMessageBox* box) {
            asked = box->text();
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        tvltest::PanelUser user(f->ui());
        user.mode(1);
        EXPECT_TRUE(user.field(line));
        EXPECT_TRUE(user.op(q("SUM")));
        EXPECT_TRUE(user.commit());
        return asked;
    }

    static std::vector<GroupByRow> groupRows()
    {
        const Result<std::vector<GroupByRow>> rows = ReadGroupBy(G().rsGroupBy());
        EXPECT_TRUE(rows.isOk());
        return rows ? rows.value() : std::vector<GroupByRow>{};
    }

    window::frmDesigner* f = nullptr;
};

TEST_F(HiddenTotal, NoToTheSumOfATextFieldLeavesTheQueryAsItWas)
{
    window::DesignerUi& ui = f->ui();
    const QString before = ui.txtSQL->text();
    ASSERT_EQ(before, q(tvltest::kOrdersSelectHead));

    // The box shows the question mark as a non-breaking blank before it.
    EXPECT_EQ(sumAnsweredNo(q("ShipCountry")).replace(QChar(0x00A0), QLatin1Char(' ')),
              q("Do you want to include SUM(ShipCountry) as an Output Field ?"));
    EXPECT_TRUE(groupRows().empty());
    EXPECT_EQ(G().rsAlias()->RecordCount(), 0);
    EXPECT_EQ(ui.txtSQL->text(), before);

    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    ASSERT_TRUE(ui.txtSQLErrors->text().startsWith(q("QUERY SUCCESSFUL - "))) << ui.txtSQLErrors->text().toStdString();
    ConnectionPtr db = Connection::create();
    ASSERT_TRUE(db->Open(q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk());
    const Result<RecordsetPtr> byHand =
        db->ExecuteQuery(q("SELECT OrderID, CustomerID, Freight, ShipCountry FROM Orders"));
    ASSERT_TRUE(byHand.isOk()) << byHand.status().description().toStdString();
    const QStringList expected = tvltest::sortedRows(byHand.value());
    EXPECT_EQ(expected.size(), 800);
    EXPECT_EQ(tvltest::sortedRows(G().rsQueryResults), expected);
}

TEST_F(HiddenTotal, NoToTheSumOfANumberFieldKeepsAHiddenTotal)
{
    EXPECT_FALSE(sumAnsweredNo(q("Freight")).isEmpty());
    const std::vector<GroupByRow> rows = groupRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GroupBy, q("SUM(Orders.Freight)"));
    EXPECT_EQ(rows[0].FieldAlias, q("SUMOFFreight"));
    EXPECT_EQ(rows[0].OutputYesNo, q("NO"));
    EXPECT_EQ(G().rsAlias()->RecordCount(), 1);
}

}  // namespace
