// The selection tabs driven as a user drives them: tables picked, pairs joined with each join kind
// and operator, operators changed in the joins grid, joins removed, output fields picked and
// ordered; the join text, the FROM text and the tab enabling that follow; names with blanks.
#include "DesignerFixture.h"
#include "GridAssertions.h"
#include "SqlWindowHelpers.h"

#include "designer/form/DesignerFormState.h"
#include "designer/window/JoinBuildingTab.h"
#include "platform/data/Connection.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"

#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace tvl;
using tvltest::DesignerHost;

namespace {

const QString kChain1 = QStringLiteral("(Customers INNER JOIN Orders ON Customers.CustomerID = Orders.CustomerID)");
const QString kChain2 = QStringLiteral(
    "((Customers LEFT OUTER JOIN Orders ON Customers.CustomerID = Orders.CustomerID)  INNER JOIN [Order Details] ON "
    "Orders.OrderID = [Order Details].OrderID AND Orders.OrderDate <= [Order Details].ShipDate)");
const QString kChain3 = QStringLiteral(
    "(((Customers LEFT OUTER JOIN Orders ON Customers.CustomerID = Orders.CustomerID)  INNER JOIN [Order Details] ON "
    "Orders.OrderID = [Order Details].OrderID AND Orders.OrderDate <= [Order Details].ShipDate)  FULL OUTER JOIN "
    "Products ON [Order Details].ProductID > Products.ProductID)");

using tvltest::entries;

class SelectionTabs : public DesignerHost {
protected:
    // The sample database with a ShipDate on the order lines, so a second join condition can
    // compare dates.
    void open(const std::function<void()>& settings = {})
    {
        ctl->InitProperties();  // a new control placed by its host: names with blanks get [ ]
        ConnectionPtr c = Connection::create();
        ASSERT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=") + copy.path).isOk());
        ASSERT_TRUE(c->Execute(QStringLiteral("ALTER TABLE \"Order Details\" ADD COLUMN ShipDate DATETIME")).isOk());
        (void)c->Close();
        ASSERT_NO_FATAL_FAILURE(connectBound(copy.path));
        if (settings) settings();
        f = show();
        ASSERT_NE(f, nullptr);
        ui = &f->ui();
    }

    // The shared steps (SqlWindowHelpers.h), failing the test where they stop.
    static void pick(ui::ComboBox* c, const QString& text) { ASSERT_TRUE(tvltest::pick(c, text)); }
    static void pick(ui::ListBox* l, const QString& text) { ASSERT_TRUE(tvltest::pick(l, text)); }
    void selectTables(const QStringList& tables) { tvltest::chooseTables(*ui, tables); }
    void join(const QString& from, const QString& to, const QString& symbol,
              const std::vector<std::pair<QString, QString>>& pairs)
    {
        tvltest::join(*ui, from, to, symbol, pairs);
    }
    void changeOperator(int row, const QString& op) { tvltest::changeOperator(*ui, row, op); }

    QString chain() const { return f->formState().mJoinChain; }
    bool laterTabsEnabled() const
    {
        const bool on = ui->TabDesigner->TabEnabled(2);
        EXPECT_EQ(ui->TabDesigner->TabEnabled(3), on);
        EXPECT_EQ(ui->TabDesigner->TabEnabled(4), on);
        return on;
    }
    QString joinRow(int row) const
    {
        const RecordsetPtr rs = G().rsJoins();
        QStringList cells;
        if (!rs->MoveFirst()) return {};
        for (int i = 0; i < row; ++i) (void)rs->MoveNext();
        for (int c = 0; c < 6; ++c) cells << rs->Value(c).toString();
        return cells.join('|');
    }

    tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    window::frmDesigner* f = nullptr;
    window::DesignerUi* ui = nullptr;
};

TEST_F(SelectionTabs, WorkedJoinsGiveTheJoinTextAndTheFromText)
{
    open([this] { ctl->setTVLJoinTypesSupported(control::Tarvellv3::jtInnerOuterAndFullOuterJoin); });
    EXPECT_EQ(entries(ui->cmbJoinType), (QStringList{"=", ">=", "<>"}));
    selectTables({"Customers", "Orders", "[Order Details]", "Products", "Shippers"});
    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    EXPECT_EQ(entries(ui->cmbJoinTables[0]),
              (QStringList{"Customers", "Orders", "[Order Details]", "Products", "Shippers"}));
    EXPECT_FALSE(laterTabsEnabled());

    // Before any join, a table is never its own partner.
    pick(ui->cmbJoinTables[0], "Customers");
    EXPECT_EQ(entries(ui->cmbJoinTables[1]), (QStringList{"Orders", "[Order Details]", "Products", "Shippers"}));

    join("Customers", "Orders", ">=", {{"", ""}});  // the shared CustomerID is preselected
    EXPECT_EQ(chain(),
              QStringLiteral("(Customers LEFT OUTER JOIN Orders ON Customers.CustomerID = Orders.CustomerID)"));
    EXPECT_TRUE(ui->cmdResetJoins->isEnabled());

    // After the first join the From list offers the joined tables only, the To list the others.
    EXPECT_EQ(entries(ui->cmbJoinTables[0]), (QStringList{"Customers", "Orders"}));
    pick(ui->cmbJoinTables[0], "Orders");
    EXPECT_EQ(entries(ui->cmbJoinTables[1]), (QStringList{"[Order Details]", "Products", "Shippers"}));

    join("Orders", "[Order Details]", "=", {{"", ""}, {"Orders.OrderDate", "[Order Details].ShipDate"}});
    EXPECT_EQ(joinRow(2), QStringLiteral("||AND|Orders.OrderDate|=|[Order Details].ShipDate"));
    changeOperator(2, "<=");
    EXPECT_EQ(chain(), kChain2);

    join("[Order Details]", "Products", "<>", {{"", ""}});
    changeOperator(3, ">");
    EXPECT_EQ(joinRow(3),
              QStringLiteral("|FULL OUTER JOIN|Products ON|[Order Details].ProductID|>|Products.ProductID"));
    EXPECT_EQ(chain(), kChain3);

    // Shippers is in no join: named after the join text, and the later tabs stay locked.
    EXPECT_FALSE(laterTabsEnabled());
    ASSERT_TRUE(ui->TabDesigner->setTab(0));
    EXPECT_EQ(G().gFromClause, QStringLiteral("FROM ") + kChain3 + QStringLiteral(", Shippers"));
    EXPECT_TRUE(ui->txtSQL->text().contains(QStringLiteral("FROM ") + kChain3 + QStringLiteral(", Shippers")));

    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    // With TVL_SCREENSHOT_DIR set: the tab with four joins and the operator drop-down open.
    if (const QString dir = qEnvironmentVariable("TVL_SCREENSHOT_DIR"); !dir.isEmpty()) {
        f->resize(f->sizeHint().expandedTo(QSize(900, 700)));
        f->show();
        ui->dgrJoins->setCurrentCell(2, 4);
        emit ui->dgrJoins->ButtonClick(4);
        EXPECT_TRUE(f->grab().save(QDir(dir).filePath(QStringLiteral("join-tab.png"))));
        emit ui->dgrJoins->ButtonClick(4);
    }
    join("Orders", "Shippers", "=", {{"Orders.ShipVia", "Shippers.ShipperID"}});
    EXPECT_TRUE(laterTabsEnabled());
    EXPECT_TRUE(chain().endsWith(QStringLiteral("  INNER JOIN Shippers ON Orders.ShipVia = Shippers.ShipperID)")));
    ASSERT_TRUE(ui->TabDesigner->setTab(0));
    EXPECT_EQ(G().gFromClause, QStringLiteral("FROM ") + chain());
}

TEST_F(SelectionTabs, EveryCompareOperatorReachesTheJoinText)
{
    open();
    selectTables({"Customers", "Orders"});
    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    join("Customers", "Orders", "=", {{"", ""}});
    EXPECT_EQ(chain(), kChain1);
    EXPECT_TRUE(laterTabsEnabled());
    for (const char* op : {">", "<", "<>", ">=", "<=", "="}) {
        changeOperator(0, QString::fromLatin1(op));
        EXPECT_EQ(chain(), QStringLiteral("(Customers INNER JOIN Orders ON Customers.CustomerID %1 Orders.CustomerID)")
                               .arg(QLatin1String(op)));
        EXPECT_TRUE(joinRow(0).startsWith(QStringLiteral("Customers|INNER JOIN|Orders ON|"))) << op;
    }
    // A second press of the drop-down button closes it again.
    emit ui->dgrJoins->ButtonClick(4);
    EXPECT_TRUE(ui->lstJoinCompare->isVisible());
    emit ui->dgrJoins->ButtonClick(4);
    EXPECT_FALSE(ui->lstJoinCompare->isVisible());
}

TEST_F(SelectionTabs, JoinKindsFollowTheSupportedTypes)
{
    struct Case {
        control::Tarvellv3::TVLJoinTypesEnum types;
        QStringList symbols;
    };
    for (const Case& c :
         {Case{control::Tarvellv3::jtInnerJoinOnly, {"="}}, Case{control::Tarvellv3::jtInnerAndOuterJoin, {"=", ">="}},
          Case{control::Tarvellv3::jtInnerOuterAndFullOuterJoin, {"=", ">=", "<>"}}}) {
        ctl->setTVLJoinTypesSupported(c.types);
        EXPECT_EQ(ctl->TVLJoinTypesSupported(), c.types);
        connectBound();
        f = show();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(entries(f->ui().cmbJoinType), c.symbols) << int(c.types);
        G().gSilentUnload = true;
        f->Unload();
        flushDeletes();
    }
}

TEST_F(SelectionTabs, TypingIsUndoneAndThePairNeedsBothTables)
{
    open();
    selectTables({"Customers", "Orders"});
    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    EXPECT_FALSE(ui->cmbJoinTables[1]->isEnabled());
    pick(ui->cmbJoinTables[0], "Orders");
    EXPECT_EQ(entries(ui->cmbJoinTables[1]), QStringList{"Customers"});
    pick(ui->cmbJoinTables[1], "Customers");
    EXPECT_TRUE(ui->cmdlockTables->isEnabled());
    QTest::keyClicks(ui->cmbJoinTables[1]->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(ui->cmbJoinTables[1]->Text(), QString());
    EXPECT_FALSE(ui->cmdlockTables->isEnabled());

    pick(ui->cmbJoinTables[1], "Customers");
    QTest::mouseClick(ui->cmdlockTables, Qt::LeftButton);
    EXPECT_EQ(ui->cmbJoinType->Text(), QStringLiteral("="));
    QTest::keyClicks(ui->cmbJoinType->lineEdit(), QStringLiteral("<"));
    EXPECT_EQ(ui->cmbJoinType->Text(), QStringLiteral("="));
    EXPECT_TRUE(ui->cmbJoinType->toolTip().startsWith(
        QStringLiteral("[ONLY INCLUDE ROWS] where the Joined Fields from 'Orders'")));
    // Orders lists OrderID first, but Customers has no OrderID: the shared CustomerID is the pair.
    EXPECT_EQ(ui->lstJoinFields[0]->Text(), QStringLiteral("Orders.CustomerID"));
    EXPECT_EQ(ui->lstJoinFields[1]->Text(), QStringLiteral("Customers.CustomerID"));
    EXPECT_TRUE(ui->cmdAddJoin->isEnabled());

    // Leaving the tab unlocks the pair; with both tables joined no To table is left.
    QTest::mouseClick(ui->cmdAddJoin, Qt::LeftButton);
    EXPECT_FALSE(ui->cmbJoinType->isEnabled());
    EXPECT_EQ(ui->lstJoinFields[0]->ListCount() + 1, int(G().gFields
                                                             ->FieldsOfTables([] {
                                                                 TextCollection t;
                                                                 (void)t.Add(QStringLiteral("Orders"));
                                                                 return t;
                                                             }())
                                                             ->Count()));
    ASSERT_TRUE(ui->TabDesigner->setTab(2));
    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    EXPECT_EQ(ui->cmdlockTables->property("Tag").toString(), QStringLiteral("0"));
    EXPECT_EQ(G().rsJoinFields()->RecordCount(), 0);
    pick(ui->cmbJoinTables[0], "Customers");
    EXPECT_EQ(ui->cmbJoinTables[1]->ListCount(), 0);
    EXPECT_FALSE(ui->cmdlockTables->isEnabled());
}

TEST_F(SelectionTabs, RemoveJoinsAsksAndYesClearsEverything)
{
    open();
    selectTables({"Customers", "Orders", "[Order Details]"});
    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    join("Customers", "Orders", "=", {{"", ""}});
    join("Orders", "[Order Details]", "=", {{"", ""}});
    EXPECT_TRUE(laterTabsEnabled());

    QTest::mouseClick(ui->cmdResetJoins, Qt::LeftButton);  // answered with the default: No
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, QStringLiteral("Are you sure that you want to remove all Joins ?"));
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Remove Table Joins"));
    EXPECT_EQ(msg.asked()[0].defaultAnswer(), ui::vbNo);
    EXPECT_EQ(G().rsJoins()->RecordCount(), 2);

    msg.answer(ui::vbYes);
    QTest::mouseClick(ui->cmdResetJoins, Qt::LeftButton);
    EXPECT_EQ(G().rsJoins()->RecordCount(), 0);
    EXPECT_EQ(G().rsJoinTablesUsed()->RecordCount(), 0);
    const RecordsetPtr jt = G().rsJoinTable();
    ASSERT_EQ(jt->RecordCount(), 3);
    for ((void)jt->MoveFirst(); !jt->EOF(); (void)jt->MoveNext()) EXPECT_TRUE(jt->Value(1).toBool());
    EXPECT_EQ(chain(), QString());
    EXPECT_FALSE(laterTabsEnabled());
    EXPECT_FALSE(ui->cmdResetJoins->isEnabled());
    EXPECT_EQ(ui->cmdlockTables->property("Tag").toString(), QStringLiteral("0"));
    EXPECT_EQ(entries(ui->cmbJoinTables[0]), (QStringList{"Customers", "Orders", "[Order Details]"}));

    // A table taken out of the selection takes every join with it; one added keeps them.
    join("Customers", "Orders", "=", {{"", ""}});
    ASSERT_TRUE(ui->TabDesigner->setTab(0));
    selectTables({"Products"});
    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    EXPECT_EQ(G().rsJoins()->RecordCount(), 1);
    pick(ui->cmbJoinTables[0], "Orders");
    EXPECT_EQ(entries(ui->cmbJoinTables[1]), (QStringList{"[Order Details]", "Products"}));
    ASSERT_TRUE(ui->TabDesigner->setTab(0));
    pick(ui->lstPMWTableTo, "Products");
    QTest::mouseClick(ui->cmdPMWTableLeft, Qt::LeftButton);
    EXPECT_EQ(G().rsJoins()->RecordCount(), 0);
    EXPECT_EQ(chain(), QString());
}

// A view whose name and columns hold blanks, in one-table mode: quoted from the table list to
// the output fields, their order, and the statement that runs.
TEST_F(SelectionTabs, NamesWithBlanksFlowQuotedThroughOneTableMode)
{
    open([this] { set("TVLAllowJoinCreation", false); });
    selectTables({"[Order Lines]"});
    ASSERT_EQ(ui->TabDesigner->Tab(), 2);
    const QStringList available = entries(ui->lstPMWFieldFrom);
    EXPECT_EQ(available,
              (QStringList{"[Order Lines].OrderID", "[Order Lines].ProductName", "[Order Lines].[Unit Price]",
                           "[Order Lines].Quantity", "[Order Lines].[Line Total]"}));
    for (const char* field : {"[Order Lines].[Unit Price]", "[Order Lines].[Line Total]", "[Order Lines].OrderID"}) {
        pick(ui->lstPMWFieldFrom, QString::fromUtf8(field));
        QTest::mouseClick(ui->cmdPMWFieldRight, Qt::LeftButton);
    }
    pick(ui->lstPMWFieldTo, "[Order Lines].[Line Total]");
    QTest::mouseClick(ui->cmdUpDown[0], Qt::LeftButton);
    EXPECT_FALSE(ui->cmdUpDown[0]->isEnabled());
    pick(ui->lstPMWFieldTo, "[Order Lines].[Unit Price]");
    QTest::mouseClick(ui->cmdUpDown[1], Qt::LeftButton);
    EXPECT_FALSE(ui->cmdUpDown[1]->isEnabled());
    EXPECT_EQ(entries(ui->lstPMWFieldTo),
              (QStringList{"[Order Lines].[Line Total]", "[Order Lines].OrderID", "[Order Lines].[Unit Price]"}));
    pick(ui->lstPMWFieldTo, "[Order Lines].OrderID");
    QTest::mouseClick(ui->cmdPMWFieldLeft, Qt::LeftButton);
    EXPECT_EQ(entries(ui->lstPMWFieldFrom).last(), QStringLiteral("[Order Lines].OrderID"));
    EXPECT_EQ(chain(), QString());

    ASSERT_TRUE(ui->TabDesigner->setTab(3));
    const QString select = ui->txtSQL->text().simplified();
    EXPECT_TRUE(select.startsWith(
        QStringLiteral("SELECT [Order Lines].[Line Total], [Order Lines].[Unit Price] FROM [Order Lines]")))
        << select.toStdString();

    // The generated text names what the database holds: it runs.
    ConnectionPtr c = Connection::create();
    ASSERT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=") + copy.path).isOk());
    const Result<RecordsetPtr> rs = c->ExecuteQuery(select);
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
    EXPECT_EQ(rs.value()->FieldCount(), 2);
}

// The move and order buttons after each move of the field tab, in both directions: a single move
// chooses the entry that took the moved one's place, an emptied list hands over to the way back.
TEST_F(SelectionTabs, FieldMovesSetTheMoveAndOrderButtons)
{
    open([this] { set("TVLAllowJoinCreation", false); });
    selectTables({"[Order Lines]"});
    ASSERT_EQ(ui->TabDesigner->Tab(), 2);
    // Right, RightAll, Left, LeftAll, Up, Down: 1 enabled, 0 disabled.
    const auto buttons = [this] {
        QString s;
        for (const ui::CommandButton* b : {ui->cmdPMWFieldRight, ui->cmdPMWFieldRightAll, ui->cmdPMWFieldLeft,
                                           ui->cmdPMWFieldLeftAll, ui->cmdUpDown[0], ui->cmdUpDown[1]})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    };
    EXPECT_EQ(buttons(), QStringLiteral("010000"));
    pick(ui->lstPMWFieldFrom, "[Order Lines].ProductName");
    EXPECT_EQ(buttons(), QStringLiteral("110000"));
    QTest::mouseClick(ui->cmdPMWFieldRight, Qt::LeftButton);
    EXPECT_EQ(ui->lstPMWFieldFrom->Text(), QStringLiteral("[Order Lines].[Unit Price]"));
    EXPECT_EQ(buttons(), QStringLiteral("110000"));
    QTest::mouseClick(ui->cmdPMWFieldRight, Qt::LeftButton);
    EXPECT_EQ(ui->lstPMWFieldFrom->Text(), QStringLiteral("[Order Lines].Quantity"));

    pick(ui->lstPMWFieldTo, "[Order Lines].[Unit Price]");
    EXPECT_EQ(buttons(), QStringLiteral("111110"));
    QTest::mouseClick(ui->cmdUpDown[0], Qt::LeftButton);
    EXPECT_EQ(buttons(), QStringLiteral("111101"));
    QTest::mouseClick(ui->cmdPMWFieldLeft, Qt::LeftButton);
    EXPECT_EQ(entries(ui->lstPMWFieldTo), QStringList{"[Order Lines].ProductName"});
    EXPECT_EQ(ui->lstPMWFieldTo->Text(), QStringLiteral("[Order Lines].ProductName"));
    EXPECT_EQ(entries(ui->lstPMWFieldFrom).last(), QStringLiteral("[Order Lines].[Unit Price]"));
    EXPECT_EQ(buttons(), QStringLiteral("111100"));
    QTest::mouseClick(ui->cmdPMWFieldLeft, Qt::LeftButton);
    EXPECT_EQ(ui->lstPMWFieldTo->ListCount(), 0);
    EXPECT_EQ(buttons(), QStringLiteral("110000"));  // the emptied output list: nothing to move back

    QTest::mouseClick(ui->cmdPMWFieldRightAll, Qt::LeftButton);
    EXPECT_EQ(ui->lstPMWFieldFrom->ListCount(), 0);
    EXPECT_EQ(ui->lstPMWFieldTo->ListCount(), 5);
    EXPECT_EQ(buttons().left(4), QStringLiteral("0001"));
    pick(ui->lstPMWFieldTo, "[Order Lines].OrderID");
    QTest::mouseClick(ui->cmdPMWFieldLeftAll, Qt::LeftButton);
    EXPECT_EQ(ui->lstPMWFieldFrom->ListCount(), 5);
    EXPECT_EQ(buttons(), QStringLiteral("010000"));
}

// Joined through a table whose name holds a blank, the output fields of both tables keep their
// quoting, and the statement runs on the database.
TEST_F(SelectionTabs, QuotedJoinRunsWithTheOutputFields)
{
    open();
    selectTables({"[Order Details]", "Products"});
    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    join("[Order Details]", "Products", "=", {{"", ""}});
    EXPECT_EQ(chain(), QStringLiteral(
                           "([Order Details] INNER JOIN Products ON [Order Details].ProductID = Products.ProductID)"));
    ASSERT_TRUE(ui->TabDesigner->setTab(2));
    for (const char* field : {"Products.ProductName", "[Order Details].Quantity"}) {
        pick(ui->lstPMWFieldFrom, QString::fromUtf8(field));
        QTest::mouseClick(ui->cmdPMWFieldRight, Qt::LeftButton);
    }
    ASSERT_TRUE(ui->TabDesigner->setTab(3));
    const QString select = ui->txtSQL->text().simplified();
    EXPECT_TRUE(select.startsWith(QStringLiteral("SELECT Products.ProductName, [Order Details].Quantity FROM ([Order "
                                                 "Details] INNER JOIN Products ON")))
        << select.toStdString();
    ConnectionPtr c = Connection::create();
    ASSERT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=") + copy.path).isOk());
    const Result<RecordsetPtr> rs = c->ExecuteQuery(select);
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
    EXPECT_GT(rs.value()->RecordCount(), 0);
}

}  // namespace

namespace {

// Output fields follow the table selection: a table taken away takes its output fields along,
// the others keep their order, the rest of the fields are offered in catalog order.
TEST_F(SelectionTabs, OutputFieldsFollowTheTableSelection)
{
    open();
    selectTables({"Customers", "Orders"});
    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    join("Customers", "Orders", "=", {{"", ""}});
    ASSERT_TRUE(ui->TabDesigner->setTab(2));
    for (const char* field : {"Orders.OrderID", "Customers.CompanyName", "Customers.City"}) {
        pick(ui->lstPMWFieldFrom, QString::fromUtf8(field));
        QTest::mouseClick(ui->cmdPMWFieldRight, Qt::LeftButton);
    }
    ASSERT_TRUE(ui->TabDesigner->setTab(0));
    pick(ui->lstPMWTableTo, "Orders");
    QTest::mouseClick(ui->cmdPMWTableLeft, Qt::LeftButton);
    EXPECT_TRUE(f->formState().mTablesChanged);

    ASSERT_TRUE(ui->TabDesigner->setTab(2));
    EXPECT_FALSE(f->formState().mTablesChanged);
    EXPECT_EQ(entries(ui->lstPMWFieldTo), (QStringList{"Customers.CompanyName", "Customers.City"}));
    QStringList rest;
    for (const char* n :
         {"CustomerID", "ContactName", "ContactTitle", "Address", "Region", "PostalCode", "Country", "Phone", "Fax"})
        rest << QStringLiteral("Customers.") + QLatin1String(n);
    EXPECT_EQ(entries(ui->lstPMWFieldFrom), rest);
    EXPECT_EQ(G().rsJoins()->RecordCount(), 0);
    EXPECT_TRUE(laterTabsEnabled());
    EXPECT_TRUE(ui->txtSQL->text().simplified().startsWith(
        QStringLiteral("SELECT Customers.CompanyName, Customers.City FROM Customers")))
        << ui->txtSQL->text().toStdString();
}

}  // namespace

namespace {

// A table moved out and selected again before the tab is left is no removed table: its ordering
// rows stay. Moved out for good, its rows go when the tab is left.
TEST_F(SelectionTabs, ReselectedTableKeepsItsOrderingRows)
{
    open();
    selectTables({"Customers", "Orders"});
    const RecordsetPtr orderBy = G().rsOrderBy();
    ASSERT_TRUE(orderBy->AddNew().isOk());
    ASSERT_TRUE(orderBy->SetValue(0, QStringLiteral("Orders.OrderID")).isOk());
    ASSERT_TRUE(orderBy->SetValue(1, QStringLiteral("ASC")).isOk());
    ASSERT_TRUE(orderBy->Update().isOk());

    for (const bool selectAgain : {true, false}) {
        pick(ui->lstPMWTableTo, "Orders");
        QTest::mouseClick(ui->cmdPMWTableLeft, Qt::LeftButton);
        EXPECT_TRUE(G().gRemovedTables()->Exists(QStringLiteral("Orders")));
        if (selectAgain) {
            selectTables({"Orders"});
            EXPECT_FALSE(G().gRemovedTables()->Exists(QStringLiteral("Orders")));
        }
        ASSERT_TRUE(ui->TabDesigner->setTab(selectAgain ? 1 : 2));
        EXPECT_EQ(orderBy->RecordCount(), selectAgain ? 1 : 0) << selectAgain;
        ASSERT_TRUE(ui->TabDesigner->setTab(0));
    }
}

}  // namespace

namespace {

// A join row that cannot be written is reported and recorded nowhere else.
TEST_F(SelectionTabs, FailedAddJoinIsReportedAndRecordsNothing)
{
    open();
    selectTables({"Customers", "Orders"});
    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    pick(ui->cmbJoinTables[0], "Customers");
    pick(ui->cmbJoinTables[1], "Orders");
    QTest::mouseClick(ui->cmdlockTables, Qt::LeftButton);
    ASSERT_TRUE(ui->cmdAddJoin->isEnabled());
    ASSERT_TRUE(G().rsJoins()->Close().isOk());
    QTest::mouseClick(ui->cmdAddJoin, Qt::LeftButton);
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_TRUE(msg.asked()[0].prompt.startsWith(QStringLiteral("Error : "))) << msg.asked()[0].prompt.toStdString();
    EXPECT_EQ(msg.asked()[0].icon(), ui::vbCritical);
    EXPECT_EQ(G().rsJoinFields()->RecordCount(), 0);
    EXPECT_EQ(G().rsJoinTablesUsed()->RecordCount(), 0);
    EXPECT_EQ(chain(), QString());
}

}  // namespace

namespace {

// The lock preselects the shared field in both lists, also when it is the first entry of a list:
// each list shows it chosen, ran its Click (tool tip) and Add Join is ready.
TEST_F(SelectionTabs, LockShowsTheMatchedFieldsChosenAlsoInTheFirstRow)
{
    open();
    // The user's window is active, so the lock's move of the focus to the From list reaches it.
    QApplication::setActiveWindow(f->window());
    ASSERT_TRUE(f->window()->isActiveWindow());
    selectTables({"Customers", "Orders"});
    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    pick(ui->cmbJoinTables[0], "Customers");
    pick(ui->cmbJoinTables[1], "Orders");
    QTest::mouseClick(ui->cmdlockTables, Qt::LeftButton);
    ASSERT_TRUE(ui->lstJoinFields[0]->hasFocus() || ui->cmdAddJoin->hasFocus());
    const QString expected[2] = {QStringLiteral("Customers.CustomerID"), QStringLiteral("Orders.CustomerID")};
    ASSERT_EQ(ui->lstJoinFields[0]->List(0), expected[0]);  // the first row of the From list
    for (int i = 0; i < 2; ++i) {
        ui::ListBox* l = ui->lstJoinFields[size_t(i)];
        EXPECT_EQ(l->Text(), expected[i]);
        ASSERT_EQ(l->selectedItems().size(), 1) << i;
        EXPECT_EQ(l->selectedItems()[0]->text(), expected[i]);
        EXPECT_EQ(l->toolTip(), expected[i]);
    }
    EXPECT_TRUE(ui->cmdAddJoin->isEnabled());
}

}  // namespace

namespace {

// Two joins in the grid: every table, join word and field is shown whole.
TEST_F(SelectionTabs, JoinsGridShowsEveryCellWhole)
{
    open([this] { ctl->setTVLJoinTypesSupported(control::Tarvellv3::jtInnerOuterAndFullOuterJoin); });
    selectTables({"Customers", "Orders", "Employees"});
    join("Customers", "Orders", ">=", {{}});
    join("Orders", "Employees", "=", {{}});
    ASSERT_EQ(G().rsJoins()->RecordCount(), 2);
    EXPECT_EQ(joinRow(1), QStringLiteral("|INNER JOIN|Employees ON|Orders.EmployeeID|=|Employees.EmployeeID"));
    EXPECT_TRUE(tvltest::showsWhole(*ui->dgrJoins));
    // Bound again while the tab is out of sight, on the way back to it.
    ASSERT_TRUE(ui->TabDesigner->setTab(2));
    ASSERT_TRUE(ui->TabDesigner->setTab(1));
    EXPECT_TRUE(tvltest::showsWhole(*ui->dgrJoins));
}

}  // namespace
