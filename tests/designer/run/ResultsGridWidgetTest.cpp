// The results tab in the real designer: choosing a column by its heading, sorting on every kind
// of column (a name with a blank included), the popup menu, the reset by the tab controller and
// the split views.
#include "RunFixture.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/run/ResultsGrid.h"
#include "GridAssertions.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

using namespace tvl;
using tvltest::RunHost;

namespace {

// One column of each kind the results hold: integer, text, date, currency, Boolean, a computed
// column named with a blank, and text with Nulls.
const QString kMixed = QStringLiteral(
    "SELECT o.OrderID, o.CustomerID, o.OrderDate, o.Freight, p.Discontinued, l.\"Unit Price\", o.ShipRegion\r\n"
    "FROM \"Order Lines\" AS l JOIN Orders AS o ON o.OrderID = l.OrderID JOIN Products AS p ON p.ProductName = "
    "l.ProductName");

// Whether a comes before b in the results' ascending order: Nulls first, numbers and dates by
// value, text without regard to case.
bool before(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    if (a.metaType().id() == QMetaType::QString) return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
    if (a.metaType().id() == QMetaType::QDateTime) return a.toDateTime() < b.toDateTime();
    return a.toDouble() < b.toDouble();
}

class ResultsTab : public RunHost {
protected:
    window::frmDesigner* showResults()
    {
        window::frmDesigner* f = showShippers();
        if (!f) return nullptr;
        padText(kMixed);
        execute(f);
        return f;
    }

    // A click on the heading of column `col`, as the user makes it.
    static void clickHeading(window::DesignerUi& ui, int col)
    {
        QTableView* pane = ui.dgrQueryResults->split(0);
        pane->scrollTo(pane->model()->index(0, col));
        QHeaderView* h = pane->horizontalHeader();
        const QPoint at(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    }

    static void clickCell(window::DesignerUi& ui)
    {
        QTableView* pane = ui.dgrQueryResults->split(0);
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->visualRect(pane->model()->index(1, 0)).center());
    }

    static void pressOnCells(window::DesignerUi& ui, Qt::MouseButtons held)
    {
        QWidget* cells = ui.dgrQueryResults->split(0)->viewport();
        const QPoint at = cells->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, cells->mapToGlobal(at), Qt::RightButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(cells, &press);
    }

    // The column's values in the order the grid shows them.
    static std::vector<QVariant> shown(int col)
    {
        const RecordsetPtr& rs = G().rsQueryResults;
        std::vector<QVariant> values;
        for (long p = 1; p <= rs->RecordCount(); ++p) values.push_back(rs->ValueAt(p, col).value());
        return values;
    }

    static QAction* action(window::DesignerUi& ui, const char* name)
    {
        for (QAction* a : ui.mnuSortoptions->actions())
            if (a->objectName() == QLatin1String(name)) return a;
        return nullptr;
    }
};

TEST_F(ResultsTab, EveryColumnSortsAscendingAndDescending)
{
    window::frmDesigner* f = showResults();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    ASSERT_EQ(executed.size(), 1u);
    ASSERT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
    const RecordsetPtr& rs = G().rsQueryResults;
    ASSERT_EQ(rs->FieldCount(), 7);
    EXPECT_EQ(rs->FieldAt(5).name, QStringLiteral("Unit Price"));

    for (int col = 0; col < rs->FieldCount(); ++col) {
        SCOPED_TRACE(rs->FieldAt(col).name.toStdString());
        clickHeading(ui, col);
        EXPECT_EQ(f->formState().mResultsColumn, col);
        ASSERT_TRUE(ui.cmdAsc->isEnabled());
        QTest::mouseClick(ui.cmdAsc, Qt::LeftButton);
        EXPECT_EQ(rs->Sort(), QLatin1Char('"') + rs->FieldAt(col).name + QStringLiteral("\" ASC"));
        std::vector<QVariant> up = shown(col);
        for (size_t i = 1; i < up.size(); ++i) ASSERT_FALSE(before(up[i], up[i - 1])) << "row " << i;
        EXPECT_TRUE(before(up.front(), up.back()));  // the rows really moved

        QTest::mouseClick(ui.cmdDesc, Qt::LeftButton);
        std::vector<QVariant> down = shown(col);
        for (size_t i = 1; i < down.size(); ++i) ASSERT_FALSE(before(down[i - 1], down[i])) << "row " << i;
    }
}

TEST_F(ResultsTab, AHeadingChoosesTheColumnAndACellClickEndsTheChoice)
{
    window::frmDesigner* f = showResults();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    EXPECT_FALSE(ui.cmdAsc->isEnabled());
    EXPECT_FALSE(ui.cmdDesc->isEnabled());

    clickHeading(ui, 2);
    EXPECT_TRUE(f->formState().mResultsColumnChosen);
    EXPECT_TRUE(ui.cmdAsc->isEnabled());
    EXPECT_TRUE(ui.cmdDesc->isEnabled());

    clickCell(ui);
    EXPECT_FALSE(f->formState().mResultsColumnChosen);
    EXPECT_FALSE(ui.cmdAsc->isEnabled());
    EXPECT_FALSE(ui.cmdDesc->isEnabled());
    EXPECT_EQ(f->formState().mResultsColumn, 2);  // kept
}

TEST_F(ResultsTab, TheRightButtonOpensTheSortMenuOnlyAfterAHeadingWasClicked)
{
    window::frmDesigner* f = showResults();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    ui.mnuDropTable->setVisible(true);  // as the table tab may leave it

    pressOnCells(ui, Qt::RightButton);
    EXPECT_FALSE(ui.mnuSortoptions->isVisible());

    clickHeading(ui, 6);
    pressOnCells(ui, Qt::RightButton | Qt::LeftButton);  // not the right button alone
    EXPECT_FALSE(ui.mnuSortoptions->isVisible());

    pressOnCells(ui, Qt::RightButton);
    ASSERT_TRUE(ui.mnuSortoptions->isVisible());
    EXPECT_TRUE(action(ui, "mnuSortAsc")->isVisible());
    EXPECT_TRUE(action(ui, "mnuSep1")->isVisible());
    EXPECT_TRUE(action(ui, "mnuSortDesc")->isVisible());
    EXPECT_FALSE(ui.mnuDropTable->isVisible());
    EXPECT_EQ(action(ui, "mnuSortAsc")->text(), QStringLiteral("Sort Ascending"));
    EXPECT_EQ(action(ui, "mnuSortDesc")->text(), QStringLiteral("Sort Descending"));

    ui.mnuSortDesc->trigger();
    ui.mnuSortoptions->hide();
    EXPECT_EQ(G().rsQueryResults->Sort(), QStringLiteral("\"ShipRegion\" DESC"));
    EXPECT_TRUE(shown(6).back().isNull());  // Nulls last when descending

    clickCell(ui);  // the choice has ended: neither the buttons nor the menu sort
    pressOnCells(ui, Qt::RightButton);
    EXPECT_FALSE(ui.mnuSortoptions->isVisible());
}

TEST_F(ResultsTab, TheTabControllersResetLeavesTheSortButtonsWaitingForAHeading)
{
    window::frmDesigner* f = showResults();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    clickHeading(ui, 3);
    ASSERT_TRUE(ui.cmdAsc->isEnabled());

    ui.TabDesigner->setTab(3);  // the tab controller resets the chosen column
    ui.TabDesigner->setTab(4);

    EXPECT_EQ(f->formState().mResultsColumn, 0);
    EXPECT_FALSE(ui.cmdAsc->isEnabled());
    EXPECT_FALSE(ui.cmdDesc->isEnabled());
    clickHeading(ui, 3);
    QTest::mouseClick(ui.cmdAsc, Qt::LeftButton);
    EXPECT_EQ(G().rsQueryResults->Sort(), QStringLiteral("\"Freight\" ASC"));
}

TEST_F(ResultsTab, SplitsAreAddedAfterTheLastAndRemovedFromTheEnd)
{
    window::frmDesigner* f = showResults();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    EXPECT_EQ(ui.dgrQueryResults->Splits(), 1);
    EXPECT_FALSE(ui.cmdResDeleteSplit->isEnabled());

    QTest::mouseClick(ui.cmdResAddSplit, Qt::LeftButton);
    QTest::mouseClick(ui.cmdResAddSplit, Qt::LeftButton);
    EXPECT_EQ(ui.dgrQueryResults->Splits(), 3);
    EXPECT_TRUE(ui.cmdResDeleteSplit->isEnabled());
    EXPECT_TRUE(ui.cmdResAddSplit->isEnabled());

    QTest::mouseClick(ui.cmdResDeleteSplit, Qt::LeftButton);
    EXPECT_EQ(ui.dgrQueryResults->Splits(), 2);
    EXPECT_TRUE(ui.cmdResDeleteSplit->isEnabled());
    QTest::mouseClick(ui.cmdResDeleteSplit, Qt::LeftButton);
    EXPECT_EQ(ui.dgrQueryResults->Splits(), 1);
    EXPECT_FALSE(ui.cmdResDeleteSplit->isEnabled());

    // A split shows the same rows; a click on its cells ends a column choice too.
    QTest::mouseClick(ui.cmdResAddSplit, Qt::LeftButton);
    QTableView* second = ui.dgrQueryResults->split(1);
    EXPECT_EQ(second->model()->rowCount(), ui.dgrQueryResults->split(0)->model()->rowCount());
    clickHeading(ui, 1);
    QTest::mouseClick(second->viewport(), Qt::LeftButton, {},
                      second->visualRect(second->model()->index(0, 0)).center());
    EXPECT_FALSE(ui.cmdAsc->isEnabled());
}

// A calculated column (an expression has no declared type on SQLite) sorts its numbers by value
// through the grid's Sort menu, as the engine orders them: a count of 19 before one of 9, which
// compared as texts came after it.
TEST_F(ResultsTab, TheSortMenuOrdersACalculatedColumnByItsNumbers)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    const QString grouped = QStringLiteral(
        "SELECT CustomerID, COUNT(*) AS Placed, SUM(Freight) AS Shipping FROM Orders GROUP BY CustomerID");
    padText(grouped);
    execute(f);
    ASSERT_EQ(executed.size(), 1u);
    ASSERT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
    for (const int col : {1, 2}) {
        clickHeading(ui, col);
        pressOnCells(ui, Qt::RightButton);
        ASSERT_TRUE(ui.mnuSortoptions->isVisible());
        ui.mnuSortDesc->trigger();
        ui.mnuSortoptions->hide();
        // The engine's order of the same rows, equal values in the order of the grouping.
        const ConnectionPtr engine = Connection::create();
        ASSERT_TRUE(
            engine->Open(QStringLiteral("Provider=SQLite;Data Source=%1").arg(tvltest::sampleDatabasePath())).isOk());
        Result<RecordsetPtr> ordered = engine->ExecuteQuery(
            grouped + QStringLiteral(" ORDER BY %1 DESC, CustomerID").arg(col == 1 ? "Placed" : "Shipping"));
        ASSERT_TRUE(ordered.isOk());
        const QAbstractItemModel* m = ui.dgrQueryResults->split(0)->model();
        ASSERT_EQ(m->rowCount(), ordered.value()->RecordCount());
        for (int r = 0; r < m->rowCount(); ++r)
            ASSERT_EQ(m->index(r, 0).data().toString(), ordered.value()->ValueAt(r + 1, 0).value().toString())
                << "row " << r << " of column " << col;
    }
    clickHeading(ui, 1);
    pressOnCells(ui, Qt::RightButton);
    ui.mnuSortDesc->trigger();
    ui.mnuSortoptions->hide();
    const QAbstractItemModel* m = ui.dgrQueryResults->split(0)->model();
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("19"));
    EXPECT_EQ(m->index(m->rowCount() - 1, 1).data().toString().size(), 1);
}

// A grouped count as a user runs it: every heading whole, names and numbers whole, numbers at the
// right of their cells, and a value longer than a column may grow readable by its tool tip.
TEST_F(ResultsTab, ColumnsFitHeadingsAndValuesAndNumbersStandRight)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    padText(
        QStringLiteral("SELECT p.ProductName, COUNT(p.ProductID) AS COUNTOFProductID, p.UnitPrice,\r\n"
                       "p.QuantityPerUnit || ' of ' || p.ProductName || ', ' || p.QuantityPerUnit AS Description\r\n"
                       "FROM Products AS p GROUP BY p.ProductName, p.UnitPrice, p.QuantityPerUnit"));
    execute(f);
    ASSERT_EQ(executed.size(), 1u);
    ASSERT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
    QTableView* pane = ui.dgrQueryResults->split(0);
    const QHeaderView* h = pane->horizontalHeader();
    const QAbstractItemModel* m = pane->model();

    for (int c = 0; c < m->columnCount(); ++c)
        EXPECT_GE(pane->columnWidth(c), h->sectionSizeHint(c)) << "heading " << c << " cut";
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < m->rowCount(); ++r)
            ASSERT_GE(pane->columnWidth(c), pane->sizeHintForIndex(m->index(r, c)).width()) << "cell " << r << "," << c;
    auto alignedRight = [&](int c) {
        return bool(m->index(0, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    };
    EXPECT_FALSE(alignedRight(0));
    EXPECT_TRUE(alignedRight(1));
    EXPECT_TRUE(alignedRight(2));
    EXPECT_FALSE(alignedRight(3));

    // The longest description is cut at the column's width and shown whole as a tool tip.
    int longest = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 3).data().toString().size() > m->index(longest, 3).data().toString().size()) longest = r;
    pane->scrollTo(m->index(longest, 3));
    EXPECT_LT(pane->columnWidth(3), pane->sizeHintForIndex(m->index(longest, 3)).width());
    EXPECT_EQ(tvltest::cellToolTip(*ui.dgrQueryResults, longest, 3), m->index(longest, 3).data().toString());
    EXPECT_EQ(tvltest::cellToolTip(*ui.dgrQueryResults, longest, 1), QString());
}

}  // namespace
