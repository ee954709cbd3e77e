// Every way of closing the designer: the questions (scripted), the refusals, the host's events in
// their order and what the unload releases or keeps.
#include "DesignerFixture.h"
#include "MessageBoxShots.h"

#include "core/bridge/RunOutcomes.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/run/ActiveWork.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"

#include <QCloseEvent>

using namespace tvl;
using tvltest::DesignerHost;

namespace {

// These are the entries the fixture's events list gets for the two host events, written with the
// text each one carries.
const QString kUnloaded = QStringLiteral("TVLUnloaded()");
const QString kQueryUnload = QStringLiteral("TVLQueryUnload(False)");

// The user changed the query since the load (the SELECT text no longer matches the saved one).
void changeQuery(window::frmDesigner* f)
{
    f->ui().txtSQL->setText(QStringLiteral("SELECT Shippers.*\r\nFROM Shippers"));
}

}  // namespace

// An unchanged query goes straight through TVLQueryUnload and then TVLUnloaded, with no question
// asked.
TEST_F(DesignerHost, UnchangedQueryClosesWithoutAQuestion)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    f->ui().cmdExit->click();
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(events, QStringList({kQueryUnload, kUnloaded}));
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_EQ(designer(), nullptr);
    flushDeletes();

    // The releases: connection, catalogs and model gone; the alias recordset, heads and bridge stay.
    DesignerGlobalDeclarations& g = G();
    EXPECT_FALSE(g.gConnection.isSet());
    EXPECT_FALSE(g.gTables.isSet());
    EXPECT_FALSE(g.gFields.isSet());
    for (auto* rs : {&g.rsJoins, &g.rsJoinTable, &g.rsJoinFields, &g.rsJoinTablesUsed, &g.rsGroupBy, &g.rsOrderBy,
                     &g.rsCalcFields, &g.rsWhere, &g.rsUpdate})
        EXPECT_FALSE(rs->isSet());
    // The alias recordset survives the unload with its three fields, while the function list is
    // emptied rather than unset.
    EXPECT_TRUE(g.rsAlias.isSet());
    EXPECT_EQ(g.rsAlias()->FieldCount(), 3);
    EXPECT_FALSE(g.gSelectedTables.isSet());
    EXPECT_EQ(g.gFunctionList()->Count(), 0);
    EXPECT_TRUE(g.gFromClause.isEmpty());
    EXPECT_TRUE(g.gDesignerUnloaded);
    // This is reset to -1 so that the next designer does not start with the statement kind of this
    // one.
    EXPECT_EQ(g.gOpenedSQLCommand, -1);
    EXPECT_TRUE(g.gBridge != nullptr);
}

// A host that opens the next designer from its TVLUnloaded handler gets a designer that counts as
// loaded: the unload has marked the old one gone before it tells the host.
TEST_F(DesignerHost, ADesignerOpenedFromTheUnloadEventStaysLoaded)
{
    connectBound();
    ASSERT_NE(show(), nullptr);
    bool reopened = false;
    QObject scope;  // the handler reads this test's locals: it goes before the fixture's unload
    QObject::connect(
        ctl.get(), &tvl::control::Tarvellv3::TVLUnloaded, &scope,
        [&](QString*) {
            // The guard keeps the second designer's own unload, in the fixture's teardown, from
            // opening a third.
            if (reopened) return;
            reopened = true;
            connectBound();
            ctl->TVLShowTarvell();
        },
        Qt::DirectConnection);
    designer()->ui().cmdExit->click();
    ASSERT_TRUE(reopened);
    ASSERT_NE(designer(), nullptr);
    // The new designer's load ran after the old unload set the flag, so the flag reads as loaded
    // again.
    EXPECT_FALSE(G().gDesignerUnloaded);
}

// With the prompt off, even a changed query closes without a question.
TEST_F(DesignerHost, ChangedQueryAsksOnlyWhenThePromptIsOn)
{
    set("TVLPromptUserSave", false);
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    changeQuery(f);
    f->close();
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(events, QStringList({kQueryUnload, kUnloaded}));
}

// Cancel leaves the window open with no events. A second close asks again, and No then closes. The
// caption is put into the prompt as given, so " Designer" gives two spaces after "close".
TEST_F(DesignerHost, SaveQuestionCancelKeepsTheWindowAndNoAnswerCloses)
{
    set("TVLPromptUserSave", true);
    set("TVLRunTimeControlCaption", QStringLiteral(" Designer"));
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    changeQuery(f);

    msg.answer(ui::vbCancel);
    f->close();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt,
              QStringLiteral("You have chosen to close  Designer.\r\nDo you want to Save the Query before closing ?"));
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral(" Designer"));
    EXPECT_EQ(msg.asked()[0].style, ui::vbQuestion + ui::vbYesNoCancel);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(IsDesignerLoaded());

    msg.answer(ui::vbNo);
    f->close();
    EXPECT_EQ(msg.asked().size(), 2u);
    EXPECT_EQ(events, QStringList({kQueryUnload, kUnloaded}));
    EXPECT_FALSE(IsDesignerLoaded());
}

// Yes opens the save dialog once. Because the scripted dialog is cancelled, nothing is saved and
// the close is refused without any event.
TEST_F(DesignerHost, YesWhoseSaveDidNotHappenKeepsTheWindow)
{
    set("TVLPromptUserSave", true);
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    changeQuery(f);
    // The save dialog is cancelled: closing now would lose the query.
    files.cancel();
    msg.answer(ui::vbYes);
    f->close();
    EXPECT_EQ(files.asked().size(), 1u);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(IsDesignerLoaded());
}

// When the host does its own saving, Yes raises BeforeQuerySave ahead of the unload events and
// opens no file dialog.
TEST_F(DesignerHost, YesWithTheHostSavingAnnouncesAndCloses)
{
    set("TVLPromptUserSave", true);
    set("TVLOverrideQuerySaveDelete", true);
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    changeQuery(f);
    msg.answer(ui::vbYes);
    f->close();
    EXPECT_EQ(events, QStringList({QStringLiteral("BeforeQuerySave"), kQueryUnload, kUnloaded}));
    EXPECT_FALSE(IsDesignerLoaded());
}

// The host cancels only the first TVLQueryUnload. The next close raises it again and then unloads.
TEST_F(DesignerHost, HostCancelKeepsTheWindowAndTheNextCloseAsksAgain)
{
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    hostCancels = 1;
    f->ui().cmdExit->click();
    EXPECT_EQ(events, QStringList({kQueryUnload}));
    EXPECT_TRUE(IsDesignerLoaded());
    f->ui().cmdExit->click();
    EXPECT_EQ(events, QStringList({kQueryUnload, kQueryUnload, kUnloaded}));
}

// A close that would ask about saving waits while a run or a value search goes on: the close
// box tells the user why, TVLCloseTarvell tells the host, and neither raises an event.
TEST_F(DesignerHost, BusyStatusRefusesTheCloseAndSaysWhy)
{
    // Both run statuses map to one refusal and both value-search statuses to the other.
    const struct {
        const char* status;
        RunOutcome why;
    } cases[] = {
        {"Executing Query", CloseRefusedWhileRunning()},
        {"Please Wait - Stopping Query ..", CloseRefusedWhileRunning()},
        {"Retrieving Values", CloseRefusedWhileRetrievingValues()},
        {"Stopping Value Retrieval ..", CloseRefusedWhileRetrievingValues()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        window::frmDesigner* f = designer() ? designer() : show();
        ASSERT_NE(f, nullptr);
        // The status is set in lower case, so the busy check must not depend on case.
        ASSERT_TRUE(SetStatusText(QString::fromLatin1(c.status).toLower()).isOk());
        f->close();
        ASSERT_EQ(msg.asked().size(), 1u);
        EXPECT_EQ(msg.asked()[0].prompt, c.why.text);
        if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
            tvltest::saveMessageBoxes(msg.asked(), shots,
                                      QStringLiteral("designer-close-refused-%1").arg(int(&c - cases)));
        ctl->TVLCloseTarvell(true);
        EXPECT_EQ(ctl->LastErrorNumber(), c.why.number);
        EXPECT_EQ(ctl->LastErrorSource(), QStringLiteral("TVLCloseTarvell"));
        EXPECT_EQ(ctl->LastErrorDescription(), c.why.text);
        EXPECT_EQ(msg.asked().size(), 1u);  // the host is told, not the user
        EXPECT_TRUE(events.isEmpty());
        EXPECT_TRUE(IsDesignerLoaded());
        // The box is reset for the next case, which reuses the still-loaded designer.
        msg = ui::ScriptedMessageBox();
    }
}

// When saving is not allowed, neither the busy status nor the changed query is looked at.
TEST_F(DesignerHost, SavingNotAllowedClosesWithoutCheckOrQuestion)
{
    set("TVLAllowSaveDeleteQuery", false);
    set("TVLPromptUserSave", true);
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    changeQuery(f);
    ASSERT_TRUE(SetStatusText(QStringLiteral("Executing Query")).isOk());
    f->close();
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(events, QStringList({kQueryUnload, kUnloaded}));
}

TEST_F(DesignerHost, ForcedCloseDuringARunCancelsItAndReleasesAfterTheWait)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    bool cancelled = false;
    // The cancel callback registered here is what the forced close must call.
    run::ActiveWork::begin([&] { cancelled = true; });
    ASSERT_TRUE(SetStatusText(QStringLiteral("Executing Query")).isOk());

    ctl->TVLCloseTarvell(false);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(msg.asked().empty());
    // TVLUnloaded and the releases wait until the active work ends.
    EXPECT_EQ(events, QStringList({kQueryUnload}));
    // The running wait still has its connection and model.
    EXPECT_TRUE(G().gConnection.isSet());
    EXPECT_TRUE(G().rsJoins.isSet());

    run::ActiveWork::end();
    EXPECT_EQ(events, QStringList({kQueryUnload, kUnloaded}));
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_FALSE(G().gConnection.isSet());
}

// The Open Query button asks even with the save prompt off. On No it closes and only then raises
// OpenSavedQuery, after TVLUnloaded.
TEST_F(DesignerHost, OpenQueryButtonAsksWithItsWordingAndRequestsTheOpenAtTheEnd)
{
    set("TVLPromptUserSave", false);
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    changeQuery(f);
    f->ui().TabDesigner->setTabEnabled(3, true);  // as once a table is chosen

    msg.answer(ui::vbCancel);
    f->ui().cmdOpenQuery->click();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, QStringLiteral("You have chosen to Open a Saved Query.\r\nDo you want to save the "
                                                    "current query before Opening the Saved Query ?"));
    EXPECT_FALSE(G().gOpenQueryRequested);
    EXPECT_TRUE(events.isEmpty());

    msg.answer(ui::vbNo);
    f->ui().cmdOpenQuery->click();
    EXPECT_EQ(events, QStringList({kQueryUnload, kUnloaded, QStringLiteral("OpenSavedQuery")}));
    EXPECT_FALSE(IsDesignerLoaded());
}

// A saved query that cannot be opened makes show return null. The reason goes to the host in
// TVLUnloaded, and gQueryLoadError is cleared afterwards.
TEST_F(DesignerHost, SavedQueryThatCannotBeOpenedClosesWithoutQuestionsAfterTellingWhy)
{
    G().gOpenQueryMode = true;
    G().gOpenQueryName = QStringLiteral("/nowhere/Orders.tvl");
    EXPECT_EQ(show(), nullptr);
    EXPECT_FALSE(IsDesignerLoaded());
    const QString message = QStringLiteral("/nowhere/Orders.tvl is not a valid Query.\r\nUnable to Open Query.\r\n"
                                           "\"/nowhere/Orders.tvl\" does not exist.");
    EXPECT_EQ(events, QStringList({QStringLiteral("TVLUnloaded(%1)").arg(message)}));
    // Shown modelessly for a query the host named: the host alone is told, no box waits.
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_TRUE(G().gQueryLoadError.isEmpty());

    // A modal designer tells the user too.
    set("TVLModalForm", true);
    events.clear();
    G().gOpenQueryMode = true;
    G().gOpenQueryName = QStringLiteral("/nowhere/Orders.tvl");
    EXPECT_EQ(show(), nullptr);
    EXPECT_EQ(events, QStringList({QStringLiteral("TVLUnloaded(%1)").arg(message)}));
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, message);
    EXPECT_TRUE(G().gQueryLoadError.isEmpty());
    EXPECT_FALSE(G().gSilentUnload);
}

// When the open dialog is cancelled, no TVLQueryUnload is raised, only TVLUnloaded with empty
// text.
TEST_F(DesignerHost, CancelledOpenDialogClosesWithAnEmptyMessage)
{
    G().gOpenQueryMode = true;
    files.cancel();
    EXPECT_EQ(show(), nullptr);
    EXPECT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(events, QStringList({kUnloaded}));
}

// The alias row added here carries over to the next designer, while the group-by row does not.
TEST_F(DesignerHost, NextDesignerKeepsTheAliasRows)
{
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    RecordsetPtr alias = G().rsAlias();
    ASSERT_TRUE(alias->AddNew().isOk());
    ASSERT_TRUE(alias->SetValue(0, QStringLiteral("SUM(Orders.Freight)")).isOk());
    ASSERT_TRUE(alias->SetValue(1, QStringLiteral("SUMOFFreight")).isOk());
    ASSERT_TRUE(alias->Update().isOk());
    ASSERT_TRUE(G().rsGroupBy()->AddNew().isOk());
    ASSERT_TRUE(G().rsGroupBy()->Update().isOk());
    f->ui().cmdExit->click();
    flushDeletes();

    window::frmDesigner* next = show();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(G().rsAlias()->RecordCount(), 1);
    EXPECT_EQ(G().rsGroupBy()->RecordCount(), 0);
}

TEST_F(DesignerHost, ControlEndClosesWithoutEvents)
{
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    changeQuery(f);
    // Destroying the control unloads the designer without any question or host event, even with
    // the query changed.
    ctl.reset();
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_TRUE(events.isEmpty());
}
