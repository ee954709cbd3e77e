// Numbers in both result grids as a user reads them: the text each cell shows (what the view's
// delegate paints) reads back as the value the engine stores, every digit, in the designer's grid
// and in the host window's, on the sample database and on a small table of awkward values; in both
// grids numbers stand at the right and Booleans read True/False.
#include "DemoFixture.h"
#include "Screenshots.h"
#include "demo/ResultsGrid.h"
#include "demo/frmNewQuery.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/RichTextBox.h"

#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <sqlite3.h>
#include <vector>

using namespace tvl;
using namespace tvl::demo;
using tvltest::DemoHost;
using tvltest::ModalScript;

namespace {

// A cell as the engine stores it.
struct Stored {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    bool boolean = false;  // its column is declared BOOLEAN
};
using StoredRows = std::vector<std::vector<Stored>>;

sqlite3* openFile(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return db;
}

// The cells of a statement as the engine's own interface reads them, row by row.
StoredRows storedRows(const QString& path, const QString& sql)
{
    StoredRows rows;
    sqlite3* db = openFile(path);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<Stored>& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const char* declared = sqlite3_column_decltype(stmt, c);
                row.push_back({sqlite3_column_type(stmt, c), sqlite3_column_int64(stmt, c),
                               sqlite3_column_double(stmt, c), declared && QByteArray(declared) == "BOOLEAN"});
            }
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Money, whole numbers near 2^53, small and negative numbers, NUMERIC(12,2) and a Boolean.
void makeFigures(const QString& path)
{
    sqlite3* db = openFile(path);
    sqlite3_exec(db,
                 "CREATE TABLE Figures (ID INTEGER PRIMARY KEY, Money CURRENCY, Total NUMERIC(12,2), Ratio REAL, "
                 "Big INTEGER, Active BOOLEAN);"
                 "INSERT INTO Figures VALUES (1, 10116.99, 91598.97, 111.760280842528, 9007199254740993, 1);"
                 "INSERT INTO Figures VALUES (2, 13581.76, -0.01, -0.000123456789, -9007199254740993, 0);"
                 "INSERT INTO Figures VALUES (3, 0.1, 12.5, 1e-7, 9007199254740992, 1);"
                 "INSERT INTO Figures VALUES (4, -1234567.89, 9999999999.99, 9007199254740991.0, 2147483648, 0);"
                 "INSERT INTO Figures VALUES (5, 0.3, 0.1 + 0.2, -1.5e21, -1, 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// What a user reads in a cell: the text the view's delegate paints for it.
QString shownText(QTableView* view, const QModelIndex& i)
{
    auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(i));
    return delegate ? delegate->displayText(i.data(), view->locale()) : QStringLiteral("(no delegate)");
}

// Every number cell of a view reads back as the stored value and stands at the right; every
// Boolean reads True or False. Counts the number cells it checked.
::testing::AssertionResult showsStored(QTableView* view, const StoredRows& stored, int* numbers)
{
    const QAbstractItemModel* m = view->model();
    if (m->rowCount() != int(stored.size()))
        return ::testing::AssertionFailure() << m->rowCount() << " rows shown, " << stored.size() << " stored";
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            const Stored& s = stored[size_t(r)][size_t(c)];
            const QModelIndex i = m->index(r, c);
            const QString shown = shownText(view, i);
            bool ok = true;
            if (s.boolean) {
                ok = shown == (s.integer ? QLatin1String("True") : QLatin1String("False"));
            } else if (s.type == SQLITE_INTEGER) {
                ok = shown.toLongLong(&ok) == s.integer && ok;
            } else if (s.type == SQLITE_FLOAT) {
                ok = shown.toDouble(&ok) == s.real && ok;
            } else {
                continue;
            }
            const bool right = Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight;
            if (!ok || right == s.boolean)
                return ::testing::AssertionFailure()
                       << "row " << r << ", column " << m->headerData(c, Qt::Horizontal).toString().toStdString()
                       << " shows \"" << shown.toStdString() << "\"" << (right ? " at the right" : " at the left")
                       << ", stored "
                       << (s.type == SQLITE_FLOAT ? QString::number(s.real, 'g', 17).toStdString()
                                                  : std::to_string(s.integer));
            ++*numbers;
        }
    }
    return ::testing::AssertionSuccess();
}

class GridNumbers : public DemoHost {
protected:
    // Bound mode on a database: the whole table run, both grids checked against the stored
    // values (the designer's while it shows them, the host window's once the designer closed).
    void runWholeTable(const QString& path, const QString& table, const QString& picture)
    {
        std::unique_ptr<frmDemo> host = openHost();
        ModalScript script;
        script.on(
            tvltest::named(QStringLiteral("frmNewQuery")),
            [&](QWidget* w) {
                auto* d = qobject_cast<frmNewQuery*>(w);
                ASSERT_NE(d, nullptr);
                d->txtConnectionString->setText(QStringLiteral("Provider=SQLite;Data Source=") + path);
                QTest::mouseClick(d->cmdConnect, Qt::LeftButton);
                QTest::mouseClick(d->cmdOK, Qt::LeftButton);
            },
            QStringLiteral("the connection dialog"));
        script.on(
            tvltest::named(QStringLiteral("frmDesigner")),
            [&](QWidget* designer) {
                ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, table));
                ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
                QWidget* grid = tvltest::control(designer, "dgrQueryResults");
                auto* view = grid ? grid->findChild<QTableView*>() : nullptr;
                ASSERT_NE(view, nullptr);
                ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() > 0; }));
                const QString sql = host->txtSQL->toPlainText();
                int numbers = 0;
                EXPECT_TRUE(showsStored(view, storedRows(path, sql), &numbers)) << "the designer's grid";
                EXPECT_GT(numbers, 0);
                if (const QString dir = tvltest::screenshotFolder(); !dir.isEmpty())
                    tvltest::saveScreenshot(designer, dir, picture + QStringLiteral("-designer"));
                ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));
            },
            QStringLiteral("the designer"));
        script.on(tvltest::messageBox(), tvltest::press(QMessageBox::No), QStringLiteral("the save question"));
        script.run([&] { host->mnuBound->trigger(); });
        ASSERT_EQ(script.failures(), QStringList());

        QTableView* view = host->dgrDemo->view();
        int numbers = 0;
        EXPECT_TRUE(showsStored(view, storedRows(path, host->txtSQL->toPlainText()), &numbers))
            << "the host window's grid";
        EXPECT_GT(numbers, 0);
        if (const QString dir = tvltest::screenshotFolder(); !dir.isEmpty())
            tvltest::saveScreenshot(host.get(), dir, picture + QStringLiteral("-host"));
    }
};

// The sample database a new user gets: Orders' money columns (Freight, Amount NUMERIC(12,2)).
TEST_F(GridNumbers, TheSampleOrdersShowEveryDigitInBothGrids)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    runWholeTable(copy.path, QStringLiteral("Orders"), QStringLiteral("numbers-orders"));
}

TEST_F(GridNumbers, AwkwardNumbersShowEveryDigitInBothGrids)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("figures.db"));
    makeFigures(path);
    runWholeTable(path, QStringLiteral("Figures"), QStringLiteral("numbers-figures"));
}

}  // namespace
