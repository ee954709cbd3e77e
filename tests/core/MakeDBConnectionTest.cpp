/*
 * Tests MakeDBConnection, which opens the designer's shared connection from a connection string,
 * two timeouts, a user and a password, and BuildScratchRecordset. Each test starts and ends with
 * the designer globals reset, and each gets its own copy of the sample database as a member. A
 * successful open is checked through the open state, the timeouts held both in globals and on the
 * connection, and the tables schema recordset. A failure is checked as a three-item
 * ConnectionErrors list, and every string the helpers store or return is searched for the test
 * password.
 */
#include "core/DesignerGlobalDeclarations.h"
#include "core/SharedConnection.h"

#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

const QString kSecret = QStringLiteral("S3cret-pw!");

class MakeDBConnectionTest : public ::testing::Test {
protected:
    // Resetting in both SetUp and TearDown keeps any connection, user or password left by another
    // test out of this test's expectations.
    void SetUp() override { resetDesignerGlobalDeclarations(); }
    void TearDown() override { resetDesignerGlobalDeclarations(); }

    // Every text the connection helpers leave behind or hand out.
    QStringList storedTexts(const ConnectionErrors& result)
    {
        // These are the stored connection string, the live connection's own string and the
        // formatted error text; the loop below adds each error item. G().gConnection() must not be
        // null here, which holds after failures too because each call makes a new connection
        // object.
        QStringList texts{G().gConnectionString, G().gConnection()->ConnectionString(), ConnectionErrorsText(result)};
        for (const QVariant& v : result) texts << v.toString();
        return texts;
    }
    void expectNoSecret(const ConnectionErrors& result)
    {
        for (const QString& t : storedTexts(result)) EXPECT_FALSE(t.contains(kSecret)) << t.toStdString();
    }

    // This is initialised for each test object, so every test opens its own copy through db.path
    // and db.dir.
    tvltest::SampleCopy db = tvltest::copySampleDatabase();
};

TEST_F(MakeDBConnectionTest, OpensSqliteAndReadsTheTables)
{
    ConnectionErrors r = MakeDBConnection("Provider=SQLite;Data Source=" + db.path, 12, 34, "", "");
    ASSERT_EQ(r.Count(), 0) << ConnectionErrorsText(r).toStdString();
    EXPECT_EQ(G().gConnection()->State(), adStateOpen);
    EXPECT_EQ(G().gConnectionTimeout, 12);
    EXPECT_EQ(G().gCommandTimeout, 34);
    EXPECT_EQ(G().gConnection()->ConnectionTimeout(), 12);
    EXPECT_EQ(G().gConnection()->CommandTimeout(), 34);
    RecordsetPtr tables = G().rsTablesSchema();
    ASSERT_EQ(tables->State(), adStateOpen);
    QStringList names;
    for (Status s = tables->MoveFirst(); s.isOk() && !tables->EOF(); s = tables->MoveNext())
        names << tables->Value("TABLE_NAME").toString();
    EXPECT_TRUE(names.contains("Customers")) << names.join(",").toStdString();
}

TEST_F(MakeDBConnectionTest, PasswordNeverStaysInAString)
{
    // In the string (with the setting that used to keep it) and as an argument.
    const QString cs = "Provider=SQLite;Data Source=" + db.path + ";Persist Security Info=False;Password=" + kSecret;
    ConnectionErrors r = MakeDBConnection(cs, 5, 5, "", "");
    expectNoSecret(r);
    // The password survives only in gPassword, outside every string checked above.
    EXPECT_EQ(G().gPassword, kSecret);  // kept in memory for a reconnect

    ConnectionErrors r2 = MakeDBConnection("Provider=SQLite;Data Source=" + db.path, 5, 5, "admin", kSecret);
    expectNoSecret(r2);
    EXPECT_EQ(G().gUserId, "admin");
    EXPECT_EQ(G().gPassword, kSecret);
}

TEST_F(MakeDBConnectionTest, FailureIsThreeItemsAndKeepsThePreviousTables)
{
    ASSERT_EQ(MakeDBConnection("Provider=SQLite;Data Source=" + db.path, 5, 5, "", "").Count(), 0);
    const RecordsetPtr previousTables = G().rsTablesSchema();
    const ConnectionPtr previousConnection = G().gConnection();

    // This is a path under a folder that does not exist. Each of the three strings fails in its
    // own way (a missing folder in read-only mode, an unknown ODBC driver, an unterminated brace),
    // and each carries the password, so the failure path is checked for it too.
    const QString missing = QDir(db.dir.path()).filePath("no/such/folder/x.db");
    const QString cases[] = {
        "Provider=SQLite;Data Source=" + missing + ";Mode=ReadOnly;Pwd=" + kSecret,
        "Driver={No Such Driver};Pwd=" + kSecret,
        "Provider=SQLite;Data Source={unterminated;Pwd=" + kSecret,
    };
    for (const QString& cs : cases) {
        ConnectionErrors r = MakeDBConnection(cs, 5, 5, "", "");
        // at() counts from 1 here: with Count 3, items 1 to 3 are a non-empty text, a non-zero
        // integer code and a text.
        ASSERT_EQ(r.Count(), 3);
        EXPECT_EQ(r.at(1).typeId(), QMetaType::QString);
        EXPECT_EQ(r.at(2).typeId(), QMetaType::Int);
        EXPECT_NE(r.at(2).toInt(), 0);
        EXPECT_EQ(r.at(3).typeId(), QMetaType::QString);
        EXPECT_FALSE(r.at(1).toString().isEmpty());
        expectNoSecret(r);
        // A failed open leaves the tables schema from the earlier success as the same object,
        // compared by pointer.
        EXPECT_EQ(G().rsTablesSchema().get(), previousTables.get());
        EXPECT_NE(G().gConnection().get(), previousConnection.get());  // a new object each call
        EXPECT_NE(G().gConnection()->State(), adStateOpen);
    }
}

TEST_F(MakeDBConnectionTest, OpensThroughOdbc)
{
    // A Driver= string takes the ODBC provider instead of the native SQLite one, as ProviderName
    // confirms.
    ConnectionErrors r = MakeDBConnection("Driver={SQLite3};Database=" + db.path, 5, 5, "", "");
    ASSERT_EQ(r.Count(), 0) << ConnectionErrorsText(r).toStdString();
    EXPECT_EQ(G().gConnection()->ProviderName(), "ODBC");
    EXPECT_GT(G().rsTablesSchema()->RecordCount(), 0);
}

TEST_F(MakeDBConnectionTest, ScratchRecordsetHas24EmptyTextColumns)
{
    BuildScratchRecordset();
    RecordsetPtr rs = G().rsScratchColumns;
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->State(), adStateOpen);
    ASSERT_EQ(rs->FieldCount(), 24);
    EXPECT_EQ(rs->RecordCount(), 0);
    // Columns are named by their index, "0" to "23", each a 255-character text column.
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(rs->FieldAt(i).name, QString::number(i));
        EXPECT_EQ(rs->FieldAt(i).type, adVarChar);
        EXPECT_EQ(rs->FieldAt(i).definedSize, 255);
    }
}

}  // namespace
