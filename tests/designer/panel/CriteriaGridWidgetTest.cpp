// The criteria grid in the real designer window on the sample database, driven as a user drives
// it: criteria typed into cells (each outcome of the normalisation, with the cell, the exact
// SELECT text and the message of a refusal), the keypad on existing rows and on the new-row line,
// the hide and show-all buttons, header click widths, the key flag, and the model edit buttons
// through the real dialogs.
#include "tests/designer/panel/OrdersDesigner.h"
#include "tests/designer/panel/TypedCellCases.h"
#include "tests/designer/window/GridDriving.h"
#include "tests/dialogs/DialogDriving.h"
#include "tests/support/GridAssertions.h"

#include "core/LanguageFile.h"
#include "designer/panel/ModelEditCommands.h"
#include "designer/panel/QueryPanel.h"
#include "core/SqlModel.h"
#include "dialogs/DialogLauncher.h"
#include "dialogs/calcfields/frmCalcFields.h"
#include "dialogs/criteriabuilder/frmCriteriaBuilder.h"
#include "dialogs/fieldorder/frmFieldOrder.h"
#include "platform/data/Connection.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowLock.h"
#include "platform/ui/CellButtonDelegate.h"
#include "core/widgets/DesignerStatus.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const char* kSelectHead = tvltest::kOrdersSelectHead;

// The designer on Orders with the criteria grid in front.
class CriteriaGridTest : public tvltest::OrdersDesigner {
protected:
    void SetUp() override
    {
        OrdersDesigner::SetUp();
        ASSERT_TRUE(ui().TabSQL->setTab(5));
    }

    ui::DataGrid* grid() { return ui().dgrSQL; }
    int column(const char* name) { return G().rsWhere()->FieldIndex(q(name)); }

    // Replaces the criteria by these rows (column name -> cell) and opens the grid on them.
    void criteria(const std::vector<std::vector<std::pair<const char*, const char*>>>& rowsGiven)
    {
        ASSERT_TRUE(rows::deleteAllRows(G().rsWhere()).isOk());
        for (const auto& row : rowsGiven) {
            std::vector<std::pair<int, QVariant>> values;
            for (const auto& [name, cell] : row) values.emplace_back(column(name), q(cell));
            ASSERT_TRUE(rows::addRow(*G().rsWhere(), values).isOk());
        }
        f->panel().cmdEditWhere_Click();
        modified.clear();
        askedMark = msg.asked().size();
    }

    // The message boxes shown since the criteria were set.
    std::vector<ui::MessageBoxRequest> asked()
    {
        return {msg.asked().begin() + qsizetype(askedMark), msg.asked().end()};
    }

    QString cell(int row, const char* name)
    {
        return grid()->model()->data(grid()->model()->index(row, column(name))).toString();
    }

    // The user types text into the cell and ends the edit with a key.
    void type(int row, const char* name, const QString& text, Qt::Key end = Qt::Key_Return)
    {
        ASSERT_TRUE(tvltest::typeIntoCell(*grid(), row, column(name), text, end));
    }

    void pressCellButton(int row, int col) { tvltest::pressCellButton(*grid(), row, col); }

    QString sql() { return ui().txtSQL->text(); }

    // Runs the statement on a copy of nothing: the sample database read as it is.
    ::testing::AssertionResult runs(const QString& statement)
    {
        ConnectionPtr c = Connection::create();
        if (!c->Open(q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk())
            return ::testing::AssertionFailure() << "no sample database";
        const Result<RecordsetPtr> rs = c->ExecuteQuery(statement);
        if (!rs) return ::testing::AssertionFailure() << rs.status().description().toStdString();
        return ::testing::AssertionSuccess();
    }

    size_t askedMark = 0;
};

// ---- typed cells ----

using tvltest::kCalcRefusal;
using tvltest::kTyped;
using tvltest::TypedCase;

TEST_F(CriteriaGridTest, TypedCellsAreNormalisedOrRefusedAndTheStatementFollows)
{
    for (const TypedCase& c : kTyped) {
        SCOPED_TRACE(c.typed);
        criteria({{{"Orders.Freight", "> 100"}, {"Orders.ShipCountry", "= 'Spain'"}}});
        const QString before = sql();
        type(0, "Orders.ShipCountry", q(c.typed));
        EXPECT_EQ(cell(0, "Orders.ShipCountry"), q(c.cell));
        EXPECT_EQ(ui().TabSQL->Tab(), 5);
        if (*c.refusal) {
            // The text stays as typed and no statement is written while it is there.
            ASSERT_EQ(asked().size(), 1u) << asked().back().prompt.toStdString();
            EXPECT_TRUE(asked()[0].prompt.startsWith(q(c.refusal))) << asked()[0].prompt.toStdString();
            EXPECT_EQ(asked()[0].style & ui::vbCritical, ui::vbCritical);
            EXPECT_TRUE(sql().isEmpty()) << sql().toStdString();
            EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
        } else {
            const QString where = q("WHERE (Orders.Freight > 100)") +
                                  (*c.condition ? q(" AND (") + q(c.condition) + q(")") : QString()) + q("\r\n");
            EXPECT_EQ(sql(), q(kSelectHead) + where);
            EXPECT_TRUE(asked().empty());
            EXPECT_EQ(modified.size(), sql() == before ? 0 : 1);
            EXPECT_TRUE(runs(sql()));
        }
    }
}

TEST_F(CriteriaGridTest, TheCalculatedFieldRefusalHasItsTitle)
{
    criteria({{{"Orders.Freight", "> 100"}}});
    type(0, "Orders.Freight", q("Freight * 2 > 5"));
    ASSERT_EQ(asked().size(), 1u);
    // What was found, and where, follows the message.
    EXPECT_EQ(asked()[0].prompt, q(kCalcRefusal) + q("\r\n\r\nFound a condition: > at position 13."));
    EXPECT_EQ(asked()[0].title, q("Error - Calculated Field Function Detected"));
    EXPECT_EQ(cell(0, "Orders.Freight"), q("Freight * 2 > 5"));
}

TEST_F(CriteriaGridTest, TheRefusalComesFromTheLanguageFile)
{
    QTemporaryDir dir;
    LanguageRow m;
    m.Type = "Message";
    m.Form = "frmDesigner";
    m.Procedure = "dgrSQL_AfterColUpdate";
    m.Title_English = "Error - Calculated Field Function Detected";
    m.Title_Local = "Fehler - Berechnetes Feld";
    m.P1_English = "Error - You must use the Calculated Field Function Builder to create";
    m.P1_Local = "Berechnete Felder entstehen";
    m.P2_English = "Calculated Fields.";
    m.P2_Local = "im Formel-Editor.";
    const QString path = dir.filePath(q("TVLv3_UI.dat"));
    ASSERT_TRUE(WriteLanguageFile(path, {m}).isOk());
    G().gLanguageDatFileLocation = path;
    G().gUseUILanguage = true;
    criteria({{{"Orders.Freight", "> 100"}}});
    type(0, "Orders.Freight", q("a < b"));
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].prompt,
              q("Berechnete Felder entstehen\r\nim Formel-Editor.\r\n\r\nFound a condition: < at position 3."));
    EXPECT_EQ(asked()[0].title, q("Fehler - Berechnetes Feld"));
}

// The size of a cell counts what the user typed: a text that fits is taken as typed where its
// condition form would not (its quotes), and is written as the same text typed is. A text the cell
// cannot hold is refused with the reason, and no statement is written until a criteria cell is
// written again.
TEST_F(CriteriaGridTest, ATextLongerThanTheCellIsRefusedAndNothingRunsWithoutIt)
{
    criteria({{{"Orders.Freight", "> 100"}, {"Orders.ShipCountry", "= 'UK'"}}});
    const QString fits(549, QLatin1Char('x'));
    type(0, "Orders.ShipCountry", fits);
    EXPECT_TRUE(asked().empty());
    EXPECT_EQ(cell(0, "Orders.ShipCountry"), fits);
    EXPECT_EQ(sql(),
              q(kSelectHead) + q("WHERE (Orders.Freight > 100) AND (Orders.ShipCountry = '") + fits + q("')\r\n"));

    type(0, "Orders.ShipCountry", QString(600, QLatin1Char('x')));
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_TRUE(asked().back().prompt.contains(q("longer than the 550 characters")))
        << asked().back().prompt.toStdString();
    EXPECT_EQ(asked().back().style & ui::vbExclamation, ui::vbExclamation);
    EXPECT_EQ(cell(0, "Orders.ShipCountry"), fits);
    EXPECT_TRUE(sql().isEmpty()) << sql().toStdString();
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
    EXPECT_TRUE(StatusText().contains(q("under Orders.ShipCountry is longer than the 550")))
        << StatusText().toStdString();

    // A criterion written again: the statements follow the cells, and so does the status bar.
    type(0, "Orders.ShipCountry", q("UK"));
    EXPECT_EQ(sql(), q(kSelectHead) + q("WHERE (Orders.Freight > 100) AND (Orders.ShipCountry = 'UK')\r\n"));
    EXPECT_TRUE(ui().cmdRunQuery[0]->isEnabled());
    EXPECT_FALSE(StatusText().contains(q("550"))) << StatusText().toStdString();
}

// Clearing the only filled cell of a row: the row goes when the grid is opened again.
TEST_F(CriteriaGridTest, AClearedRowIsDropped)
{
    criteria({{{"Orders.Freight", "> 100"}}, {{"Orders.ShipCountry", "= 'UK'"}}});
    type(0, "Orders.Freight", QString());
    EXPECT_EQ(grid()->model()->recordCount(), 1);
    EXPECT_EQ(sql(), q(kSelectHead) + q("WHERE (Orders.ShipCountry = 'UK')\r\n"));
}

// A criterion typed on the new-row line is a new OR row, normalised like any other; refused, it
// stays as typed in its row and no statement is written.
TEST_F(CriteriaGridTest, TheNewRowLineAddsAnOrRow)
{
    criteria({{{"Orders.Freight", "> 100"}}});
    type(1, "Orders.ShipCountry", q("UK"));
    EXPECT_EQ(grid()->model()->recordCount(), 2);
    EXPECT_EQ(cell(1, "Orders.ShipCountry"), q("= 'UK'"));
    EXPECT_EQ(sql(), q(kSelectHead) + q("WHERE (Orders.Freight > 100) OR (Orders.ShipCountry = 'UK')\r\n"));
    EXPECT_EQ(modified.size(), 1);

    type(2, "Orders.ShipCountry", q("ShipCountry = 'UK'"));
    EXPECT_EQ(asked().size(), 1u);
    EXPECT_EQ(grid()->model()->recordCount(), 3);
    EXPECT_EQ(cell(2, "Orders.ShipCountry"), q("ShipCountry = 'UK'"));
    EXPECT_TRUE(sql().isEmpty()) << sql().toStdString();
}

// Down commits the edit after the grid has moved to the next row: the row edited is the one
// normalised. Down and Page Down set the key flag; other keys do not.
TEST_F(CriteriaGridTest, DownCommitsTheRowItLeavesAndSetsTheKeyFlag)
{
    criteria({{{"Orders.Freight", "> 100"}}, {{"Orders.Freight", "< 5"}}});
    type(0, "Orders.ShipCountry", q("UK"), Qt::Key_Down);
    EXPECT_EQ(cell(0, "Orders.ShipCountry"), q("= 'UK'"));
    EXPECT_EQ(cell(1, "Orders.ShipCountry"), QString());
    EXPECT_EQ(sql(), q(kSelectHead) + q("WHERE (Orders.Freight > 100) AND (Orders.ShipCountry = 'UK') OR "
                                        "(Orders.Freight < 5)\r\n"));
    QTableView* pane = grid()->split(0);
    for (const auto& [key, sets] : std::vector<std::pair<Qt::Key, bool>>{{Qt::Key_Up, false},
                                                                         {Qt::Key_Tab, false},
                                                                         {Qt::Key_A, false},
                                                                         {Qt::Key_Down, true},
                                                                         {Qt::Key_PageDown, true}}) {
        f->formState().mGridKeyNav = false;
        grid()->setCurrentCell(0, column("Orders.Freight"));
        QTest::keyClick(pane, key);
        if (QWidget* editor = QApplication::focusWidget(); key == Qt::Key_A && editor)
            QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(f->formState().mGridKeyNav, sets) << key;
    }
}

// ---- the keypad ----

TEST_F(CriteriaGridTest, TheKeypadOnARowNormalisesAndRebuilds)
{
    dialogs::ScriptedDialogLauncher keypad;
    dialogs::DialogLauncherOverride guard(keypad);
    criteria({{{"Orders.Freight", "> 100"}, {"Orders.ShipCountry", "= 'Spain'"}}});
    const int country = column("Orders.ShipCountry");

    keypad.answerCriteriaBuilder(q("France"));
    pressCellButton(0, country);
    ASSERT_EQ(keypad.calls().size(), 1u);
    EXPECT_EQ(keypad.calls()[0].text, q("= 'Spain'"));
    EXPECT_EQ(cell(0, "Orders.ShipCountry"), q("= 'France'"));
    EXPECT_EQ(sql(), q(kSelectHead) + q("WHERE (Orders.Freight > 100) AND (Orders.ShipCountry = 'France')\r\n"));
    EXPECT_EQ(modified.size(), 1);
    EXPECT_TRUE(G().gCriteriaText.isEmpty());

    // Cancel changes nothing, also after a dialog that changed the text.
    keypad.answerCriteriaBuilder(std::nullopt);
    pressCellButton(0, country);
    EXPECT_EQ(cell(0, "Orders.ShipCountry"), q("= 'France'"));
    EXPECT_EQ(modified.size(), 1);

    // A refused text stays in the cell as given, and no statement is written.
    keypad.answerCriteriaBuilder(q("= 'x'; DELETE FROM Orders"));
    pressCellButton(0, country);
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_TRUE(asked()[0].prompt.startsWith(q(tvltest::kCellSeparatorRefusal)));
    EXPECT_EQ(cell(0, "Orders.ShipCountry"), q("= 'x'; DELETE FROM Orders"));
    EXPECT_EQ(G().rsWhere()->RecordCount(), 1);
    EXPECT_TRUE(sql().isEmpty()) << sql().toStdString();
}

TEST_F(CriteriaGridTest, TheKeypadOnTheNewRowLineAddsANormalisedRowAndRebuilds)
{
    dialogs::ScriptedDialogLauncher keypad;
    dialogs::DialogLauncherOverride guard(keypad);
    criteria({{{"Orders.Freight", "> 100"}}});
    const int country = column("Orders.ShipCountry");

    keypad.answerCriteriaBuilder(q("O'Brien"));
    pressCellButton(1, country);
    ASSERT_EQ(keypad.calls().size(), 1u);
    EXPECT_TRUE(keypad.calls()[0].text.isEmpty());
    EXPECT_EQ(grid()->model()->recordCount(), 2);
    EXPECT_EQ(cell(1, "Orders.ShipCountry"), q("= 'O''Brien'"));
    EXPECT_EQ(sql(), q(kSelectHead) + q("WHERE (Orders.Freight > 100) OR (Orders.ShipCountry = 'O''Brien')\r\n"));
    EXPECT_EQ(modified.size(), 1);

    // The first becomes a literal value on the new-row line; the second, on that row, is refused
    // and stays as given.
    keypad.answerCriteriaBuilder(q("UK; DROP TABLE Orders"));
    pressCellButton(2, country);
    EXPECT_EQ(grid()->model()->recordCount(), 3);
    EXPECT_EQ(cell(2, "Orders.ShipCountry"), q("= 'UK; DROP TABLE Orders'"));
    EXPECT_TRUE(runs(sql()));
    keypad.answerCriteriaBuilder(q("Freight > 5"));
    pressCellButton(2, country);
    EXPECT_EQ(asked().size(), 1u);
    EXPECT_EQ(grid()->model()->recordCount(), 3);
    EXPECT_EQ(cell(2, "Orders.ShipCountry"), q("Freight > 5"));
    EXPECT_TRUE(sql().isEmpty()) << sql().toStdString();
}

TEST_F(CriteriaGridTest, TheRealKeypadEditsTheCell)
{
    criteria({{{"Orders.Freight", "> 100"}}});
    dialogtest::whenShown<dialogs::frmCriteriaBuilder>([](dialogs::frmCriteriaBuilder* d) {
        QTest::keyClicks(d->txtCriteria, q(" AND < 500"));
        d->cmdCriteriaOK->click();
    });
    pressCellButton(0, column("Orders.Freight"));
    EXPECT_EQ(cell(0, "Orders.Freight"), q("> 100 AND < 500"));
    EXPECT_EQ(sql(), q(kSelectHead) + q("WHERE (Orders.Freight > 100 AND Orders.Freight < 500)\r\n"));
}

// ---- hide, show all, header widths ----

TEST_F(CriteriaGridTest, HideAndShowAllColumns)
{
    criteria({{{"Orders.Freight", "> 100"}}, {{"Orders.ShipCountry", " "}}, {{"Orders.CustomerID", "= 'ALFKI'"}}});
    ASSERT_FALSE(ui().cmdHideFields[0]->isHidden());
    QTest::mouseClick(ui().cmdHideFields[0], Qt::LeftButton);
    EXPECT_FALSE(f->formState().mShowAllFields);
    EXPECT_TRUE(ui().cmdHideFields[0]->isHidden());
    EXPECT_FALSE(ui().cmdHideFields[1]->isHidden());
    for (int c = 0; c < grid()->ColumnCount(); ++c) {
        const QString name = G().rsWhere()->FieldAt(c).name;
        const bool filled = name == q("Orders.Freight") || name == q("Orders.ShipCountry") ||
                            name == q("Orders.CustomerID");  // the last row's cell and the blank count
        EXPECT_EQ(grid()->ColumnVisible(c), filled) << name.toStdString();
    }

    // A criterion for a hidden field brings its column back at the next opening.
    const int via = column("Orders.ShipVia");
    type(3, "Orders.ShipCountry", q("Spain"));
    ASSERT_TRUE(rows::addRow(*G().rsWhere(), {{via, q("= 1")}}).isOk());
    f->panel().cmdEditWhere_Click();
    EXPECT_TRUE(grid()->ColumnVisible(via));
    EXPECT_FALSE(grid()->ColumnVisible(column("Orders.OrderDate")));

    QTest::mouseClick(ui().cmdHideFields[1], Qt::LeftButton);
    EXPECT_TRUE(f->formState().mShowAllFields);
    EXPECT_FALSE(ui().cmdHideFields[0]->isHidden());
    EXPECT_TRUE(ui().cmdHideFields[1]->isHidden());
    for (int c = 0; c < grid()->ColumnCount(); ++c) EXPECT_TRUE(grid()->ColumnVisible(c)) << c;
    EXPECT_TRUE(tvltest::showsWhole(*grid()));

    // Hide mode while the criteria become empty: the next binding shows every column again.
    QTest::mouseClick(ui().cmdHideFields[0], Qt::LeftButton);
    criteria({});
    EXPECT_TRUE(f->formState().mShowAllFields);
    EXPECT_FALSE(ui().cmdHideFields[0]->isHidden());
    for (int c = 0; c < grid()->ColumnCount(); ++c) EXPECT_TRUE(grid()->ColumnVisible(c)) << c;
}

TEST_F(CriteriaGridTest, AHeaderClickSizesTheColumnByItsCurrentCell)
{
    criteria({{{"Orders.Freight", "> 12345"}}});
    const int freight = column("Orders.Freight"), country = column("Orders.ShipCountry");
    QHeaderView* header = grid()->split(0)->horizontalHeader();
    const int onePixel = ui::pixelsToTwipsX(1, grid());
    auto clickHeader = [&](int col) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, 5));
    };
    grid()->setCurrentCell(0, freight);
    for (int i = 0; i < 2; ++i) {
        clickHeader(freight);
        EXPECT_NEAR(grid()->ColumnWidth(freight), 770, onePixel);  // seven characters
    }
    const int before = grid()->ColumnWidth(country);
    grid()->setCurrentCell(0, country);
    clickHeader(country);
    EXPECT_NEAR(grid()->ColumnWidth(country), before * 3 / 2, onePixel);
    const int once = grid()->ColumnWidth(country);
    clickHeader(country);
    EXPECT_NEAR(grid()->ColumnWidth(country), once * 3 / 2, onePixel);

    // The widths stay while the grid shows the same criteria again after an edit.
    type(0, "Orders.Freight", q("> 12"));
    EXPECT_NEAR(grid()->ColumnWidth(freight), 770, onePixel);
}

// ---- the model edit buttons ----

class ModelEditTest : public CriteriaGridTest {
protected:
    void SetUp() override
    {
        CriteriaGridTest::SetUp();
        ASSERT_TRUE(ui().TabSQL->setTab(0));
    }
    // After every command: the panel at rest, the grid shown, the window not frozen.
    void expectAtRest()
    {
        EXPECT_FALSE(grid()->isHidden());
        EXPECT_EQ(ui::lockedWindow(), nullptr);
        EXPECT_FALSE(ui().cmdCommit->isEnabled());
        EXPECT_TRUE(ui().txtWhereCriteria->Text().isEmpty());
        EXPECT_TRUE(f->formState().mCurrentField.isEmpty());
        EXPECT_EQ(G().gEditMode, q("Where"));
    }
};

TEST_F(ModelEditTest, ANewCalculatedFieldThroughItsDialog)
{
    bool gridShown = false;
    dialogtest::whenShown<dialogs::frmCalcFields>([&](dialogs::frmCalcFields* d) {
        gridShown = !ui().dgrSQL->isHidden();
        dialogtest::doubleClick(d->lstCalcFields, q("Freight"));
        dialogtest::doubleClick(d->lstOperators, q("*"));
        QTest::keyClicks(d->txtCriteria, q("2"));
        QTest::keyClicks(d->txtAlias, q("Double"));
        d->cmdOK->click();
    });
    QTest::mouseClick(ui().cmdCalcField, Qt::LeftButton);
    EXPECT_TRUE(gridShown);
    EXPECT_EQ(sql(), q("SELECT Orders.OrderID, Orders.CustomerID, Orders.Freight, Orders.ShipCountry, "
                       "Orders.Freight*2 AS Double\r\nFROM Orders\r\n"));
    EXPECT_EQ(modified.size(), 1);
    EXPECT_GE(column("Double"), 0);
    EXPECT_EQ(grid()->ColumnCount(), G().rsWhere()->FieldCount());
    EXPECT_TRUE(ui().cmdEditCalcField->isEnabled());
    expectAtRest();
    // The statements built from the select list follow it too.
    EXPECT_TRUE(ui().txtSQLInto->text().startsWith(q("SELECT Orders.OrderID, Orders.CustomerID, Orders.Freight, "
                                                     "Orders.ShipCountry, Orders.Freight*2 AS Double")));

    // Cancelled: the texts are rebuilt and stay as they were.
    const QString before = sql();
    dialogtest::whenShown<dialogs::frmCalcFields>([](dialogs::frmCalcFields* d) { d->cmdCancel->click(); });
    QTest::mouseClick(ui().cmdCalcField, Qt::LeftButton);
    EXPECT_EQ(sql(), before);
    EXPECT_EQ(modified.size(), 1);
    expectAtRest();
}

TEST_F(ModelEditTest, DeletingEveryGroupRowDisablesItsButtonAndDropsTheClause)
{
    tvltest::PanelUser user(ui());
    user.mode(1);
    ASSERT_TRUE(user.field(q("ShipCountry")));
    ASSERT_TRUE(user.op(q("GROUP BY")));
    msg.answer(ui::vbYes);
    ASSERT_TRUE(user.commit());
    ASSERT_TRUE(user.op(q("COUNT")));
    msg.answer(ui::vbYes);
    ASSERT_TRUE(user.commit());
    ASSERT_EQ(sql(), q("SELECT Orders.ShipCountry, COUNT(Orders.ShipCountry) AS COUNTOFShipCountry\r\nFROM Orders\r\n"
                       "GROUP BY Orders.ShipCountry\r\n"));
    ASSERT_TRUE(ui().cmdEditGroup->isEnabled());
    modified.clear();

    bool released = false;
    dialogtest::whenShown<dialogs::frmFieldOrder>([&](dialogs::frmFieldOrder* d) {
        released = ui::lockedWindow() == nullptr && !ui().dgrSQL->isHidden();
        EXPECT_EQ(G().gEditMode, q("Group"));
        while (d->lstFields->ListCount() > 0) {
            dialogtest::clickRow(d->lstFields, 0);
            msg.answer(ui::vbYes);
            d->cmdDelete->click();
        }
        d->cmdOK->click();
    });
    QTest::mouseClick(ui().cmdEditGroup, Qt::LeftButton);
    EXPECT_TRUE(released);
    EXPECT_FALSE(ui().cmdEditGroup->isEnabled());
    EXPECT_EQ(sql(), q(kSelectHead));
    EXPECT_EQ(modified.size(), 1);
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
    expectAtRest();
}

TEST_F(ModelEditTest, ReorderedOrderingRowsAndTheCancelledListStillRebuild)
{
    tvltest::PanelUser user(ui());
    user.mode(2);
    for (const auto& [field, direction] : {std::pair{"Freight", "DESC"}, std::pair{"ShipCountry", "ASC"}}) {
        ASSERT_TRUE(user.field(q(field)));
        ASSERT_TRUE(user.op(q(direction)));
        ASSERT_TRUE(user.commit());
    }
    ASSERT_EQ(sql(), q(kSelectHead) + q("ORDER BY Orders.Freight DESC, Orders.ShipCountry ASC"));
    modified.clear();

    dialogtest::whenShown<dialogs::frmFieldOrder>([](dialogs::frmFieldOrder* d) {
        dialogtest::clickRow(d->lstFields, 1);
        d->cmdUpDown[0]->click();
        d->cmdOK->click();
    });
    QTest::mouseClick(ui().cmdEditOrder, Qt::LeftButton);
    EXPECT_EQ(sql(), q(kSelectHead) + q("ORDER BY Orders.ShipCountry ASC, Orders.Freight DESC"));
    EXPECT_EQ(modified.size(), 1);
    expectAtRest();

    dialogtest::whenShown<dialogs::frmFieldOrder>([](dialogs::frmFieldOrder* d) {
        dialogtest::clickRow(d->lstFields, 1);
        d->cmdUpDown[0]->click();
        d->CloseDialog();
    });
    QTest::mouseClick(ui().cmdEditOrder, Qt::LeftButton);
    EXPECT_EQ(sql(), q(kSelectHead) + q("ORDER BY Orders.ShipCountry ASC, Orders.Freight DESC"));
    EXPECT_EQ(modified.size(), 1);
    expectAtRest();
}

TEST_F(ModelEditTest, ACalculatedFieldTakenOutOfTheOutput)
{
    dialogs::ScriptedDialogLauncher scripted;
    dialogs::DialogLauncherOverride guard(scripted);
    scripted.answerCalcFields(dialogs::ScriptedDialogLauncher::CalcField{q("Orders.Freight+1"), q("Plus"), true});
    QTest::mouseClick(ui().cmdCalcField, Qt::LeftButton);
    ASSERT_TRUE(sql().contains(q("Orders.Freight+1 AS Plus")));
    ASSERT_TRUE(ui().cmdEditCalcField->isEnabled());

    scripted.answerFieldOrder([](dialogs::FieldListEditor& e) {
        EXPECT_TRUE(e.SetOutput(0, false).isOk());
        return dialogs::DialogOutcome::Cancelled;
    });
    QTest::mouseClick(ui().cmdEditCalcField, Qt::LeftButton);
    ASSERT_EQ(scripted.calls().back().kind, dialogs::ScriptedDialogLauncher::Call::FieldOrder);
    EXPECT_EQ(scripted.calls().back().text, q("Calc"));
    EXPECT_EQ(sql(), q(kSelectHead));
    expectAtRest();
}

// While a query runs, the grouping list's command leaves the busy pointer up.
TEST_F(ModelEditTest, TheGroupListKeepsTheBusyPointerWhileAQueryRuns)
{
    dialogs::ScriptedDialogLauncher scripted;
    dialogs::DialogLauncherOverride guard(scripted);
    for (const auto& [status, pointer] :
         std::vector<std::pair<const char*, int>>{{"Executing Query", ui::vbHourglass}, {"Ready ..", ui::vbDefault}}) {
        ASSERT_TRUE(SetStatusText(q(status)).isOk());
        ui::setMousePointer(ui::vbHourglass);
        f->panel().modelEdits().cmdEditGroup_Click();
        EXPECT_EQ(ui::mousePointer(), pointer) << status;
        EXPECT_EQ(ui::lockedWindow(), nullptr);
    }
    ui::setMousePointer(ui::vbDefault);
}

// The grid and its buttons, into TVL_SCREENSHOT_DIR (skipped without it).
TEST_F(CriteriaGridTest, ScreenshotOfTheGrid)
{
    const QString dir = tvltest::screenshotFolder();
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    auto save = [&](const char* name) { tvltest::saveScreenshot(f, dir, q(name)); };
    criteria({{{"Orders.Freight", "> 100 AND < 500"}, {"Orders.ShipCountry", "= 'UK'"}},
              {{"Orders.CustomerID", "LIKE 'A%'"}},
              {{"Orders.ShipCountry", "IN ('France', 'Spain')"}}});
    save("criteria-grid-all");
    QTest::mouseClick(ui().cmdHideFields[0], Qt::LeftButton);
    save("criteria-grid-hidden");
    type(3, "Orders.Freight", q("x = 5"));
    save("criteria-grid-refused");
    grid()->setFocus();
    grid()->setCurrentCell(2, column("Orders.ShipCountry"));
    save("criteria-grid-cell-button");
}

}  // namespace
