// The statement kinds through the hidden option row, as an opened saved query chooses them: one
// statement tab shown and selected, its text in its box, coloured, and Execute by the tab's rule.
#include "tests/designer/window/DesignerFixture.h"
#include "tests/designer/window/SqlWindowHelpers.h"
#include "GridAssertions.h"

#include "designer/colour/Highlight.h"
#include "designer/panel/QueryPanel.h"
#include "designer/sqlgen/StatementKindTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "tests/support/StringPrinting.h"

#include <QDir>
#include <QHeaderView>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace tvl;
using tvltest::DesignerHost;

namespace {

// The designer on the sample database with every Shippers field chosen and the SQL tab shown.
class ShippersOnSqlTab : public DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        connectBound();
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {QStringLiteral("Shippers")});
        f->ui().TabDesigner->setTab(2);
        f->ui().cmdPMWFieldRightAll->click();
        f->ui().TabDesigner->setTab(3);
    }
    window::frmDesigner* f = nullptr;
};

struct KindCase {
    int kind;
    const char* head;     // how the box's text starts
    const char* keyword;  // a keyword of the text that is coloured
    bool executeEnabled;  // with no SET value, no target table, no committed table name
};

TEST_F(ShippersOnSqlTab, EachStatementKindShowsItsColouredTextAndSetsExecute)
{
    window::DesignerUi& ui = f->ui();

    ui::RichTextBox* boxes[] = {ui.txtSQL, ui.txtSQLUpdate, ui.txtSQLDelete, ui.txtSQLAppend, ui.txtSQLInto};
    const KindCase cases[] = {
        {1, "UPDATE Shippers SET ", "UPDATE", false},   {2, "DELETE ", "DELETE", false},
        {3, "INSERT INTO ", "INSERT", false},           {4, "SELECT Shippers.ShipperID", "INTO", false},
        {0, "SELECT Shippers.ShipperID", "FROM", true},
    };
    const QString shots = qEnvironmentVariable("TVL_SQL_WINDOW_SHOTS");
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        ui.optSQLCom[size_t(c.kind)]->setValue(true);
        EXPECT_EQ(ui.TabSQL->Tab(), c.kind);
        for (int t = 0; t < 5; ++t) EXPECT_EQ(ui.TabSQL->TabVisible(t), t == c.kind) << t;
        const QString text = boxes[c.kind]->text();
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.head))) << text.toStdString();
        const qsizetype at = text.indexOf(QString::fromLatin1(c.keyword));
        ASSERT_GE(at, 0) << text.toStdString();
        EXPECT_NE(boxes[c.kind]->colourAt(int(at)), QColor(Qt::black)) << text.toStdString();
        EXPECT_EQ(ui.cmdRunQuery[0]->isEnabled(), c.executeEnabled);
        if (!shots.isEmpty())
            ui.TabDesigner->page(3)->grab().save(QDir(shots).filePath(QStringLiteral("kind-%1.png").arg(c.kind)));
    }

    // DELETE with a target table chosen may run.
    ui.optSQLCom[2]->setValue(true);
    ASSERT_TRUE(tvltest::pick(ui.cmbDelTable, QStringLiteral("Shippers")));
    ui.optSQLCom[0]->setValue(true);
    ui.optSQLCom[2]->setValue(true);
    EXPECT_TRUE(ui.cmdRunQuery[0]->isEnabled());
    EXPECT_TRUE(ui.txtSQLDelete->text().startsWith(QStringLiteral("DELETE "))) << ui.txtSQLDelete->text().toStdString();
}

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Every kind's row names its statement box: the window holds a box of that name on the kind's
// tab, and the box colours the keywords the kind's syntax row calls its own and no other
// kind's.
TEST_F(ShippersOnSqlTab, EachKindsRowNamesItsBoxOnItsTabAndTheKeywordsItColours)
{
    window::DesignerUi& ui = f->ui();
    const QString text = QStringLiteral("DROP TABLE t1\r\nINSERT INTO t2 (a)\r\nSELECT a INTO t3 FROM t1\r\n"
                                        "UPDATE t1 SET a = 1\r\nDELETE t1.*");
    for (const sqlgen::StatementKindRow& row : sqlgen::kStatementKindTable) {
        SCOPED_TRACE(row.box);
        ui.optSQLCom[size_t(indexOf(row.kind))]->setValue(true);
        auto* box = f->findChild<ui::RichTextBox*>(QLatin1String(row.box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(window::statementBox(ui, row.kind), box);
        EXPECT_TRUE(ui.TabSQL->page(sqlgen::tabOf(row.kind))->isAncestorOf(box));
        EXPECT_TRUE(box->isVisible());

        box->setText(text);
        colour::colourStatementBox(*box, row.kind);
        QStringList own;
        for (std::string_view k : statementKindSyntax(row.kind).keywords)
            if (!k.empty()) own << latin1(k).trimmed();
        for (const StatementKindSyntax& other : kStatementKindSyntax) {
            for (std::string_view k : other.keywords) {
                const QString keyword = latin1(k).trimmed();
                if (keyword.isEmpty() || (other.kind != row.kind && own.contains(keyword))) continue;
                const qsizetype at = text.indexOf(keyword);
                ASSERT_GE(at, 0) << keyword.toStdString();
                EXPECT_EQ(box->colourAt(int(at)) != QColor(Qt::black), other.kind == row.kind) << keyword.toStdString();
            }
        }
    }
}

TEST_F(ShippersOnSqlTab, CriteriaTabLeftForSelectRebindsTheGridAndEnablesExecute)
{
    window::DesignerUi& ui = f->ui();

    ui.TabSQL->setTab(5);
    EXPECT_EQ(ui.TabSQL->Tab(), 5);
    EXPECT_TRUE(ui.optQuery[0]->Value());
    EXPECT_EQ(ui.dgrSQL->DataSource(), G().rsWhere());
    EXPECT_FALSE(ui.dgrSQL->isHidden());
    ui.cmdRunQuery[0]->setEnabled(false);
    ui.TabSQL->setTab(0);
    EXPECT_TRUE(ui.cmdRunQuery[0]->isEnabled());
    EXPECT_EQ(ui.dgrSQL->DataSource(), G().rsWhere());
}

// The criteria grid names its columns by qualified field names: shown whole, also with a long
// criterion in a cell.
TEST_F(ShippersOnSqlTab, FieldGridsShowTheirCaptionsAndCellsWhole)
{
    window::DesignerUi& ui = f->ui();
    ui.TabSQL->setTab(5);
    ASSERT_GE(ui.dgrSQL->ColumnCount(), 3);
    EXPECT_TRUE(tvltest::showsWhole(*ui.dgrSQL));
    const RecordsetPtr where = G().rsWhere();
    ASSERT_TRUE(where->AddNew().isOk());
    ASSERT_TRUE(where->SetValue(1, QStringLiteral("LIKE 'Federal Shipping and Speedy Express%'")).isOk());
    ASSERT_TRUE(where->Update().isOk());
    f->panel().BindCriteriaGrid();
    EXPECT_TRUE(tvltest::showsWhole(*ui.dgrSQL));
}

// The Edit button beside the WHERE option opens the criteria grid, as a click on its tab does.
TEST_F(ShippersOnSqlTab, EditWhereOpensTheCriteriaGrid)
{
    window::DesignerUi& ui = f->ui();
    ASSERT_EQ(ui.TabSQL->Tab(), 0);
    ASSERT_TRUE(ui.cmdEditWhere->isEnabled());
    ASSERT_TRUE(ui.cmdEditWhere->isVisible());

    QTest::mouseClick(ui.cmdEditWhere, Qt::LeftButton);

    EXPECT_EQ(ui.TabSQL->Tab(), 5);
    EXPECT_TRUE(ui.optQuery[0]->Value());
    EXPECT_EQ(ui.dgrSQL->DataSource(), G().rsWhere());
    EXPECT_TRUE(ui.dgrSQL->isVisible());
    EXPECT_TRUE(ui.dgrSQL->ColumnButton(0));
}

// The criteria grid of a wide query opens on the column that holds the criterion, wherever it is.
TEST_F(DesignerHost, CriteriaGridOpensOnItsCriteria)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(ui, {QStringLiteral("Orders")}));
    ui.TabDesigner->setTab(2);
    QTest::mouseClick(ui.cmdPMWFieldRightAll, Qt::LeftButton);
    ui.TabDesigner->setTab(3);
    const RecordsetPtr where = G().rsWhere();
    const int last = where->FieldCount() - 1;
    ASSERT_GE(last, 10);
    ASSERT_TRUE(where->AddNew().isOk());
    ASSERT_TRUE(where->SetValue(last, QStringLiteral("= 'Shipped'")).isOk());
    ASSERT_TRUE(where->Update().isOk());

    auto clickTab = [&](int tab) {
        QTabBar* bar = ui.TabSQL->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    };
    clickTab(5);
    ASSERT_EQ(ui.TabSQL->Tab(), 5);
    QCoreApplication::processEvents();
    QTableView* pane = ui.dgrSQL->split(0);
    const int x = pane->horizontalHeader()->sectionViewportPosition(last);
    EXPECT_GE(x, 0);
    EXPECT_LE(x + pane->columnWidth(last), pane->viewport()->width());
    EXPECT_EQ(ui.dgrSQL->model()->data(ui.dgrSQL->model()->index(0, last)).toString(), QStringLiteral("= 'Shipped'"));
}

}  // namespace
