// The host window with the real control, loaded by class name: bound mode on a copy of the
// sample database through the connection dialog, unbound mode on the fixed catalog, the close
// questions, the designer's own Open Query button, the toolbar and the failures it reports.
#include "DemoFixture.h"
#include "demo/ResultsGrid.h"
#include "demo/frmNewQuery.h"
#include "demo/rules/DemoTexts.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/StatusBar.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

using namespace tvl;
using namespace tvl::demo;
using tvltest::DemoHost;
using tvltest::ModalScript;

namespace {

// Object names that tvltest::named uses to pick out the designer and the connection dialog as they
// open.
const QString kDesigner = QStringLiteral("frmDesigner");
const QString kDialog = QStringLiteral("frmNewQuery");

// Points the SQLite provider at the test's own copy, so a path such as /tmp/x/sample.db gives
// "Provider=SQLite;Data Source=/tmp/x/sample.db".
QString sampleString(const tvltest::SampleCopy& copy)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + copy.path;
}

// Fills the dialog's connection string, presses Connect, then OK.
ModalScript::Act connectTo(const QString& connectionString)
{
    // The string is captured by value because the act runs later, when the dialog shows, after
    // connectTo has returned.
    return [connectionString](QWidget* w) {
        // ASSERT_NE inside a lambda that returns void stops this act alone when the window is not
        // a frmNewQuery.
        auto* d = qobject_cast<frmNewQuery*>(w);
        ASSERT_NE(d, nullptr);
        d->txtConnectionString->setText(connectionString);
        // Connect is pressed before OK; the tests read the connection settings back afterwards and
        // expect them to hold this string.
        QTest::mouseClick(d->cmdConnect, Qt::LeftButton);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    };
}

// The rows a grid of the designer shows (its first pane).
int rowsIn(QWidget* root, const char* grid)
{
    QWidget* g = tvltest::control(root, grid);
    // The named grid may be a QTableView itself or may hold one inside it, and a missing grid or
    // model gives -1, which never equals a real row count.
    auto* table =
        g ? (qobject_cast<QTableView*>(g) ? qobject_cast<QTableView*>(g) : g->findChild<QTableView*>()) : nullptr;
    return table && table->model() ? table->model()->rowCount() : -1;
}

TEST_F(DemoHost, BoundModeRunsATwoTableJoinAndShowsItsRowsAndTheStatement)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    auto host = openHost();
    QString caption, statement;
    int designerRows = -1;
    ModalScript script;
    // Each handler is matched by window name, so the dialog, the designer and the message box are
    // each answered by their own act.
    script.on(tvltest::named(kDialog), connectTo(sampleString(copy)), QStringLiteral("the connection dialog"));
    script.on(
        tvltest::named(kDesigner),
        [&](QWidget* designer) {
            caption = designer->windowTitle();
            ASSERT_NO_FATAL_FAILURE(tvltest::buildCustomersOrdersJoin(designer));
            statement = tvltest::selectText(designer);
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));  // returns when the run is done
            // The rows are counted while the designer is still open, before cmdExit closes it.
            designerRows = rowsIn(designer, "dgrQueryResults");
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));
        },
        QStringLiteral("the designer"));
    script.on(tvltest::messageBox(), tvltest::press(QMessageBox::No), QStringLiteral("the designer's save question"));
    // The menu's Bound opens the connection dialog, then the designer, and the handlers above
    // answer them as they appear.
    script.run([&] { host->mnuBound->trigger(); });

    EXPECT_EQ(script.failures(), QStringList());
    EXPECT_EQ(caption, QStringLiteral(" Tarvell v3.0  [New Query - Bound]"));
    EXPECT_TRUE(
        statement.contains(QStringLiteral("Customers INNER JOIN Orders ON Customers.CustomerID = Orders.CustomerID")))
        << statement.toStdString();
    // The rows of the run in the window's own grid, and the statement on one line.
    const ResultsModel& rows = host->dgrDemo->model();
    EXPECT_GT(rows.rowCount(), 0);
    // The host's grid must hold exactly the rows the designer's own results grid showed.
    EXPECT_EQ(rows.rowCount(), designerRows);
    EXPECT_TRUE(rows.headerData(0, Qt::Horizontal).toString().endsWith(QStringLiteral("CustomerID")));
    // Both tables' fields are in the result, so there are more columns than either table brings
    // alone.
    EXPECT_TRUE(rows.columnCount() > 12) << rows.columnCount();
    // The host shows the statement on a single line: each newline of the designer's text becomes a
    // space.
    EXPECT_EQ(host->txtSQL->toPlainText(), QString(statement).replace(u'\n', u' '));
    EXPECT_TRUE(msg.asked().empty()) << "bound, with results shown by the designer: nothing asked";
    // The control still holds what the dialog set up.
    EXPECT_EQ(context.connection.gConnectionString, sampleString(copy));
    EXPECT_EQ(context.connection.gConnectTimeout, 60);
}

// A user's double-click on an entry of a list of a library window.
void doubleClickEntry(QWidget* root, const char* name, const QString& text)
{
    // The list is found by its control name, and ASSERT_NE stops the helper if that name is
    // missing.
    auto* list = tvltest::control<QListView>(root, name);
    ASSERT_NE(list, nullptr) << name;
    // The search starts at row 0 and stops at the first entry whose display text is exactly the
    // given text.
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString() << " not in " << name;
    // Scrolling first brings the entry inside the viewport, so its visual rectangle is a point
    // that can actually be clicked.
    list->scrollTo(found.front());
    const QPoint at = list->visualRect(found.front()).center();
    // A single click selects the entry before the double-click, as a user's hand would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Each function the demo offers for calculated fields, put into a field through the designer's
// calculated-field dialog, runs on the sample database with the demo's default settings.
TEST_F(DemoHost, EveryOfferedCalculatedFieldFunctionRunsOnTheSampleDatabase)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    auto host = openHost();
    struct Field {
        const char* function;   // as offered
        const char* arguments;  // typed between its parentheses
        const char* alias;
        const char* value;  // for order 10003 (2021-07-03 00:00:00, Spain), worked out by hand
    };
    // For order 10003 shipped to Spain on 2021-07-03: LEFT of "Spain", 2 is "Sp", RIGHT of
    // "Spain", 3 is "ain", and DAY, MONTH and YEAR give 3, 7 and 2021.
    const Field fields[] = {
        {"LEFT()", "Orders.ShipCountry, 2", "Left2", "Sp"},  {"RIGHT()", "Orders.ShipCountry, 3", "Right3", "ain"},
        {"DAY()", "Orders.OrderDate", "OrderDay", "3"},      {"MONTH()", "Orders.OrderDate", "OrderMonth", "7"},
        {"YEAR()", "Orders.OrderDate", "OrderYear", "2021"},
    };
    QStringList offered;
    QString statement, outcome;
    ModalScript script;
    script.on(tvltest::named(kDialog), connectTo(sampleString(copy)), QStringLiteral("the connection dialog"));
    script.on(
        tvltest::named(kDesigner),
        [&](QWidget* designer) {
            ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Orders")));
            // One click per field; each opens the calculated-field dialog, answered by the
            // matching handler registered in the loop below.
            for (size_t i = 0; i < std::size(fields); ++i)
                ASSERT_TRUE(tvltest::clickIn(designer, "cmdCalcField"));  // the dialog, answered below
            statement = tvltest::selectText(designer);
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
            if (auto* box = tvltest::control<QTextEdit>(designer, "txtSQLErrors")) outcome = box->toPlainText();
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));
        },
        QStringLiteral("the designer"));
    // Each handler captures f by reference; f is an element of fields, which lives until after
    // script.run.
    for (const Field& f : fields) {
        script.on(
            tvltest::named(QStringLiteral("frmCalcFields")),
            [&](QWidget* d) {
                // Overwritten by every dialog, so the list compared afterwards is the one the last
                // dialog offered.
                offered = tvltest::listEntries(d, "lstFunctions");
                // The function goes in with the caret between its parentheses.
                ASSERT_NO_FATAL_FAILURE(doubleClickEntry(d, "lstFunctions", QString::fromLatin1(f.function)));
                // The arguments are typed at the caret, which the double-click left between the
                // function's parentheses.
                QTest::keyClicks(tvltest::control<QTextEdit>(d, "txtCriteria"), QString::fromLatin1(f.arguments));
                QTest::keyClicks(tvltest::control<QLineEdit>(d, "txtAlias"), QString::fromLatin1(f.alias));
                ASSERT_TRUE(tvltest::clickIn(d, "cmdOK"));
            },
            QStringLiteral("the calculated-field dialog for ") + QString::fromLatin1(f.function));
    }
    script.on(tvltest::messageBox(), tvltest::press(QMessageBox::No), QStringLiteral("the designer's save question"));
    script.run([&] { host->mnuBound->trigger(); });

    EXPECT_EQ(script.failures(), QStringList());
    QStringList demoList;
    for (const char* f : kCalcFunctions) demoList << QString::fromLatin1(f);
    EXPECT_EQ(offered, demoList);
    // The whole table's last fields come first, then each calculated field with its alias, in the
    // order they were added.
    EXPECT_TRUE(statement.contains(
        QStringLiteral("Orders.ShipCountry, Orders.Amount, Orders.Status, "
                       "LEFT(Orders.ShipCountry, 2) AS Left2, RIGHT(Orders.ShipCountry, 3) AS Right3, "
                       "DAY(Orders.OrderDate) AS OrderDay, MONTH(Orders.OrderDate) AS OrderMonth, "
                       "YEAR(Orders.OrderDate) AS OrderYear")))
        << statement.toStdString();
    // 800 records is the whole Orders table, since no criteria were set.
    EXPECT_TRUE(outcome.startsWith(QStringLiteral("QUERY SUCCESSFUL - 800 Records Returned"))) << outcome.toStdString();
    // The row of order 10003 in the host's grid.
    const ResultsModel& rows = host->dgrDemo->model();
    ASSERT_EQ(rows.rowCount(), 800);
    // Returns -1 for a header that is not there, which the ASSERT_GE checks below then catch.
    auto columnOf = [&rows](const QString& name) {
        for (int c = 0; c < rows.columnCount(); ++c)
            if (rows.headerData(c, Qt::Horizontal).toString() == name) return c;
        return -1;
    };
    int row = -1;
    // The loop ends as soon as a row is found; if OrderID were missing, the invalid index gives
    // empty text and row stays -1.
    for (int r = 0; r < rows.rowCount() && row < 0; ++r)
        if (rows.index(r, columnOf(QStringLiteral("OrderID"))).data().toString() == QLatin1String("10003")) row = r;
    ASSERT_GE(row, 0);
    for (const Field& f : fields) {
        const int column = columnOf(QString::fromLatin1(f.alias));
        ASSERT_GE(column, 0) << f.alias;
        // The values are compared as text, so the day must come out as "3" and not "03".
        EXPECT_EQ(rows.index(row, column).data().toString(), QString::fromLatin1(f.value)) << f.alias;
    }
}

TEST_F(DemoHost, WithResultsNotShownInTheDesignerABoundRunOffersToCloseIt)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    auto host = openHost();
    // With "Show Results" unmarked, the host asks after every run whether to close the designer.
    host->findChild<QAction*>(QStringLiteral("mnuResults"))->trigger();  // "Show Results" unmarked
    bool openAfterNo = false;
    ModalScript script;
    script.on(tvltest::named(kDialog), connectTo(sampleString(copy)), QStringLiteral("the connection dialog"));
    script.on(
        tvltest::named(kDesigner),
        [&](QWidget* designer) {
            ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
            // The answer is queued before the click that makes the host ask.
            msg.answer(ui::vbNo);  // "Do you want to close TVL ?": No, it stays open
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
            // Read right after the first run, while the No answer should still be keeping the
            // designer open.
            openAfterNo = designer->isVisible();
            msg.answer(ui::vbYes);  // Yes: the control closes it
            // The second run, answered Yes, closes the designer, and script.run can then return.
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
        },
        QStringLiteral("the designer"));
    script.on(tvltest::messageBox(), tvltest::press(QMessageBox::No), QStringLiteral("the designer's save question"));
    script.run([&] { host->mnuBound->trigger(); });

    EXPECT_EQ(script.failures(), QStringList());
    EXPECT_TRUE(openAfterNo);
    // Two close questions, one per run, and nothing else.
    ASSERT_EQ(msg.asked().size(), 2u);
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Close TVL"));
    EXPECT_EQ(msg.asked()[1].title, QStringLiteral("Close TVL"));
    // The host's grid was filled from the last run: the three rows of Shippers.
    EXPECT_EQ(host->dgrDemo->model().rowCount(), 3);  // the rows of Shippers
    EXPECT_FALSE(host->TVLv3Example()->property("TVLIsLoaded").toBool());
}

TEST_F(DemoHost, UnboundModeShowsTheFixedCatalogAndOffersToCloseAfterAnExecute)
{
    auto host = openHost();
    // Set beforehand so that the SELECT check at the end shows the text was replaced.
    host->txtSQL->setPlainText(QStringLiteral("kept"));
    QString caption;
    QStringList tables, fields;
    ModalScript script;
    script.on(
        tvltest::named(kDesigner),
        [&](QWidget* designer) {
            caption = designer->windowTitle();
            // The unbound catalog lists two tables; tables.back() picks the Orders table.
            tables = tvltest::listEntries(designer, "lstPMWTableSelection");
            ASSERT_FALSE(tables.isEmpty());
            ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, tables.back()));
            fields = tvltest::listEntries(designer, "lstPMWFieldTo");
            msg.answer(ui::vbYes);  // "Do you want to close TVL ?"
            // This second answer is used only if that question comes up.
            msg.answer(ui::vbNo);   // "Do you wish to Cancel closing the Query ?", when asked
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
        },
        QStringLiteral("the designer"));
    script.on(tvltest::messageBox(), tvltest::press(QMessageBox::No), QStringLiteral("the designer's save question"));
    script.run([&] { host->mnuUnbound->trigger(); });

    EXPECT_EQ(script.failures(), QStringList());
    EXPECT_EQ(caption, QStringLiteral(" Tarvell v3.0  [New Query - Unbound]"));
    EXPECT_EQ(tables,
              (QStringList{QStringLiteral("Northwind.dbo.[Order Details]"), QStringLiteral("Northwind.dbo.Orders")}));
    // The fixed catalog's Orders table gives five fields.
    EXPECT_EQ(fields.size(), 5) << fields.join(u',').toStdString();
    ASSERT_FALSE(msg.asked().empty());
    const ui::MessageBoxRequest& asked = msg.asked()[0];
    EXPECT_EQ(asked.prompt, QStringLiteral("Query Executed !\r\nDo you want to close TVL ?"));
    EXPECT_EQ(asked.title, QStringLiteral("Close TVL"));
    // The style is the sum of the Yes/No buttons and the question icon.
    EXPECT_EQ(asked.style, ui::vbYesNo + ui::vbQuestion);
    // Nothing ran: the grid is bound to an empty recordset and the window shows the statement.
    EXPECT_TRUE(host->dgrDemo->model().isBound());
    EXPECT_EQ(host->dgrDemo->model().rowCount(), 0);
    EXPECT_TRUE(host->txtSQL->toPlainText().startsWith(QStringLiteral("SELECT ")))
        << host->txtSQL->toPlainText().toStdString();
    EXPECT_FALSE(host->TVLv3Example()->property("TVLIsLoaded").toBool());
}

TEST_F(DemoHost, TheCloseQuestionKeepsTheDesignerOpenUntilItIsAnsweredNo)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    auto host = openHost();
    bool stayedOpen = false;
    ModalScript script;
    script.on(tvltest::named(kDialog), connectTo(sampleString(copy)), QStringLiteral("the connection dialog"));
    script.on(
        tvltest::named(kDesigner),
        [&](QWidget* designer) {
            // Yes to "Cancel closing" keeps the designer open.
            msg.answer(ui::vbYes);
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));  // nothing ran: the host asks
            stayedOpen = designer->isVisible();
            msg.answer(ui::vbNo);
            // No lets cmdExit close it, which ends script.run.
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));
        },
        QStringLiteral("the designer"));
    script.run([&] { host->mnuBound->trigger(); });

    EXPECT_EQ(script.failures(), QStringList());
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(msg.asked().size(), 2u);
    // Both questions must carry the same prompt, title and style.
    for (const ui::MessageBoxRequest& r : msg.asked()) {
        EXPECT_EQ(r.prompt,
                  QStringLiteral("The Query has not been executed.\r\nDo you wish to Cancel closing the Query ?"));
        EXPECT_EQ(r.title, QStringLiteral("Closing Query"));
        EXPECT_EQ(r.style, ui::vbYesNo + ui::vbQuestion);
    }
    EXPECT_FALSE(host->TVLv3Example()->property("TVLIsLoaded").toBool());
}

TEST_F(DemoHost, ToolbarNewClearsTheSettingsFirstAndAFailedConnectionOpensNoDesigner)
{
    auto host = openHost();
    // Non-empty values set here show whether the toolbar's New clears them before the dialog
    // opens.
    context.connection.gUserName = QStringLiteral("ann");
    context.connection.gPassword = QStringLiteral("secret");
    context.connection.gMaxRecords = 10;
    GlobalVar seen;
    // A file under a folder that does not exist, so Connect fails and the host reports it.
    const QString missing = QStringLiteral("Provider=SQLite;Data Source=/nonexistent/folder/none.db");
    ModalScript script;
    script.on(
        tvltest::named(kDialog),
        [&](QWidget* w) {
            // Copied when the dialog appears, before Connect can change anything.
            seen = context.connection;
            // connectTo builds the act and calls it at once on the same dialog.
            connectTo(missing)(w);
        },
        QStringLiteral("the connection dialog"));
    script.run([&] { host->tlbDemo_ButtonClick(QStringLiteral("New")); });

    EXPECT_EQ(script.failures(), QStringList());
    EXPECT_TRUE(seen.gUserName.isEmpty());
    EXPECT_TRUE(seen.gPassword.isEmpty());
    // New sets the maximum record count back to 0.
    EXPECT_EQ(seen.gMaxRecords, 0);
    // Only one message: the connect error, after which no designer opens.
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("New Query Error"));
    EXPECT_EQ(msg.asked()[0].style, ui::vbCritical);
    EXPECT_TRUE(msg.asked()[0].prompt.contains(QStringLiteral("does not exist")))
        << msg.asked()[0].prompt.toStdString();
    EXPECT_FALSE(host->TVLv3Example()->property("TVLIsLoaded").toBool());
}

// The toolbar's New leaves nothing to connect with: Escape in the connection dialog then cancels
// quietly, with no box saying that NewQuery needs a connection string, and opens no designer.
TEST_F(DemoHost, EscapeInTheConnectionDialogWithNothingToConnectWithCancelsQuietly)
{
    auto host = openHost();
    bool shown = false;
    ModalScript script;
    script.on(
        tvltest::named(kDialog),
        [&](QWidget* w) {
            shown = true;
            // Escape goes to the dialog itself here, with no connection string to fall back on.
            QTest::keyClick(w, Qt::Key_Escape);
        },
        QStringLiteral("the connection dialog"));
    script.run([&] { host->tlbDemo_ButtonClick(QStringLiteral("New")); });

    EXPECT_EQ(script.failures(), QStringList());
    EXPECT_TRUE(shown);
    // The streamed prompt is evaluated only when the expectation fails, that is when the list is
    // not empty.
    EXPECT_TRUE(msg.asked().empty()) << msg.asked().front().prompt.toStdString();
    // No modal window may be left open after the cancel.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(host->TVLv3Example()->property("TVLIsLoaded").toBool());
}

// Escape cancels the connection dialog on either tab, pressed where the keyboard's focus is: no
// designer opens, nothing is asked, and the settings are as they were before the dialog (the
// Connect step that leaving the first tab ran is undone). The menu's Bound keeps the settings of
// the last connect, so a designer would open on them were Escape not a cancel.
TEST_F(DemoHost, EscapeCancelsTheConnectionDialogOnEitherTab)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    auto host = openHost();
    for (const int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        // Each pass starts from fresh settings, seeded with a string and a timeout of 7 so their
        // return can be checked at the end.
        context.connection = GlobalVar{};
        context.connection.gConnectionString = sampleString(copy);
        context.connection.gCommandTimeout = 7;
        QString focused;
        ModalScript script(3000);
        script.on(
            tvltest::named(kDialog),
            [&](QWidget* w) {
                if (tab == 1) {
                    // Moving to the second tab runs the Connect step, which the Escape has to
                    // undo.
                    ASSERT_TRUE(tvltest::tabIn(w, "stbTVLDemo", 1));
                }
                // Escape is sent to whichever widget holds the keyboard focus, as a key press
                // would be.
                QWidget* focus = w->focusWidget();
                ASSERT_NE(focus, nullptr);
                focused = focus->objectName();
                QTest::keyClick(focus, Qt::Key_Escape);
            },
            QStringLiteral("the connection dialog"));
        // A designer that opened all the same is noted and closed.
        bool designerOpened = false;
        // Polled every 20 ms: a designer that opens despite the Escape is answered and closed, so
        // script.run returns and the failure is recorded.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == kDesigner && w->isVisible()) {
                    designerOpened = true;
                    msg.answer(ui::vbNo);  // the host window asks whether to keep it open
                    // TVLCloseTarvell is called by name through Qt's meta-object system, with
                    // false as its one argument.
                    QMetaObject::invokeMethod(host->TVLv3Example(), "TVLCloseTarvell", Q_ARG(bool, false));
                    return;
                }
        });
        watch.start(20);
        script.run([&] { host->mnuBound->trigger(); });

        EXPECT_FALSE(designerOpened);
        EXPECT_EQ(script.failures(), QStringList());
        // The focus starts in txtConnectionString on the first tab and in txtProperties on the
        // second.
        EXPECT_EQ(focused, tab == 0 ? QStringLiteral("txtConnectionString") : QStringLiteral("txtProperties"));
        EXPECT_TRUE(msg.asked().empty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(host->TVLv3Example()->property("TVLIsLoaded").toBool());
        // The settings must be back to what they were before the dialog opened.
        EXPECT_EQ(context.connection.gConnectionString, sampleString(copy));
        EXPECT_EQ(context.connection.gCommandTimeout, 7);
    }
}

TEST_F(DemoHost, TheMenusBoundKeepsTheSettingsOfTheLastConnectWhenTheDialogIsClosed)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    auto host = openHost();
    // The settings are set directly, as a previous connect would have left them.
    context.connection.gConnectionString = sampleString(copy);
    context.connection.gTableQualifier = 2;
    QStringList tables;
    ModalScript script;
    script.on(
        tvltest::named(kDialog), [](QWidget* w) { w->close(); }, QStringLiteral("the connection dialog"));
    script.on(
        tvltest::named(kDesigner),
        [&](QWidget* designer) {
            tables = tvltest::listEntries(designer, "lstPMWTableSelection");
            // No to the host's close question, since nothing ran, so cmdExit closes the designer.
            msg.answer(ui::vbNo);
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdExit"));
        },
        QStringLiteral("the designer"));
    script.run([&] { host->mnuBound->trigger(); });

    EXPECT_EQ(script.failures(), QStringList());
    EXPECT_TRUE(tables.contains(QStringLiteral("Customers"))) << tables.join(u',').toStdString();
    EXPECT_TRUE(tables.contains(QStringLiteral("[Order Details]")));
}

TEST_F(DemoHost, EachOptionItemSwitchesItsPropertyOnTheLiveControl)
{
    auto host = openHost();
    QWidget* control = host->TVLv3Example();
    // Option items and menu actions pair up by index; each starts checked with its property true,
    // and two triggers take it off and back on, leaving it as found for the next item.
    for (size_t i = 0; i < kOptionItems.size(); ++i) {
        const OptionItem& item = kOptionItems[i];
        SCOPED_TRACE(item.caption);
        QAction* a = host->mnuOptionItems[i];
        EXPECT_EQ(a->objectName(), QString::fromLatin1(item.name));
        EXPECT_EQ(a->text(), QString::fromLatin1(item.caption));
        EXPECT_TRUE(a->isChecked());
        EXPECT_TRUE(control->property(item.property).toBool());
        a->trigger();
        EXPECT_FALSE(a->isChecked());
        EXPECT_FALSE(control->property(item.property).toBool());
        a->trigger();
        EXPECT_TRUE(a->isChecked());
        EXPECT_TRUE(control->property(item.property).toBool());
    }

    // While "Select Tables" is unmarked the control keeps joins off, whatever "Create Joins" shows.
    QAction* tables = host->findChild<QAction*>(QStringLiteral("mnuTables"));
    QAction* joins = host->findChild<QAction*>(QStringLiteral("mnuJoins"));
    // Unmarking "Select Tables" forces join creation off even though "Create Joins" ends up marked
    // again.
    tables->trigger();
    EXPECT_FALSE(control->property("TVLAllowJoinCreation").toBool());
    joins->trigger();
    joins->trigger();
    EXPECT_TRUE(joins->isChecked());
    EXPECT_FALSE(control->property("TVLAllowJoinCreation").toBool());
    // Marking "Select Tables" again restores join creation from the marked "Create Joins".
    tables->trigger();
    EXPECT_TRUE(control->property("TVLAllowJoinCreation").toBool());
}

TEST_F(DemoHost, TheWindowsMenusToolbarAndDesign)
{
    auto host = openHost();
    EXPECT_EQ(host->windowTitle(), QStringLiteral(" Tarvell v3.0  [Demo Application]"));
    EXPECT_EQ(host->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(host->mnuNew->title(), QStringLiteral("New Query"));
    EXPECT_EQ(host->mnuOptions->title(), QStringLiteral("&Property-Options"));
    EXPECT_EQ(host->mnuHelp->text(), QStringLiteral("&Help"));
    QStringList file;
    for (QAction* a : host->mnuFile->actions()) file << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Separators are listed as "-", so the file menu holds two items, a separator and Exit.
    EXPECT_EQ(file, (QStringList{"New Query", "Open Query", "-", "&Exit"}));
    QStringList keys, tips;
    for (QAction* a : host->tlbDemo->actions()) {
        // Each toolbar action's data holds the key that tlbDemo_ButtonClick takes.
        keys << a->data().toString();
        tips << a->toolTip();
    }
    EXPECT_EQ(keys, (QStringList{"New", "Open", "Help", "Exit"}));
    EXPECT_EQ(tips, (QStringList{"Create a New Query", "Open a Saved Query", "Developer Help", "Exit Demo App"}));
    EXPECT_EQ(host->lblSQL->text(), QStringLiteral("Query SQL Code"));
    EXPECT_TRUE(host->txtSQL->isReadOnly());
    EXPECT_EQ(host->dgrDemo->caption(), QStringLiteral("Query Results"));
    EXPECT_EQ(host->stbDemo->PanelText(1), QStringLiteral("TVL v3.0 Demo"));
    // The control's design: modal, with its own date format; everything else at its default.
    QWidget* control = host->TVLv3Example();
    EXPECT_TRUE(control->property("TVLModalForm").toBool());
    EXPECT_EQ(control->property("TVLDateFormat").toString(), QStringLiteral("dd/mm/yyyy h:mm:ss am/pm"));
    EXPECT_EQ(control->property("TVLDateDelimeter").toString(), QStringLiteral("'"));
    EXPECT_EQ(control->property("TVLJoinTypesSupported").toInt(), 1);
}

TEST_F(DemoHost, ToolbarKeysAreExactAndHelpAndExitDoTheirWork)
{
    auto host = openHost();
    // Keys are matched case-sensitively; "new" and an unknown key do nothing, ask nothing and
    // leave the window open.
    host->tlbDemo_ButtonClick(QStringLiteral("new"));  // lower case: nothing
    host->tlbDemo_ButtonClick(QStringLiteral("Other"));
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_TRUE(host->isVisible());

    host->tlbDemo_ButtonClick(QStringLiteral("Help"));
    // The recording viewer notes the path it was asked to show instead of showing it.
    ASSERT_EQ(help.shown.size(), 1u);
    EXPECT_EQ(help.shown[0], context.settings.HelpFilePath);

    // A help file that cannot be shown is reported with its path.
    {
        // The real viewer is installed through a guard that lives only inside this block.
        ui::RealHelpViewer real;
        ui::ServiceOverride<ui::HelpViewerService> guard(real);
        context.settings.HelpFilePath = QStringLiteral("/nonexistent/help.html");
        host->mnuHelp->trigger();
    }
    ASSERT_EQ(msg.asked().size(), 1u);
    // The message carries the path of the file that could not be found.
    EXPECT_EQ(msg.asked()[0].prompt, QStringLiteral("Unable to locate and open the Help File: /nonexistent/help.html"));
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Open Help file Error"));
    EXPECT_EQ(msg.asked()[0].style, ui::vbCritical);

    // A help file that is there, on a desktop whose opener does not show it: the opener's reason.
    {
        QTemporaryDir dir;
        context.settings.HelpFilePath = dir.filePath(QStringLiteral("index.html"));
        ASSERT_TRUE(tvltest::writeFile(context.settings.HelpFilePath, "<p>help</p>"));
        // An opener that always reports no program, so the help file exists but still cannot be
        // shown.
        struct NoProgram : ui::DesktopOpenerService {
            Status openUrl(const QUrl&) override { return ui::noProgramError(QStringLiteral("No program")); }
        } none;
        ui::ServiceOverride<ui::DesktopOpenerService> noneGuard(none);
        ui::RealHelpViewer real;
        ui::ServiceOverride<ui::HelpViewerService> guard(real);
        host->mnuHelp->trigger();
        ASSERT_EQ(msg.asked().size(), 2u);
        // The opener's reason and the file's path both appear in the prompt.
        EXPECT_EQ(msg.asked()[1].prompt,
                  QStringLiteral("The help file could not be shown: No program.\r\nThe help file "
                                 "is %1; it can be opened in a web browser.")
                      .arg(context.settings.HelpFilePath));
        EXPECT_EQ(msg.asked()[1].title, QStringLiteral("Open Help file Error"));
    }

    host->tlbDemo_ButtonClick(QStringLiteral("Exit"));
    EXPECT_FALSE(host->isVisible());
    // Exit hides the host window and leaves its result as Accepted.
    EXPECT_EQ(host->result(), QDialog::Accepted);
}

TEST_F(DemoHost, ResultsThatCannotBeBoundShowTheRunsErrorText)
{
    auto host = openHost();
    qint32 number = 3021;
    QString error = QStringLiteral("No such table: Nothing");
    QString sql = QStringLiteral("SELECT * FROM Nothing");
    // The handler is called directly with an error number, text and statement and a null results
    // object.
    host->TVLv3Example_QueryExecuted(&number, &error, &sql, QSharedPointer<QObject>());
    ASSERT_EQ(msg.asked().size(), 1u);
    // The run's error text is shown as it stands, and the grid is left unbound.
    EXPECT_EQ(msg.asked()[0].prompt, error);
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Query Execution Error"));
    EXPECT_EQ(msg.asked()[0].style, ui::vbCritical);
    EXPECT_FALSE(host->dgrDemo->model().isBound());
}

TEST_F(DemoHost, TheDesignersOpenQueryButtonOpensTheNextDesignerForASavedQuery)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    auto host = openHost();
    QString secondCaption;
    ModalScript script;
    script.on(tvltest::named(kDialog), connectTo(sampleString(copy)), QStringLiteral("the connection dialog"));
    script.on(
        tvltest::named(kDesigner),
        [&](QWidget* designer) {
            ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
            // Nothing ran, so the host asks its close question; No lets the designer close.
            msg.answer(ui::vbNo);  // the host's close question: nothing ran
            // The first designer closes and the next one opens, asking for a saved query.
            ASSERT_TRUE(tvltest::clickIn(designer, "cmdOpenQuery"));
        },
        QStringLiteral("the first designer"));
    script.on(tvltest::messageBox(), tvltest::press(QMessageBox::No), QStringLiteral("the designer's save question"));
    // The next designer asks for the saved query to open; cancelled, it closes without a word.
    script.on(
        tvltest::fileDialog(),
        [&](QWidget* w) {
            // The caption is read while the file dialog is up, so it belongs to the second
            // designer.
            secondCaption = host->TVLv3Example()->property("TVLRunTimeControlCaption").toString();
            // An empty choice cancels the dialog, and the second designer then closes without
            // asking anything.
            tvltest::choose(QString())(w);
        },
        QStringLiteral("the saved query's open dialog"));
    script.run([&] { host->mnuBound->trigger(); });

    EXPECT_EQ(script.failures(), QStringList());
    EXPECT_EQ(secondCaption, QStringLiteral(" Tarvell v3.0  [Open Query]"));
    // At most one message: the first designer's close question.
    EXPECT_LE(msg.asked().size(), 1u);  // only the close question of the first designer
    EXPECT_FALSE(host->TVLv3Example()->property("TVLIsLoaded").toBool());
}

}  // namespace
