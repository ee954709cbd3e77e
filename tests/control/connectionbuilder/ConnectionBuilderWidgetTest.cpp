// The connection-string builder driven through its controls: a SQLite file opened, made new or
// refused; the SQLite ODBC driver by driver name and by data source name; Test, OK and Cancel;
// values holding ';' and braces; a password that never reaches the string.
#include "control/connectionbuilder/ConnectionBuilder.h"
#include "control/connectionbuilder/frmConnectionBuilder.h"

#include "BuilderFixture.h"
#include "TestSupport.h"
#include "platform/data/Connection.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Services.h"
#include "platform/ui/TextBox.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tvl;
using dialogs::frmConnectionBuilder;

namespace {

// One temporary folder for the whole suite, made on first use and kept until the process ends. The
// ODBC configuration written into it stays on disk for every test.
QTemporaryDir& odbcFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// Rows of Orders through a connection string, or -1 when it does not open.
long countOrders(const QString& connectionString, const QString& user = {}, const QString& password = {})
{
    // A fresh connection per call means the count reflects what the string alone reaches. The
    // result is -1 both for a failed Open and for a failed query, such as on an empty database
    // with no Orders table.
    ConnectionPtr c = Connection::create();
    if (c->Open(connectionString, user, password).failed()) return -1;
    Result<RecordsetPtr> rs = c->ExecuteQuery(QStringLiteral("SELECT COUNT(*) FROM Orders"));
    return rs ? rs.value()->Value(0).toLongLong() : -1;
}

// Registers one driver and one data source once per suite, then makes a new dialog for each test.
// The file dialog service answers from a script for the fixture's whole lifetime.
class Builder : public tvltest::BuilderFixture {
protected:
    static void SetUpTestSuite()
    {
        // The data source names the driver entry TVL SQLite3, which in turn points at the driver
        // library.
        ASSERT_TRUE(tvltest::usePrivateOdbcConfig(
            odbcFolder().path(),
            {{QStringLiteral("TVL SQLite3"), {{QStringLiteral("Driver"), QStringLiteral(TVL_SQLITE_ODBC_DRIVER)}}}},
            {{QStringLiteral("TVL Sample"),
              {{QStringLiteral("Driver"), QStringLiteral("TVL SQLite3")},
               {QStringLiteral("Database"), tvltest::sampleDatabasePath()}}}}));
    }

    // Selects the second kind (ODBC) and the second source option (a driver), then picks the
    // driver whose text matches name.
    void chooseDriver(const QString& name)
    {
        c<ui::OptionButton>("optKind", 1)->click();
        c<ui::OptionButton>("optOdbcSource", 1)->click();
        auto* combo = c<ui::ComboBox>("cmbDriver");
        ASSERT_TRUE(combo->setListIndex(combo->findText(name)).isOk());
    }
    // Fills one grid row with a key and a value. The grid owns the new items, and the tests read
    // shown() straight afterwards to see the string update.
    void setSetting(int row, const QString& key, const QString& value)
    {
        auto* grid = c<QTableWidget>("dgrSettings");
        grid->setItem(row, 0, new QTableWidgetItem(key));
        grid->setItem(row, 1, new QTableWidgetItem(value));
    }

    // The dialog is made here, after SetUpTestSuite, so the sources it lists are the registered
    // ones.
    void SetUp() override { dlg = std::make_unique<frmConnectionBuilder>(); }

    // Declared before the override so the scripted dialog outlives the override that points the
    // service at it; members are destroyed in reverse order.
    ui::ScriptedFileDialog files;
    ui::ServiceOverride<ui::FileDialogService> filesOverride{files};
};

// A new dialog starts on the SQLite file kind with the ODBC frame disabled. It lists exactly the
// one registered data source and driver, and shows no string.
TEST_F(Builder, StartsOnAFileAndOffersTheRegisteredDataSourcesAndDrivers)
{
    EXPECT_TRUE(c<ui::OptionButton>("optKind", 0)->Value());
    EXPECT_TRUE(c<QGroupBox>("fraSqlite")->isEnabled());
    EXPECT_FALSE(c<QGroupBox>("fraOdbc")->isEnabled());
    auto* dsn = c<ui::ComboBox>("cmbDsn");
    ASSERT_EQ(dsn->ListCount(), 1);
    EXPECT_EQ(dsn->List(0), QStringLiteral("TVL Sample"));
    auto* drivers = c<ui::ComboBox>("cmbDriver");
    ASSERT_EQ(drivers->ListCount(), 1);
    EXPECT_EQ(drivers->List(0), QStringLiteral("TVL SQLite3"));
    EXPECT_TRUE(shown().isEmpty());
}

// The open dialog asks for an existing file, and the path goes unbraced after "Data Source=". OK
// returns exactly the shown string, which opens the sample with its 800 orders.
TEST_F(Builder, OpensAnExistingFileTestsItAndGivesItsString)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    files.answer(copy.path);
    press("cmdOpenFile");
    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_TRUE(files.asked()[0].fileMustExist);
    EXPECT_EQ(shown(), QStringLiteral("Provider=SQLite;Data Source=") + copy.path);

    press("cmdTest");
    EXPECT_EQ(outcome(), "The connection succeeded.");
    press("cmdOK");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    ASSERT_TRUE(dlg->built().has_value());
    EXPECT_EQ(dlg->built()->ConnectionString, shown());
    EXPECT_EQ(countOrders(dlg->built()->ConnectionString), 800);
}

// A value holding ';' or braces is wrapped in braces with each '}' doubled. "a;b {c}} d.db"
// therefore becomes "{…a;b {c}}}} d.db}".
TEST_F(Builder, APathWithSemicolonsAndBracesIsBracedAndOpens)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    const QString odd = QDir(copy.dir.path()).filePath(QStringLiteral("a;b {c}} d.db"));
    ASSERT_TRUE(QFile::copy(copy.path, odd));
    c<ui::TextBox>("txtFile")->setText(odd);
    EXPECT_EQ(shown(),
              QStringLiteral("Provider=SQLite;Data Source={%1}").arg(QString(odd).replace(u'}', QStringLiteral("}}"))));
    press("cmdOK");
    ASSERT_TRUE(dlg->built().has_value());
    EXPECT_EQ(countOrders(dlg->built()->ConnectionString), 800);
}

// Three dialogs in turn. Cancel after choosing a new file leaves no file. OK creates the empty
// database. Choosing an existing non-database file as new keeps its bytes, reports it was not
// replaced, and fails Test.
TEST_F(Builder, ANewFileIsMadeOnlyAtOkAndAnExistingOneIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.db"));
    files.answer(fresh);
    press("cmdNewFile");
    // No overwrite prompt is requested, and merely choosing the file creates nothing.
    EXPECT_FALSE(files.asked()[0].overwritePrompt);
    EXPECT_FALSE(QFile::exists(fresh));
    press("cmdCancel");
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->built().has_value());
    EXPECT_FALSE(QFile::exists(fresh)) << "Cancel made a file";

    dlg = std::make_unique<frmConnectionBuilder>();
    files.answer(fresh);
    press("cmdNewFile");
    press("cmdOK");
    ASSERT_TRUE(dlg->built().has_value());
    EXPECT_TRUE(QFile::exists(fresh));
    // -1 because the new database has no Orders table, though Open by itself succeeds.
    EXPECT_EQ(countOrders(dlg->built()->ConnectionString), -1);  // empty, but a database
    ConnectionPtr opened = Connection::create();
    EXPECT_TRUE(opened->Open(dlg->built()->ConnectionString).isOk());

    const QString kept = dir.filePath(QStringLiteral("kept.db"));
    QFile text(kept);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database");
    text.close();
    dlg = std::make_unique<frmConnectionBuilder>();
    files.answer(kept);
    press("cmdNewFile");
    EXPECT_NE(outcome().find("not replaced"), std::string::npos) << outcome();
    press("cmdTest");
    // rfind with position 0 returning 0 means the outcome starts with this text.
    EXPECT_EQ(outcome().rfind("The connection failed:", 0), 0u) << outcome();
    QFile again(kept);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("not a database"));
}

// OK with no file builds nothing and gives the reason. A path to a missing file fails both Test
// and OK, and neither creates the file.
TEST_F(Builder, AMissingFileOrAnEmptyChoiceKeepsTheDialogOpenWithTheReason)
{
    press("cmdOK");
    EXPECT_FALSE(dlg->built().has_value());
    EXPECT_EQ(outcome(), "Choose the database file.");

    QTemporaryDir dir;
    c<ui::TextBox>("txtFile")->setText(dir.filePath(QStringLiteral("missing.db")));
    press("cmdTest");
    EXPECT_EQ(outcome().rfind("The database file does not exist", 0), 0u) << outcome();
    press("cmdOK");
    EXPECT_FALSE(dlg->built().has_value());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.db"))));
}

// With the driver chosen, the database and the extra settings follow the braced driver name as
// key=value pairs. Filling a setting leaves a spare empty row in the grid.
TEST_F(Builder, BuildsADriverStringForTheSqliteOdbcDriverWithOtherSettings)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    // This driver reads no braced values, so its file name holds blanks but no ';'.
    const QString odd = QDir(copy.dir.path()).filePath(QStringLiteral("order book.db"));
    ASSERT_TRUE(QFile::copy(copy.path, odd));
    chooseDriver(QStringLiteral("TVL SQLite3"));
    c<ui::TextBox>("txtDatabase")->setText(odd);
    setSetting(0, QStringLiteral("Timeout"), QStringLiteral("2000"));
    EXPECT_EQ(c<QTableWidget>("dgrSettings")->rowCount(), 2) << "an empty row stays to type into";
    EXPECT_EQ(shown(), QStringLiteral("Driver={TVL SQLite3};Database=%1;Timeout=2000").arg(odd));
    press("cmdTest");
    EXPECT_EQ(outcome(), "The connection succeeded.");
    press("cmdOK");
    ASSERT_TRUE(dlg->built().has_value());
    EXPECT_EQ(countOrders(dlg->built()->ConnectionString), 800);
}

// Choosing the ODBC kind enables the data-source list and leaves the driver list disabled. The
// string is then "DSN=" followed by the chosen name.
TEST_F(Builder, ADataSourceNameIsPickedFromTheRegisteredOnes)
{
    c<ui::OptionButton>("optKind", 1)->click();
    EXPECT_TRUE(c<ui::ComboBox>("cmbDsn")->isEnabled());
    EXPECT_FALSE(c<ui::ComboBox>("cmbDriver")->isEnabled());
    ASSERT_TRUE(c<ui::ComboBox>("cmbDsn")->setListIndex(0).isOk());
    EXPECT_EQ(shown(), QStringLiteral("DSN=TVL Sample"));
    press("cmdTest");
    EXPECT_EQ(outcome(), "The connection succeeded.");
}

// A folder given as the database makes Test report a failure, and Test never fills built().
TEST_F(Builder, TestShowsWhyAConnectionFails)
{
    QTemporaryDir dir;
    chooseDriver(QStringLiteral("TVL SQLite3"));
    c<ui::TextBox>("txtDatabase")->setText(dir.path());  // a folder is no database
    press("cmdTest");
    EXPECT_EQ(outcome().rfind("The connection failed:", 0), 0u) << outcome();
    EXPECT_FALSE(dlg->built().has_value());
}

// The dialog is shown and clicked with the mouse so the real event path runs. The message quotes
// the mistyped path, and the folder must stay empty afterwards.
TEST_F(Builder, TestOfAMistypedDatabaseForTheSqliteOdbcDriverNamesItAndMakesNoFile)
{
    QTemporaryDir dir;
    const QString mistyped = dir.filePath(QStringLiteral("Sampel.db"));
    dlg->show();
    chooseDriver(QStringLiteral("TVL SQLite3"));
    c<ui::TextBox>("txtDatabase")->setText(mistyped);
    QTest::mouseClick(c<ui::CommandButton>("cmdTest"), Qt::LeftButton);
    EXPECT_EQ(outcome().rfind(
                  "The connection failed: The database file \"" + mistyped.toStdString() + "\" does not exist.", 0),
              0u)
        << outcome();
    EXPECT_FALSE(QFile::exists(mistyped));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// After a successful Test, each change clears the outcome label: switching kind, typing into the
// file box, or adding a setting.
TEST_F(Builder, TheOutcomeOfATestGoesWhenTheInputsChange)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    dlg->show();
    // Returns to the file kind and retests the sample path, so each change below starts from a
    // fresh success.
    const auto testedFine = [&] {
        // Clicking the kind already chosen keeps it chosen.
        QTest::mouseClick(c<ui::OptionButton>("optKind", 0), Qt::LeftButton);
        EXPECT_TRUE(c<ui::OptionButton>("optKind", 0)->Value());
        EXPECT_TRUE(c<QGroupBox>("fraSqlite")->isEnabled());
        c<ui::TextBox>("txtFile")->setText(copy.path);
        QTest::mouseClick(c<ui::CommandButton>("cmdTest"), Qt::LeftButton);
        EXPECT_EQ(outcome(), "The connection succeeded.");
        return outcome() == "The connection succeeded.";
    };
    // Another source with nothing chosen, another file typed, a setting added.
    ASSERT_TRUE(testedFine());
    QTest::mouseClick(c<ui::OptionButton>("optKind", 1), Qt::LeftButton);
    ASSERT_TRUE(c<ui::OptionButton>("optKind", 1)->Value());
    EXPECT_EQ(outcome(), "");
    ASSERT_TRUE(testedFine());
    QTest::keyClick(c<ui::TextBox>("txtFile"), Qt::Key_X);
    EXPECT_EQ(outcome(), "");
    ASSERT_TRUE(testedFine());
    setSetting(0, QStringLiteral("Mode"), QStringLiteral("ReadOnly"));
    EXPECT_EQ(outcome(), "");
}

// FILEDSN in the settings empties the shown string and makes OK refuse it by name. PWD is refused
// with a pointer to the Password box instead.
TEST_F(Builder, SettingsThatWouldBeUnsafeOrAmbiguousAreRefusedByName)
{
    chooseDriver(QStringLiteral("TVL SQLite3"));
    c<ui::TextBox>("txtDatabase")->setText(tvltest::sampleDatabasePath());
    setSetting(0, QStringLiteral("FILEDSN"), QStringLiteral("/tmp/x.dsn"));
    EXPECT_TRUE(shown().isEmpty());
    press("cmdOK");
    EXPECT_FALSE(dlg->built().has_value());
    EXPECT_NE(outcome().find("FILEDSN is not accepted"), std::string::npos) << outcome();
    setSetting(0, QStringLiteral("PWD"), QStringLiteral("s3cret"));
    press("cmdOK");
    EXPECT_NE(outcome().find("Password box"), std::string::npos) << outcome();
    EXPECT_FALSE(dlg->built().has_value());
}

// A braced password holding ';' is moved into the masked password box. It is left out of the shown
// and built strings, which still carry UID. built() returns user and password separately, and the
// ConnectionString property equals the built string.
TEST_F(Builder, APasswordInTheStartingStringMovesIntoItsBoxAndNeverIntoTheResult)
{
    dlg->setConnectionString(
        QStringLiteral("Driver={TVL SQLite3};Database=%1;UID=ann;PWD={s3;cret}").arg(tvltest::sampleDatabasePath()));
    EXPECT_TRUE(c<ui::OptionButton>("optOdbcSource", 1)->Value());
    EXPECT_EQ(c<ui::TextBox>("txtPassword")->Text(), QStringLiteral("s3;cret"));
    EXPECT_EQ(c<ui::TextBox>("txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(shown().contains(QLatin1String("s3")));
    press("cmdOK");
    ASSERT_TRUE(dlg->built().has_value());
    EXPECT_EQ(dlg->built()->ConnectionString,
              QStringLiteral("Driver={TVL SQLite3};Database=%1;UID=ann").arg(tvltest::sampleDatabasePath()));
    EXPECT_EQ(dlg->built()->UserName, QStringLiteral("ann"));
    EXPECT_EQ(dlg->built()->Password, QStringLiteral("s3;cret"));
    EXPECT_EQ(dlg->property("ConnectionString").toString(), dlg->built()->ConnectionString);
}

// An unreadable starting string resets the dialog to the file kind with an empty path and says it
// could not be read. After Cancel, ConnectionString still gives the original string.
TEST_F(Builder, AStringItCannotReadStartsEmptyAndSaysSo)
{
    dlg->setConnectionString(QStringLiteral("Provider=Some.Other.Engine;Data Source=x"));
    EXPECT_TRUE(c<ui::OptionButton>("optKind", 0)->Value());
    EXPECT_TRUE(c<ui::TextBox>("txtFile")->Text().isEmpty());
    EXPECT_NE(outcome().find("could not be read"), std::string::npos) << outcome();
    press("cmdCancel");
    EXPECT_EQ(dlg->property("ConnectionString").toString(), QStringLiteral("Provider=Some.Other.Engine;Data Source=x"));
}

// The scripted builder answers PromptConnectionString calls in queue order: the queued answer,
// then the queued cancel, then a cancel once the queue is empty. Every call is recorded with its
// initial string.
TEST(BuilderService, ScriptedAnswersStandInForTheDialog)
{
    dialogs::ScriptedConnectionBuilder scripted;
    dialogs::ConnectionBuilderOverride guard(scripted);
    scripted.answer({QStringLiteral("DSN=x"), QStringLiteral("u"), QStringLiteral("p")});
    scripted.cancel();
    const auto first = dialogs::PromptConnectionString(QStringLiteral("DSN=old"));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->ConnectionString, QStringLiteral("DSN=x"));
    EXPECT_FALSE(dialogs::PromptConnectionString(QStringLiteral("DSN=x")).has_value());
    EXPECT_FALSE(dialogs::PromptConnectionString(QString()).has_value()) << "an empty queue cancels";
    ASSERT_EQ(scripted.asked().size(), 3u);
    EXPECT_EQ(scripted.asked()[0].initial, QStringLiteral("DSN=old"));
}

}  // namespace
