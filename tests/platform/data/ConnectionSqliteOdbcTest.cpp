// Connections through the SQLite ODBC driver open existing database files only: a missing file is
// refused with a message that names it, and no file is made, whether the driver is named by
// Driver= (under any registered name) or reached through a data source, and whatever the string
// tells the driver. Other drivers' strings are left as they are. The driver's text of each value is
// read as the storage class SQLite writes so.
#include "platform/data/Connection.h"
#include "platform/data/odbc/SqliteDriverText.h"
#include "platform/data/odbc/SqliteOdbc.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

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

// The driver reads each row as it is fetched: a statement that fails at a later row fails as a
// whole, never giving the rows before it as the result.
TEST_F(SqliteOdbc, AStatementFailingAtALaterRowFails)
{
    ConnectionPtr c = Connection::create();
    ASSERT_TRUE(c->Open(q("Driver={TVL SQLite3};Database=%1").arg(copy->path)).isOk());
    Result<RecordsetPtr> rs =
        c->ExecuteQuery(q("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 800) "
                          "SELECT CASE WHEN i = 700 THEN abs(-9223372036854775807 - 1) ELSE i END FROM s"));
    EXPECT_TRUE(rs.status().failed());
    Result<RecordsetPtr> all = c->ExecuteQuery(q("SELECT OrderID FROM Orders"));
    ASSERT_TRUE(all.isOk()) << all.status().description().toStdString();
    EXPECT_EQ(all.value()->RecordCount(), 800);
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
        if (!c.sqlite) {
            EXPECT_EQ(odbc::OpeningExistingFilesOnly(cs).value().toOdbcString(), cs.toOdbcString());
        }
        // The SQLite driver is asked to read rows as they are fetched, unless the string says how.
        EXPECT_EQ(odbc::ReadingRowsAsFetched(cs).value(q("StepAPI")), c.sqlite ? q("1") : QString());
        ConnectionString own = cs;
        own.set(q("stepapi"), q("0"));
        EXPECT_EQ(odbc::ReadingRowsAsFetched(own).toOdbcString(), own.toOdbcString());
    }
}

// The driver's text of a value is read as the storage class SQLite writes so: an integer within
// 64 bits without a sign of plus, a leading zero or a blank; a real with a point and digits on both
// sides, an optional signed exponent, or an infinity; a blob literal; any other text a text, and
// every text in a column of TEXT affinity.
TEST(SqliteDriverText, EachTextIsReadAsTheClassSqliteWritesSo)
{
    using Cell = Recordset::RowWriter::Cell;
    using sqlite::Affinity;
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        Cell::Type type;
        qint64 i;
        double d;
    };
    const Case cases[] = {
        {"0", Cell::Int, 0, 0},
        {"7", Cell::Int, 7, 0},
        {"-12", Cell::Int, -12, 0},
        {"9223372036854775807", Cell::Int, std::numeric_limits<qint64>::max(), 0},
        {"-9223372036854775808", Cell::Int, std::numeric_limits<qint64>::min(), 0},
        {"9999999999999999999", Cell::Text, 0, 0},  // 19 digits beyond 64 bits
        {"9223372036854775808", Cell::Text, 0, 0},
        {"-9223372036854775809", Cell::Text, 0, 0},
        {"18446744073709551617", Cell::Text, 0, 0},  // 20 digits
        {"-0", Cell::Text, 0, 0},
        {"007", Cell::Text, 0, 0},
        {"+7", Cell::Text, 0, 0},
        {" 7", Cell::Text, 0, 0},
        {"7 ", Cell::Text, 0, 0},
        {"-", Cell::Text, 0, 0},
        {"", Cell::Text, 0, 0},
        {"0.30000000000000004", Cell::Double, 0, 0.30000000000000004},
        {"-2.5", Cell::Double, 0, -2.5},
        {"0.0", Cell::Double, 0, 0},
        {"1.0e+308", Cell::Double, 0, 1e308},
        {"4.94065645841246544e-324", Cell::Double, 0, 5e-324},
        {"123456789012345678901234.5", Cell::Double, 0, 123456789012345678901234.5},
        {"Inf", Cell::Double, 0, inf},
        {"-Inf", Cell::Double, 0, -inf},
        {"Infinity", Cell::Text, 0, 0},
        {"-I", Cell::Text, 0, 0},
        {"1.", Cell::Text, 0, 0},
        {".5", Cell::Text, 0, 0},
        {"1e5", Cell::Text, 0, 0},
        {"1.5e5", Cell::Text, 0, 0},
        {"1.5e+", Cell::Text, 0, 0},
        {"1.5e+5x", Cell::Text, 0, 0},
        {"2024-01-31", Cell::Text, 0, 0},
        {"0x1A", Cell::Text, 0, 0},
        {"NaN", Cell::Text, 0, 0},
        {"X'00FF'", Cell::Blob, 0, 0},
        {"X''", Cell::Blob, 0, 0},
        {"X'0'", Cell::Text, 0, 0},
        {"X'0G'", Cell::Text, 0, 0},
    };
    for (const Case& c : cases) {
        for (const Affinity affinity :
             {Affinity::Integer, Affinity::Real, Affinity::Numeric, Affinity::Blob, Affinity::Text}) {
            SCOPED_TRACE(std::string(c.text) + " in a column of affinity " + std::to_string(int(affinity)));
            std::string scratch;
            const Cell cell = odbc::sqliteStoredCell(c.text, affinity, scratch);
            const bool number = c.type == Cell::Int || c.type == Cell::Double;
            const Cell::Type type = number && affinity == Affinity::Text ? Cell::Text : c.type;
            ASSERT_EQ(cell.type, type);
            if (type == Cell::Int) {
                EXPECT_EQ(cell.i, c.i);
            } else if (type == Cell::Double) {
                EXPECT_EQ(cell.d, c.d);
            } else {
                const std::string_view bytes(cell.bytes, size_t(cell.length));
                const bool full = std::string_view(c.text).size() > 3;
                EXPECT_EQ(bytes, type == Cell::Text ? std::string_view(c.text)
                                 : full             ? std::string_view("\x00\xFF", 2)
                                                    : std::string_view());
            }
        }
    }
}

}  // namespace
