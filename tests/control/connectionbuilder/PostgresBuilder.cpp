// The connection-string builder against PostgreSQL through its ODBC driver, on the throw-away
// server of the tvl_postgres test fixture: a driver string and a data source name, Test with the
// right and a wrong password, and no password in what the builder gives back.
#include "control/connectionbuilder/frmConnectionBuilder.h"

#include "BuilderFixture.h"
#include "PostgresDatabase.h"
#include "TestSupport.h"
#include "platform/data/Connection.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLabel>
#include <QTableWidget>

using namespace tvl;
using dialogs::frmConnectionBuilder;

namespace {

// Drives the connection-string builder dialog against a PostgreSQL server reached through an ODBC
// driver, filling its controls as a user does. SetUp loads the server's settings into pg, and it
// creates the dialog only when the server check neither skipped nor fatally failed the test. Each
// test then sets boxes and grid rows through c<>, presses Test and reads outcome(), then presses
// OK and reads built(). Where a test opens its own Connection, it passes built()'s string with the
// separate user name and password to show that this pair reaches the server.
class PostgresBuilder : public tvltest::BuilderFixture {
protected:
    void SetUp() override
    {
        pg = tvltest::usePostgresOverOdbc(QStringLiteral(TVL_PG_STATE_DIR), QStringLiteral(TVL_PG_ODBC_DRIVER));
        tvltest::requirePostgres(pg);
        // requirePostgres may skip the test or fail it fatally, and returning here leaves dlg
        // unset, so no dialog is made without a usable server.
        if (IsSkipped() || HasFatalFailure()) return;
        dlg = std::make_unique<frmConnectionBuilder>();
    }

    // Sets the user box to the fixture's login and the password box to the given text, so one test
    // can try a wrong password and then the right one on the same dialog.
    void credentials(const QString& password)
    {
        c<ui::TextBox>("txtUser")->setText(pg["TVL_PG_USER"]);
        c<ui::TextBox>("txtPassword")->setText(password);
    }

    // Server settings by name (host, port, database, user, password), filled in SetUp and read by
    // every test.
    QMap<QString, QString> pg;
};

TEST_F(PostgresBuilder, DriverStringTestsWithThePasswordAndGivesItBesideTheString)
{
    c<ui::OptionButton>("optKind", 1)->click();
    // Index 1 of optOdbcSource makes cmbDriver the list that counts; the data source test skips
    // this click and picks from cmbDsn instead.
    c<ui::OptionButton>("optOdbcSource", 1)->click();
    auto* drivers = c<ui::ComboBox>("cmbDriver");
    ASSERT_TRUE(drivers->setListIndex(drivers->findText(QStringLiteral("TVL PostgreSQL"))).isOk());
    c<ui::TextBox>("txtServer")->setText(pg["TVL_PG_HOST"]);
    c<ui::TextBox>("txtDatabase")->setText(pg["TVL_PG_DATABASE"]);
    auto* grid = c<QTableWidget>("dgrSettings");
    // Row 0 of the settings grid holds one extra key and value: Port has no box of its own, so it
    // is added here and comes last in the expected string.
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Port")));
    grid->setItem(0, 1, new QTableWidgetItem(pg["TVL_PG_PORT"]));

    // The wrong password holds ';' and braces, so the second check also shows the failure message
    // does not repeat it.
    credentials(QStringLiteral("wrong;{password}"));
    c<ui::CommandButton>("cmdTest")->click();
    // rfind from position 0 checks for a prefix: it returns 0 only when the outcome starts with
    // "The connection failed:".
    EXPECT_EQ(outcome().rfind("The connection failed:", 0), 0u) << outcome();
    EXPECT_EQ(outcome().find("wrong;{password}"), std::string::npos);

    credentials(pg["TVL_PG_PASSWORD"]);
    c<ui::CommandButton>("cmdTest")->click();
    EXPECT_EQ(outcome(), "The connection succeeded.");
    c<ui::CommandButton>("cmdOK")->click();
    ASSERT_TRUE(dlg->built().has_value());
    const QString text = dlg->built()->ConnectionString;
    // The order is Driver, Server, Database, UID, then the grid's Port, with no PWD pair, because
    // the password is returned apart in built()->Password.
    EXPECT_EQ(text, QStringLiteral("Driver={TVL PostgreSQL};Server=%1;Database=%2;UID=%3;Port=%4")
                        .arg(pg["TVL_PG_HOST"], pg["TVL_PG_DATABASE"], pg["TVL_PG_USER"], pg["TVL_PG_PORT"]));
    EXPECT_FALSE(text.contains(pg["TVL_PG_PASSWORD"]));
    EXPECT_EQ(dlg->built()->Password, pg["TVL_PG_PASSWORD"]);

    ConnectionPtr cn = Connection::create();
    // A fresh Connection opened with the built string and the separate credentials must reach the
    // fixture's data, where customers holds 3 rows.
    ASSERT_TRUE(cn->Open(text, dlg->built()->UserName, dlg->built()->Password).isOk());
    Result<RecordsetPtr> rs = cn->ExecuteQuery(QStringLiteral("SELECT COUNT(*) FROM customers"));
    ASSERT_TRUE(rs.isOk());
    EXPECT_EQ(rs.value()->Value(0).toInt(), 3);
}

TEST_F(PostgresBuilder, DataSourceNameWithCredentials)
{
    c<ui::OptionButton>("optKind", 1)->click();
    auto* dsn = c<ui::ComboBox>("cmbDsn");
    ASSERT_TRUE(dsn->setListIndex(dsn->findText(QStringLiteral("TVL PG"))).isOk());
    credentials(pg["TVL_PG_PASSWORD"]);
    // With a data source chosen, the live text is only DSN and UID, even though the password box
    // was filled a line earlier.
    EXPECT_EQ(c<ui::TextBox>("txtConnectionString")->Text(), QStringLiteral("DSN=TVL PG;UID=") + pg["TVL_PG_USER"]);
    c<ui::CommandButton>("cmdTest")->click();
    EXPECT_EQ(outcome(), "The connection succeeded.");
}

TEST_F(PostgresBuilder, ValuesWithSemicolonsAndBracesReachTheDriver)
{
    // A login of this test's own whose password holds ';' and braces.
    const QString role = QStringLiteral("tvl_builder_%1").arg(QCoreApplication::applicationPid());
    // Adding the process id to the role name keeps parallel runs apart. The password's ';', braces
    // and '=' check that a password passed apart from the string reaches the server unchanged,
    // both in Test and in the Open below.
    const QString password = QStringLiteral("a;b{c}}d=e");
    ConnectionPtr admin = Connection::create();
    ASSERT_TRUE(admin
                    ->Open(QStringLiteral("Driver={TVL PostgreSQL};Server=%1;Port=%2;Database=%3")
                               .arg(pg["TVL_PG_HOST"], pg["TVL_PG_PORT"], pg["TVL_PG_DATABASE"]),
                           pg["TVL_PG_USER"], pg["TVL_PG_PASSWORD"])
                    .isOk());
    (void)admin->Execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    // Inside SQL single quotes the ';' and braces need no escaping, so the literal repeats the
    // password as it is. The DROP above does not check its result because the role may not exist.
    ASSERT_TRUE(admin->Execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'a;b{c}}d=e'").arg(role)).isOk());

    c<ui::OptionButton>("optKind", 1)->click();
    auto* dsn = c<ui::ComboBox>("cmbDsn");
    ASSERT_TRUE(dsn->setListIndex(dsn->findText(QStringLiteral("TVL PG"))).isOk());
    c<ui::TextBox>("txtUser")->setText(role);
    c<ui::TextBox>("txtPassword")->setText(password);
    auto* grid = c<QTableWidget>("dgrSettings");
    // ConnSettings is the one grid value here that holds ';' and braces, so it is the one the
    // builder must quote.
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("ConnSettings")));
    // The driver runs each ';'-separated statement of ConnSettings.
    grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("SET search_path=public,x;SET application_name='{y}'")));
    c<ui::CommandButton>("cmdTest")->click();
    EXPECT_EQ(outcome(), "The connection succeeded.");
    c<ui::CommandButton>("cmdOK")->click();
    ASSERT_TRUE(dlg->built().has_value());
    // Because the value holds ';', the builder wraps it in braces and doubles every '}' inside it:
    // ...'{y}' becomes ...'{y}}', and the final single '}' closes the value.
    EXPECT_EQ(dlg->built()->ConnectionString,
              QStringLiteral("DSN=TVL PG;UID=%1;ConnSettings={SET search_path=public,x;SET application_name='{y}}'}")
                  .arg(role));

    ConnectionPtr cn = Connection::create();
    ASSERT_TRUE(cn->Open(dlg->built()->ConnectionString, dlg->built()->UserName, dlg->built()->Password).isOk());
    // Both settings come back in one row, joined by '|'. The server shows search_path as "public,
    // x", and application_name keeps its braces, which shows the driver got the unquoted
    // statements.
    Result<RecordsetPtr> rs = cn->ExecuteQuery(
        QStringLiteral("SELECT current_setting('application_name') || '|' || current_setting('search_path')"));
    ASSERT_TRUE(rs.isOk());
    EXPECT_EQ(rs.value()->Value(0).toString().toStdString(), "{y}|public, x");
    (void)cn->Close();
    // The role is dropped only after cn, which logged in as it, has been closed.
    EXPECT_TRUE(admin->Execute(QStringLiteral("DROP ROLE %1").arg(role)).isOk());
}

}  // namespace
