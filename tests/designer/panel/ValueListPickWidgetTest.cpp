// The value list in the real designer with the control's defaults, on a small SQLite file holding
// dates and times with milliseconds and microseconds and numbers a double holds in full: each value
// is listed as the designer's results grid shows it, and a value picked from the open list (a click
// on its entry) goes into the value box as the value itself, every digit kept, so the criterion
// finds its own row.
#include "tests/designer/panel/ValueSearchFixture.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/panel/QueryPanel.h"
#include "platform/data/Connection.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/DataGrid.h"
#include "platform/runtime/CellText.h"
#include "platform/ui/RichTextBox.h"
#include "tests/support/Screenshots.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>

using namespace tvl;
using tvltest::u;

namespace {

// Row by row: the id, the moment, the amount; every moment and every amount distinct.
const char* const kSchema[] = {
    "CREATE TABLE vals (id INTEGER PRIMARY KEY, at DATETIME, amount REAL)",
    "INSERT INTO vals VALUES (1, '2022-01-02 10:00:00.500', 1000000.0), (2, '2022-01-02 10:00:00', 0.00001), "
    "(3, '2022-01-03 00:00:00', 0.1), (4, '2022-01-04 08:30:00', 0.10000000149011612), "
    "(5, '2022-01-02 10:00:00.000001', 0.5)",
};

class ValueListPick : public tvltest::ValueSearchHost {
protected:
    void SetUp() override
    {
        ValueSearchHost::SetUp();
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(u("vals.db"));
        db = Connection::create();
        ASSERT_TRUE(db->Open(u("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(file)).isOk());
        for (const char* sql : kSchema) ASSERT_TRUE(db->Execute(u(sql)).isOk()) << sql;
        ctl->InitProperties();
        ASSERT_NO_FATAL_FAILURE(connectBound(file));
        ASSERT_NO_FATAL_FAILURE(open({u("vals")}, {u("vals.id"), u("vals.at"), u("vals.amount")}));
    }

    void TearDown() override
    {
        ValueSearchHost::TearDown();
        if (db) (void)db->Close();
    }

    // What the results grid shows in a column, over its rows, after a press of Execute.
    QStringList gridColumn(int col)
    {
        QTest::mouseClick(ui().cmdRunQuery[0], Qt::LeftButton);
        QTableView* pane = ui().dgrQueryResults->split(0);
        const auto* drawn = qobject_cast<const QStyledItemDelegate*>(pane->itemDelegate());
        QStringList out;
        if (!drawn) return {u("<no delegate>")};
        for (int row = 0; row < pane->model()->rowCount(); ++row) {
            const QModelIndex at = pane->model()->index(row, col);
            out << drawn->displayText(at.data(Qt::DisplayRole), pane->locale());
        }
        return out;
    }

    // What the first value list shows, entry by entry.
    QStringList listShown()
    {
        const QAbstractItemModel* m = ui().cmbAvailableValues1->model();
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row) out << m->index(row, 0).data(Qt::DisplayRole).toString();
        return out;
    }

    // Opens the first value list and clicks the entry at `row`.
    void clickEntry(int row)
    {
        ui::ComboBox* box = ui().cmbAvailableValues1;
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_FALSE(list->isVisible());
    }

    // The ids of the rows the designer's SELECT gives with the one criterion: the field's value
    // at `row` of the list, picked there and committed with "=".
    QStringList rowsOfPick(const QString& line, int row)
    {
        EXPECT_TRUE(rows::deleteAllRows(G().rsWhere()).isOk());
        f->panel().cmdEditWhere_Click();
        EXPECT_TRUE(choose(line));
        press();
        clickEntry(row);
        picked = ui().cmbAvailableValues1->Text();
        EXPECT_TRUE(tvltest::PanelUser(ui()).commit());
        return idsOf(u("SELECT ") + idColumn + u(" FROM (") + ui().txtSQL->text() + u(") ORDER BY 1"));
    }

    // The first column of a statement's rows, read by a connection of the test's own.
    QStringList idsOf(const QString& sql)
    {
        QStringList ids;
        Result<RecordsetPtr> rs = db->ExecuteQuery(sql);
        EXPECT_TRUE(rs.isOk()) << sql.toStdString();
        if (!rs) return {};
        for (Status s = rs.value()->MoveFirst(); s && !rs.value()->EOF(); s = rs.value()->MoveNext())
            ids << rs.value()->Value(0).toString();
        return ids;
    }

    QTemporaryDir dir;
    ConnectionPtr db;
    QString idColumn = u("id");
    QString picked;  // the value box's text after the last pick
};

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

TEST_F(ValueListPick, TheListShowsWhatTheGridShows)
{
    const QStringList atInGrid = gridColumn(1);
    const QStringList amountInGrid = gridColumn(2);
    ASSERT_EQ(atInGrid.size(), 5);
    ASSERT_TRUE(choose(u("at")));
    press();
    EXPECT_EQ(sorted(listShown()), sorted(atInGrid));
    ASSERT_TRUE(choose(u("amount")));
    press();
    EXPECT_EQ(sorted(listShown()), sorted(amountInGrid));
    // The grid's numbers in full, never with an exponent.
    for (const char* number : {"1000000", "0.00001", "0.1"}) EXPECT_TRUE(amountInGrid.contains(u(number))) << number;
    EXPECT_TRUE(atRest());
}

TEST_F(ValueListPick, APickedValueFindsItsRow)
{
    // In ascending order: 10:00:00, 10:00:00.000001, 10:00:00.500, the 3rd, the 4th; the box gets
    // each whole.
    const std::pair<const char*, const char*> moments[] = {
        {"2", "2022-01-02 10:00:00"}, {"5", "2022-01-02 10:00:00.000001"}, {"1", "2022-01-02 10:00:00.500"},
        {"3", "2022-01-03"},          {"4", "2022-01-04 08:30:00"},
    };
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(rowsOfPick(u("at"), row), QStringList{u(moments[row].first)}) << row;
        EXPECT_EQ(picked, u(moments[row].second));
    }
    // 0.00001, 0.1, 0.10000000149011612, 0.5, 1000000 in that order.
    const char* const amountRows[] = {"2", "3", "4", "5", "1"};
    for (int row = 0; row < 5; ++row) EXPECT_EQ(rowsOfPick(u("amount"), row), QStringList{u(amountRows[row])}) << row;
    EXPECT_EQ(picked, u("1000000"));
    EXPECT_TRUE(msg.asked().empty());
}

// Values a host hands back go the same way: listed as the grid shows them, picked as themselves.
TEST_F(ValueListPick, AHostsValuesAreListedAndPickedAlike)
{
    onSearch = [](QString*, clsValueCollection** values) {
        (*values)->AddValue(QVariant(1e-5));
        (*values)->AddValue(QVariant(0.10000000149011612));
    };
    ASSERT_TRUE(choose(u("amount")));
    press();
    EXPECT_EQ(listShown(),
              QStringList({CellShown(QVariant(1e-5)).toString(), CellShown(QVariant(0.10000000149011612)).toString()}));
    EXPECT_EQ(rowsOfPick(u("amount"), 1), QStringList{u("4")});
    EXPECT_EQ(picked, u("0.10000000149011612"));
}

// The sample database with the control's defaults: Products.Discontinued (BOOLEAN, stored as 0 and
// 1) is listed as True and False; each picked, and each Boolean word typed into the value box (True
// and False, Yes and No, 1, 0 and -1, in any case), finds the products the database holds as 1 and 0.
class DiscontinuedPick : public ValueListPick {
protected:
    void SetUp() override
    {
        ValueSearchHost::SetUp();
        db = Connection::create();
        ASSERT_TRUE(db->Open(u("Provider=SQLite;Data Source=%1").arg(tvltest::sampleDatabasePath())).isOk());
        ctl->InitProperties();
        ASSERT_NO_FATAL_FAILURE(connectBound());
        ASSERT_NO_FATAL_FAILURE(open({u("Products")}, {u("Products.ProductID"), u("Products.Discontinued")}));
        idColumn = u("ProductID");
    }

    QStringList stored(int flag)
    {
        return idsOf(u("SELECT ProductID FROM Products WHERE Discontinued = %1 ORDER BY 1").arg(flag));
    }
};

TEST_F(DiscontinuedPick, TrueAndFalseFindTheirProducts)
{
    ASSERT_TRUE(choose(u("Discontinued")));
    press();
    ASSERT_EQ(listShown(), QStringList({u("False"), u("True")}));
    ASSERT_FALSE(stored(1).isEmpty());
    EXPECT_EQ(rowsOfPick(u("Discontinued"), 0), stored(0));
    EXPECT_EQ(picked, u("False"));
    EXPECT_EQ(rowsOfPick(u("Discontinued"), 1), stored(1));
    // Typed, in any case.
    const std::pair<const char*, int> words[] = {{"True", 1}, {"false", 0}, {"TRUE", 1}, {"Yes", 1},
                                                 {"no", 0},   {"-1", 1},    {"0", 0}};
    for (const auto& [word, flag] : words) {
        EXPECT_TRUE(rows::deleteAllRows(G().rsWhere()).isOk());
        f->panel().cmdEditWhere_Click();
        EXPECT_TRUE(tvltest::PanelUser(ui()).criterion(u("Discontinued"), u("="), u(word)));
        EXPECT_EQ(idsOf(u("SELECT ProductID FROM (") + ui().txtSQL->text() + u(") ORDER BY 1")), stored(flag)) << word;
    }
    EXPECT_TRUE(msg.asked().empty());
}

// Pictures of the open list of moments and of the box after the pick (TVL_SCREENSHOT_DIR).
TEST_F(ValueListPick, Screenshots)
{
    const QString dir = tvltest::screenshotFolder();
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    ASSERT_TRUE(choose(u("at")));
    press();
    ui().cmbAvailableValues1->showPopup();
    tvltest::saveScreenshot(ui().cmbAvailableValues1->view()->window(), dir, u("value-list-moments-open"));
    ui().cmbAvailableValues1->hidePopup();
    clickEntry(1);
    tvltest::saveScreenshot(ui().fraValues, dir, u("value-list-moment-picked"));
}

}  // namespace
