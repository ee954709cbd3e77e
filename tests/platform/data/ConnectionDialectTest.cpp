// The generated statement shapes SQLite does not accept run through the rewrites against a real
// file, natively and through SQLite's ODBC driver; any other text reaches SQLite unchanged. The
// offered functions (LEFT, RIGHT, DAY, MONTH, YEAR) in each engine's forms, and the date forms
// DAY, MONTH and YEAR read alike on both SQLite paths.
#include "platform/data/ActionDialect.h"
#include "platform/data/Connection.h"
#include "platform/data/sqlite/SqliteDialect.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

using namespace tvl;

namespace {

// Selects the path a test takes to the same SQLite file: the native provider or the ODBC driver.
enum class Backend { Native, Odbc };

// Used to build readable names for the parameterised test instances.
std::string backendName(Backend b) { return b == Backend::Native ? "Native" : "Odbc"; }

// The file is made natively; the test then works on it natively or through the ODBC driver.
class Dialect : public ::testing::Test {
protected:
    // Each parameterised subclass answers from its own parameter, and SetUp reads the answer to
    // decide whether to reopen the file through ODBC.
    virtual Backend backend() const = 0;

    // Builds Orders, Customers and a bracketed [Order Details] table with fixed rows, using the
    // native provider. For the ODBC backend it then reopens the same file through the driver. On
    // either path the connection must report the SQLite engine.
    void SetUp() override
    {
        const QString file = dir.filePath(QStringLiteral("d.db"));
        c = Connection::create();
        ASSERT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(file)).isOk());
        for (const char* sql :
             {"CREATE TABLE Orders (ID integer PRIMARY KEY, CustID integer, Status text, Amount real)",
              "CREATE TABLE Customers (ID integer PRIMARY KEY, Name text, Note text)",
              "CREATE TABLE [Order Details] (ID integer, OrderID integer)",
              "INSERT INTO Customers VALUES (1, 'Ann', 'n'), (2, 'Bob', 'm')",
              "INSERT INTO Orders VALUES (1, 1, 'open', 50), (2, 1, 'open', 150), (3, 2, 'open', 200)",
              "INSERT INTO [Order Details] VALUES (1, 1), (2, 2), (3, 3)"})
            ASSERT_TRUE(c->Execute(QString::fromUtf8(sql)).isOk()) << sql;
        if (backend() == Backend::Odbc) {
            // Both are static, so the driver registration folder outlives each test and
            // registration runs once per process; later tests only check the stored result.
            static QTemporaryDir odbc;
            static const bool registered = tvltest::registerOdbcDrivers(
                odbc.path(), {{QStringLiteral("TVL SQLite3"), QStringLiteral(TVL_SQLITE_ODBC_DRIVER)}});
            ASSERT_TRUE(registered);
            // The native connection is closed first, and the same connection object then reopens
            // the file through the registered driver.
            ASSERT_TRUE(c->Close().isOk());
            const Status st = c->Open(QStringLiteral("Driver={TVL SQLite3};Database=%1").arg(file));
            ASSERT_TRUE(st.isOk()) << st.description().toStdString();
            // ProviderName shows that the reopen really went through ODBC and not back through the
            // native provider.
            ASSERT_EQ(c->ProviderName(), QStringLiteral("ODBC"));
        }
        ASSERT_EQ(c->Engine(), SqlEngine::SQLite);
    }

    // Runs a query and returns each row as its fields' text joined by |, so expected values read
    // like 2|150. A failed query is recorded as a test failure and, like an empty result, gives an
    // empty list.
    QStringList rows(const QString& sql)
    {
        Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
        EXPECT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        QStringList out;
        // An empty result returns before MoveFirst, so the loop only ever walks a recordset that
        // holds rows.
        if (!rs || rs.value()->RecordCount() == 0) return out;
        for ((void)rs.value()->MoveFirst(); !rs.value()->EOF(); (void)rs.value()->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.value()->FieldCount(); ++i) cells << rs.value()->Value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }

    QTemporaryDir dir;
    ConnectionPtr c;
};

// One generated statement shape. Sql is what is run and affected is the row count it must report.
// Check is queried afterwards, and expected is its rows joined by semicolons, with each row's
// fields joined by |.
struct ShapeCase {
    const char* name;
    const char* sql;  // as the designer writes it (CR LF line breaks)
    long affected;
    const char* check;     // a query over the result
    const char* expected;  // its rows joined by ";"
};

class Shapes : public Dialect, public ::testing::WithParamInterface<std::tuple<Backend, ShapeCase>> {
protected:
    // The backend is the first half of the Combine parameter and the shape case is the second.
    Backend backend() const override { return std::get<0>(GetParam()); }
};

TEST_P(Shapes, RunsAsSQLitesOwnForm)
{
    const ShapeCase& sc = std::get<1>(GetParam());
    // Starts at -2, so a call that never writes the count fails the comparison.
    long affected = -2;
    const Status st = c->Execute(QString::fromUtf8(sc.sql), &affected);
    ASSERT_TRUE(st.isOk()) << st.description().toStdString();
    EXPECT_EQ(affected, sc.affected);
    EXPECT_EQ(rows(QString::fromUtf8(sc.check)).join(u';'), QString::fromUtf8(sc.expected));
}

// Every shape runs on both backends. In MakeTable, amounts 50, 150 and 200 with the > 100 filter
// copy orders 2 and 3, giving an affected count of 2 and the rows 2|150;3|200. In
// DeleteTargetOverJoin, Ann is customer 1 and owns orders 1 and 2, so two rows go and only order 3
// remains. In UpdateOverTableList, order 2 takes Ann's name and order 3 Bob's.
INSTANTIATE_TEST_SUITE_P(
    Generated, Shapes,
    ::testing::Combine(
        ::testing::Values(Backend::Native, Backend::Odbc),
        ::testing::Values(ShapeCase{"MakeTable",
                                    "SELECT Orders.ID, Orders.Amount INTO BigOrders\r\nFROM Orders\r\nWHERE "
                                    "Orders.Amount > 100\r\nORDER BY Orders.ID",
                                    2, "SELECT ID, Amount FROM BigOrders ORDER BY ID", "2|150;3|200"},
                          ShapeCase{"MakeTableDistinctGrouped",
                                    "SELECT DISTINCT Orders.CustID, Count(Orders.ID) INTO PerCustomer\r\nFROM "
                                    "Orders\r\nGROUP BY Orders.CustID\r\nHAVING Count(Orders.ID) > 0\r\n",
                                    2, "SELECT * FROM PerCustomer ORDER BY 1", "1|2;2|1"},
                          ShapeCase{"DeleteTargetStar", "DELETE Orders.*\r\nFROM Orders\r\nWHERE Orders.Amount > 100",
                                    2, "SELECT ID FROM Orders", "1"},
                          ShapeCase{"DeleteTargetWithoutStar", "DELETE Orders\r\nFROM Orders\r\n", 3,
                                    "SELECT count(*) FROM Orders", "0"},
                          ShapeCase{"DeleteTargetOverJoin",
                                    "DELETE Orders.*\r\nFROM Orders INNER JOIN Customers ON Orders.CustID = "
                                    "Customers.ID\r\nWHERE Customers.Name = 'Ann'",
                                    2, "SELECT ID FROM Orders", "3"},
                          ShapeCase{"DeleteQuotedTarget",
                                    "DELETE [Order Details].*\r\nFROM [Order Details]\r\nWHERE [Order Details].ID = 2",
                                    1, "SELECT ID FROM [Order Details] ORDER BY ID", "1;3"},
                          ShapeCase{"DeleteWithoutTargetIsSQLites", "DELETE \r\nFROM Orders\r\nWHERE Orders.ID = 1", 1,
                                    "SELECT count(*) FROM Orders", "2"},
                          ShapeCase{"UpdateOneTableQualified",
                                    "UPDATE Orders SET Orders.Status='Closed', Orders.Amount=Orders.Amount * "
                                    "2\r\nWHERE Orders.Amount > 100",
                                    2, "SELECT ID, Status, Amount FROM Orders ORDER BY ID",
                                    "1|open|50;2|Closed|300;3|Closed|400"},
                          ShapeCase{"UpdateOverTableList",
                                    "UPDATE Orders, Customers SET Orders.Status=Customers.Name\r\nWHERE Orders.CustID "
                                    "= Customers.ID AND Orders.Amount > 100",
                                    2, "SELECT ID, Status FROM Orders ORDER BY ID", "1|open;2|Ann;3|Bob"},
                          ShapeCase{"UpdateOverJoin",
                                    "UPDATE Orders INNER JOIN Customers ON Orders.CustID = Customers.ID SET "
                                    "Orders.Status='x, y'\r\nWHERE Customers.Name = 'Ann'",
                                    2, "SELECT ID, Status FROM Orders ORDER BY ID", "1|x, y;2|x, y;3|open"},
                          ShapeCase{"UpdateOverJoinWithoutWhere",
                                    "UPDATE Orders INNER JOIN Customers ON Orders.CustID = Customers.ID SET "
                                    "Orders.Status=Customers.Note\r\n",
                                    3, "SELECT ID, Status FROM Orders ORDER BY ID", "1|n;2|n;3|m"},
                          ShapeCase{"AppendIsSQLites",
                                    "INSERT INTO Customers ( ID, Name )\r\nSELECT Orders.ID + 10, "
                                    "Orders.Status\r\nFROM Orders\r\nWHERE Orders.ID = 1\r\n",
                                    1, "SELECT ID, Name FROM Customers WHERE ID > 10", "11|open"})),
    [](const auto& info) { return backendName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name; });

// Runs each test once natively and once through the ODBC driver.
class OnBoth : public Dialect, public ::testing::WithParamInterface<Backend> {
protected:
    Backend backend() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Sqlite, OnBoth, ::testing::Values(Backend::Native, Backend::Odbc),
                         [](const auto& info) { return backendName(info.param); });

// An update that sets fields of two tables has no single-table form, so it must fail with a
// message naming one table and leave every Status as open.
TEST_P(OnBoth, UpdateSettingFieldsOfTwoTablesIsRefusedAndChangesNothing)
{
    const Status st = c->Execute(QStringLiteral(
        "UPDATE Orders, Customers SET Orders.Status='a', Customers.Note='b'\r\nWHERE Orders.CustID = Customers.ID"));
    ASSERT_TRUE(st.failed());
    EXPECT_TRUE(st.description().contains(QLatin1String("one table"))) << st.description().toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Status FROM Orders")), QStringList{QStringLiteral("open")});
}

// Names and values are copied into the rewritten text as they are: "%1" or "%2" inside them is
// text, not a placeholder (SET x = '50%2' once stored '501', and a column named [a b%2] made
// the column [a b1] change).
TEST_P(OnBoth, PercentSignsInNamesAndValuesArriveUnchanged)
{
    // Two item rows, one per customer, make the join update filtered on Ann touch item 1 only. The
    // neighbouring [a b1] column shows whether a value landed in the wrong column.
    ASSERT_TRUE(c->Execute(QStringLiteral("CREATE TABLE Items (ID integer, CustID integer, [a b%2] text, [a b1] text, "
                                          "[c%1] text)"))
                    .isOk());
    ASSERT_TRUE(
        c->Execute(QStringLiteral("INSERT INTO Items VALUES (1, 1, 'x', 'y', 'z'), (2, 2, 'x', 'y', 'z')")).isOk());
    long affected = 0;
    const Status st =
        c->Execute(QStringLiteral("UPDATE Items INNER JOIN Customers ON Items.CustID = Customers.ID "
                                  "SET Items.[a b%2]='50%2', Items.[c%1]='%1%2%3'\r\nWHERE Customers.Name = 'Ann'"),
                   &affected);
    ASSERT_TRUE(st.isOk()) << st.description().toStdString();
    EXPECT_EQ(affected, 1);
    // Row 2 is untouched, and [a b1] is still y in row 1, so the value reached only the named
    // column.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, [a b%2], [a b1], [c%1] FROM Items ORDER BY ID")),
              (QStringList{QStringLiteral("1|50%2|y|%1%2%3"), QStringLiteral("2|x|y|z")}));

    // The filters carry %2 and %1 inside literals. Item 1 now holds 50%2, and Ann's name differs
    // from %1, so only item 1 is deleted.
    ASSERT_TRUE(
        c->Execute(QStringLiteral("DELETE Items.* FROM Items INNER JOIN Customers ON Items.CustID = Customers.ID "
                                  "WHERE Items.[a b%2] = '50%2' AND Customers.Name <> '%1'"),
                   &affected)
            .isOk());
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM Items")), QStringList{QStringLiteral("2")});
}

TEST(DialectText, RewritesCopyNamesAndValuesAsWritten)
{
    // The join update is rewritten to take its values from a subquery named tvl_source, with the
    // assigned literal aliased tvl_v1. The checks find the name, the literal and the WHERE text
    // unchanged, with that WHERE inside the subquery.
    const sqlite::Rewrite r = sqlite::rewriteForSqlite(
        QStringLiteral("UPDATE A INNER JOIN B ON A.k = B.k SET A.[x%2]='%1 %2 %3' WHERE B.v = '%5'"));
    ASSERT_TRUE(r.rewritten);
    EXPECT_TRUE(r.sql.contains(QLatin1String("[x%2]=tvl_source.tvl_v1"))) << r.sql.toStdString();
    EXPECT_TRUE(r.sql.contains(QLatin1String("('%1 %2 %3') AS tvl_v1"))) << r.sql.toStdString();
    EXPECT_TRUE(r.sql.contains(QLatin1String("WHERE B.v = '%5')"))) << r.sql.toStdString();
}

// A bracketed name holding ]] becomes a double-quoted name, with the bracket made single and any
// double quote doubled. Brackets inside literals or comments, and an unclosed bracket, stay as
// written, and adjacent names stay apart.
TEST(DialectText, BracketedNamesWithADoubledBracketAreWrittenInDoubleQuotes)
{
    struct {
        const char* given;
        const char* run;
    } cases[] = {
        {"SELECT [brack]]et].id FROM [brack]]et]", "SELECT \"brack]et\".id FROM \"brack]et\""},
        {"SELECT [a]]\"b] FROM t", "SELECT \"a]\"\"b\" FROM t"},
        {"SELECT [plain], '[a]]b]' FROM t -- [c]]d]", "SELECT [plain], '[a]]b]' FROM t -- [c]]d]"},
        {"SELECT [open]]", "SELECT [open]]"},
        // side by side, the names stay two (found by fuzzing)
        {"SELECT [a]]b][c]]d]", "SELECT \"a]b\" \"c]d\""},
        {"SELECT [a]]b]\"c\"", "SELECT \"a]b\" \"c\""},
    };
    // The name pass alone and the full rewrite must give the same text, so the full rewrite
    // applies the name pass too.
    for (const auto& c : cases) {
        EXPECT_EQ(sqlite::namesForSqlite(QString::fromUtf8(c.given)), QString::fromUtf8(c.run)) << c.given;
        EXPECT_EQ(sqlite::rewriteForSqlite(QString::fromUtf8(c.given)).sql, QString::fromUtf8(c.run)) << c.given;
    }
}

TEST(DialectText, NothingElseIsRewritten)
{
    // The statements are a quoted INTO, an INTO inside a subquery, INSERT with SELECT, a plain
    // one-table DELETE and UPDATE, an equals sign inside a literal, a target-star delete followed
    // by a second statement, and DDL. Each must come back unchanged with rewritten false.
    for (const char* sql : {
             "SELECT Orders.ID FROM Orders WHERE Orders.Status = 'SELECT x INTO y FROM z'",
             "SELECT a FROM (SELECT 1 AS a INTO t FROM x)",
             "INSERT INTO Archive ( A ) SELECT Orders.ID FROM Orders",
             "DELETE FROM Orders WHERE ID = 1",
             "UPDATE Orders SET Status = 'a' WHERE ID = 1",
             "UPDATE Orders SET Status = 'a=b', Amount = 2",
             "DELETE Orders.* FROM Orders; DROP TABLE Customers",
             "CREATE TABLE x (a int)",
         }) {
        const sqlite::Rewrite r = sqlite::rewriteForSqlite(QString::fromUtf8(sql));
        EXPECT_FALSE(r.rewritten) << sql;
        EXPECT_EQ(r.sql, QString::fromUtf8(sql));
    }
}

// The offered functions as each engine runs them: SQLite through its ODBC driver (no DAY, MONTH or
// YEAR of its own), the SQLite provider (which registers them) and PostgreSQL.
TEST(DialectText, OfferedFunctionsAreWrittenInTheEnginesForms)
{
    // Expected text for each engine; the loop replaces an empty string with the ODBC form for
    // native, or with the given text for PostgreSQL.
    struct {
        const char* given;
        const char* sqliteOdbc;
        const char* sqliteNative;  // "" when as for ODBC
        const char* postgres;      // "" when unchanged
    } cases[] = {
        {"SELECT LEFT(Orders.ShipCountry, 2) AS c FROM Orders",
         "SELECT substr(Orders.ShipCountry, 1, min(max(CAST(2 AS INTEGER), 0), 2147483647)) AS c FROM Orders", "", ""},
        {"SELECT Right( [Ship Name] ,3) FROM t",
         "SELECT substr(([Ship Name]) || char(32), -1, -min(max(CAST(3 AS INTEGER), 0), 2147483647)) FROM t", "", ""},
        {"SELECT LEFT(RIGHT(a, 3), f(b, 1)) FROM t",
         "SELECT substr(substr((a) || char(32), -1, -min(max(CAST(3 AS INTEGER), 0), 2147483647)), 1, "
         "min(max(CAST(f(b, 1) AS INTEGER), 0), 2147483647)) FROM t",
         "", ""},
        {"SELECT YEAR(Orders.OrderDate) AS OrderYear FROM Orders",
         "SELECT CAST(substr(date(Orders.OrderDate), 1, 4) AS INTEGER) AS OrderYear FROM Orders",
         "SELECT YEAR(Orders.OrderDate) AS OrderYear FROM Orders",
         "SELECT CAST(EXTRACT(YEAR FROM CAST(Orders.OrderDate AS timestamp)) AS integer) AS OrderYear FROM Orders"},
        {"SELECT a FROM t WHERE month(d) = 2 ORDER BY DAY ( d ) DESC",
         "SELECT a FROM t WHERE CAST(substr(date(d), 6, 2) AS INTEGER) = 2 ORDER BY CAST(substr(date(d), 9, 2) AS "
         "INTEGER) DESC",
         "SELECT a FROM t WHERE month(d) = 2 ORDER BY DAY ( d ) DESC",
         "SELECT a FROM t WHERE CAST(EXTRACT(MONTH FROM CAST(d AS timestamp)) AS integer) = 2 ORDER BY "
         "CAST(EXTRACT(DAY FROM CAST(d AS timestamp)) AS integer) DESC"},
        {"SELECT LEFT(YEAR(d), 2) FROM t",
         "SELECT substr(CAST(substr(date(d), 1, 4) AS INTEGER), 1, min(max(CAST(2 AS INTEGER), 0), 2147483647)) FROM t",
         "SELECT substr(YEAR(d), 1, min(max(CAST(2 AS INTEGER), 0), 2147483647)) FROM t",
         "SELECT LEFT(CAST(EXTRACT(YEAR FROM CAST(d AS timestamp)) AS integer), 2) FROM t"},
        {"SELECT LEFT('a, b', 1) /* x */ FROM t",
         "SELECT substr('a, b', 1, min(max(CAST(1 AS INTEGER), 0), 2147483647)) /* x */ FROM t", "", ""},
        // Names where a call would stand elsewhere: the statement names them, or a dot qualifies them.
        {"INSERT INTO left (a, b) SELECT LEFT(t.a, 1), YEAR(t.d) FROM t",
         "INSERT INTO left (a, b) SELECT substr(t.a, 1, min(max(CAST(1 AS INTEGER), 0), 2147483647)), "
         "CAST(substr(date(t.d), 1, 4) AS INTEGER) FROM t",
         "INSERT INTO left (a, b) SELECT substr(t.a, 1, min(max(CAST(1 AS INTEGER), 0), 2147483647)), YEAR(t.d) FROM t",
         "INSERT INTO left (a, b) SELECT LEFT(t.a, 1), CAST(EXTRACT(YEAR FROM CAST(t.d AS timestamp)) AS integer) "
         "FROM t"},
        {"CREATE TABLE day (d date DEFAULT CURRENT_DATE CHECK (day(d) < 32))",
         "CREATE TABLE day (d date DEFAULT CURRENT_DATE CHECK (CAST(substr(date(d), 9, 2) AS INTEGER) < 32))",
         "CREATE TABLE day (d date DEFAULT CURRENT_DATE CHECK (day(d) < 32))",
         "CREATE TABLE day (d date DEFAULT CURRENT_DATE CHECK (CAST(EXTRACT(DAY FROM CAST(d AS timestamp)) AS "
         "integer) < 32))"},
        {"CREATE INDEX ix ON year (d) WHERE year(d) > 0",
         "CREATE INDEX ix ON year (d) WHERE CAST(substr(date(d), 1, 4) AS INTEGER) > 0",
         "CREATE INDEX ix ON year (d) WHERE year(d) > 0",
         "CREATE INDEX ix ON year (d) WHERE CAST(EXTRACT(YEAR FROM CAST(d AS timestamp)) AS integer) > 0"},
        {"SELECT a FROM t JOIN u ON year(t.d) = u.y",
         "SELECT a FROM t JOIN u ON CAST(substr(date(t.d), 1, 4) AS INTEGER) = u.y",
         "SELECT a FROM t JOIN u ON year(t.d) = u.y",
         "SELECT a FROM t JOIN u ON CAST(EXTRACT(YEAR FROM CAST(t.d AS timestamp)) AS integer) = u.y"},
        {"SELECT EXTRACT(DAY FROM day(d)) FROM t",
         "SELECT EXTRACT(DAY FROM CAST(substr(date(d), 9, 2) AS INTEGER)) FROM t",
         "SELECT EXTRACT(DAY FROM day(d)) FROM t",
         "SELECT EXTRACT(DAY FROM CAST(EXTRACT(DAY FROM CAST(d AS timestamp)) AS integer)) FROM t"},
    };
    // LEFT(x, 2) becomes substr(x, 1, n), where n is 2 cast to integer and clamped to
    // 0..2147483647. RIGHT appends char(32) and reads backwards from that space: for a = abcde and
    // n = 3, substr on "abcde " from -1 with length -3 gives cde.
    for (const auto& c : cases) {
        const QString given = QString::fromUtf8(c.given);
        // An empty string has a null first byte, which is what selects the fallback text.
        const QString native = QString::fromUtf8(*c.sqliteNative ? c.sqliteNative : c.sqliteOdbc);
        const QString postgres = QString::fromUtf8(*c.postgres ? c.postgres : c.given);
        // date() gives yyyy-mm-dd, so YEAR reads characters 1 to 4, MONTH 6 to 7 and DAY 9 to 10,
        // each cast to integer.
        EXPECT_EQ(sqlite::rewriteForSqlite(given).sql, QString::fromUtf8(c.sqliteOdbc)) << c.given;
        EXPECT_EQ(dialect::rewriteActions(given, SqlEngine::SQLite).sql, QString::fromUtf8(c.sqliteOdbc)) << c.given;
        // With Registered, DAY, MONTH and YEAR stay as calls, since the native provider supplies
        // them, while LEFT and RIGHT are still rewritten. Rewritten must be true exactly when the
        // text changed.
        const sqlite::Rewrite n = sqlite::rewriteForSqlite(given, sqlite::DateParts::Registered);
        EXPECT_EQ(n.sql, native) << c.given;
        EXPECT_EQ(n.rewritten, native != given) << c.given;
        // PostgreSQL keeps LEFT and RIGHT as written; only the date parts become EXTRACT over a
        // timestamp cast, wrapped in an integer cast.
        const dialect::Rewrite p = dialect::rewriteActions(given, SqlEngine::PostgreSQL);
        EXPECT_EQ(p.sql, postgres) << c.given;
        EXPECT_EQ(p.rewritten, postgres != given) << c.given;
    }
}

// Literals, quoted names, comments, other uses of the words and calls of another shape stay as
// written on every engine.
TEST(DialectText, OnlyCallsOfTheOfferedFunctionsAreRewritten)
{
    // The inputs cover literals, quoted names, comments, LEFT JOIN, qualified calls, calls with
    // the wrong number of arguments, EXTRACT and INTERVAL, function definitions, and tables, views
    // and CTEs named with the words. They also include unbalanced text. Both rewrites must return
    // each one unchanged.
    for (const char* sql : {
             "SELECT 'LEFT(a, 2)', \"YEAR\"(d), [Day](d) FROM t -- RIGHT(a, 1)\n",
             "SELECT a FROM t LEFT JOIN u ON t.k = u.k LEFT OUTER JOIN (SELECT 1 AS k) AS v ON v.k = t.k",
             "SELECT s.year(d), LEFT(a), RIGHT(a, 1, 2), YEAR(), DAY(a, b) FROM t",
             "SELECT EXTRACT(YEAR FROM d), INTERVAL '1' DAY FROM t",
             "CREATE FUNCTION year(d date) RETURNS int AS $$ SELECT 1 $$ LANGUAGE sql",
             "CREATE OR REPLACE FUNCTION public.month(d date) RETURNS int AS $$ SELECT 1 $$ LANGUAGE sql",
             "DROP FUNCTION IF EXISTS year(integer), month(date)",
             "ALTER FUNCTION day(date) RENAME TO dd",
             "COMMENT ON FUNCTION year(date) IS 'x'",
             "CREATE TABLE IF NOT EXISTS right (a int)",
             "CREATE TABLE day(d date)",
             "CREATE VIEW month (m) AS SELECT 1",
             "CREATE UNIQUE INDEX CONCURRENTLY IF NOT EXISTS ix ON ONLY day (d)",
             "CREATE TABLE t (a int REFERENCES year (y))",
             "INSERT INTO year(y) VALUES (1)",
             "WITH day (d) AS (SELECT 1), left(l) AS MATERIALIZED (SELECT 2) SELECT * FROM day, left",
             "SELECT * FROM year(2), month (3) JOIN day(4) ON TRUE",
             "UPDATE ONLY day SET d = 1",
             "SELECT LEFT(a, 2 FROM t",
             "SELECT YEAR(d) FROM t WHERE a = 'unterminated",
         }) {
        const QString given = QString::fromUtf8(sql);
        EXPECT_EQ(sqlite::rewriteForSqlite(given).sql, given) << sql;
        EXPECT_EQ(dialect::rewriteActions(given, SqlEngine::PostgreSQL).sql, given) << sql;
    }
    // A literal that only PostgreSQL reads as one.
    const QString dollars = QStringLiteral("SELECT $$ YEAR(d) $$ FROM t");
    EXPECT_EQ(dialect::rewriteActions(dollars, SqlEngine::PostgreSQL).sql, dollars);
}

// DAY, MONTH and YEAR read the date forms alike natively (registered functions) and through the
// ODBC driver (written through date()).
TEST_P(OnBoth, DatePartsReadTheDateFormsOfAFile)
{
    // Value is SQL text placed unquoted into each call, so numeric and blob literals can be tested
    // alongside strings.
    struct {
        const char* value;
        const char* parts;  // "year|month|day", "||" for NULL
    } cases[] = {
        {"'2021-07-03'", "2021|7|3"},
        {"'2021-07-03 00:00:00'", "2021|7|3"},
        {"'2021-12-31 23:59:59.999'", "2021|12|31"},
        {"'2021-07-03T10:20'", "2021|7|3"},
        {"'2021-07-03 10:20:30 '", "2021|7|3"},
        {"'2021-07-03 23:30:00-05:00'", "2021|7|4"},  // the date in UTC
        {"'2021-07-03 01:00:00+02:00'", "2021|7|2"},
        {"'2021-07-03 10:00:00Z'", "2021|7|3"},
        {"2459398.5", "2021|7|3"},  // a Julian day
        {"'2459398.5'", "2021|7|3"},
        {"NULL", "||"},
        {"'n/a'", "||"},
        {"'03/07/2021'", "||"},
        {"' 2021-07-03'", "||"},
        {"'2021-07-03 12:00:00 am'", "||"},
        {"'2021-13-01'", "||"},
        {"x'00'", "||"},
    };
    // Each value fills all three calls of one SELECT, so a single row holds year, month and day,
    // and NULL results print empty as ||. For example, 23:30 at -05:00 is 04:30 UTC on the next
    // day, which gives day 4.
    for (const auto& v : cases) {
        const QString value = QString::fromUtf8(v.value);
        EXPECT_EQ(rows(QStringLiteral("SELECT YEAR(%1), MONTH(%1), DAY(%1)").arg(value)),
                  QStringList{QString::fromUtf8(v.parts)})
            << v.value;
    }
}

}  // namespace
