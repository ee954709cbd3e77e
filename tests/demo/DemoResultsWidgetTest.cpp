// The host window's grid over the results of a run in the real control, loaded by class name: it
// reads the rows as it shows them, they are the rows the engine gives, and results that the
// control has closed are never read.
#include "DemoFixture.h"
#include "Screenshots.h"
#include "demo/ResultsGrid.h"
#include "demo/frmNewQuery.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/RichTextBox.h"

#include <QAction>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QTest>

using namespace tvl;
using namespace tvl::demo;
using tvltest::DemoHost;
using tvltest::ModalScript;

namespace {

// A second host of the same control, as a host author writes one: it keeps what QueryExecuted
// carries.
class Listener : public QObject {
    Q_OBJECT
public:
    QSharedPointer<QObject> results;
    QString sql;

public slots:
    void onExecuted(qint32*, QString*, QString* SQL, QSharedPointer<QObject> QueryResults)
    {
        results = QueryResults;
        sql = *SQL;
    }
};

// A second listener of the same control that keeps no results: when a run's results arrive it
// notes whether the results of the run before are still open (plain pointers: the control keeps
// the objects it lent while it lives).
class RunWatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QObject*> results;
    std::vector<int> stateOfTheRunBefore;  // -1 for the first run

public slots:
    void onExecuted(qint32*, QString*, QString*, QSharedPointer<QObject> QueryResults)
    {
        stateOfTheRunBefore.push_back(results.empty() ? -1 : results.back()->property("State").toInt());
        results.push_back(QueryResults.data());
    }
};

// The first column of every row the sqlite3 shell gives for the statement, in its order.
QStringList engineFirstColumn(const QString& db, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {QStringLiteral("-list"), QStringLiteral("-separator"), QStringLiteral("\x1f"), db, sql});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("sqlite3 failed: ") + p.readAllStandardError()};
    QStringList rows;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        rows << line.section(QChar(0x1f), 0, 0);
    return rows;
}

class DemoResults : public DemoHost {
protected:
    // Bound mode on a copy of the sample database: the whole Orders table run and the designer
    // closed, as its user does.
    void SetUp() override
    {
        DemoHost::SetUp();
        host = openHost();
        QObject::connect(host->TVLv3Example(),
                         SIGNAL(QueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), &listener,
                         SLOT(onExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), Qt::DirectConnection);
        ModalScript script;
        script.on(
            tvltest::named(QStringLiteral("frmNewQuery")),
            [this](QWidget* w) {
                auto* d = qobject_cast<frmNewQuery*>(w);
                ASSERT_NE(d, nullptr);
                d->txtConnectionString->setText(QStringLiteral("Provider=SQLite;Data Source=") + copy.path);
                QTest::mouseClick(d->cmdConnect, Qt::LeftButton);
                QTest::mouseClick(d->cmdOK, Qt::LeftButton);
            },
            QStringLiteral("the connection dialog"));
        script.on(
            tvltest::named(QStringLiteral("frmDesigner")),
            [](QWidget* designer) {
                ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Orders")));
                ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
                ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));
            },
            QStringLiteral("the designer"));
        script.on(tvltest::messageBox(), tvltest::press(QMessageBox::No), QStringLiteral("the save question"));
        script.run([this] { host->mnuBound->trigger(); });
        ASSERT_EQ(script.failures(), QStringList());
        view = host->dgrDemo->view();
    }

    // The view brought to a row and painted, as a user scrolling there sees it.
    QString shownAt(int row) const
    {
        const QModelIndex at = view->model()->index(row, 0);
        view->scrollTo(at);
        view->viewport()->repaint();
        return at.data().toString();
    }

    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    std::unique_ptr<tvl::demo::frmDemo> host;
    QTableView* view = nullptr;
    Listener listener;
};

TEST_F(DemoResults, TheGridReadsOnlyTheRowsItShowsAndThemAsTheEngineGivesThem)
{
    const ResultsModel& rows = host->dgrDemo->model();
    const QStringList engine = engineFirstColumn(copy.path, listener.sql);
    const int kept = ResultsModel::kBlockRows * ResultsModel::kKeptBlocks;
    ASSERT_GT(engine.size(), 2 * kept) << engine.value(0).toStdString();
    ASSERT_EQ(rows.rowCount(), engine.size());
    view->viewport()->repaint();
    EXPECT_LE(rows.keptRows(), ResultsModel::kBlockRows);  // bound and shown: the first rows only

    // Jumps as a user makes them, then every row from the last back to the first.
    const int last = int(engine.size()) - 1;
    for (const int row : {last, last / 2, 0, last - 1, 1, last / 3})
        EXPECT_EQ(shownAt(row), engine[row]) << "row " << row;
    // Scrolled to rows wider than the first ones, the columns show them whole.
    QHeaderView* header = view->horizontalHeader();
    for (int c = 0; c < rows.columnCount(); ++c)
        EXPECT_GE(header->sectionSize(c), static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(c))
            << rows.headerData(c, Qt::Horizontal).toString().toStdString();
    if (const QString dir = tvltest::screenshotFolder(); !dir.isEmpty())
        tvltest::saveScreenshot(host.get(), dir, QStringLiteral("demo-grid-scrolled"));
    // A column the user sized keeps its size as the rows go by.
    const int narrow = header->minimumSectionSize() + 4;
    header->resizeSection(3, narrow);
    for (const int row : {0, last}) {
        (void)shownAt(row);
        EXPECT_EQ(header->sectionSize(3), narrow) << "row " << row;
    }
    for (int row = last; row >= 0; --row) ASSERT_EQ(rows.index(row, 0).data().toString(), engine[row]) << row;
    EXPECT_LE(rows.keptRows(), kept);
    // The designer is closed; the window shows the rows as long as its host keeps them.
    EXPECT_EQ(listener.results->property("State").toInt(), 1);
}

// The control closes the last results when it lets go of the designer (here TVLCloseTarvell with
// no designer open): the grid empties and reads nothing of them after they closed.
TEST_F(DemoResults, ResultsClosedUnderTheGridEmptyItWithoutBeingRead)
{
    const ResultsModel& rows = host->dgrDemo->model();
    ASSERT_GT(rows.rowCount(), 0);
    view->viewport()->repaint();
    QObject* results = listener.results.data();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->property("LastErrorNumber").toLongLong(), 0);

    ASSERT_TRUE(QMetaObject::invokeMethod(host->TVLv3Example(), "TVLCloseTarvell", Q_ARG(bool, true)));
    ASSERT_EQ(results->property("State").toInt(), 0);
    EXPECT_EQ(shownAt(rows.rowCount() - 1), QString());
    EXPECT_EQ(shownAt(0), QString());
    QCoreApplication::processEvents();

    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(rows.columnCount(), 0);
    EXPECT_EQ(rows.keptRows(), 0);
    EXPECT_EQ(results->property("LastErrorNumber").toLongLong(), 0);  // no read of closed rows failed
}

// The window lets its results go when the control says a run is starting: by the time the second
// run's results arrive, the first run's rows have been closed instead of being held beside the new
// ones, and the grid shows the second run's rows.
TEST_F(DemoHost, TheWindowLetsItsResultsGoWhenTheNextRunStarts)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    std::unique_ptr<frmDemo> host = openHost();
    RunWatcher watcher;
    QObject::connect(host->TVLv3Example(), SIGNAL(QueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)),
                     &watcher, SLOT(onExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)),
                     Qt::DirectConnection);
    ModalScript script;
    script.on(
        tvltest::named(QStringLiteral("frmNewQuery")),
        [&](QWidget* w) {
            auto* d = qobject_cast<frmNewQuery*>(w);
            ASSERT_NE(d, nullptr);
            d->txtConnectionString->setText(QStringLiteral("Provider=SQLite;Data Source=") + copy.path);
            QTest::mouseClick(d->cmdConnect, Qt::LeftButton);
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        },
        QStringLiteral("the connection dialog"));
    script.on(
        tvltest::named(QStringLiteral("frmDesigner")),
        [](QWidget* designer) {
            ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Orders")));
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
            ASSERT_TRUE(tvltest::tabIn(designer, "TabDesigner", 3));
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));
        },
        QStringLiteral("the designer"));
    script.on(tvltest::messageBox(), tvltest::press(QMessageBox::No), QStringLiteral("the save question"));
    script.run([&] { host->mnuBound->trigger(); });
    ASSERT_EQ(script.failures(), QStringList());

    EXPECT_EQ(watcher.stateOfTheRunBefore, (std::vector<int>{-1, 0}));
    ASSERT_EQ(watcher.results.size(), 2u);
    EXPECT_EQ(watcher.results.back()->property("State").toInt(), 1);
    EXPECT_EQ(host->dgrDemo->model().rowCount(), watcher.results.back()->property("RecordCount").toInt());
}

}  // namespace

#include "DemoResultsWidgetTest.moc"
