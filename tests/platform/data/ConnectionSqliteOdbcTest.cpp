// Connections through the SQLite ODBC driver open existing database files only: a missing file is
// refused with a message that names it, and no file is made, whether the driver is named by
// Driver= (under any registered name) or reached through a data source, and whatever the string
// tells the driver. Other drivers' strings are left as they are.
#include "platform/data/Connection.h"
#include "platform/data/odbc/SqliteOdbc.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class SqliteOdbc : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        copy = new tvltest::SampleCopy(tvltest::copySampleDatabase());
        missing = folder->filePath(q("missing.db"));
        ASSERT_TRUE(tvltest::usePrivateOdbcConfig(
            folder->path(),
            {{q("TVL SQLite3"), {{q("Driver"), q(TVL_SQLITE_ODBC_DRIVER)}}},
             {q("Lite Files"), {{q("Driver"), q(TVL_SQLITE_ODBC_DRIVER)}}},
             {q("TVL Other"), {{q("Driver"), q("/nowhere/libother.so")}}}},
            {{q("TVL Missing"), {{q("Driver"), q("TVL SQLite3")}, {q("Database"), missing}}},
             {q("TVL Sample"), {{q("Driver"), q("TVL SQLite3")}, {q("Database"), copy->path}}}}));
    }
    static void TearDownTestSuite()
    {
        delete copy;
        delete folder;
    }
    static QTemporaryDir* folder;
    static tvltest::SampleCopy* copy;
    static QString missing;
};
QTemporaryDir* SqliteOdbc::folder = nullptr;
tvltest::SampleCopy* SqliteOdbc::copy = nullptr;
QString SqliteOdbc::missing;

TEST_F(SqliteOdbc, AMissingFileIsRefusedByNameAndNeverMade)
{
    const QStringList strings = {
        q("Driver={TVL SQLite3};Database=%1").arg(missing),
        q("Driver={Lite Files};Database=%1").arg(missing),             // a name that does not say SQLite
        q("Driver={TVL SQLite3};Database=%1;NoCreat=0").arg(missing),  // a string that asks for the file
        q("Driver={TVL SQLite3};nocreat=no;Database=%1").arg(missing),
    };
    for (const QString& s : strings) {
        SCOPED_TRACE(s.toStdString());
        ConnectionPtr c = Connection::create();
        const Status opened = c->Open(s);
        ASSERT_TRUE(opened.failed());
        EXPECT_EQ(
            opened.description(),
            q("The database file \"%1\" does not exist. A connection through the SQLite ODBC driver opens only an "
              "existing database file; it never makes one.")
                .arg(missing));
        EXPECT_EQ(c->State(), adStateClosed);
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    // A data source names the file itself: the driver is told not to make it.
    ConnectionPtr c = Connection::create();
    EXPECT_TRUE(c->Open(q("DSN=TVL Missing")).failed());
    EXPECT_TRUE(c->Open(q("DSN=TVL Missing;NoCreat=0")).failed());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QDir(folder->path()).entryList({q("*.db")}, QDir::Files), QStringList());
}

TEST_F(SqliteOdbc, AnExistingFileOpensThroughTheDriverAndTheDataSource)
{
    for (const QString& s : {q("Driver={TVL SQLite3};Database=%1").arg(copy->path),
                             q("Driver={Lite Files};Database=%1").arg(copy->path), q("DSN=TVL Sample")}) {
        SCOPED_TRACE(s.toStdString());
        ConnectionPtr c = Connection::create();
        ASSERT_TRUE(c->Open(s).isOk());
        Result<RecordsetPtr> rs = c->ExecuteQuery(q("SELECT COUNT(*) FROM Orders"));
        ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        EXPECT_EQ(rs.value()->Value(0).toLongLong(), 800);
        // What the connection reports is what it was given.
        EXPECT_FALSE(c->ConnectionString().contains(q("NoCreat"), Qt::CaseInsensitive));
        EXPECT_FALSE(c->ConnectionString().contains(q("StepAPI"), Qt::CaseInsensitive));
    }
}

// The driver reads a value up to the next ';' whatever its braces: a braced value holding one,
// from the string or the credentials, would hand it further settings (LoadExt loads a library).
TEST_F(SqliteOdbc, AValueHoldingASemicolonIsRefusedByItsKey)
{
    const QString db = copy->path;
    struct Case {
        QString text, user, password;
        const char* key;
    };
    const Case cases[] = {
        {q("Driver={TVL SQLite3};Database={%1;LoadExt=/nowhere/m.so;}").arg(db), {}, {}, "Database"},
        {q("DSN=TVL Sample;UID={me;LoadExt=/nowhere/m.so;}"), {}, {}, "UID"},
        {q("Driver={TVL SQLite3};Database=%1").arg(db), q("me;LoadExt=/nowhere/m.so;"), {}, "UID"},
        {q("Driver={TVL SQLite3};Database=%1").arg(db), q("me"), q("pw;LoadExt=/nowhere/m.so;"), "PWD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ConnectionPtr connection = Connection::create();
        const Status opened = connection->Open(c.text, c.user, c.password);
        ASSERT_TRUE(opened.failed());
        EXPECT_TRUE(opened.description().startsWith(q("The value of %1 holds ';'.").arg(q(c.key))))
            << opened.description().toStdString();
        EXPECT_FALSE(opened.description().contains(q("pw;"))) << "a password is echoed";
    }
    // Other drivers read braces: their strings are left as they are.
    const ConnectionString other = ConnectionString::parse(q("Driver={TVL Other};Database={a;b}")).value();
    EXPECT_TRUE(odbc::OpeningExistingFilesOnly(other).isOk());
}

TEST_F(SqliteOdbc, OnlyStringsThatReachTheSqliteDriverAreChanged)
{
    struct Case {
        const char* text;
        bool sqlite;
    };
    for (const Case& c : {Case{"Driver={TVL SQLite3};Database=x", true}, Case{"Driver={lite files}", true},
                          Case{"DSN=TVL Sample", true}, Case{"Driver={TVL Other};Database=x", false},
                          Case{"DSN=Nowhere", false}, Case{"Driver={Unregistered SQLite}", false}}) {
        SCOPED_TRACE(c.text);
        const ConnectionString cs = ConnectionString::parse(q(c.text)).value();
        EXPECT_EQ(odbc::ReachesSqliteOdbcDriver(cs), c.sqlite);
        if (!c.sqlite) EXPECT_EQ(odbc::OpeningExistingFilesOnly(cs).value().toOdbcString(), cs.toOdbcString());
        // The SQLite driver is asked to read rows as they are fetched, unless the string says how.
        EXPECT_EQ(odbc::ReadingRowsAsFetched(cs).value(q("StepAPI")), c.sqlite ? q("1") : QString());
        ConnectionString own = cs;
        own.set(q("stepapi"), q("0"));
        EXPECT_EQ(odbc::ReadingRowsAsFetched(own).toOdbcString(), own.toOdbcString());
    }
}

}  // namespace
