// The connection properties dialog in a real window: its design-time values, the numeric guards,
// the Connect step on Connect and on leaving tab 0, the locked join types box, OK on a real control
// and the connection-string builder the library makes by name.
#include "DemoFixture.h"
#include "demo/DropDownComboBox.h"
#include "demo/frmNewQuery.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"

#include <QLineEdit>
#include <QTest>

using namespace tvl;
using namespace tvl::demo;
using tvltest::DemoHost;

namespace {

// Each test gets a fresh host window from openHost and a shown frmNewQuery built on the shared
// connection settings and the host's control, so the tests read context.connection and the
// control's properties to see what the dialog stored.
class NewQueryDialog : public DemoHost {
protected:
    void SetUp() override
    {
        DemoHost::SetUp();
        host = openHost();
        ASSERT_TRUE(host->hasControl());
        // The factory from the library is what Build uses to make the connection-string builder by
        // name; the last test relies on it.
        dialog = std::make_unique<frmNewQuery>(context.connection, host->TVLv3Example(), context.settings.InstallFolder,
                                               library->factory(), host.get());
        // Shown, so setFocus, key clicks and tab changes reach the boxes as they would for a user.
        dialog->show();
    }
    void TearDown() override
    {
        // The dialog is destroyed before the host window it was built with.
        dialog.reset();
        host.reset();
    }
    // Selecting all first makes the typed keys replace the whole text, so each character passes
    // through the box's key handling one by one, unlike setText.
    static void type(ui::TextBox* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    std::unique_ptr<frmDemo> host;
    std::unique_ptr<frmNewQuery> dialog;
};

TEST_F(NewQueryDialog, OpensOnTabZeroWithItsDesignTimeValues)
{
    frmNewQuery& d = *dialog;
    EXPECT_EQ(d.windowTitle(), QStringLiteral(" Database Connection Properties"));
    EXPECT_EQ(d.stbTVLDemo->Tab(), 0);
    EXPECT_EQ(d.stbTVLDemo->TabCaption(0), QStringLiteral("Database Connection"));
    EXPECT_EQ(d.stbTVLDemo->TabCaption(1), QStringLiteral("Database Properties"));
    EXPECT_EQ(d.txtConnectionString->text(), SampleConnectionString(context.settings.InstallFolder));
    EXPECT_EQ(d.txtConnectionTimeout->Text(), QStringLiteral("60"));
    EXPECT_EQ(d.txtCommandTimeout->Text(), QStringLiteral("60"));
    EXPECT_EQ(d.cmbTableTypes->Text(), QStringLiteral("Both"));
    EXPECT_EQ(d.chkSysTables->Value(), ui::vbChecked);
    EXPECT_EQ(d.cmbTableQual->Text(), QStringLiteral("Schema Only"));
    EXPECT_TRUE(d.txtMaxRecords->Text().isEmpty());
    EXPECT_EQ(d.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.cmdConnect->toolTip(), QStringLiteral("Connect"));
    const QStringList properties = {"mm/dd/yyyy h:mm:ss am/pm", "'", "%", "[", "]"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d.txtProperties[size_t(i)]->Text(), properties[i]);
    EXPECT_EQ(d.cmbJoinTypes->Text(), QStringLiteral("1 - jtInnerAndOuterJoin"));
    EXPECT_TRUE(d.cmbJoinTypes->Locked());
}

TEST_F(NewQueryDialog, TheGuardsKeepTheNumberBoxesNumbers)
{
    frmNewQuery& d = *dialog;
    // "x" typed over the selected "60" is no number, so the guard puts "0" in its place.
    type(d.txtConnectionTimeout, QStringLiteral("x"));
    EXPECT_EQ(d.txtConnectionTimeout->Text(), QStringLiteral("0"));
    d.txtCommandTimeout->setFocus();
    d.txtCommandTimeout->selectAll();
    QTest::keyClick(d.txtCommandTimeout, Qt::Key_Delete);  // emptied: "0" at once
    EXPECT_EQ(d.txtCommandTimeout->Text(), QStringLiteral("0"));
    d.txtConnectionTimeout->setText(QStringLiteral("123456789012"));  // too big for 32 bits
    EXPECT_EQ(d.txtConnectionTimeout->Text(), QStringLiteral("0"));
    // A decimal passes the guard unchanged; it becomes a whole number only when stored on Connect.
    d.txtConnectionTimeout->setText(QStringLiteral("12.5"));
    EXPECT_EQ(d.txtConnectionTimeout->Text(), QStringLiteral("12.5"));

    // Unlike the timeouts, the max-records box is left empty, not "0", when the input is no
    // number.
    type(d.txtMaxRecords, QStringLiteral("ab"));
    EXPECT_TRUE(d.txtMaxRecords->Text().isEmpty());
    type(d.txtMaxRecords, QStringLiteral("250"));
    EXPECT_EQ(d.txtMaxRecords->Text(), QStringLiteral("250"));

    d.cmdConnect_Click();
    EXPECT_EQ(context.connection.gConnectTimeout, 12);  // 12.5: the half goes to the even neighbour
    EXPECT_EQ(context.connection.gCommandTimeout, 0);
    EXPECT_EQ(context.connection.gMaxRecords, 250);
}

TEST_F(NewQueryDialog, ConnectAndLeavingTabZeroStoreTheSettingsAndGoingBackStoresNothing)
{
    frmNewQuery& d = *dialog;
    // Stored with its CR LF pairs taken out: "Provider=SQLite;\r\nData Source=/tmp/x.db\r\n"
    // becomes "Provider=SQLite;Data Source=/tmp/x.db".
    d.txtConnectionString->setText(QStringLiteral("Provider=SQLite;\r\nData Source=/tmp/x.db\r\n"));
    d.txtUserID->setText(QStringLiteral("ann"));
    d.txtPassword->setText(QStringLiteral("pw"));
    d.txtSchema->setText(QStringLiteral("main"));
    (void)d.cmbTableTypes->setText(QStringLiteral("tables"));  // not an item: left as it was
    d.chkSysTables->setValue(ui::vbUnchecked);

    // Choosing the other tab as a user does.
    ASSERT_TRUE(tvltest::tabIn(&d, "stbTVLDemo", 1));
    // A reference, so the checks after the later steps see what those steps stored.
    const GlobalVar& g = context.connection;
    EXPECT_EQ(g.gConnectionString, QStringLiteral("Provider=SQLite;Data Source=/tmp/x.db"));
    EXPECT_EQ(g.gConnectTimeout, 60);
    EXPECT_EQ(g.gCommandTimeout, 60);
    // The table types box, still "Both" because setText was refused, is stored as 0, and "Schema
    // Only" as 1.
    EXPECT_EQ(g.gTableTypes, 0);
    EXPECT_EQ(g.gTableQualifier, 1);
    EXPECT_FALSE(g.gRemoveSystemTables);
    EXPECT_EQ(g.gUserName, QStringLiteral("ann"));
    EXPECT_EQ(g.gPassword, QStringLiteral("pw"));
    EXPECT_EQ(g.gTableSchema, QStringLiteral("main"));

    // Back on tab 0 with a change: nothing stored until tab 0 is left or Connect pressed.
    ASSERT_TRUE(tvltest::tabIn(&d, "stbTVLDemo", 0));
    // Only the box changes here; gUserName keeps "ann" until Connect.
    d.txtUserID->setText(QStringLiteral("bob"));
    EXPECT_EQ(g.gUserName, QStringLiteral("ann"));
    // A real click on Connect stores the settings and then moves the strip to tab 1.
    QTest::mouseClick(d.cmdConnect, Qt::LeftButton);
    EXPECT_EQ(g.gUserName, QStringLiteral("bob"));
    EXPECT_EQ(d.stbTVLDemo->Tab(), 1);
}

TEST_F(NewQueryDialog, OkWritesTheSixPropertiesOfTheControlAndTheCloseBoxNone)
{
    frmNewQuery& d = *dialog;
    QWidget* control = host->TVLv3Example();
    // The design value differs from the dialog's first box, so finding the dialog's value after OK
    // shows that OK writes every box, even one left untouched.
    EXPECT_EQ(control->property("TVLDateFormat").toString(), QStringLiteral("dd/mm/yyyy h:mm:ss am/pm"));  // the design

    // An emptied delimiter box is written as an empty property, not skipped.
    d.txtProperties[1]->setText(QString());
    d.txtProperties[3]->setText(QStringLiteral("\""));
    d.txtProperties[4]->setText(QStringLiteral("\""));
    // The join types box opens for a choice and is locked again after it.
    d.cmbJoinTypes->showPopup();
    // Unlocked only while its popup is open, so a choice can be made there.
    EXPECT_FALSE(d.cmbJoinTypes->Locked());
    ASSERT_TRUE(tvltest::pickIn(&d, "cmbJoinTypes", QStringLiteral("2 - jtInnerJoinOnly")));
    d.cmbJoinTypes->hidePopup();
    EXPECT_TRUE(d.cmbJoinTypes->Locked());
    EXPECT_EQ(d.cmbJoinTypes->Text(), QStringLiteral("2 - jtInnerJoinOnly"));

    d.cmdConnect_Click();
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // OK accepts and hides the dialog.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(control->property("TVLDateFormat").toString(), QStringLiteral("mm/dd/yyyy h:mm:ss am/pm"));
    EXPECT_EQ(control->property("TVLDateDelimeter").toString(), QString());
    EXPECT_EQ(control->property("TVLLikeOperator").toString(), QStringLiteral("%"));
    EXPECT_EQ(control->property("TVLLeftFieldorTableSpaceChr").toString(), QStringLiteral("\""));
    EXPECT_EQ(control->property("TVLRightFieldorTableSpaceChr").toString(), QStringLiteral("\""));
    // The chosen item "2 - jtInnerJoinOnly" is written as the number 2.
    EXPECT_EQ(control->property("TVLJoinTypesSupported").toInt(), 2);

    // A new opening starts from the design-time values; closing it by its close box sets nothing.
    frmNewQuery again(context.connection, control, context.settings.InstallFolder, nullptr, host.get());
    again.show();
    // The second opening shows "[" again, not the "\"" the first one wrote.
    EXPECT_EQ(again.txtProperties[3]->Text(), QStringLiteral("["));
    again.txtProperties[0]->setText(QStringLiteral("yyyy"));
    // Closing by the close box writes nothing, so the changed first box never reaches the control.
    again.close();
    EXPECT_EQ(control->property("TVLDateFormat").toString(), QStringLiteral("mm/dd/yyyy h:mm:ss am/pm"));
}

TEST_F(NewQueryDialog, BuildTakesTheStringAndCredentialsOfTheLibrarysBuilder)
{
    frmNewQuery& d = *dialog;

    // Cancelled: the box keeps its text.
    const QString before = d.txtConnectionString->text();
    tvltest::ModalScript cancel;
    cancel.on(
        tvltest::named(QStringLiteral("frmConnectionBuilder")), [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); },
        QStringLiteral("the builder"));
    // The click runs the builder's modal loop inside it, so run returns only once the builder has
    // closed; no failures means it came and was answered.
    cancel.run([&] { QTest::mouseClick(d.cmdBuild, Qt::LeftButton); });
    EXPECT_EQ(cancel.failures(), QStringList());
    EXPECT_EQ(d.txtConnectionString->text(), before);

    // Completed: the built string, and the user and password beside it.
    QString started;
    tvltest::ModalScript build;
    build.on(
        tvltest::named(QStringLiteral("frmConnectionBuilder")),
        [&](QWidget* w) {
            // What the builder was opened with, checked below against the box's string without its
            // CR LF pairs.
            started = w->property("ConnectionString").toString();
            // A string with user and password in it; the dialog must take them out of the string
            // and put them in their own boxes.
            w->setProperty("ConnectionString", QStringLiteral("DSN=Sales;UID=ann;PWD=s3cret"));
            // A failed ASSERT here ends only this act; the builder would then stay open until the
            // script's step time runs out and it is closed as an unanswered window.
            ASSERT_TRUE(tvltest::clickIn(w, "cmdOK"));
        },
        QStringLiteral("the builder"));
    build.run([&] { QTest::mouseClick(d.cmdBuild, Qt::LeftButton); });
    EXPECT_EQ(build.failures(), QStringList());
    EXPECT_EQ(started, RemoveCrLfPairs(before));  // the builder starts from the box's string
    EXPECT_TRUE(d.txtConnectionString->text().startsWith(QStringLiteral("DSN=Sales")))
        << d.txtConnectionString->text().toStdString();
    // The password is taken out of the stored string and appears only in txtPassword.
    EXPECT_FALSE(d.txtConnectionString->text().contains(QStringLiteral("s3cret")));
    EXPECT_EQ(d.txtUserID->Text(), QStringLiteral("ann"));
    EXPECT_EQ(d.txtPassword->Text(), QStringLiteral("s3cret"));
}

}  // namespace
