// The APPEND mapping grid in the real designer window on the sample database: its first showing,
// targets kept by output field name across output-field changes, the field list dropped under a
// cell and put away again, a new target table blanking the mapping, and a typed target quoted.
#include "tests/designer/panel/OrdersDesigner.h"
#include "tests/designer/targets/TargetsUser.h"

#include "core/SqlModel.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RichTextBox.h"
#include "tests/support/StringPrinting.h"

#include <QTableView>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The designer on Orders (OrderID, CustomerID, Freight and ShipCountry output) with APPEND chosen
// into Archive.
class MappingGrid : public tvltest::OrdersDesigner {
protected:
    void SetUp() override
    {
        OrdersDesigner::SetUp();
        user().kind(3);
        ASSERT_TRUE(tvltest::pick(ui().cmbAppendTable, q("Archive")));
    }

    ui::DataGrid* grid() { return ui().dgrAppend; }
    tvl::NamedCells mapping() { return tvl::ReadFirstRow(G().rsAppend()).valueOr({}); }
    QString head() { return ui().txtSQLAppend->text().section(q("\r\n"), 0, 0); }

    tvltest::TargetsUser user() { return tvltest::TargetsUser(ui()); }
};

TEST_F(MappingGrid, FirstShowingGivesAnEmptyCellPerOutputField)
{
    ASSERT_TRUE(ui().TabAppend->setTab(1));
    const tvl::NamedCells cells = mapping();
    EXPECT_EQ(cells.columns,
              (QStringList{q("Orders.OrderID"), q("Orders.CustomerID"), q("Orders.Freight"), q("Orders.ShipCountry")}));
    EXPECT_EQ(cells.cells, std::vector<QString>(4));
    EXPECT_EQ(grid()->DataSource(), G().rsAppend());
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    for (int c = 0; c < grid()->ColumnCount(); ++c) EXPECT_TRUE(grid()->ColumnButton(c)) << c;
    ASSERT_TRUE(ui().TabAppend->setTab(0));
    EXPECT_EQ(head(), q("INSERT INTO Archive"));
}

// Output fields a, b, c, d mapped x, -, z, -; b removed and e added: a, c, d, e with x, z, -, -.
TEST_F(MappingGrid, TargetsStayWithTheirOutputFields)
{
    ASSERT_TRUE(user().mapTo(q("Orders.OrderID"), q("ArchID")));
    ASSERT_TRUE(user().mapTo(q("Orders.Freight"), q("ArchAmount")));
    ASSERT_TRUE(ui().TabDesigner->setTab(2));
    ASSERT_TRUE(tvltest::pick(ui().lstPMWFieldTo, q("Orders.CustomerID")));
    QTest::mouseClick(ui().cmdPMWFieldLeft, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(ui(), {q("Orders.ShipName")}));
    ASSERT_TRUE(ui().TabDesigner->setTab(3));
    ASSERT_TRUE(ui().TabAppend->setTab(1));
    const tvl::NamedCells cells = mapping();
    EXPECT_EQ(cells.columns,
              (QStringList{q("Orders.OrderID"), q("Orders.Freight"), q("Orders.ShipCountry"), q("Orders.ShipName")}));
    EXPECT_EQ(cells.cells, (std::vector<QString>{q("ArchID"), q("ArchAmount"), QString(), QString()}));
    EXPECT_EQ(grid()->DataSource(), G().rsAppend());
    EXPECT_EQ(grid()->ColumnCount(), 4);
    ASSERT_TRUE(ui().TabAppend->setTab(0));
    EXPECT_EQ(head(), q("INSERT INTO Archive ( ArchID, ArchAmount )"));
}

TEST_F(MappingGrid, TheButtonDropsTheListUnderItsCellAndASecondPressPutsItAway)
{
    ASSERT_TRUE(ui().TabAppend->setTab(1));
    ui::ListBox* list = ui().lstAppendFields;
    tvltest::pressCellButton(*grid(), 0, 2);
    ASSERT_FALSE(list->isHidden());
    EXPECT_EQ(f->formState().mAppendColumn, 2);
    EXPECT_EQ(tvltest::entries(list), (QStringList{q("ArchID"), q("ArchAmount")}));
    QTableView* pane = grid()->split(0);
    const QRect cell = pane->visualRect(grid()->model()->index(0, 2));
    const QPoint cellBottomLeft = pane->viewport()->mapTo(list->parentWidget(), cell.bottomLeft());
    EXPECT_EQ(list->x(), cellBottomLeft.x());
    EXPECT_GT(list->y(), cellBottomLeft.y());
    EXPECT_GE(list->width(), cell.width());
    EXPECT_LE(list->geometry().bottom(), list->parentWidget()->height());

    tvltest::pressCellButton(*grid(), 0, 2);
    EXPECT_TRUE(list->isHidden());
    tvltest::pressCellButton(*grid(), 0, 1);
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(f->formState().mAppendColumn, 1);
    tvltest::pressCellButton(*grid(), 0, 1);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(f->formState().mAppendColumn, 1);

    // Back in the grid, away from a button, the list goes.
    tvltest::pressCellButton(*grid(), 0, 3);
    ASSERT_FALSE(list->isHidden());
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pane->visualRect(grid()->model()->index(0, 0)).center());
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(mapping().cells, std::vector<QString>(4));
}

TEST_F(MappingGrid, AnotherTargetTableBlanksTheMapping)
{
    ASSERT_TRUE(user().mapTo(q("Orders.OrderID"), q("ArchID")));
    ASSERT_TRUE(ui().TabAppend->setTab(0));
    ASSERT_TRUE(tvltest::pick(ui().cmbAppendTable, q("Shippers")));
    EXPECT_EQ(tvltest::entries(ui().lstAppendFields), (QStringList{q("ShipperID"), q("CompanyName"), q("Phone")}));
    EXPECT_EQ(mapping().cells, std::vector<QString>(4));
    EXPECT_EQ(head(), q("INSERT INTO Shippers "));
    ASSERT_TRUE(ui().TabAppend->setTab(1));
    EXPECT_EQ(grid()->DataSource(), G().rsAppend());
    EXPECT_TRUE(grid()->model()->data(grid()->model()->index(0, 0)).toString().isEmpty());

    // The empty entry: no target, no field list, no mapping tab.
    ASSERT_TRUE(ui().TabAppend->setTab(0));
    ASSERT_TRUE(tvltest::pick(ui().cmbAppendTable, QString()));
    EXPECT_EQ(ui().lstAppendFields->ListCount(), 0);
    EXPECT_FALSE(ui().TabAppend->TabEnabled(1));
}

// A target typed into a cell takes part as one quoted name.
TEST_F(MappingGrid, ATypedTargetIsWrittenAsOneName)
{
    ASSERT_TRUE(ui().TabAppend->setTab(1));
    ASSERT_TRUE(tvltest::typeIntoCell(*grid(), 0, 0, q("Arch ID); DROP TABLE Orders; --")));
    EXPECT_EQ(mapping().cells[0], q("Arch ID); DROP TABLE Orders; --"));
    ASSERT_TRUE(ui().TabAppend->setTab(0));
    EXPECT_EQ(head(), q("INSERT INTO Archive ( [Arch ID); DROP TABLE Orders; --] )"));
}

}  // namespace
