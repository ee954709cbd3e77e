// Saving and deleting queries through the real designer window and the control, with scripted
// file dialogs and message boxes: the archive written, the host's events and the user's messages
// on every path, and what is left alone when a step fails.
#include "tests/designer/window/DesignerFixture.h"
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/window/SqlWindowHelpers.h"

#include "platform/protect/Protect.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "savedquery/format/QueryArchive.h"
#include "tests/support/MessageBoxShots.h"
#include "tests/support/StringPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

using namespace tvl;
using namespace tvl::savedquery;

namespace {

using tvltest::readFile;

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(tvltest::writeFile(path, bytes)) << path.toStdString();
}

class SavedQuery : public tvltest::DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        protect::SetKeyFileLocation(keys.path() + QStringLiteral("/protect.key"));
        using C = control::Tarvellv3;
        QObject::connect(
            ctl.get(), &C::QuerySaved, ctl.get(),
            [this](QString* name, QString* sql) {
                events << QStringLiteral("QuerySaved(%1|%2)").arg(*name, *sql);
                *name = QStringLiteral("changed by the host");
            },
            Qt::DirectConnection);
        QObject::connect(
            ctl.get(), &C::QueryDeleted, ctl.get(),
            [this](QString* name) {
                events << QStringLiteral("QueryDeleted(%1)").arg(*name);
                deletedFileExisted = QFileInfo::exists(*name) || QFileInfo::exists(*name + ".tvl");
            },
            Qt::DirectConnection);
        QObject::connect(
            ctl.get(), &C::BeforeQueryDelete, ctl.get(), [this] { events << QStringLiteral("BeforeQueryDelete"); },
            Qt::DirectConnection);
        stem = dir.path() + QStringLiteral("/Sales");
    }
    void TearDown() override
    {
        DesignerHost::TearDown();
        protect::SetKeyFileLocation(QString());
    }

    // A bound designer with Shippers selected.
    window::frmDesigner* openWithShippers()
    {
        connectBound();
        window::frmDesigner* f = show();
        if (!f) return f;
        tvltest::chooseTables(*f, {QStringLiteral("Shippers")});
        f->ui().TabDesigner->setTab(2);  // the field tab
        f->ui().cmdPMWFieldRightAll->click();
        f->ui().TabDesigner->setTab(3);  // the query tab: the SELECT text is built
        EXPECT_TRUE(f->ui().cmdSaveQuery->isEnabled());
        return f;
    }

    QString selectText() const { return designer()->ui().txtSQL->text(); }
    static QString oneLine(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")); }

    StoredQueryValues savedValues(const QString& archivePath)
    {
        Result<archive::UnpackedFolderPtr> unpacked = UnpackQueryArchive(archivePath);
        EXPECT_TRUE(unpacked.isOk()) << unpacked.status().description().toStdString();
        if (!unpacked) return {};
        const QString name = QFileInfo(QueryStem(archivePath)).fileName();
        RecordsetPtr values =
            OpenMemberRecordset(unpacked.value()->memberPath(name + "rsQueryValues.dat")).valueOr(nullptr);
        EXPECT_TRUE(values);
        return values ? ReadQueryValuesRecord(*values).valueOr({}) : StoredQueryValues{};
    }

    QTemporaryDir dir, keys;
    QString stem;
    bool deletedFileExisted = false;
};

}  // namespace

TEST_F(SavedQuery, SaveButtonWritesTheArchiveThenTellsTheHost)
{
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    files.answer(stem);  // typed without ".tvl"
    f->ui().cmdSaveQuery->click();

    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].kind, ui::FileDialogRequest::Save);
    EXPECT_EQ(files.asked()[0].title, QStringLiteral("Save Query"));
    EXPECT_TRUE(files.asked()[0].overwritePrompt);
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Sales.tvl"});  // no member left beside it
    EXPECT_EQ(events, QStringList{QStringLiteral("QuerySaved(%1|%2)").arg(stem, oneLine(selectText()))});

    DesignerGlobalDeclarations& g = G();
    EXPECT_EQ(g.gSavedSQL, selectText());
    EXPECT_TRUE(g.gQueryPath.isEmpty());
    EXPECT_EQ(g.rsQueryMaster()->State(), adStateClosed);
    ASSERT_TRUE(g.rsQueryValues);
    EXPECT_EQ(g.rsQueryValues->State(), adStateOpen);
    const StoredQueryValues v = savedValues(stem + ".tvl");
    EXPECT_EQ(v.Tables, QStringList{"Shippers"});
    EXPECT_FALSE(v.UnselTables.contains("Shippers"));
    EXPECT_TRUE(v.UnselTables.contains("Orders"));
    EXPECT_TRUE(v.Fields.contains("Shippers.CompanyName"));
    EXPECT_EQ(*v.SQLCom, 0);

    // The stored connection opens the same database; the host's change of the name changed nothing.
    Result<archive::UnpackedFolderPtr> unpacked = UnpackQueryArchive(stem + ".tvl");
    ASSERT_TRUE(unpacked.isOk());
    RecordsetPtr master = OpenMemberRecordset(unpacked.value()->memberPath("Sales.dat")).value();
    EXPECT_TRUE(protect::IsSealed(MasterText(*master, "ConnectionString")));
    EXPECT_EQ(ReadMasterConnection(*master).value().connectionString,
              QStringLiteral("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/changed by the host.tvl"));

    // A close now asks nothing: the query is saved.
    set("TVLPromptUserSave", true);
    f->close();
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_FALSE(IsDesignerLoaded());
}

TEST_F(SavedQuery, NameTypedWithoutExtensionAsksBeforeReplacingTheArchive)
{
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    writeFile(stem + ".tvl", "previous");

    files.answer(stem);
    msg.answer(ui::vbNo);
    f->ui().cmdSaveQuery->click();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, QStringLiteral("%1.tvl already exists.\r\nDo you want to replace it?").arg(stem));
    EXPECT_EQ(readFile(stem + ".tvl"), QByteArray("previous"));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_NE(G().gSavedSQL, selectText());

    files.answer(stem);
    msg.answer(ui::vbYes);
    f->ui().cmdSaveQuery->click();
    EXPECT_EQ(savedValues(stem + ".tvl").Tables, QStringList{"Shippers"});
    EXPECT_EQ(events.size(), 1);

    // Chosen with its ".tvl", the dialog itself asked: no second question.
    files.answer(stem + ".tvl");
    f->ui().cmdSaveQuery->click();
    EXPECT_EQ(msg.asked().size(), 2u);
    EXPECT_EQ(events.size(), 2);
}

TEST_F(SavedQuery, FailedSaveShowsAMessageAndKeepsEverything)
{
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    const QString before = G().gSavedSQL;
    files.answer(dir.path() + "/missing folder/Sales.tvl");
    f->ui().cmdSaveQuery->click();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_TRUE(msg.asked()[0].prompt.startsWith(
        QStringLiteral("The Query could not be saved as %1/missing folder/Sales.tvl.").arg(dir.path())))
        << msg.asked()[0].prompt.toStdString();
    EXPECT_EQ(msg.asked()[0].style, ui::vbExclamation);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(G().gSavedSQL, before);
    EXPECT_TRUE(G().gQueryPath.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

// A save that finds no room, in the query's own folder or in the temporary folder where it makes
// its work files, is 61 with the reason to the host (TVLSaveQuery without the dialog, which shows
// nothing) and the same reason to the user (Save Query): the folder that is full and the system's
// words. The query's previous file stays, and nothing else is left where it was to go.
TEST_F(SavedQuery, ASaveWithNoRoomSaysTheDiskIsFullAndKeepsThePreviousFile)
{
    const tvltest::FullDisk full(dir.path() + QStringLiteral("/full"), {{QStringLiteral("Sales.tvl"), "previous"}});
    if (!full.isMade()) GTEST_SKIP() << full.whyNot().toStdString();
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    const QString onFullDisk = full.path() + QStringLiteral("/Sales");
    const struct {
        const char* where;
        QString stem;
        QString temporaryFolder;  // "" for the process's own
        QString told;             // what the description says of the folder
    } cases[] = {
        {"the query's folder is full", onFullDisk, QString(),
         QStringLiteral("There is no room for \"Sales.tvl\" in %1 (No space left on device).").arg(full.path())},
        {"the temporary folder is full", stem, full.path(),
         QStringLiteral("There is no room for the save's work files in %1 (No space left on device).")
             .arg(full.path())},
    };
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList onDisk = QDir(full.path()).entryList(all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::optional<tvltest::ScopedVariable> temporary;
        if (!c.temporaryFolder.isEmpty()) temporary.emplace("TMPDIR", c.temporaryFolder);
        const QString told = QStringLiteral("The Query could not be saved as %1.tvl.\r\n%2").arg(c.stem, c.told);

        const size_t boxes = msg.asked().size();
        QMetaObject::invokeMethod(ctl.get(), "TVLSaveQuery", Q_ARG(bool, false), Q_ARG(QString, c.stem));
        EXPECT_EQ(ctl->property("LastErrorNumber").toLongLong(), 61);
        EXPECT_EQ(ctl->property("LastErrorSource").toString(), QStringLiteral("TVLSaveQuery"));
        EXPECT_EQ(ctl->property("LastErrorDescription").toString(), told);
        EXPECT_EQ(msg.asked().size(), boxes);

        files.answer(c.stem + QStringLiteral(".tvl"));  // the dialog asked about replacing it
        QTest::mouseClick(f->ui().cmdSaveQuery, Qt::LeftButton);
        ASSERT_EQ(msg.asked().size(), boxes + 1);
        EXPECT_EQ(msg.asked().back().prompt, told);
        EXPECT_EQ(msg.asked().back().style, ui::vbExclamation);
        if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
            tvltest::saveMessageBoxes({msg.asked().back()}, shots,
                                      c.temporaryFolder.isEmpty()
                                          ? QStringLiteral("savedquery-no-room-query-folder")
                                          : QStringLiteral("savedquery-no-room-temporary-folder"));

        EXPECT_TRUE(events.isEmpty());
        EXPECT_EQ(readFile(onFullDisk + QStringLiteral(".tvl")), QByteArray("previous"));
        EXPECT_EQ(QDir(full.path()).entryList(all), onDisk);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // With room again, the same save writes the query.
    ctl->TVLSaveQuery(false, stem);
    EXPECT_EQ(ctl->property("LastErrorNumber").toLongLong(), 0);
    EXPECT_TRUE(IsSavedQueryFile(stem + QStringLiteral(".tvl")));
}

TEST_F(SavedQuery, CloseCheckYesSavesOrKeepsTheWindow)
{
    set("TVLPromptUserSave", true);
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);

    // Yes, then the save fails: the message, and the designer stays open.
    msg.answer(ui::vbYes);
    files.answer(dir.path() + "/missing folder/Sales");
    f->close();
    EXPECT_EQ(msg.asked().size(), 2u);  // the question and the failure
    EXPECT_TRUE(events.isEmpty());
    ASSERT_TRUE(IsDesignerLoaded());

    // Yes, then the save dialog is cancelled: stays open, nothing written.
    msg.answer(ui::vbYes);
    files.cancel();
    f->close();
    EXPECT_TRUE(events.isEmpty());
    ASSERT_TRUE(IsDesignerLoaded());

    // Yes and saved: the archive stands before the host hears of the close.
    msg.answer(ui::vbYes);
    files.answer(stem + ".tvl");
    f->close();
    EXPECT_EQ(events, (QStringList{QStringLiteral("QuerySaved(%1|%2)").arg(stem, oneLine(G().gSavedSQL)),
                                   QStringLiteral("TVLQueryUnload(False)"), QStringLiteral("TVLUnloaded()")}));
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_TRUE(IsSavedQueryFile(stem + ".tvl"));
}

// With the demonstration's caption: a save puts the query's name in the title, the close
// question names the query, and Yes saves it back to its file without asking where.
TEST_F(SavedQuery, ASavedQueryIsNamedAndTheCloseSavesItBackToItsFile)
{
    const QString caption = QStringLiteral(" Tarvell v3.0  [New Query - Bound]");
    set("TVLRunTimeControlCaption", caption);
    set("TVLPromptUserSave", true);
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), caption);

    files.answer(stem);
    QTest::mouseClick(f->ui().cmdSaveQuery, Qt::LeftButton);
    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].fileName, QString());  // a new query has no name to offer
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sales - Tarvell v3.0  [New Query - Bound]"));

    // A change, then the close: the question names the query, Yes saves it where it was saved.
    f->ui().TabDesigner->setTab(2);
    ASSERT_TRUE(tvltest::pick(f->ui().lstPMWFieldTo, QStringLiteral("Shippers.Phone")));
    QTest::mouseClick(f->ui().cmdPMWFieldLeft, Qt::LeftButton);
    f->ui().TabDesigner->setTab(3);
    const QString changed = selectText();
    ASSERT_NE(changed, G().gSavedSQL);
    events.clear();
    msg.answer(ui::vbYes);
    f->close();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt,
              QStringLiteral("You have chosen to close Sales.\r\nDo you want to Save the Query before closing ?"));
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Sales - Tarvell v3.0  [New Query - Bound]"));
    if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
        tvltest::saveMessageBoxes(msg.asked(), shots, QStringLiteral("savedquery-close-question"));
    EXPECT_EQ(files.asked().size(), 1u);  // no dialog
    EXPECT_EQ(events, (QStringList{QStringLiteral("QuerySaved(%1|%2)").arg(stem, oneLine(changed)),
                                   QStringLiteral("TVLQueryUnload(False)"), QStringLiteral("TVLUnloaded()")}));
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_FALSE(savedValues(stem + ".tvl").SelFields.contains(QStringLiteral("Shippers.Phone")));
}

// A query opened from its file is named in the title; the Save button offers its file, and Yes
// to the close question saves back to it.
TEST_F(SavedQuery, AReopenedQueryIsNamedAndSavedBackToItsFile)
{
    set("TVLRunTimeControlCaption", QStringLiteral("Designer"));
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    ctl->TVLSaveQuery(false, stem);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sales - Designer"));  // the host's save names it too
    set("TVLPromptUserSave", false);
    f->ui().cmdExit->click();
    ASSERT_FALSE(IsDesignerLoaded());
    flushDeletes();

    const QString caption = QStringLiteral(" Tarvell v3.0  [Open Query]");
    set("TVLRunTimeControlCaption", caption);
    set("TVLPromptUserSave", true);
    ASSERT_TRUE(G().gMakeConnection->tryOpenQuery(stem + ".tvl", QString()).isOk());
    f = show();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sales - Tarvell v3.0  [Open Query]"));

    files.cancel();
    QTest::mouseClick(f->ui().cmdSaveQuery, Qt::LeftButton);
    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].fileName, stem + ".tvl");

    // A criterion changes the query.
    ASSERT_TRUE(tvltest::PanelUser(f->ui()).criterion(QStringLiteral("CompanyName"), QStringLiteral("="),
                                                      QStringLiteral("Speedy Express")));
    const QString changed = selectText();
    ASSERT_NE(changed, G().gSavedSQL);
    events.clear();
    msg.answer(ui::vbYes);
    f->close();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_TRUE(msg.asked()[0].prompt.startsWith(QStringLiteral("You have chosen to close Sales.\r\n")))
        << msg.asked()[0].prompt.toStdString();
    EXPECT_EQ(files.asked().size(), 1u);  // saved back without a dialog
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events[0], QStringLiteral("QuerySaved(%1|%2)").arg(stem, oneLine(changed)));
    EXPECT_FALSE(IsDesignerLoaded());
    // The file holds the changed query.
    flushDeletes();
    ASSERT_TRUE(G().gMakeConnection->tryOpenQuery(stem + ".tvl", QString()).isOk());
    f = show();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(selectText(), changed);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Sales.tvl"});
}

TEST_F(SavedQuery, CloseCheckNoClosesWithoutSaving)
{
    set("TVLPromptUserSave", true);
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    msg.answer(ui::vbNo);
    f->close();
    EXPECT_TRUE(files.asked().empty());
    EXPECT_EQ(events, (QStringList{QStringLiteral("TVLQueryUnload(False)"), QStringLiteral("TVLUnloaded()")}));
}

TEST_F(SavedQuery, HostOverrideTakesTheButtonsButNotTheMethods)
{
    set("TVLOverrideQuerySaveDelete", true);
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    f->ui().cmdSaveQuery->click();
    f->ui().cmdDeleteQuery->click();
    EXPECT_TRUE(files.asked().empty());
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(events, (QStringList{"BeforeQuerySave", "BeforeQueryDelete"}));

    events.clear();
    ctl->TVLSaveQuery(false, stem + ".tvl");
    EXPECT_EQ(events, QStringList{QStringLiteral("QuerySaved(%1|%2)").arg(stem, oneLine(selectText()))});
    ctl->TVLDeleteQuery(stem);
    EXPECT_FALSE(QFileInfo::exists(stem + ".tvl"));
}

TEST_F(SavedQuery, HostSaveTakesTheNameAndTheChosenStatement)
{
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    f->ui().optSQLCom[1]->setValue(true);  // UPDATE
    const QString update = f->ui().txtSQLUpdate->text();
    ASSERT_FALSE(update.isEmpty());

    struct Case {
        QString name;
        QString archive;
        QString stem;
    };
    const std::vector<Case> cases = {
        {stem + ".tvl", stem + ".tvl", stem},
        {stem + "2", stem + "2.tvl", stem + "2"},
        {stem + ".TVL", stem + ".TVL.tvl", stem + ".TVL"},
    };
    for (const Case& c : cases) {
        events.clear();
        ctl->TVLSaveQuery(false, c.name);
        EXPECT_TRUE(IsSavedQueryFile(c.archive)) << c.name.toStdString();
        EXPECT_EQ(events, QStringList{QStringLiteral("QuerySaved(%1|%2)").arg(c.stem, oneLine(update))});
        EXPECT_EQ(*savedValues(c.archive).SQLCom, 1);
    }
    EXPECT_TRUE(files.asked().empty());
    EXPECT_EQ(G().gSavedSQL, selectText());  // the SELECT text, whatever kind is chosen

    events.clear();
    ctl->TVLSaveQuery(false, QString());  // no name: nothing to save, nothing to tell
    ctl->TVLSaveQuery(false, QStringLiteral(".tvl"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SavedQuery, DeleteButtonConfirmsRemovesThenTellsTheHost)
{
    set("TVLRunTimeControlCaption", QStringLiteral("Designer"));
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    ctl->TVLSaveQuery(false, stem);
    events.clear();

    files.answer(stem + ".tvl");
    msg.answer(ui::vbNo);
    f->ui().cmdDeleteQuery->click();
    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].kind, ui::FileDialogRequest::Open);
    EXPECT_EQ(files.asked()[0].title, QStringLiteral("Delete Query"));
    EXPECT_TRUE(files.asked()[0].fileMustExist);
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, QStringLiteral("Please confirm that you wish to delete Query: %1.tvl").arg(stem));
    EXPECT_EQ(msg.asked()[0].style, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Designer"));
    EXPECT_TRUE(QFileInfo::exists(stem + ".tvl"));
    EXPECT_TRUE(events.isEmpty());

    files.answer(stem + ".tvl");
    msg.answer(ui::vbYes);
    f->ui().cmdDeleteQuery->click();
    EXPECT_FALSE(QFileInfo::exists(stem + ".tvl"));
    EXPECT_EQ(events, QStringList{QStringLiteral("QueryDeleted(%1.tvl)").arg(stem)});
    EXPECT_FALSE(deletedFileExisted);
    EXPECT_TRUE(G().gQueryPath.isEmpty());
    // It was the query on display: the user is told so.
    ASSERT_EQ(msg.asked().size(), 3u);
    EXPECT_TRUE(msg.asked()[2].prompt.startsWith(QStringLiteral("The Query %1.tvl has been deleted.").arg(stem)));

    files.cancel();
    f->ui().cmdDeleteQuery->click();
    EXPECT_EQ(msg.asked().size(), 3u);
    EXPECT_EQ(events.size(), 1);
}

TEST_F(SavedQuery, DeleteButtonDeletesADamagedQueryAfterAskingAndRefusesOtherFilesBeforeAsking)
{
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    // A query file that cannot be read: asked about, then deleted.
    const QString damaged = dir.path() + "/damaged.tvl";
    writeFile(damaged, "my notes");
    files.answer(damaged);
    msg.answer(ui::vbYes);
    f->ui().cmdDeleteQuery->click();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, QStringLiteral("Please confirm that you wish to delete Query: %1").arg(damaged));
    EXPECT_FALSE(QFileInfo::exists(damaged));
    EXPECT_EQ(events, QStringList{QStringLiteral("QueryDeleted(%1)").arg(damaged)});

    // A file of another kind: refused before anything is asked.
    events.clear();
    const QString other = dir.path() + "/notes.txt";
    writeFile(other, "my notes");
    files.answer(other);
    f->ui().cmdDeleteQuery->click();
    ASSERT_EQ(msg.asked().size(), 2u);
    EXPECT_EQ(msg.asked()[1].prompt,
              QStringLiteral("The Query %1 could not be deleted.\r\nOnly a saved query file (.tvl) "
                             "can be deleted.")
                  .arg(other));
    EXPECT_EQ(msg.asked()[1].style, ui::vbExclamation);
    EXPECT_EQ(readFile(other), QByteArray("my notes"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SavedQuery, HostDeleteRemovesSavedQueryFilesAndTellsWhatItCannot)
{
    // Works without a designer; the bridge comes with the first show.
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    ctl->TVLSaveQuery(false, stem);
    ctl->TVLSaveQuery(false, stem + "2");
    f->ui().cmdExit->click();
    ASSERT_FALSE(IsDesignerLoaded());
    events.clear();

    ctl->TVLDeleteQuery(stem + ".tvl");
    EXPECT_FALSE(QFileInfo::exists(stem + ".tvl"));
    ctl->TVLDeleteQuery(stem + "2");
    EXPECT_FALSE(QFileInfo::exists(stem + "2.tvl"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("QueryDeleted(%1)").arg(stem),
                                   QStringLiteral("QueryDeleted(%1)").arg(stem + "2")}));

    // A damaged query goes like any other; a name with no file behind it leaves nothing to
    // delete. Both are told, and the error properties stay clear.
    events.clear();
    writeFile(dir.path() + "/Notes.tvl", "my notes");
    ctl->TVLSaveQuery(false, stem);  // no designer: not saved
    ASSERT_FALSE(QFileInfo::exists(stem + ".tvl"));
    for (const char* name : {"/Notes.tvl", "/Missing"}) {
        ctl->TVLDeleteQuery(dir.path() + name);
        EXPECT_EQ(ctl->property("LastErrorNumber").toLongLong(), 0) << name;
        EXPECT_TRUE(ctl->property("LastErrorDescription").toString().isEmpty()) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/Notes.tvl"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("QueryDeleted(%1/Notes)").arg(dir.path()),
                                   QStringLiteral("QueryDeleted(%1/Missing)").arg(dir.path())}));

    // A folder and a link are not removed and not told as deleted: the host reads why.
    events.clear();
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/Folder.tvl"));
    writeFile(dir.path() + "/target.txt", "kept");
    ASSERT_TRUE(QFile::link(dir.path() + "/target.txt", dir.path() + "/Link.tvl"));
    for (const char* name : {"/Folder", "/Link"}) {
        ctl->TVLDeleteQuery(dir.path() + name);
        EXPECT_NE(ctl->property("LastErrorNumber").toLongLong(), 0) << name;
        EXPECT_EQ(ctl->property("LastErrorSource").toString(), QStringLiteral("DeleteQuery"));
        EXPECT_EQ(ctl->property("LastErrorDescription").toString(),
                  QStringLiteral("The Query %1%2.tvl could not be deleted: Only a saved query file (.tvl) can be "
                                 "deleted.")
                      .arg(dir.path(), QLatin1String(name)));
    }
    ctl->TVLDeleteQuery(QStringLiteral(".tvl"));  // no name: nothing done, the last failure cleared
    EXPECT_EQ(ctl->property("LastErrorNumber").toLongLong(), 0);
    EXPECT_TRUE(QFileInfo(dir.path() + "/Folder.tvl").isDir());
    EXPECT_TRUE(QFileInfo(dir.path() + "/Link.tvl").isSymLink());
    EXPECT_EQ(readFile(dir.path() + "/target.txt"), QByteArray("kept"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SavedQuery, RemovedTablesAreSavedUnderTheirKeys)
{
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    ui.TabDesigner->setTab(0);
    tvltest::chooseTables(*f, {QStringLiteral("Orders")});
    ASSERT_TRUE(tvltest::pick(ui.lstPMWTableTo, QStringLiteral("Orders")));
    ui.cmdPMWTableLeft->click();
    ASSERT_EQ(G().gRemovedTables()->Count(), 1);
    EXPECT_EQ(G().gRemovedTables()->KeyAt(1), QStringLiteral("Orders"));  // the item is its own key
    ctl->TVLSaveQuery(false, stem);
    EXPECT_EQ(savedValues(stem + ".tvl").RemoveTables, QStringList{"Orders"});
}

// The message boxes the store shows, as the real box draws them, into TVL_SCREENSHOT_DIR
// (skipped without it): a look at how the texts fit.
TEST_F(SavedQuery, ScreenshotOfTheMessages)
{
    const QString shots = qEnvironmentVariable("TVL_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    window::frmDesigner* f = openWithShippers();
    ASSERT_NE(f, nullptr);
    writeFile(stem + ".tvl", "previous");
    writeFile(dir.path() + "/notes.txt", "my notes");
    files.answer(stem);                                      // the overwrite question
    files.answer(dir.path() + "/missing folder/Sales.tvl");  // a failed save
    files.answer(dir.path() + "/notes.txt");                 // a refused deletion
    files.answer(stem + ".tvl");                             // the confirmation
    msg.answer(ui::vbNo);
    msg.answer(ui::vbOK);
    msg.answer(ui::vbOK);
    msg.answer(ui::vbNo);
    f->ui().cmdSaveQuery->click();
    f->ui().cmdSaveQuery->click();
    f->ui().cmdDeleteQuery->click();
    f->ui().cmdDeleteQuery->click();
    const std::vector<ui::MessageBoxRequest> asked = msg.asked();
    ASSERT_EQ(asked.size(), 4u);

    ui::RealMessageBox real;
    for (size_t i = 0; i < asked.size(); ++i) {
        QTimer::singleShot(0, [&, i] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            box->grab().save(QStringLiteral("%1/savedquery-message-%2.png").arg(shots).arg(i + 1));
            box->close();
        });
        (void)real.show(asked[i]);
    }
}
