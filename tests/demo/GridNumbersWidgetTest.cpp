// What a person reads in both result grids: the text each cell shows (what the view's delegate
// paints) is the stored value as sqlite3 prints it, in the designer's grid and in the host window's,
// under the C and a German desktop language: a floating-point number to 15 significant digits (a
// sum's binary noise gone), whole numbers in full, a date year first with four digits and the
// seconds of its time. On the sample database (its Orders, and their totals by country) and on a
// small table of awkward values; in both grids numbers and dates stand at the right and Booleans
// read True/False.
#include "DemoFixture.h"
#include "Screenshots.h"
#include "demo/ResultsGrid.h"
#include "demo/frmNewQuery.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/RichTextBox.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <vector>

using namespace tvl;
using namespace tvl::demo;
using tvltest::DemoHost;
using tvltest::ModalScript;

namespace {

// A cell as the engine stores it and sqlite3 prints it (a floating-point value to 15 significant
// digits).
struct Stored {
    int type = SQLITE_NULL;
    QString text;
    bool boolean = false;  // its column is declared BOOLEAN
    bool date = false;     // its column is declared to hold dates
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
                const QByteArray declared = QByteArray(sqlite3_column_decltype(stmt, c)).toUpper();
                const int type = sqlite3_column_type(stmt, c);
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.push_back({type, QString::fromUtf8(text), declared == "BOOLEAN",
                               declared.contains("DATE") || declared.contains("TIME")});
            }
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Money, whole numbers near 2^53, small and negative numbers, NUMERIC(12,2), a sum's binary noise,
// a Boolean, and dates with and without a time, with milliseconds, and before the year 1000.
void makeFigures(const QString& path)
{
    sqlite3* db = openFile(path);
    sqlite3_exec(db,
                 "CREATE TABLE Figures (ID INTEGER PRIMARY KEY, Money CURRENCY, Total NUMERIC(12,2), Ratio REAL, "
                 "Big INTEGER, Active BOOLEAN, Stamp DATETIME, Day DATE);"
                 "INSERT INTO Figures VALUES (1, 10116.99, 91598.97, 111.760280842528, 9007199254740993, 1, "
                 "'2016-08-25 22:48:45', '1999-12-31');"
                 "INSERT INTO Figures VALUES (2, 13581.76, -0.01, -0.000123456789, -9007199254740993, 0, "
                 "'1999-12-31 00:00:00', '2016-08-25');"
                 "INSERT INTO Figures VALUES (3, 0.1, 12.5, 1e-7, 9007199254740992, 1, '2016-08-25 22:48:45.250', "
                 "'0999-01-02');"
                 "INSERT INTO Figures VALUES (4, -1234567.89, 9999999999.99, 9007199254740991.0, 2147483648, 0, "
                 "'2016-08-25 22:48:00', NULL);"
                 "INSERT INTO Figures VALUES (5, 0.3, 0.1 + 0.2, -1.5e21, -1, 1, NULL, '2000-02-29');"
                 "INSERT INTO Figures VALUES (6, 356299.92999999993, 0.12345678901234567, 203298.09999999995, 0, 0, "
                 "'2000-02-29 00:00:00.005', '2000-02-29');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// What a user reads in a cell: the text the view's delegate paints for it.
QString shownText(QTableView* view, const QModelIndex& i)
{
    auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(i));
    return delegate ? delegate->displayText(i.data(), view->locale()) : QStringLiteral("(no delegate)");
}

// A date as year, month, day and time of day, from its ISO text with a blank or a T before the time.
QDateTime isoMoment(QString text)
{
    if (text.size() > 10) text[10] = u'T';
    return QDateTime::fromString(text, text.size() > 19 ? Qt::ISODateWithMs : Qt::ISODate);
}

// Whether a cell shows its stored value as a person reads it: a Boolean True or False; a whole
// number every digit; a floating-point number as sqlite3 prints it (15 significant digits: the
// same number, its "12.0" and "1.0e-07" aside); a date year first with four digits, and its time
// (where it has one) with its seconds, the same moment. Empty when it does.
QString misread(const Stored& s, const QString& shown)
{
    static const QRegularExpression wholeDate(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d(\\.\\d{3})?)?$"));
    bool ok = false;
    if (s.boolean) {
        ok = shown == (s.text == QLatin1String("1") ? QLatin1String("True") : QLatin1String("False"));
    } else if (s.type == SQLITE_INTEGER) {
        ok = shown == s.text;
    } else if (s.type == SQLITE_FLOAT) {
        static const QRegularExpression plain(QStringLiteral("^-?\\d+(\\.\\d+)?(e[-+]\\d+)?$"));
        ok = plain.match(shown).hasMatch() && shown.toDouble() == s.text.toDouble();
    } else if (s.date && s.type == SQLITE_TEXT) {
        ok = wholeDate.match(shown).hasMatch() && isoMoment(shown) == isoMoment(s.text) && isoMoment(shown).isValid();
    } else {
        return {};
    }
    return ok ? QString() : QStringLiteral("shows \"%1\", stored %2").arg(shown, s.text);
}

// Every number, Boolean and date cell of a view shows what a person reads of the stored value;
// numbers and dates stand at the right. Counts the number and date cells it checked.
::testing::AssertionResult showsStored(QTableView* view, const StoredRows& stored, int* numbers, int* dates)
{
    const QAbstractItemModel* m = view->model();
    if (m->rowCount() != int(stored.size()))
        return ::testing::AssertionFailure() << m->rowCount() << " rows shown, " << stored.size() << " stored";
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            const Stored& s = stored[size_t(r)][size_t(c)];
            const QModelIndex i = m->index(r, c);
            const QString wrong = misread(s, shownText(view, i));
            const bool right = Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight;
            if (!wrong.isEmpty() ||
                (s.type != SQLITE_NULL && right == (s.boolean || (!s.date && s.type == SQLITE_TEXT))))
                return ::testing::AssertionFailure()
                       << "row " << r << ", column " << m->headerData(c, Qt::Horizontal).toString().toStdString()
                       << ": " << wrong.toStdString() << (right ? " at the right" : " at the left");
            if (s.type == SQLITE_NULL || s.boolean || (!s.date && s.type == SQLITE_TEXT)) continue;
            ++*(s.date ? dates : numbers);
        }
    }
    return ::testing::AssertionSuccess();
}

// The desktop's language while a test runs, set back however it ends: the windows made meanwhile
// take it.
struct DesktopLanguage {
    const QLocale before;
    explicit DesktopLanguage(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~DesktopLanguage() { QLocale::setDefault(before); }
};

// How the user builds the query on the designer's Build Query tab.
using QueryBuilding = std::function<void(QWidget* designer)>;

// Orders grouped by ShipCountry with the sum of Amount, as a user makes it: GROUP mode, a grouping
// on ShipCountry and the sum of Amount, each answered Yes to "as an Output Field ?" (by the steps
// runQuery adds for its outputQuestions).
void groupOrdersByCountry(QWidget* designer)
{
    ASSERT_TRUE(tvltest::pickIn(designer, "lstPMWTableSelection", QStringLiteral("Orders")));
    ASSERT_TRUE(tvltest::clickIn(designer, "cmdPMWTableRight"));
    ASSERT_TRUE(tvltest::tabIn(designer, "TabDesigner", 3));
    ASSERT_TRUE(tvltest::clickIn(designer, "optQuery", 1));
    const std::pair<const char*, const char*> steps[] = {{"ShipCountry", "GROUP BY"}, {"Amount", "SUM"}};
    for (const auto& [field, entry] : steps) {
        ASSERT_TRUE(tvltest::pickIn(designer, "lstSelectedFields", QString::fromLatin1(field)));
        ASSERT_TRUE(tvltest::pickIn(designer, "lstOperands", QString::fromLatin1(entry)));
        ASSERT_TRUE(tvltest::clickIn(designer, "cmdCommit"));
    }
}

class GridNumbers : public DemoHost {
protected:
    // Bound mode on a database: the query built and run, both grids checked against the stored
    // values (the designer's while it shows them, the host window's once the designer closed).
    // outputQuestions: the "as an Output Field ?" boxes the building asks, each answered Yes.
    void runQuery(const QString& path, const QueryBuilding& build, const QString& picture, int outputQuestions = 0)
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
                ASSERT_NO_FATAL_FAILURE(build(designer));
                ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
                QWidget* grid = tvltest::control(designer, "dgrQueryResults");
                auto* view = grid ? grid->findChild<QTableView*>() : nullptr;
                ASSERT_NE(view, nullptr);
                ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() > 0; }));
                checkGrid(view, path, host->txtSQL->toPlainText(), "the designer's grid");
                if (const QString dir = tvltest::screenshotFolder(); !dir.isEmpty())
                    tvltest::saveScreenshot(designer, dir, picture + QStringLiteral("-designer"));
                ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));
            },
            QStringLiteral("the designer"));
        for (int i = 0; i < outputQuestions; ++i)
            script.on(tvltest::messageBox(), tvltest::press(QMessageBox::Yes), QStringLiteral("the output question"));
        script.on(tvltest::messageBox(), tvltest::press(QMessageBox::No), QStringLiteral("the save question"));
        script.run([&] { host->mnuBound->trigger(); });
        ASSERT_EQ(script.failures(), QStringList());

        checkGrid(host->dgrDemo->view(), path, host->txtSQL->toPlainText(), "the host window's grid");
        if (const QString dir = tvltest::screenshotFolder(); !dir.isEmpty())
            tvltest::saveScreenshot(host.get(), dir, picture + QStringLiteral("-host"));
    }

    void checkGrid(QTableView* view, const QString& path, const QString& sql, const char* grid)
    {
        int numbers = 0;
        EXPECT_TRUE(showsStored(view, storedRows(path, sql), &numbers, &dates[grid])) << grid;
        EXPECT_GT(numbers, 0) << grid;
        shown[grid] = columnShown(view, 1);
    }

    // The text each row of a column shows.
    static QStringList columnShown(QTableView* view, int column)
    {
        QStringList texts;
        for (int r = 0; r < view->model()->rowCount(); ++r) texts << shownText(view, view->model()->index(r, column));
        return texts;
    }

    static constexpr const char* kGrids[] = {"the designer's grid", "the host window's grid"};
    std::map<std::string, QStringList> shown;  // the second column of each grid
    std::map<std::string, int> dates;          // the date cells of each grid
};

// Under each desktop language.
class GridsUnderALanguage : public GridNumbers, public ::testing::WithParamInterface<const char*> {
protected:
    DesktopLanguage language{GetParam()};
};

// The sample database a new user gets: the totals of Orders by country (sums of Amount,
// NUMERIC(12,2), most of them held with binary noise) show as sqlite3 prints them.
TEST_P(GridsUnderALanguage, TheSampleOrdersTotalsByCountryShowAsSqlite3PrintsThem)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    runQuery(copy.path, groupOrdersByCountry, QStringLiteral("totals-%1").arg(QLatin1String(GetParam())), 2);
    for (const char* grid : kGrids) {
        const QStringList totals = shown[grid];
        for (const char* total : {"356299.93", "203298.1", "38635.31"})
            EXPECT_TRUE(totals.contains(QLatin1String(total))) << grid << ": " << totals.join(u' ').toStdString();
    }
}

// Awkward numbers, and dates with and without a time, with milliseconds and before the year 1000.
TEST_P(GridsUnderALanguage, AwkwardNumbersAndDatesShowAsAPersonReadsThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("figures.db"));
    makeFigures(path);
    runQuery(
        path, [](QWidget* designer) { tvltest::chooseWholeTable(designer, QStringLiteral("Figures")); },
        QStringLiteral("figures-%1").arg(QLatin1String(GetParam())));
    for (const char* grid : kGrids) EXPECT_EQ(dates[grid], 10) << grid;
}

INSTANTIATE_TEST_SUITE_P(Desktop, GridsUnderALanguage, ::testing::Values("C", "de_DE"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "C" ? "C" : "German";
                         });

// The sample's Orders whole: money, dates at midnight, texts.
TEST_F(GridNumbers, TheSampleOrdersShowAsAPersonReadsThemInBothGrids)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    runQuery(
        copy.path, [](QWidget* designer) { tvltest::chooseWholeTable(designer, QStringLiteral("Orders")); },
        QStringLiteral("numbers-orders"));
    for (const char* grid : kGrids) EXPECT_GT(dates[grid], 0) << grid;
}

}  // namespace
