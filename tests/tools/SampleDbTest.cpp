// The generated sample database: the shapes the designer's examples rely on, and that
// generating it twice gives the same file.
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// Each test opens the sample database read-only afresh and checks it only through SQL, so no test
// can change what a later one sees.
class SampleDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray path = tvltest::sampleDatabasePath().toUtf8();
        // An ASSERT in SetUp keeps the test body from running on a database that did not open;
        // sqlite3_close accepts a null handle, so TearDown is fine either way.
        ASSERT_EQ(sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK)
            << path.constData();
    }
    void TearDown() override { sqlite3_close(db_); }

    // The first column of every row of a query, as text ("<null>" for Null).
    std::vector<std::string> column(const char* sql)
    {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        // EXPECT rather than ASSERT because the function returns a value; when preparing fails, st
        // stays null, the loop is skipped and the result is empty, which the calling check then
        // reports.
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db_);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out.push_back(t ? reinterpret_cast<const char*>(t) : "<null>");
        }
        sqlite3_finalize(st);
        return out;
    }
    // The first column of the first row as an integer, or -1 when the query gives no row; a COUNT
    // query always gives one row.
    long long number(const char* sql)
    {
        auto v = column(sql);
        return v.empty() ? -1 : std::stoll(v.front());
    }

    sqlite3* db_ = nullptr;
};

TEST_F(SampleDb, HoldsTheTablesAndViews)
{
    // Each named table must be present; other tables may exist beside them.
    const std::vector<std::string> tables = column("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    for (const char* t :
         {"Categories", "Customers", "Employees", "Order Details", "Orders", "Products", "Shippers", "Suppliers"})
        EXPECT_NE(std::find(tables.begin(), tables.end(), t), tables.end()) << t;
    const std::vector<std::string> views = column("SELECT name FROM sqlite_master WHERE type='view'");
    // At least two views are required; "Products Above Average Price", queried in
    // CountsAndConsistency, is the other one the tests rely on.
    EXPECT_GE(views.size(), 2u);
    EXPECT_NE(std::find(views.begin(), views.end(), "Order Subtotals"), views.end());
}

TEST_F(SampleDb, ColumnsAndDeclaredTypes)
{
    struct Case {
        const char* table;
        const char* column;
        const char* type;
    };
    const Case cases[] = {
        {"Orders", "OrderID", "INTEGER"},           {"Orders", "OrderDate", "DATETIME"},
        {"Orders", "ShipDate", "DATETIME"},         {"Orders", "Freight", "CURRENCY"},
        {"Orders", "ShipCountry", "VARCHAR(15)"},   {"Order Details", "Discount", "REAL"},
        {"Order Details", "UnitPrice", "CURRENCY"}, {"Customers", "Fax", "VARCHAR(24)"},
        {"Customers", "CustomerID", "VARCHAR(5)"},  {"Products", "Discontinued", "BOOLEAN"},
        {"Categories", "Description", "TEXT"},      {"Employees", "ReportsTo", "INTEGER"},
        {"Shippers", "CompanyName", "VARCHAR(40)"}, {"Suppliers", "Phone", "VARCHAR(24)"},
    };
    for (const Case& c : cases) {
        const std::string sql =
            std::string("SELECT type FROM pragma_table_info('") + c.table + "') WHERE name='" + c.column + "'";
        EXPECT_EQ(column(sql.c_str()), std::vector<std::string>{c.type}) << c.table << "." << c.column;
    }
}

TEST_F(SampleDb, CountsAndConsistency)
{
    // Orders must hold exactly 800 rows, and its lines between 2000 and 3000.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Orders"), 800);
    const long long lines = number("SELECT COUNT(*) FROM [Order Details]");
    EXPECT_GE(lines, 2000);
    EXPECT_LE(lines, 3000);
    // A LEFT JOIN kept only where the joined key is NULL counts orphans, here orders whose
    // customer does not exist.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Orders o LEFT JOIN Customers c ON c.CustomerID=o.CustomerID WHERE "
                     "c.CustomerID IS NULL"),
              0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM [Order Details] d LEFT JOIN Products p ON p.ProductID=d.ProductID WHERE "
                     "p.ProductID IS NULL"),
              0);
    // Each order's subtotal from the view may differ from its stored Amount by at most 0.026.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Orders o JOIN [Order Subtotals] s ON s.OrderID=o.OrderID WHERE "
                     "ABS(s.Subtotal-o.Amount) > 0.026"),
              0);
    EXPECT_GT(number("SELECT COUNT(*) FROM [Products Above Average Price]"), 0);
}

TEST_F(SampleDb, NullsAreNullsNotEmptyTexts)
{
    // Each nullable column must hold some real NULLs, and Region some values as well; none of them
    // may be stored as empty text instead.
    for (const char* sql :
         {"SELECT COUNT(*) FROM Customers WHERE Region IS NULL", "SELECT COUNT(*) FROM Customers WHERE Fax IS NULL",
          "SELECT COUNT(*) FROM Orders WHERE ShipDate IS NULL",
          "SELECT COUNT(*) FROM Customers WHERE Region IS NOT NULL"})
        EXPECT_GT(number(sql), 0) << sql;
    EXPECT_EQ(number("SELECT COUNT(*) FROM Customers WHERE Region='' OR Fax=''"), 0);
}

TEST_F(SampleDb, AwkwardTexts)
{
    // A doubled quote inside an SQL literal stands for one apostrophe, so this matches company
    // names that contain one.
    EXPECT_GT(number("SELECT COUNT(*) FROM Customers WHERE CompanyName LIKE '%''%'"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Employees WHERE LastName = 'O''Brien'"), 1);
    // Each non-ASCII name must turn up in either table: the two counts are added, so a match in
    // one is enough.
    for (const char* text : {"Müller", "Åsa", "Zoë"}) {
        const std::string sql =
            std::string("SELECT (SELECT COUNT(*) FROM Customers WHERE CompanyName || ContactName LIKE '%") + text +
            "%') + (SELECT COUNT(*) FROM Employees WHERE FirstName || LastName LIKE '%" + text + "%')";
        EXPECT_GT(number(sql.c_str()), 0) << text;
    }
}

TEST_F(SampleDb, DatesAreIsoText)
{
    // Every OrderDate must be text of the exact shape "YYYY-MM-DD HH:MM:SS".
    EXPECT_EQ(number("SELECT COUNT(*) FROM Orders WHERE typeof(OrderDate) <> 'text' OR OrderDate NOT GLOB "
                     "'[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'"),
              0);
    // datetime() gives the canonical text of a date or NULL, and IS NOT treats NULL as a value, so
    // a date that datetime() normalises differently or rejects is counted.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Orders WHERE datetime(OrderDate) IS NOT OrderDate"), 0);
}

// Runs the generator; returns its exit code (-1 when it could not start).
int generate(const QStringList& args)
{
    // A run that takes longer than two minutes or crashes gives -1, like one that could not start.
    QProcess p;
    p.start(QStringLiteral(TVL_BINARY_DIR "/bin/tvl_sampledb"), args);
    if (!p.waitForFinished(120000)) return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The SHA-256 of a file's bytes, or empty when the file cannot be opened, so a missing output
// never matches a real digest.
QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The "a" and "b" folders do not exist beforehand, so the generator must make them; both runs must
// match each other and the sample database the other tests read.
TEST(SampleDbGenerator, TwoRunsGiveTheSameFile)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a/Sample.db"), b = dir.filePath("b/Sample.db");
    ASSERT_EQ(generate({a}), 0);
    ASSERT_EQ(generate({b}), 0);
    EXPECT_FALSE(digest(a).isEmpty());
    EXPECT_EQ(digest(a), digest(b));
    EXPECT_EQ(digest(a), digest(tvltest::sampleDatabasePath()));
    // The generator leaves no ".tmp" file next to its result.
    EXPECT_FALSE(QFile::exists(a + ".tmp"));
}

// The first row of a query on a database file, as whole numbers (empty when it has no row).
std::vector<int> firstRow(const QString& path, const char* sql)
{
    // Every column of the first row is read with sqlite3_column_int, so each value is converted to
    // an int.
    std::vector<int> row;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
    if (st && sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i) row.push_back(sqlite3_column_int(st, i));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return row;
}

TEST(SampleDbGenerator, BenchmarkVariantsAndBadArguments)
{
    QTemporaryDir dir;
    const QString big = dir.filePath("big.db"), many = dir.filePath("many.db");
    ASSERT_EQ(generate({"--large-rows", "500", big}), 0);
    ASSERT_EQ(generate({"--many-tables", "30", many}), 0);
    // The large variant must give BigTable exactly 500 rows and 10 columns, with some Note values
    // NULL.
    const std::vector<int> bigCounts =
        firstRow(big, "SELECT COUNT(*), (SELECT COUNT(*) FROM pragma_table_info('BigTable')), "
                      "(SELECT COUNT(*) FROM BigTable WHERE Note IS NULL) FROM BigTable");
    ASSERT_EQ(bigCounts.size(), 3u);
    EXPECT_EQ(bigCounts[0], 500);
    EXPECT_EQ(bigCounts[1], 10);
    EXPECT_GT(bigCounts[2], 0);

    // The many-tables variant must give exactly 30 tables, among them T00030 with 20 columns.
    const std::vector<int> manyCounts =
        firstRow(many, "SELECT COUNT(*), (SELECT COUNT(*) FROM pragma_table_info('T00030')) "
                       "FROM sqlite_master WHERE type='table'");
    ASSERT_EQ(manyCounts.size(), 2u);
    EXPECT_EQ(manyCounts[0], 30);
    EXPECT_EQ(manyCounts[1], 20);

    // No arguments, a count that is not a number and an unknown option must each end with a
    // nonzero code and never create the named file.
    const QString untouched = dir.filePath("nothing.db");
    for (const QStringList& args :
         {QStringList{}, QStringList{"--large-rows", "x", untouched}, QStringList{"--bogus", "1", untouched}})
        EXPECT_NE(generate(args), 0) << args.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(untouched));
}

}  // namespace
