// The four action statements built through their target controls in the real designer window:
// each text exact, reported to the host, Execute set by the page's rule, and each run on a copy of
// the sample database changing exactly the rows the criterion names.
#include "tests/designer/targets/TargetsOnCopy.h"

#include "designer/targets/AppendMapGrid.h"
#include "designer/targets/StatementTargets.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RichTextBox.h"
#include "tests/support/StringPrinting.h"

using namespace tvl;
using tvltest::TargetsOnCopy;

namespace {

// Every literal in these tests goes through this so that expected texts and widget texts are
// compared as QString built from UTF-8.
QString q(const char* s) { return QString::fromUtf8(s); }
// The fixture's criterion that every expected statement here ends with. The row counts checked
// after each run come from the fixture's `expected` and `total`, which are taken against this
// criterion.
QString where() { return q(tvltest::kOrdersWhere); }
// The host is told each statement on one line, with every CRLF turned into a space. For example,
// "DELETE Orders\r\nFROM Orders\r\n" becomes "DELETE Orders FROM Orders ", followed by the
// criterion.
QString oneLine(QString s) { return s.replace(q("\r\n"), q(" ")); }

TEST_F(TargetsOnCopy, DeleteFromTheChosenTable)
{
    tvltest::TargetsUser user(ui());
    // Kind 2 puts the DELETE page in front. Execute must stay off until a target table is chosen.
    user.kind(2);
    EXPECT_TRUE(ui().cmbDelTable->Locked());  // picks only
    // The list starts with an empty entry, so the target can be taken back, and then offers only
    // Orders.
    EXPECT_EQ(tvltest::entries(ui().cmbDelTable), (QStringList{QString(), q("Orders")}));
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());

    // Cleared so that the check below sees exactly one report to the host, the one caused by the
    // pick.
    modified.clear();
    ASSERT_TRUE(tvltest::pick(ui().cmbDelTable, q("Orders")));
    const QString sql = q("DELETE Orders\r\nFROM Orders\r\n") + where();
    EXPECT_EQ(ui().txtSQLDelete->text(), sql);
    EXPECT_EQ(modified, QStringList{oneLine(sql)});
    EXPECT_EQ(ui().cmbDelTable->toolTip(), q("Orders"));
    EXPECT_TRUE(ui().cmdRunQuery[0]->isEnabled());

    // `run` returns the rows affected. After it, the table has lost exactly those rows and no row
    // over the freight limit is left.
    EXPECT_EQ(run(ui().txtSQLDelete->text()), expected);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM Orders")), total - expected);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM Orders WHERE Freight > 500")), 0);

    // The empty first entry: no target, nothing to run.
    ASSERT_TRUE(tvltest::pick(ui().cmbDelTable, QString()));
    // Only the target name goes; the FROM line and the criterion stay, and "DELETE " keeps its
    // trailing space.
    EXPECT_EQ(ui().txtSQLDelete->text(), q("DELETE \r\nFROM Orders\r\n") + where());
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
}

TEST_F(TargetsOnCopy, UpdateWithValuesTypedAndBuilt)
{
    tvltest::TargetsUser user(ui());
    user.kind(1);
    // Tab 1 holds the SET grid. Each query field is a column of the single rsUpdate row, and each
    // column has a button that opens the value editor.
    ASSERT_TRUE(ui().TabSQLUpdate->setTab(1));
    ui::DataGrid* grid = ui().dgrEditSetUpdate;
    ASSERT_EQ(grid->DataSource(), G().rsUpdate());
    ASSERT_EQ(grid->ColumnCount(), G().rsUpdate()->FieldCount());
    for (int c = 0; c < grid->ColumnCount(); ++c) EXPECT_TRUE(grid->ColumnButton(c)) << c;
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());  // no value yet

    // A leading "=" typed as an operator goes.
    ASSERT_TRUE(user.setValue(q("Orders.ShipRegion"), q("= 'Checked'")));
    EXPECT_EQ(G().rsUpdate()->Value(q("Orders.ShipRegion")).toString(), q("'Checked'"));
    // A value built in the editor.
    dialogs.answerCalcUpdate(q("Orders.Freight*2"));
    // The editor is scripted to answer "Orders.Freight*2". Because the cell was empty, the editor
    // opens with empty text and a 550-character limit. The shared gCalcExpression is emptied once
    // the answer has been taken.
    tvltest::pressCellButton(*grid, 0, tvltest::TargetsUser::column(grid, q("Orders.Freight")));
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.isEmpty());
    EXPECT_EQ(dialogs.calls()[0].maxLength, 550);
    EXPECT_TRUE(G().gCalcExpression.isEmpty());
    EXPECT_TRUE(ui().cmdRunQuery[0]->isEnabled());

    // Going back to tab 0 rebuilds the UPDATE text from the grid; the SET list here puts Freight
    // before ShipRegion.
    ASSERT_TRUE(ui().TabSQLUpdate->setTab(0));
    const QString sql =
        q("UPDATE Orders SET Orders.Freight=Orders.Freight*2, Orders.ShipRegion='Checked'\r\n") + where();
    EXPECT_EQ(ui().txtSQLUpdate->text(), sql);
    ASSERT_FALSE(modified.isEmpty());
    EXPECT_EQ(modified.last(), oneLine(sql));

    EXPECT_EQ(run(ui().txtSQLUpdate->text()), expected);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM Orders WHERE ShipRegion = 'Checked'")), expected);
    // Every updated row carries both assignments, so the doubled-freight count equals the region
    // count.
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM Orders WHERE ShipRegion = 'Checked' AND Freight > 1000")), expected);
}

TEST_F(TargetsOnCopy, AppendIntoTheChosenTableWithTheMapping)
{
    tvltest::TargetsUser user(ui());
    user.kind(3);
    EXPECT_TRUE(ui().cmbAppendTable->Locked());
    // The mapping tab stays disabled until a target table is chosen.
    EXPECT_FALSE(ui().TabAppend->TabEnabled(1));
    ASSERT_TRUE(tvltest::pick(ui().cmbAppendTable, q("Archive")));
    EXPECT_EQ(ui().cmbAppendTable->toolTip(), q("Archive"));
    EXPECT_TRUE(ui().TabAppend->TabEnabled(1));
    EXPECT_EQ(tvltest::entries(ui().lstAppendFields), (QStringList{q("ArchID"), q("ArchAmount")}));

    ASSERT_TRUE(user.mapTo(q("Orders.OrderID"), q("ArchID")));
    // Choosing a target for a cell puts the dropped field list away again.
    EXPECT_TRUE(ui().lstAppendFields->isHidden());
    ASSERT_TRUE(user.mapTo(q("Orders.Freight"), q("ArchAmount")));
    ui::DataGrid* grid = ui().dgrAppend;
    EXPECT_EQ(grid->DataSource(), G().rsAppend());
    // Row 0, column 0 of the mapping grid shows the target chosen for Orders.OrderID.
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0)).toString(), q("ArchID"));
    EXPECT_TRUE(ui().cmdRunQuery[0]->isEnabled());

    ASSERT_TRUE(ui().TabAppend->setTab(0));
    // Unlike DELETE, the INSERT…SELECT text ends with an extra CRLF after the criterion.
    const QString sql = q("INSERT INTO Archive ( ArchID, ArchAmount )\r\nSELECT Orders.OrderID, Orders.Freight\r\n"
                          "FROM Orders\r\n") +
                        where() + q("\r\n");
    EXPECT_EQ(ui().txtSQLAppend->text(), sql);
    ASSERT_FALSE(modified.isEmpty());
    EXPECT_EQ(modified.last(), oneLine(sql));

    // Each inserted Archive row matches an Orders row on both mapped columns and meets the
    // criterion.
    EXPECT_EQ(run(ui().txtSQLAppend->text()), expected);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM Archive")), expected);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM Archive JOIN Orders ON ArchID = OrderID AND ArchAmount = Freight "
                      "WHERE Freight > 500")),
              expected);
}

TEST_F(TargetsOnCopy, MakeTableCommittedRunAndWithdrawn)
{
    tvltest::TargetsUser user(ui());
    user.kind(4);
    // With no name typed, both the add button and Execute are off.
    EXPECT_FALSE(ui().cmdAddMakeTable[0]->isEnabled());
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());

    ASSERT_TRUE(user.makeTable(q("Big Orders")));
    // Committing swaps the add button [0] for the withdraw button [1] and locks the name. A name
    // with a blank is written in brackets.
    EXPECT_TRUE(ui().cmdAddMakeTable[0]->isHidden());
    EXPECT_FALSE(ui().cmdAddMakeTable[1]->isHidden());
    EXPECT_TRUE(ui().txtMakeTable->Locked());
    EXPECT_TRUE(ui().cmdRunQuery[0]->isEnabled());
    const QString sql =
        q("SELECT Orders.OrderID, Orders.Freight INTO [Big Orders]\r\nFROM Orders\r\n") + where() + q("\r\n");
    EXPECT_EQ(ui().txtSQLInto->text(), sql);
    ASSERT_FALSE(modified.isEmpty());

    (void)run(ui().txtSQLInto->text());
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM [Big Orders]")), expected);

    // Withdrawing empties and unlocks the name, brings back a disabled add button and leaves "INTO
    // " with nothing after it.
    QTest::mouseClick(ui().cmdAddMakeTable[1], Qt::LeftButton);
    EXPECT_TRUE(ui().txtMakeTable->Text().isEmpty());
    EXPECT_FALSE(ui().txtMakeTable->Locked());
    EXPECT_FALSE(ui().cmdAddMakeTable[0]->isHidden());
    EXPECT_FALSE(ui().cmdAddMakeTable[0]->isEnabled());
    EXPECT_TRUE(ui().cmdAddMakeTable[1]->isHidden());
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
    EXPECT_EQ(ui().txtSQLInto->text(),
              q("SELECT Orders.OrderID, Orders.Freight INTO \r\nFROM Orders\r\n") + where() + q("\r\n"));
}

// A name of another schema is refused at its commit, with a message; nothing is committed.
TEST_F(TargetsOnCopy, AMakeTableNameThatIsNoTableNameIsRefused)
{
    tvltest::TargetsUser user(ui());
    user.kind(4);
    // Counted first, so the check below sees exactly one message caused by the commit.
    const size_t before = msg.asked().size();
    ASSERT_TRUE(user.makeTable(q("main.Orders")));
    ASSERT_EQ(msg.asked().size(), before + 1);
    EXPECT_TRUE(msg.asked().back().prompt.contains(q("main.Orders"))) << msg.asked().back().prompt.toStdString();
    EXPECT_EQ(msg.asked().back().title, q("Designer"));
    EXPECT_FALSE(ui().txtMakeTable->Locked());
    EXPECT_TRUE(ui().cmdAddMakeTable[1]->isHidden());
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
    EXPECT_EQ(ui().txtMakeTable->Text(), q("main.Orders"));  // left to be corrected
}

// The targets of another page chosen meanwhile do not touch the Execute button of the page in front.
TEST_F(TargetsOnCopy, ChoicesAwayFromTheirPageLeaveExecuteAlone)
{
    tvltest::TargetsUser user(ui());
    // SELECT needs no target, so Execute is on from the start. The combo changes below belong to
    // pages that are not in front.
    user.kind(0);
    ASSERT_TRUE(ui().cmdRunQuery[0]->isEnabled());
    (void)ui().cmbDelTable->setListIndex(0);
    (void)ui().cmbAppendTable->setListIndex(0);
    EXPECT_TRUE(ui().cmdRunQuery[0]->isEnabled());
}

}  // namespace
