// Built action statements run from Execute in the real designer on a copy of the sample
// database: counted by their preview, confirmed (Yes runs, No and no rows run nothing), executed,
// reported to the host; a new table catalogued and announced; failures shown and reported.
#include "ActionFixture.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

using namespace tvl;
using tvltest::ActionHost;
using tvltest::Answer;
using tvltest::answeredCaseName;
using tvltest::answeredCases;
using tvltest::q;

namespace {

const QString kBefore = q("BeforeQueryExecution");
const QString kExecuted = q("QueryExecuted");

struct Built {
    const char* name;
    StatementKind kind;
    std::function<void(ActionHost&)> target;
    const char* question;  // %1: the rows counted
    const char* zeroRows;
    const char* title;
    const char* success;                       // %1: the rows touched
    std::function<long(ActionHost&)> measure;  // what the statement changes in the database
    long afterYes;
};

long makeTableRows(ActionHost& h)
{
    return h.tableExists("Big Orders") ? h.count("SELECT COUNT(*) FROM [Big Orders]") : -1;
}

const Built kBuilt[] = {
    {"Update", StatementKind::Update, [](ActionHost& h) { h.setUpdateValue("Orders.Status", "'Checked'"); },
     "If successful, this UPDATE query will update %1 row(s) to the specified table.\r\n\r\n"
     "Are you sure you want to UPDATE these records?",
     "There are 0 rows to UPDATE based on the criteria entered.\r\n\r\nUPDATE command cancelled.", "[UPDATE] SQL",
     "%1 record(s) updated successfully.",
     [](ActionHost& h) { return h.count("SELECT COUNT(*) FROM Orders WHERE Status = 'Checked'"); }, 10},
    {"Delete", StatementKind::Delete, [](ActionHost& h) { h.chooseDeleteTable("Orders"); },
     "If successful, this DELETE query will delete %1 row(s) from the specified table.\r\n\r\n"
     "Are you sure you want to DELETE these records?",
     "There are 0 rows to DELETE based on the criteria entered.\r\n\r\nDELETE command cancelled.", "[DELETE] SQL",
     "%1 record(s) deleted successfully.", [](ActionHost& h) { return h.count("SELECT COUNT(*) FROM Orders"); }, 790},
    {"Append", StatementKind::Append,
     [](ActionHost& h) {
         h.appendTo("Archive", {q("ArchID"), q("ArchAmount")});
     },
     "If successful, this APPEND query will affect %1 row(s).\r\n\r\nAre you sure you want to APPEND these records?",
     "There are 0 rows to APPEND based on the criteria entered.\r\n\r\nAPPEND command cancelled.", "[APPEND] SQL",
     "%1 record(s) have been appended successfully.",
     [](ActionHost& h) { return h.count("SELECT COUNT(*) FROM Archive"); }, 10},
    {"MakeTable", StatementKind::MakeTable, [](ActionHost& h) { h.commitMakeTable(q("Big Orders")); },
     "If successful, this MAKE TABLE query will append %1 row(s) to the specified Table 'Big Orders'\r\n\r\n"
     "Are you sure that you want to MAKE this new TABLE?",
     "There are 0 rows to MAKE TABLE 'Big Orders' based on the criteria entered.\r\n\r\nMAKE TABLE command cancelled.",
     "[MAKE TABLE] SQL",
     "%1 record(s) have been successfully appended to the new table 'Big Orders'.\r\n\r\n"
     "'Big Orders' has been added to the Available Tables list.",
     makeTableRows, 10},
};

class BuiltStatement : public ActionHost, public ::testing::WithParamInterface<tvltest::AnsweredCase> {
protected:
    const Built& built() const { return kBuilt[std::get<0>(GetParam())]; }
    Answer answer() const { return std::get<1>(GetParam()); }
};

TEST_P(BuiltStatement, RunsOnlyOnYesAndIsReportedWithItsText)
{
    const Built& b = built();
    ASSERT_NO_FATAL_FAILURE(showOrders(answer() == Answer::NoRows ? "Atlantis" : "Switzerland"));
    ASSERT_NO_FATAL_FAILURE(b.target(*this));
    const long before = b.measure(*this);
    const QString box = window::statementBox(ui(), b.kind)->text();
    const QString sql = reported(b.kind);
    int withdrawn = 0;
    QObject::connect(ui().cmdAddMakeTable[1], &ui::CommandButton::Click, ctl.get(), [&] { ++withdrawn; });
    msg.answer(answer() == Answer::Yes ? ui::vbYes : ui::vbNo);
    events.clear();

    execute(f);

    const bool ran = answer() == Answer::Yes;
    EXPECT_EQ(b.measure(*this), ran ? b.afterYes : before) << box.toStdString();
    ASSERT_EQ(msg.asked().size(), ran ? 2u : 1u);
    const ui::MessageBoxRequest& first = msg.asked()[0];
    if (answer() == Answer::NoRows) {
        EXPECT_EQ(first.prompt, q(b.zeroRows));
        EXPECT_EQ(first.style, ui::vbExclamation);
    } else {
        EXPECT_EQ(first.prompt, q(b.question).arg(10));
        EXPECT_EQ(first.style, 292);  // Yes and No, No the default
    }
    EXPECT_EQ(first.title, q(b.title));
    if (ran) {
        EXPECT_EQ(msg.asked()[1].prompt, q(b.success).arg(10));
        EXPECT_EQ(msg.asked()[1].style, ui::vbInformation);
        EXPECT_EQ(msg.asked()[1].title, q(b.title));
    }

    // Whatever the answer: one report with error 0 and the statement's text; a MAKE TABLE that ran
    // announces its table first, and the committed name is withdrawn after every run.
    const bool made = ran && b.kind == StatementKind::MakeTable;
    EXPECT_EQ(events, made ? QStringList({kBefore, q("TableCreated([Big Orders])"), kExecuted})
                           : QStringList({kBefore, kExecuted}));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0);
    EXPECT_EQ(executed[0].error, QString());
    EXPECT_EQ(executed[0].sql, sql);
    EXPECT_EQ(executed[0].state, adStateClosed);
    EXPECT_EQ(withdrawn, b.kind == StatementKind::MakeTable ? 1 : 0);
    EXPECT_EQ(G().gTables()->TableNames()->Exists(q("[Big Orders]")), made);
    EXPECT_EQ(tvltest::entries(ui().lstPMWTableSelection).contains(q("[Big Orders]")), made);
    EXPECT_EQ(tvltest::entries(ui().cmbAppendTable).contains(q("[Big Orders]")), made);
    EXPECT_EQ(ui().TabDesigner->Tab(), 3);  // the results tab is for a SELECT
    EXPECT_TRUE(ui().TabSQL->isEnabled());
    EXPECT_EQ(status(f), q(" Ready .."));
}

INSTANTIATE_TEST_SUITE_P(Cases, BuiltStatement, answeredCases(kBuilt), answeredCaseName(kBuilt));

TEST_F(ActionHost, TheNewTableIsOfferedForTheNextStatement)
{
    ASSERT_NO_FATAL_FAILURE(showOrders());
    ASSERT_NO_FATAL_FAILURE(commitMakeTable(q("Big Orders")));
    msg.answer(ui::vbYes);
    execute(f);
    ASSERT_TRUE(tableExists("Big Orders"));

    // Its fields are in the catalog, and it can be chosen and queried like any other table.
    TextCollection made;
    (void)made.Add(q("[Big Orders]"), q("[Big Orders]"));
    const TextCollectionPtr fields = G().gFields()->FieldsOfTables(made);
    ASSERT_TRUE(fields);
    EXPECT_TRUE(fields->Exists(q("[Big Orders].OrderID")));
    choose(StatementKind::Select);
    ASSERT_TRUE(ui().TabDesigner->setTab(0));
    tvltest::chooseTables(*f, {q("[Big Orders]")});
    EXPECT_TRUE(tvltest::entries(ui().lstPMWTableTo).contains(q("[Big Orders]")));
}

TEST_F(ActionHost, TheConfirmationCountsEveryRowWhateverTheRowLimit)
{
    ASSERT_NO_FATAL_FAILURE(showOrders("Switzerland", 3));
    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable("Orders"));
    msg.answer(ui::vbYes);

    execute(f);

    ASSERT_EQ(msg.asked().size(), 2u);
    EXPECT_TRUE(msg.asked()[0].prompt.contains(q(" will delete 10 row(s) "))) << msg.asked()[0].prompt.toStdString();
    EXPECT_EQ(msg.asked()[1].prompt, q("10 record(s) deleted successfully."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orders WHERE ShipCountry = 'Switzerland'"), 0);
}

TEST_F(ActionHost, AStatementThatFailsIsShownAndReportedWithItsError)
{
    ASSERT_NO_FATAL_FAILURE(showOrders());
    ASSERT_NO_FATAL_FAILURE(commitMakeTable(q("Archive")));  // a table that exists already
    const int tables = G().gTables()->Count();
    const QString sql = reported(StatementKind::MakeTable);
    msg.answer(ui::vbYes);

    execute(f);

    ASSERT_EQ(msg.asked().size(), 2u);
    const ui::MessageBoxRequest& error = msg.asked()[1];
    EXPECT_TRUE(error.prompt.startsWith(q("[MAKE TABLE] SQL Error: "))) << error.prompt.toStdString();
    EXPECT_TRUE(error.prompt.contains(q("already exists"))) << error.prompt.toStdString();
    EXPECT_EQ(error.style, ui::vbExclamation);
    EXPECT_EQ(error.title, q("[MAKE TABLE] SQL Error"));
    EXPECT_EQ(events, QStringList({kBefore, kExecuted}));  // no TableCreated
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_NE(executed[0].number, 0);
    EXPECT_EQ(q("[MAKE TABLE] SQL Error: ") + executed[0].error, error.prompt);
    EXPECT_EQ(executed[0].sql, sql);
    EXPECT_TRUE(ui().txtMakeTable->Text().isEmpty());  // withdrawn after the run, as after a success
    EXPECT_EQ(G().gTables()->Count(), tables);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Archive"), 0);
}

TEST_F(ActionHost, StatementsRunWithTheirLineBreaks)
{
    // The statement runs as the box holds it, WHERE on a line of its own. A SET value cannot bring a
    // comment into it (the comment would take in what follows on its line): it is refused.
    ASSERT_NO_FATAL_FAILURE(showOrders());
    ASSERT_NO_FATAL_FAILURE(setUpdateValue("Orders.Status", "'Checked'"));
    const size_t asked = msg.asked().size();
    ASSERT_NO_FATAL_FAILURE(setUpdateValue("Orders.Status", "'Checked' -- all of them"));
    EXPECT_EQ(msg.asked().size(), asked + 1);
    ASSERT_TRUE(ui().txtSQLUpdate->text().contains(q("SET Orders.Status='Checked'\r\nWHERE")))
        << ui().txtSQLUpdate->text().toStdString();
    msg.answer(ui::vbYes);

    execute(f);

    EXPECT_EQ(count("SELECT COUNT(*) FROM Orders WHERE Status = 'Checked'"), 10);
}

}  // namespace
