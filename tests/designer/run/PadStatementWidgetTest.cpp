// Statements typed into the scratch pad of the real designer, on a copy of the sample database:
// each kind, read from its leading keyword, runs at once without a question; a failure and a
// second statement are shown and reported; a new table is catalogued under the name it was made
// with; a SELECT that merely mentions a keyword returns its rows.
#include "ActionFixture.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/bridge/RunOutcomes.h"
#include "core/clsTable.h"
#include "designer/run/ActiveWork.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

using namespace tvl;
using tvltest::ActionHost;
using tvltest::q;

namespace {

const QString kBefore = q("BeforeQueryExecution");
const QString kExecuted = q("QueryExecuted");

struct Pad {
    const char* name;
    const char* sql;
    const char* box;  // the one box shown ("": none)
    int style;
    const char* title;
    const char* check;  // a COUNT(*) read after the run
    long expected;
    bool failed;               // reported with the error's number and text
    const char* created = "";  // TableCreated's name, after QueryExecuted
};

const Pad kPads[] = {
    {"Update", "UPDATE Orders SET Status = 'Pad' WHERE ShipCountry = 'Switzerland'",
     "10 record(s) updated successfully.", ui::vbInformation, "[UPDATE] SQL",
     "SELECT COUNT(*) FROM Orders WHERE Status = 'Pad'", 10, false},
    {"DeleteAfterAComment", "-- the Swiss orders go\r\nDELETE FROM Orders WHERE ShipCountry = 'Switzerland'",
     "10 record(s) deleted successfully.", ui::vbInformation, "[DELETE] SQL", "SELECT COUNT(*) FROM Orders", 790,
     false},
    {"Append",
     "INSERT INTO Archive (ArchID, ArchAmount)\r\nSELECT OrderID, Amount FROM Orders WHERE ShipCountry = 'Switzerland'",
     "10 record(s) have been appended successfully.", ui::vbInformation, "[APPEND] SQL", "SELECT COUNT(*) FROM Archive",
     10, false},
    {"MakeTable", "SELECT * INTO [Pad Orders] FROM Orders WHERE ShipCountry = 'Switzerland'",
     "10 record(s) have been successfully appended to the new table 'Pad Orders'.\r\n\r\n"
     "'Pad Orders' has been added to the Available Tables list.",
     ui::vbInformation, "[MAKE TABLE] SQL", "SELECT COUNT(*) FROM [Pad Orders]", 10, false, "[Pad Orders]"},
    {"AnyOtherStatement", "CREATE TABLE Notes (Note VARCHAR(20))", "The SQL statement has been executed successfully.",
     ui::vbInformation, "SQL Scratch Pad", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Notes'", 1, false},
    {"Failed", "UPDATE NoSuchTable SET x = 1", "[UPDATE] SQL Error: no such table: NoSuchTable", ui::vbExclamation,
     "[UPDATE] SQL Error", "SELECT COUNT(*) FROM Orders", 800, true},
    {"SecondStatementRefused", "DELETE FROM Archive; DELETE FROM Orders", "[DELETE] SQL Error: ", ui::vbExclamation,
     "[DELETE] SQL Error", "SELECT COUNT(*) FROM Orders", 800, true},
    {"KeywordInALiteral", "SELECT OrderID FROM Orders WHERE ShipName <> 'DELETE FROM Orders'", "", 0, "",
     "SELECT COUNT(*) FROM Orders", 800, false},
};

class PadStatement : public ActionHost, public ::testing::WithParamInterface<Pad> {};

TEST_P(PadStatement, RunsAtOnceAndIsReported)
{
    const Pad& p = GetParam();
    ASSERT_NO_FATAL_FAILURE(showOrders());
    ASSERT_NO_FATAL_FAILURE(typeIntoPad(q(p.sql)));
    const int tables = G().gTables()->Count();
    events.clear();

    execute(f);

    EXPECT_EQ(count(p.check), p.expected);
    if (*p.box) {
        ASSERT_EQ(msg.asked().size(), 1u);
        if (p.failed)
            EXPECT_TRUE(msg.asked()[0].prompt.startsWith(q(p.box))) << msg.asked()[0].prompt.toStdString();
        else
            EXPECT_EQ(msg.asked()[0].prompt, q(p.box));
        EXPECT_EQ(msg.asked()[0].style, p.style);
        EXPECT_EQ(msg.asked()[0].title, q(p.title));
    } else {
        EXPECT_TRUE(msg.asked().empty());
    }
    QStringList expectedEvents{kBefore, kExecuted};
    if (*p.created) expectedEvents << q("TableCreated(%1)").arg(q(p.created));
    EXPECT_EQ(events, expectedEvents);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].sql, oneLine(q(p.sql)));
    if (p.failed) {
        EXPECT_NE(executed[0].number, 0);
        EXPECT_FALSE(executed[0].error.isEmpty());
        EXPECT_TRUE(msg.asked()[0].prompt.endsWith(executed[0].error));
    } else {
        EXPECT_EQ(executed[0].number, 0);
        EXPECT_EQ(executed[0].error, QString());
    }
    EXPECT_EQ(G().gTables()->Count(), tables + (*p.created ? 1 : 0));
    if (*p.created) {
        EXPECT_TRUE(tvltest::entries(ui().lstPMWTableSelection).contains(q(p.created)));
        EXPECT_TRUE(tvltest::entries(ui().cmbAppendTable).contains(q(p.created)));
    }
    EXPECT_TRUE(ui().TabSQL->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, PadStatement, ::testing::ValuesIn(kPads),
                         [](const ::testing::TestParamInfo<Pad>& info) { return std::string(info.param.name); });

TEST_F(ActionHost, APadMakeTableWithdrawsTheBuiltStatementsName)
{
    ASSERT_NO_FATAL_FAILURE(showOrders());
    ASSERT_NO_FATAL_FAILURE(commitMakeTable(q("Other Name")));
    int withdrawn = 0;
    QObject::connect(ui().cmdAddMakeTable[1], &ui::CommandButton::Click, ctl.get(), [&] { ++withdrawn; });
    ASSERT_NO_FATAL_FAILURE(typeIntoPad(q("SELECT OrderID INTO Copied FROM Orders")));

    execute(f);

    EXPECT_EQ(count("SELECT COUNT(*) FROM Copied"), 800);
    EXPECT_EQ(withdrawn, 1);
    EXPECT_TRUE(G().gTables()->TableNames()->Exists(q("Copied")));
    EXPECT_FALSE(G().gTables()->TableNames()->Exists(q("[Other Name]")));
}

TEST_F(ActionHost, APadQueryGivesItsRowsWhateverKindIsChosen)
{
    // An UPDATE is built and chosen; the pad's query runs in its place, as a query: no question,
    // nothing changed, its rows shown and reported.
    ASSERT_NO_FATAL_FAILURE(showOrders());
    ASSERT_NO_FATAL_FAILURE(setUpdateValue("Orders.Status", "'Checked'"));
    ASSERT_NO_FATAL_FAILURE(typeIntoPad(q("SELECT * FROM Shippers")));
    msg.answer(ui::vbYes);

    execute(f);

    EXPECT_TRUE(msg.asked().empty()) << msg.asked()[0].prompt.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orders WHERE Status = 'Checked'"), 0);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].sql, q("SELECT * FROM Shippers"));
    EXPECT_EQ(executed[0].records, 3);
    EXPECT_EQ(ui().TabDesigner->Tab(), 4);  // the results tab
}

// A pad statement that runs long runs off the window's thread: the window answers meanwhile (the
// wait's timer runs, the status says it executes, Stop is offered), Stop ends it having changed
// nothing, and the connection runs the next statement.
TEST_F(ActionHost, ALongPadStatementCanBeStopped)
{
    ASSERT_NO_FATAL_FAILURE(showOrders());
    ASSERT_NO_FATAL_FAILURE(
        typeIntoPad(q("UPDATE Orders SET Status = 'Gone' WHERE (SELECT count(*) FROM (WITH "
                      "RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c)) "
                      "> 0")));
    QString statusWhileRunning;
    bool buildQueryHeld = false;

    EXPECT_TRUE(executeAndWhileRunning(
        f, [&] { return stopShown(f); },
        [&] {
            statusWhileRunning = status(f);
            buildQueryHeld = !ui().TabDesigner->page(3)->isEnabled();
            QTest::mouseClick(ui().cmdRunQuery[1], Qt::LeftButton);
        }));

    // "Executing Query" until the wait's first tick, then "Executing SQL ..": both say it runs.
    EXPECT_TRUE(statusWhileRunning == q(" Executing Query") || statusWhileRunning == q(" Executing SQL .."))
        << statusWhileRunning.toStdString();
    EXPECT_TRUE(buildQueryHeld);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orders WHERE Status = 'Gone'"), 0);
    EXPECT_TRUE(msg.asked().empty()) << msg.asked()[0].prompt.toStdString();
    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, RunStoppedByUser().number);
    EXPECT_EQ(executed[0].sql, oneLine(G().gScratchSQL));
    EXPECT_EQ(status(f), q(" QUERY STOPPED - Ready .."));
    EXPECT_TRUE(ui().cmdRunQuery[1]->isHidden());
    EXPECT_FALSE(ui().cmdRunQuery[0]->isHidden());
    EXPECT_TRUE(ui().TabSQL->isEnabled());
    EXPECT_TRUE(ui().TabDesigner->page(3)->isEnabled());
    EXPECT_EQ(ui().TabDesigner->Tab(), 3);
    EXPECT_FALSE(run::ActiveWork::isRunning());

    executed.clear();
    ASSERT_NO_FATAL_FAILURE(typeIntoPad(q("UPDATE Orders SET Status = 'Pad' WHERE ShipCountry = 'Switzerland'")));
    execute(f);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orders WHERE Status = 'Pad'"), 10);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
}

// A close of the designer while a pad statement runs stops it; the host hears once that the run
// was ended, and the designer unloads after it.
TEST_F(ActionHost, ClosingTheDesignerDuringALongPadStatementStopsIt)
{
    ASSERT_NO_FATAL_FAILURE(showOrders());
    ASSERT_NO_FATAL_FAILURE(typeIntoPad(q("DELETE FROM Orders WHERE (SELECT count(*) FROM (WITH RECURSIVE c(x) AS "
                                          "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c)) > 0")));

    EXPECT_TRUE(executeAndWhileRunning(
        f, [&] { return stopShown(f); }, [&] { ctl->TVLCloseTarvell(false); }));

    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].error, RunEndedByDesignerClose().text);
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_FALSE(run::ActiveWork::isRunning());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orders"), 800);
    f = nullptr;
}

TEST_F(ActionHost, WithoutResultRecordsetsAPadStatementOnlyReachesTheHost)
{
    set("TVLCreateQueryRecordset", false);
    ASSERT_NO_FATAL_FAILURE(showOrders());
    ASSERT_NO_FATAL_FAILURE(typeIntoPad(q("DELETE FROM Orders")));

    execute(f);

    EXPECT_EQ(count("SELECT COUNT(*) FROM Orders"), 800);
    EXPECT_TRUE(msg.asked().empty());
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0);
    EXPECT_EQ(executed[0].sql, q("DELETE FROM Orders"));
}

}  // namespace
