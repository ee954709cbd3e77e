// The SELECT text built from the selection tabs, and what the host hears of it: one QueryModified
// per changed text, one line, in database names; nothing for a bare "SELECT " or while another
// statement kind is chosen. One table, joined tables, and joined alias tables.
#include "tests/designer/window/DesignerFixture.h"
#include "tests/designer/window/SqlWindowHelpers.h"

#include "core/TranslateAliasSQL.h"
#include "designer/panel/QueryPanel.h"
#include "designer/window/FieldSelectionTab.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/data/Connection.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <QTest>

using namespace tvl;
using tvltest::DesignerHost;

namespace {

QString oneLine(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral(" ")); }

class QueryModifiedHost : public DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        QObject::connect(
            ctl.get(), &control::Tarvellv3::QueryModified, ctl.get(), [this](QString* sql) { modified << *sql; },
            Qt::DirectConnection);
    }
    QStringList modified;
};

// The one-line text a host gets runs on the sample database: it names what the database holds.
void expectRunsOnTheSample(const QString& sql)
{
    ConnectionPtr c = Connection::create();
    ASSERT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk());
    const Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
    ASSERT_TRUE(rs.isOk()) << sql.toStdString() << ": " << rs.status().description().toStdString();
    EXPECT_GT(rs.value()->RecordCount(), 0) << sql.toStdString();
}

TEST_F(QueryModifiedHost, SelectionTabsGiveTheSelectTextAndOneReportPerChange)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();

    tvltest::chooseTables(*f, {QStringLiteral("Shippers")});
    ui.TabDesigner->setTab(2);
    EXPECT_TRUE(modified.isEmpty()) << modified.join('|').toStdString();  // only "SELECT " so far
    ui.cmdPMWFieldRightAll->click();

    ui.TabDesigner->setTab(3);
    const QString sql = ui.txtSQL->text();
    EXPECT_EQ(sql,
              QStringLiteral("SELECT Shippers.ShipperID, Shippers.CompanyName, Shippers.Phone\r\nFROM Shippers\r\n"));
    EXPECT_FALSE(ui.txtSQL->isHidden());
    ASSERT_EQ(modified.size(), 1) << modified.join('|').toStdString();
    EXPECT_EQ(modified[0], oneLine(TranslateAliasSQL(G(), sql, tvl::StatementKind::Select)));
    EXPECT_FALSE(modified[0].contains(QLatin1Char('\r')) || modified[0].contains(QLatin1Char('\n')));

    // Rebuilding the same text tells the host nothing.
    f->panel().cmdSQLView_Click();
    ui.TabDesigner->setTab(2);
    ui.TabDesigner->setTab(3);
    EXPECT_EQ(modified.size(), 1) << modified.join('|').toStdString();

    // Another kind chosen: the SELECT text still follows the fields, but is not reported.
    ui.optSQLCom[2]->setValue(true);
    const qsizetype beforeDelete = modified.size();
    ui.TabDesigner->setTab(2);
    ASSERT_TRUE(tvltest::pick(ui.lstPMWFieldTo, QStringLiteral("Shippers.Phone")));
    f->fieldTab().cmdPMWFieldLeft_Click();
    ui.TabDesigner->setTab(3);
    EXPECT_FALSE(ui.txtSQL->text().contains(QStringLiteral("Phone")));
    for (qsizetype i = beforeDelete; i < modified.size(); ++i)
        EXPECT_FALSE(modified[i].startsWith(QStringLiteral("SELECT"))) << modified[i].toStdString();

    // Back to SELECT: its changed text is reported once.
    const qsizetype beforeSelect = modified.size();
    ui.optSQLCom[0]->setValue(true);
    ASSERT_EQ(modified.size(), beforeSelect + 1);
    EXPECT_EQ(modified.last(), oneLine(TranslateAliasSQL(G(), ui.txtSQL->text(), tvl::StatementKind::Select)));
    EXPECT_EQ(ui.TabSQL->Tab(), 0);
}

// Ticking Distinct rebuilds the SELECT text at once and tells the host once; unticking likewise.
TEST_F(QueryModifiedHost, DistinctRebuildsTheSelectTextAndReportsOnce)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    tvltest::chooseTables(*f, {QStringLiteral("Shippers")});
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(ui, {"Shippers.CompanyName"}));
    ASSERT_TRUE(ui.TabDesigner->setTab(3));
    ASSERT_TRUE(ui.TabSQL->setTab(0));
    const QString plain = QStringLiteral("SELECT Shippers.CompanyName\r\nFROM Shippers\r\n");
    ASSERT_EQ(ui.txtSQL->text(), plain);
    ASSERT_TRUE(ui.chkDistinct->isVisible());
    const qsizetype before = modified.size();

    QTest::mouseClick(ui.chkDistinct, Qt::LeftButton, {}, ui.chkDistinct->rect().center());
    ASSERT_EQ(ui.chkDistinct->Value(), ui::vbChecked);
    EXPECT_EQ(ui.txtSQL->text(), QStringLiteral("SELECT DISTINCT Shippers.CompanyName\r\nFROM Shippers\r\n"));
    ASSERT_EQ(modified.size(), before + 1) << modified.join('|').toStdString();
    EXPECT_EQ(modified.last(), oneLine(TranslateAliasSQL(G(), ui.txtSQL->text(), tvl::StatementKind::Select)));

    QTest::mouseClick(ui.chkDistinct, Qt::LeftButton, {}, ui.chkDistinct->rect().center());
    EXPECT_EQ(ui.txtSQL->text(), plain);
    EXPECT_EQ(modified.size(), before + 2) << modified.join('|').toStdString();
}

TEST_F(QueryModifiedHost, JoinedTablesGiveTheJoinTextAndOneReportPerChange)
{
    ctl->InitProperties();  // a new control placed by its host: names with blanks get [ ]
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();

    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(ui, {"Customers", "Orders", "[Order Details]"}));
    ASSERT_NO_FATAL_FAILURE(tvltest::join(ui, "Customers", "Orders", "="));
    ASSERT_NO_FATAL_FAILURE(tvltest::join(ui, "Orders", "[Order Details]", "="));
    ASSERT_NO_FATAL_FAILURE(
        tvltest::chooseFields(ui, {"Customers.CompanyName", "Orders.OrderDate", "[Order Details].Quantity"}));
    EXPECT_TRUE(modified.isEmpty()) << modified.join('|').toStdString();

    ASSERT_TRUE(ui.TabDesigner->setTab(3));
    const QString from = QStringLiteral(
        "FROM ((Customers INNER JOIN Orders ON Customers.CustomerID = Orders.CustomerID)  INNER JOIN [Order Details] "
        "ON Orders.OrderID = [Order Details].OrderID)");
    EXPECT_EQ(ui.txtSQL->text(),
              QStringLiteral("SELECT Customers.CompanyName, Orders.OrderDate, [Order Details].Quantity\r\n") + from +
                  QStringLiteral("\r\n"));
    ASSERT_EQ(modified.size(), 1) << modified.join('|').toStdString();
    EXPECT_EQ(modified[0],
              QStringLiteral("SELECT Customers.CompanyName, Orders.OrderDate, [Order Details].Quantity  ") + from +
                  QStringLiteral(" "));
    expectRunsOnTheSample(modified[0]);

    // Away to the joins and back with nothing changed: nothing to tell.
    ASSERT_TRUE(ui.TabDesigner->setTab(1));
    ASSERT_TRUE(ui.TabDesigner->setTab(3));
    EXPECT_EQ(modified.size(), 1) << modified.join('|').toStdString();

    // A changed operator changes the join text: one more report.
    ASSERT_TRUE(ui.TabDesigner->setTab(1));
    ASSERT_NO_FATAL_FAILURE(tvltest::changeOperator(ui, 1, ">="));
    ASSERT_TRUE(ui.TabDesigner->setTab(3));
    EXPECT_TRUE(ui.txtSQL->text().contains(QStringLiteral("ON Orders.OrderID >= [Order Details].OrderID)\r\n")))
        << ui.txtSQL->text().toStdString();
    ASSERT_EQ(modified.size(), 2) << modified.join('|').toStdString();
    EXPECT_EQ(modified[1],
              QString(modified[0]).replace(QStringLiteral("OrderID = [Order"), QStringLiteral("OrderID >= [Order")));
}

// Alias mode, unbound: the host's catalogs hold the names its users know and the maps lead to the
// database's names. The designer shows the alias names; the host hears the database's.
TEST_F(QueryModifiedHost, AliasTablesAreShownByAliasAndReportedByDatabaseName)
{
    set("TVLUseAliasTablesAndFields", true);
    const QSharedPointer<clsTableAndField> root = ctl->TVLTablesAndFields();
    ASSERT_NE(root, nullptr);
    struct FieldAlias {
        const char* field;
        const char* table;
        const char* dbField;
        const char* dbTable;
    };
    const FieldAlias fields[] = {{"ClientNo", "Clients", "CustomerID", "Customers"},
                                 {"Firm", "Clients", "CompanyName", "Customers"},
                                 {"SaleNo", "Sales", "OrderID", "Orders"},
                                 {"ClientNo", "Sales", "CustomerID", "Orders"},
                                 {"Sold", "Sales", "OrderDate", "Orders"}};
    for (const auto& [alias, db] : {std::pair{"Clients", "Customers"}, std::pair{"Sales", "Orders"}}) {
        ASSERT_TRUE(root->Table()->tryAdd(QString::fromLatin1(alias)).isOk());
        ASSERT_TRUE(root->MapTableToDBTable()->tryAdd(QString::fromLatin1(alias), QString::fromLatin1(db)).isOk());
    }
    for (const FieldAlias& a : fields) {
        ASSERT_TRUE(root->Field()->tryAdd(QString::fromLatin1(a.field), QString::fromLatin1(a.table)).isOk());
        ASSERT_TRUE(root->MapFieldToDBField()
                        ->tryAdd(QString::fromLatin1(a.field), QString::fromLatin1(a.table),
                                 QString::fromLatin1(a.dbField), QString::fromLatin1(a.dbTable))
                        .isOk());
    }
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();

    EXPECT_EQ(tvltest::entries(ui.lstPMWTableSelection), (QStringList{"Clients", "Sales"}));
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(ui, {"Clients", "Sales"}));
    ASSERT_NO_FATAL_FAILURE(tvltest::join(ui, "Clients", "Sales", "="));  // the shared ClientNo is preselected
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(ui, {"Clients.Firm", "Sales.Sold"}));
    ASSERT_TRUE(ui.TabDesigner->setTab(3));

    EXPECT_EQ(ui.txtSQL->text(),
              QStringLiteral("SELECT Clients.Firm, Sales.Sold\r\n"
                             "FROM (Clients INNER JOIN Sales ON Clients.ClientNo = Sales.ClientNo)\r\n"));
    ASSERT_EQ(modified.size(), 1) << modified.join('|').toStdString();
    // The output fields keep the names the user saw.
    EXPECT_EQ(modified[0],
              QStringLiteral("SELECT Customers.CompanyName AS Firm, Orders.OrderDate AS Sold  FROM (Customers "
                             "INNER JOIN Orders ON Customers.CustomerID = Orders.CustomerID) "));
    expectRunsOnTheSample(modified[0]);
}

}  // namespace
