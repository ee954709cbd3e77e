#include "GridAssertions.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Twips.h"

#include <QAbstractItemModelTester>
#include <algorithm>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::ui;

namespace {

// ID, Name (10 characters), Amount; row 3 has a Null name.
RecordsetPtr people()
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("ID", adInteger);
    (void)rs->AppendField("Name", adVarChar, 10);
    (void)rs->AppendField("Amount", adDouble);
    EXPECT_TRUE(rs->Open().isOk());
    const struct {
        int id;
        const char* name;
        double amount;
    } rows[] = {{1, "Carol", 5.5}, {2, "alice", 7}, {3, nullptr, 1}, {4, "Bob", 7}};
    for (const auto& r : rows) {
        (void)rs->AddNew();
        (void)rs->SetValue(0, r.id);
        (void)rs->SetValue(1, r.name ? QVariant(QString::fromLatin1(r.name)) : QVariant());
        (void)rs->SetValue(2, r.amount);
        EXPECT_TRUE(rs->Update().isOk());
    }
    (void)rs->MoveFirst();
    return rs;
}

QString cell(const DataGrid& g, int row, int col) { return g.model()->data(g.model()->index(row, col)).toString(); }

QStringList column(const DataGrid& g, int col)
{
    QStringList out;
    for (int r = 0; r < g.model()->recordCount(); ++r) out << cell(g, r, col);
    return out;
}

struct Shown {
    DataGrid grid;
    RecordsetPtr rs = people();
    Shown()
    {
        grid.resize(600, 300);
        (void)grid.setDataSource(rs);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    QTableView* pane() { return grid.split(0); }
    QRect cellRect(int row, int col) { return pane()->visualRect(grid.model()->index(row, col)); }
};

TEST(RecordsetModel, PassesTheItemModelTesterThroughBindRefreshAndEdits)
{
    RecordsetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    RecordsetPtr rs = people();
    (void)model.setRecordset(rs);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 3);
    model.setAllowAddNew(true);
    EXPECT_TRUE(model.setData(model.index(4, 1), "Dan"));
    EXPECT_EQ(model.rowCount(), 6);
    (void)rs->SetFilter("Amount = 7");
    (void)model.refresh();
    EXPECT_EQ(model.recordCount(), 2);
    EXPECT_TRUE(model.deleteRow(0).isOk());
    EXPECT_EQ(model.recordCount(), 1);
    model.setAllowAddNew(false);
    (void)model.setRecordset(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(DataGrid, ColumnsFollowFieldsAndNullShowsEmpty)
{
    Shown s;
    DataGrid& g = s.grid;
    EXPECT_EQ(g.ColumnCount(), 3);
    EXPECT_EQ(g.ColumnCaption(1), "Name");
    EXPECT_EQ(column(g, 1), (QStringList{"Carol", "alice", "", "Bob"}));
    EXPECT_FALSE(g.model()->data(g.model()->index(2, 1)).isValid());
    g.setColumnCaption(1, "Person");
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "Person");

    g.setColumnVisible(0, false);
    EXPECT_TRUE(s.pane()->isColumnHidden(0));
    g.setColumnWidth(2, 1500);
    EXPECT_EQ(s.pane()->columnWidth(2), twipsToPixelsX(1500, &g));
    EXPECT_NEAR(g.ColumnWidth(2), 1500, 15);
    g.setColumnLocked(2, true);
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(g.model()->flags(g.model()->index(0, 1)) & Qt::ItemIsEditable);

    // Rebinding resets the columns; binding to nothing empties the grid.
    (void)g.setDataSource(people());
    EXPECT_FALSE(s.pane()->isColumnHidden(0));
    EXPECT_EQ(g.ColumnCaption(1), "Name");
    (void)g.setDataSource(nullptr);
    EXPECT_EQ(g.ColumnCount(), 0);
    EXPECT_EQ(g.model()->rowCount(), 0);
}

TEST(DataGrid, EditsWriteIntoTheRecordsetWithColumnUpdateEvents)
{
    Shown s;
    DataGrid& g = s.grid;
    std::vector<std::pair<int, QVariant>> before;
    std::vector<int> after;
    bool cancelNext = false;
    QObject::connect(&g, &DataGrid::BeforeColUpdate, [&](int col, const QVariant& old, bool& cancel) {
        before.emplace_back(col, old);
        cancel = cancelNext;
    });
    QObject::connect(&g, &DataGrid::AfterColUpdate, [&](int col) { after.push_back(col); });
    std::vector<long> errors;
    QObject::connect(&g, &DataGrid::Error, [&](const Status& e) { errors.push_back(e.number()); });

    // Typed by the user into a cell.
    g.setCurrentCell(1, 1);
    s.pane()->edit(g.model()->index(1, 1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Alicia");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits on a queued call
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].first, 1);
    EXPECT_EQ(before[0].second.toString(), "alice");
    EXPECT_EQ(after, std::vector<int>{1});
    {
        RecordsetPtr rs = s.rs;
        ASSERT_TRUE(rs->SetAbsolutePosition(2).isOk());
        EXPECT_EQ(rs->Value("Name").toString(), "Alicia");
    }

    // Cancelled in BeforeColUpdate: nothing written.
    cancelNext = true;
    EXPECT_FALSE(g.model()->setData(g.model()->index(0, 1), "Nobody"));
    EXPECT_EQ(cell(g, 0, 1), "Carol");
    cancelNext = false;

    // Refused by the recordset (longer than 10): Error, nothing changed, no AfterColUpdate.
    EXPECT_FALSE(g.model()->setData(g.model()->index(0, 1), "Much too long a name"));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(cell(g, 0, 1), "Carol");
    EXPECT_EQ(after.size(), 1u);

    // Committing the text a cell already shows is no update.
    EXPECT_TRUE(g.model()->setData(g.model()->index(0, 0), "1"));
    EXPECT_EQ(before.size(), 3u);

    // An emptied number cell is Null.
    EXPECT_TRUE(g.model()->setData(g.model()->index(0, 2), ""));
    (void)s.rs->SetAbsolutePosition(1);
    EXPECT_TRUE(s.rs->Value("Amount").isNull());
}

TEST(DataGrid, FollowsTheRecordsetsFilterAndSortAfterReBind)
{
    Shown s;
    DataGrid& g = s.grid;
    ASSERT_TRUE(s.rs->SetSort("Name DESC").isOk());
    (void)g.ReBind();
    EXPECT_EQ(column(g, 1), (QStringList{"Carol", "Bob", "alice", ""}));
    ASSERT_TRUE(s.rs->SetFilter("Amount = 7").isOk());
    (void)g.ReBind();
    EXPECT_EQ(column(g, 1), (QStringList{"Bob", "alice"}));
    ASSERT_TRUE(s.rs->SetFilter("").isOk());
    ASSERT_TRUE(s.rs->SetSort("").isOk());
    (void)g.ReBind();
    EXPECT_EQ(column(g, 0), (QStringList{"1", "2", "3", "4"}));
    // An edit through a filtered, sorted grid lands on the right record.
    (void)s.rs->SetSort("ID DESC");
    (void)g.ReBind();
    EXPECT_TRUE(g.model()->setData(g.model()->index(0, 1), "Dora"));  // ID 4
    ASSERT_TRUE(s.rs->Find("ID = 4").isOk());
    EXPECT_EQ(s.rs->Value("Name").toString(), "Dora");
}

TEST(DataGrid, TheRecordsetCursorFollowsTheGridRow)
{
    Shown s;
    s.grid.setCurrentCell(2, 0);
    EXPECT_EQ(s.rs->Value("ID").toInt(), 3);
    QTest::mouseClick(s.pane()->viewport(), Qt::LeftButton, {}, s.cellRect(3, 0).center());
    EXPECT_EQ(s.grid.Row(), 3);
    EXPECT_EQ(s.rs->Value("ID").toInt(), 4);
    EXPECT_EQ(s.grid.ColumnValue(1).toString(), "Bob");
}

TEST(DataGrid, CellButtonAndHeadClick)
{
    Shown s;
    DataGrid& g = s.grid;
    std::vector<int> buttons, heads;
    QObject::connect(&g, &DataGrid::ButtonClick, [&](int c) { buttons.push_back(c); });
    QObject::connect(&g, &DataGrid::HeadClick, [&](int c) { heads.push_back(c); });
    g.setColumnButton(1, true);
    g.setCurrentCell(1, 1);
    const QRect r = s.cellRect(1, 1);
    const QPoint onButton = QPoint(r.right() - 3, r.center().y());
    QTest::mouseClick(s.pane()->viewport(), Qt::LeftButton, {}, onButton);
    EXPECT_EQ(buttons, std::vector<int>{1});
    EXPECT_EQ(cell(g, 1, 1), "alice");  // the press started no edit
    // Not on the button, or on a column without one: nothing.
    QTest::mouseClick(s.pane()->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 3, r.center().y()));
    const QRect other = s.cellRect(1, 2);
    QTest::mouseClick(s.pane()->viewport(), Qt::LeftButton, {}, QPoint(other.right() - 3, other.center().y()));
    EXPECT_EQ(buttons.size(), 1u);

    QHeaderView* header = s.pane()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    EXPECT_EQ(heads, std::vector<int>{2});
    EXPECT_EQ(column(g, 0), (QStringList{"1", "2", "3", "4"}));  // the grid does not sort by itself
}

TEST(DataGrid, NewRowLineAddsRecords)
{
    Shown s;
    DataGrid& g = s.grid;
    EXPECT_EQ(g.model()->rowCount(), 4);
    g.setAllowAddNew(true);
    EXPECT_EQ(g.model()->rowCount(), 5);
    EXPECT_EQ(g.model()->headerData(4, Qt::Vertical).toString(), "*");
    g.setCurrentCell(4, 1);
    EXPECT_TRUE(g.isAddNewRow());
    EXPECT_TRUE(g.ColumnValue(1).isNull());
    int afters = 0;
    QObject::connect(&g, &DataGrid::AfterColUpdate, [&](int) { ++afters; });
    EXPECT_TRUE(g.model()->setData(g.model()->index(4, 1), "Eve"));
    EXPECT_EQ(afters, 1);
    EXPECT_EQ(s.rs->RecordCount(), 5);
    EXPECT_EQ(g.model()->rowCount(), 6);
    EXPECT_EQ(cell(g, 4, 1), "Eve");
    EXPECT_TRUE(g.model()->isNewRow(5));
    // A refused value adds nothing.
    EXPECT_FALSE(g.model()->setData(g.model()->index(5, 1), "Far too long for ten"));
    EXPECT_EQ(s.rs->RecordCount(), 5);
    g.setAllowAddNew(false);
    EXPECT_EQ(g.model()->rowCount(), 5);
}

TEST(DataGrid, AllowUpdateAndAllowDelete)
{
    Shown s;
    DataGrid& g = s.grid;
    g.setAllowUpdate(false);
    EXPECT_FALSE(g.model()->setData(g.model()->index(0, 1), "X"));
    g.setAllowUpdate(true);

    g.setCurrentCell(1, 0);
    s.pane()->setFocus();
    QTest::keyClick(s.pane(), Qt::Key_Delete);
    EXPECT_EQ(s.rs->RecordCount(), 4);  // not allowed
    g.setAllowDelete(true);
    QTest::keyClick(s.pane(), Qt::Key_Delete);
    EXPECT_EQ(s.rs->RecordCount(), 3);
    EXPECT_EQ(column(g, 0), (QStringList{"1", "3", "4"}));
}

TEST(DataGrid, ValueFromCodeKeyDownAndColumnLeft)
{
    Shown s;
    DataGrid& g = s.grid;
    int events = 0;
    QObject::connect(&g, &DataGrid::BeforeColUpdate, [&](int, const QVariant&, bool&) { ++events; });
    QObject::connect(&g, &DataGrid::AfterColUpdate, [&](int) { ++events; });
    // An AfterColUpdate handler rewriting the typed text: no events of its own, record updated.
    g.setCurrentCell(0, 1);
    EXPECT_TRUE(g.setColumnValue(1, "= 'Carol'").isOk());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(g.ColumnText(1), "= 'Carol'");
    (void)s.rs->SetAbsolutePosition(1);
    EXPECT_EQ(s.rs->Value("Name").toString(), "= 'Carol'");
    EXPECT_FALSE(g.setColumnValue(1, "more than ten characters").isOk());

    std::vector<std::pair<int, int>> keys;
    QObject::connect(&g, &DataGrid::KeyDown, [&](int code, int shift) { keys.emplace_back(code, shift); });
    s.pane()->setFocus();
    QTest::keyClick(s.pane(), Qt::Key_Down);
    QTest::keyClick(s.pane(), Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{40, 0}, {34, 1}}));
    EXPECT_EQ(g.Row(), 3);  // the keys still moved the row

    g.setColumnWidth(0, 1500);
    EXPECT_EQ(g.ColumnLeft(0), 0);
    EXPECT_NEAR(g.ColumnLeft(1), 1500, 15);
}

TEST(DataGrid, SplitsShareRowsAndTheLastOneStays)
{
    Shown s;
    DataGrid& g = s.grid;
    EXPECT_EQ(g.Splits(), 1);
    QTableView* second = g.addSplit();
    EXPECT_EQ(g.Splits(), 2);
    EXPECT_EQ(second->model(), s.pane()->model());
    g.setCurrentCell(2, 1);
    EXPECT_EQ(second->currentIndex().row(), 2);
    g.setColumnVisible(0, false);
    EXPECT_TRUE(second->isColumnHidden(0));
    EXPECT_TRUE(g.removeSplit(0).isOk());
    EXPECT_EQ(g.split(0), second);
    EXPECT_FALSE(g.removeSplit(0).isOk());
    EXPECT_EQ(g.Splits(), 1);
}

}  // namespace

using tvltest::showsWhole;

// A fitting grid sizes each column to its caption and cells, follows edits, captions and new
// rows, and scrolls sideways when the columns pass its width.
TEST(DataGrid, FitColumnsToContents)
{
    Shown s;
    DataGrid& g = s.grid;
    g.setColumnCaption(0, QStringLiteral("A caption much longer than any identifier"));
    g.setColumnWidth(1, 300);  // narrower than the names
    EXPECT_FALSE(showsWhole(g));
    g.setFitColumnsToContents(true);
    EXPECT_TRUE(showsWhole(g));
    EXPECT_GT(s.pane()->columnWidth(1), twipsToPixelsX(300, &g));

    g.setCurrentCell(1, 1);
    ASSERT_TRUE(g.setColumnValue(1, QStringLiteral("Maximilian")).isOk());
    EXPECT_TRUE(showsWhole(g));
    g.setColumnButton(2, true);
    EXPECT_TRUE(showsWhole(g));
    g.setColumnCaption(2, QStringLiteral("Another caption that is long enough to pass the width"));
    EXPECT_TRUE(showsWhole(g));
    (void)s.rs->AddNew();
    ASSERT_TRUE(s.rs->SetValue(1, QStringLiteral("Wilhelmina")).isOk());
    ASSERT_TRUE(s.rs->Update().isOk());
    ASSERT_TRUE(g.ReBind().isOk());
    EXPECT_TRUE(showsWhole(g));
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.pane()->horizontalScrollBar()->maximum() > 0);

    // A width set while fitting is the user's: it holds through edits and rebinds of the same
    // columns, until another binding.
    g.setColumnWidth(1, 3000);
    const int chosen = twipsToPixelsX(3000, &g);
    EXPECT_EQ(s.pane()->columnWidth(1), chosen);
    g.setCurrentCell(0, 1);
    ASSERT_TRUE(g.setColumnValue(1, QStringLiteral("Jo")).isOk());
    ASSERT_TRUE(g.ReBind().isOk());
    EXPECT_EQ(s.pane()->columnWidth(1), chosen);

    // Binding another recordset fits its columns too.
    ASSERT_TRUE(g.setDataSource(people()).isOk());
    EXPECT_TRUE(showsWhole(g));
    EXPECT_NE(s.pane()->columnWidth(1), chosen);
}

// Changes made while the fitting is held are fitted when the last hold ends, as they would have
// been one by one; a width read meanwhile is the fitted one.
TEST(DataGrid, HeldFittingFitsTheChangedColumnsWhenReleased)
{
    Shown s;
    DataGrid& g = s.grid;
    g.setFitColumnsToContents(true);
    ASSERT_TRUE(showsWhole(g));
    g.holdFitting();
    g.holdFitting();
    ASSERT_TRUE(s.rs->MoveFirst().isOk());
    ASSERT_TRUE(s.rs->SetValue(2, 1234567.25).isOk());
    ASSERT_TRUE(s.rs->Update().isOk());
    ASSERT_TRUE(g.ReBind().isOk());
    g.setColumnButton(2, true);
    g.setColumnCaption(0, QStringLiteral("A caption much longer than any identifier"));
    g.releaseFitting();
    EXPECT_GT(g.ColumnWidth(2), 0);  // fits what is held, the hold stays
    EXPECT_TRUE(showsWhole(g));
    ASSERT_TRUE(s.rs->SetValue(2, 123456789012.25).isOk());
    ASSERT_TRUE(s.rs->Update().isOk());
    ASSERT_TRUE(g.ReBind().isOk());
    g.releaseFitting();
    EXPECT_TRUE(showsWhole(g));
    const int fitted = s.pane()->columnWidth(2);
    g.setColumnCaption(2, QStringLiteral("Another caption that is long enough to pass the width"));  // no hold left
    EXPECT_GT(s.pane()->columnWidth(2), fitted);
    EXPECT_TRUE(showsWhole(g));
}

// A rebind over the same fields keeps what the user sees: hidden columns, buttons, the current
// cell (when the rows stay as many) and an open editor.
TEST(DataGrid, ReBindKeepsTheLayoutOfTheSameFields)
{
    Shown s;
    DataGrid& g = s.grid;
    g.setColumnVisible(0, false);
    g.setColumnButton(2, true);
    g.setCurrentCell(2, 1);
    s.pane()->edit(g.model()->index(2, 1));
    ASSERT_TRUE(s.rs->MoveFirst().isOk());
    ASSERT_TRUE(s.rs->SetValue(1, QStringLiteral("Carla")).isOk());
    ASSERT_TRUE(s.rs->Update().isOk());
    ASSERT_TRUE(g.ReBind().isOk());
    EXPECT_EQ(cell(g, 0, 1), QStringLiteral("Carla"));
    EXPECT_TRUE(s.pane()->isColumnHidden(0));
    EXPECT_FALSE(g.ColumnVisible(0));
    EXPECT_TRUE(g.ColumnButton(2));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
    const auto editors = s.pane()->viewport()->findChildren<QLineEdit*>();
    EXPECT_TRUE(std::any_of(editors.begin(), editors.end(), [](QLineEdit* e) { return e->isVisible(); }));

    // Fewer rows: the rows are shown anew, the column settings stay.
    ASSERT_TRUE(s.rs->Delete().isOk());
    ASSERT_TRUE(g.ReBind().isOk());
    EXPECT_EQ(g.model()->recordCount(), 3);
    EXPECT_TRUE(s.pane()->isColumnHidden(0));
    EXPECT_TRUE(g.ColumnButton(2));
}

// A grid of more columns than it measures at once (the criteria of thousands of fields) fits
// the columns in view, and those that come into view as it scrolls.
TEST(DataGrid, ManyColumnsFitAsTheyComeIntoView)
{
    RecordsetPtr rs = Recordset::create();
    const int n = DataGrid::kFitAllColumns + 100;
    for (int c = 0; c < n; ++c)
        (void)rs->AppendField(QStringLiteral("A rather long caption of column %1").arg(c), adVarChar, 50);
    ASSERT_TRUE(rs->Open().isOk());
    DataGrid g;
    g.resize(600, 200);
    g.setFitColumnsToContents(true);
    ASSERT_TRUE(g.setDataSource(rs).isOk());
    g.show();
    QCoreApplication::processEvents();
    QTableView* p = g.split(0);
    auto inViewShownWhole = [&] {
        const QHeaderView* h = p->horizontalHeader();
        int checked = 0;
        for (int c = 0; c < n; ++c) {
            const int x = h->sectionViewportPosition(c);
            if (x + h->sectionSize(c) <= 0 || x >= p->viewport()->width()) continue;
            ++checked;
            if (h->sectionSize(c) < h->sectionSizeHint(c))
                return ::testing::AssertionFailure() << "column " << c << " cut";
        }
        return checked > 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no column in view";
    };
    EXPECT_TRUE(inViewShownWhole());
    p->horizontalScrollBar()->setValue(p->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(inViewShownWhole());
    g.resize(1200, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(inViewShownWhole());
}

namespace {

// Numbers and dates stand at the right of their cells, texts at the left; a field without a type
// of its own (an expression's) by the value in each cell.
TEST(DataGrid, NumbersAndDatesAlignRight)
{
    struct Case {
        int type;
        QVariant value;
        bool right;
    };
    const Case cases[] = {
        {adInteger, 7, true},
        {adDouble, 7.5, true},
        {adBigInt, 7, true},
        {adNumeric, 7, true},
        {adCurrency, 7.25, true},
        {adDBTimeStamp, QStringLiteral("2021-07-01 00:00:00"), true},
        {adDBDate, QStringLiteral("2021-07-01"), true},
        {adVarChar, QStringLiteral("7"), false},
        {adVarWChar, QStringLiteral("Oslo"), false},
        {adVariant, qlonglong(7), true},
        {adVariant, 2.5, true},
        {adVariant, QStringLiteral("seven"), false},
    };
    RecordsetPtr rs = Recordset::create();
    for (size_t c = 0; c < std::size(cases); ++c)
        ASSERT_TRUE(rs->AppendField(QStringLiteral("F%1").arg(c), cases[c].type, 50).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    ASSERT_TRUE(rs->AddNew().isOk());
    for (size_t c = 0; c < std::size(cases); ++c) ASSERT_TRUE(rs->SetValue(int(c), cases[c].value).isOk()) << c;
    ASSERT_TRUE(rs->Update().isOk());
    DataGrid g;
    ASSERT_TRUE(g.setDataSource(rs).isOk());
    for (size_t c = 0; c < std::size(cases); ++c) {
        const auto align = Qt::Alignment(g.model()->data(g.model()->index(0, int(c)), Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(bool(align & Qt::AlignRight), cases[c].right) << "case " << c;
        EXPECT_TRUE(align & Qt::AlignVCenter) << "case " << c;
    }
}

// What a user reads in a cell: the text the grid's delegate paints for it.
QString shownText(QTableView* pane, const QModelIndex& i)
{
    auto* delegate = qobject_cast<QStyledItemDelegate*>(pane->itemDelegateForIndex(i));
    return delegate ? delegate->displayText(i.data(), pane->locale()) : QStringLiteral("(no delegate)");
}

// Each cell shows what a person reads of the stored value, also under a desktop language that
// writes a decimal comma and two-digit years: a floating-point number to 15 significant digits
// (a sum's binary noise gone), whole numbers in full, a date year first with its seconds;
// Booleans read True/False. An edit starts from the stored value's exact text: committed unchanged
// it is no update (no digit of the stored value lost), and a typed number or date is stored in
// full.
TEST(DataGrid, CellsShowWhatAPersonReadsAndEditsKeepEveryDigit)
{
    struct Case {
        int type;
        QVariant value;
        const char* shown;
    };
    const Case cases[] = {
        {adCurrency, 10116.99, "10116.99"},
        {adCurrency, 13581.76, "13581.76"},
        {adNumeric, 91598.97, "91598.97"},
        {adDouble, 111.760280842528, "111.760280842528"},
        {adBigInt, qlonglong(9007199254740993), "9007199254740993"},
        {adBigInt, qlonglong(-9007199254740993), "-9007199254740993"},
        {adDouble, 9007199254740992.0, "9.00719925474099e+15"},
        {adDouble, -0.000123456789, "-0.000123456789"},
        {adDouble, 1e-7, "1e-7"},
        {adDouble, 0.1 + 0.2, "0.3"},
        {adDouble, -1.5e21, "-1.5e+21"},
        {adNumeric, -0.01, "-0.01"},
        {adInteger, -2147483647, "-2147483647"},
        {adBoolean, true, "True"},
        {adBoolean, false, "False"},
        {adVariant, 356299.92999999993, "356299.93"},
        {adDBTimeStamp, QDateTime(QDate(2016, 8, 25), QTime(22, 48, 45)), "2016-08-25 22:48:45"},
        {adDBDate, QDateTime(QDate(1999, 12, 31), QTime(0, 0)), "1999-12-31"},
        {adDBTimeStamp, QDateTime(QDate(2016, 8, 25), QTime(22, 48, 45, 250)), "2016-08-25 22:48:45.250"},
    };
    // The desktop's language writes a decimal comma (set back however the test ends).
    struct GermanDesktop {
        const QLocale before;
        GermanDesktop() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
        ~GermanDesktop() { QLocale::setDefault(before); }
    } german;
    RecordsetPtr rs = Recordset::create();
    for (size_t c = 0; c < std::size(cases); ++c)
        ASSERT_TRUE(rs->AppendField(QStringLiteral("F%1").arg(c), cases[c].type).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    ASSERT_TRUE(rs->AddNew().isOk());
    for (size_t c = 0; c < std::size(cases); ++c) ASSERT_TRUE(rs->SetValue(int(c), cases[c].value).isOk()) << c;
    ASSERT_TRUE(rs->Update().isOk());
    DataGrid g;
    g.resize(900, 200);
    ASSERT_TRUE(g.setDataSource(rs).isOk());
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QTableView* pane = g.split(0);
    ASSERT_EQ(pane->locale().decimalPoint(), ",");
    for (size_t c = 0; c < std::size(cases); ++c) {
        const QModelIndex i = g.model()->index(0, int(c));
        EXPECT_EQ(shownText(pane, i), QLatin1String(cases[c].shown));
        const bool right = Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight;
        EXPECT_EQ(right, cases[c].type != adBoolean) << cases[c].shown;
    }

    int updates = 0;
    QObject::connect(&g, &DataGrid::BeforeColUpdate, [&](int, const QVariant&, bool&) { ++updates; });
    auto type = [&](int column, const char* text) {
        g.setCurrentCell(0, column);
        pane->edit(g.model()->index(0, column));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor) return QStringLiteral("(no text editor)");
        const QString started = editor->text();
        if (text) {
            editor->selectAll();
            QTest::keyClicks(editor, text);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the delegate commits on a queued call
        return started;
    };
    EXPECT_EQ(type(3, nullptr), "111.760280842528");
    EXPECT_EQ(type(15, nullptr), "356299.92999999993");
    EXPECT_EQ(type(18, nullptr), "2016-08-25 22:48:45.250");
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(rs->Value(3).toDouble(), 111.760280842528);
    EXPECT_EQ(rs->Value(15).toDouble(), 356299.92999999993);
    EXPECT_EQ(rs->Value(18).toDateTime(), cases[18].value.toDateTime());
    EXPECT_EQ(type(3, "0.12345678901234567"), "111.760280842528");
    EXPECT_EQ(rs->Value(3).toDouble(), 0.12345678901234567);
    EXPECT_EQ(type(4, "9007199254740991"), "9007199254740993");
    EXPECT_EQ(rs->Value(4).toLongLong(), 9007199254740991LL);
    EXPECT_EQ(type(16, "1999-12-31 23:59:58.999"), "2016-08-25 22:48:45");
    EXPECT_EQ(rs->Value(16).toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 999)));
    EXPECT_EQ(shownText(pane, g.model()->index(0, 16)), "1999-12-31 23:59:58.999");
    EXPECT_EQ(updates, 3);
}

// A cell cut by its column (or, wrapping, by its row) shows its whole text as a tool tip; a cell
// shown whole shows none.
TEST(DataGrid, ACutCellGivesItsTextAsToolTip)
{
    const QString longName = QStringLiteral("Casdor Oat Flakes, family pack of twelve");
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("Name", adVarChar, 100);
    (void)rs->AppendField("Note", adVarChar, 200);
    ASSERT_TRUE(rs->Open().isOk());
    for (const char* name : {"Tea", "Casdor Oat Flakes, family pack of twelve"}) {
        (void)rs->AddNew();
        (void)rs->SetValue(0, QString::fromLatin1(name));
        (void)rs->SetValue(1, QStringLiteral("a note long enough to need several lines when it wraps in its cell"));
        ASSERT_TRUE(rs->Update().isOk());
    }
    DataGrid g;
    g.resize(600, 300);
    ASSERT_TRUE(g.setDataSource(rs).isOk());
    g.setColumnWidth(0, 1500);
    g.setColumnWidth(1, 3000);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

    EXPECT_EQ(tvltest::cellToolTip(g, 0, 0), QString());
    EXPECT_EQ(tvltest::cellToolTip(g, 1, 0), longName);
    const QString note = QStringLiteral("a note long enough to need several lines when it wraps in its cell");
    EXPECT_EQ(tvltest::cellToolTip(g, 0, 1), note);
    // Wrapped in a row of two lines, the note is still cut; in a row of six it is whole.
    g.setColumnWrapText(1, true);
    g.split(0)->verticalHeader()->setDefaultSectionSize(2 * g.fontMetrics().lineSpacing() + 4);
    EXPECT_EQ(tvltest::cellToolTip(g, 0, 1), note);
    g.split(0)->verticalHeader()->setDefaultSectionSize(6 * g.fontMetrics().lineSpacing() + 4);
    EXPECT_EQ(tvltest::cellToolTip(g, 0, 1), QString());
}

// A fitting grid with a cap: short values and every caption whole, a value longer than the cap
// cut there and readable by its tool tip.
TEST(DataGrid, FitWithACapKeepsCaptionsWholeAndLongValuesReadable)
{
    const QString longName = QStringLiteral("Casdor Oat Flakes, family pack of twelve with a free bowl");
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("COUNTOFProductID", adBigInt);
    (void)rs->AppendField("ProductName", adVarChar, 100);
    ASSERT_TRUE(rs->Open().isOk());
    (void)rs->AddNew();
    (void)rs->SetValue(0, 3);
    (void)rs->SetValue(1, longName);
    ASSERT_TRUE(rs->Update().isOk());
    DataGrid g;
    g.resize(700, 300);
    g.setFitColumnsToContents(true);
    g.setMaxFitWidth(1500);
    ASSERT_TRUE(g.setDataSource(rs).isOk());
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

    QTableView* p = g.split(0);
    EXPECT_GE(p->columnWidth(0), p->horizontalHeader()->sectionSizeHint(0));  // the caption is wider than the cap
    EXPECT_EQ(p->columnWidth(1), twipsToPixelsX(1500, &g));
    EXPECT_EQ(tvltest::cellToolTip(g, 0, 1), longName);
    EXPECT_EQ(tvltest::cellToolTip(g, 0, 0), QString());
    g.setMaxFitWidth(0);
    EXPECT_TRUE(tvltest::showsWhole(g));
}

// Scrolling to a column out of view brings it to the left edge; one in view stays where it is.
TEST(DataGrid, ScrollToColumnBringsItIntoView)
{
    RecordsetPtr rs = Recordset::create();
    for (int c = 0; c < 30; ++c) (void)rs->AppendField(QStringLiteral("Column number %1").arg(c), adVarChar, 20);
    ASSERT_TRUE(rs->Open().isOk());
    (void)rs->AddNew();
    ASSERT_TRUE(rs->Update().isOk());
    DataGrid g;
    g.resize(500, 200);
    ASSERT_TRUE(g.setDataSource(rs).isOk());
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QTableView* p = g.split(0);
    const QHeaderView* h = p->horizontalHeader();

    g.scrollToColumn(0);
    EXPECT_EQ(h->sectionViewportPosition(0), 0);
    g.scrollToColumn(20);
    EXPECT_EQ(h->sectionViewportPosition(20), 0);
    g.scrollToColumn(21);  // already in view
    EXPECT_EQ(h->sectionViewportPosition(20), 0);
    g.scrollToColumn(3);
    EXPECT_EQ(h->sectionViewportPosition(3), 0);
}

}  // namespace
