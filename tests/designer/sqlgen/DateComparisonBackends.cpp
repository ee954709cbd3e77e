// The clause writer's comparisons on a SQLite date column, run on a small file natively and
// through the SQLite ODBC driver, over dates kept as ISO text in its several forms, as text
// julianday() cannot read ('01/02/2022', common in imported data) and as Unix seconds. Each
// criterion is written by the real clause writer (CriteriaClauseText); its rows are counted
// beside those of a condition written by hand, run by the sqlite3 library itself: by the date
// value where both sides are dates the engine reads (the moment of each such date is written by
// hand in v1 and v2, r1 and r2 say which are), as stored elsewhere. Reading by date value never
// loses a row the comparison keeps as stored.
#include "designer/sqlgen/CriteriaText.h"
#include "platform/data/Connection.h"
#include "platform/data/DataTypes.h"
#include "tests/support/PostgresDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// d1 and d2 as stored; r1 and r2 whether julianday() reads them; v1 and v2 their moments as
// yyyymmddhhmmss where it does.
const char* const kSchema[] = {
    "CREATE TABLE dated (id INTEGER PRIMARY KEY, d1 DATE, d2 DATE, r1 INTEGER, r2 INTEGER, v1 INTEGER, "
    "v2 INTEGER)",
    "INSERT INTO dated VALUES "
    "(1, '2022-01-02', '2022-01-02 00:00:00', 1, 1, 20220102000000, 20220102000000),"
    "(2, '2022-01-02T00:00:00', '2022-01-02', 1, 1, 20220102000000, 20220102000000),"
    "(3, '2022-01-02 10:00:00', '2022-01-02', 1, 1, 20220102100000, 20220102000000),"
    "(4, '2021-12-31', '2022-01-15', 1, 1, 20211231000000, 20220115000000),"
    "(5, '2022-01-20 00:00:00.000', '2022-01-20', 1, 1, 20220120000000, 20220120000000),"
    "(6, '01/02/2022', '01/02/2022', 0, 0, NULL, NULL),"
    "(7, '01/02/2022', '01/03/2022', 0, 0, NULL, NULL),"
    "(8, '12/31/2021', '12/31/2021', 0, 0, NULL, NULL),"
    "(9, 1641081600, 1641081600, 0, 0, NULL, NULL),"
    "(10, 1641081600, 1641168000, 0, 0, NULL, NULL),"
    "(11, 1640908800, 1640908800, 0, 0, NULL, NULL),"
    "(12, '2022-01-02', '01/02/2022', 1, 0, 20220102000000, NULL),"
    "(13, NULL, '2022-01-02', 1, 1, NULL, 20220102000000),"
    "(14, '2023-03-01', '2023-03-01', 1, 1, 20230301000000, 20230301000000)",
};

struct Case {
    long type;         // of d1's field: a DATE column, or 0 (a calculated field)
    const char* cell;  // the criterion under d1
    const char* byHand;
    int rows;
};

const Case kCases[] = {
    // Another column and subqueries: by date value where both read as dates, else as stored.
    {adDBDate, "= dated.d2", "CASE WHEN r1 AND r2 THEN v1 = v2 ELSE d1 = d2 END", 8},
    {adDBDate, "<> dated.d2", "CASE WHEN r1 AND r2 THEN v1 <> v2 ELSE d1 <> d2 END", 5},
    {adDBDate, "BETWEEN dated.d2 AND '2022-01-31'",
     "CASE WHEN r1 AND r2 THEN v1 BETWEEN v2 AND 20220131000000 ELSE d1 BETWEEN d2 AND '2022-01-31' END", 9},
    {adDBDate, "= (SELECT MAX(d2) FROM dated WHERE id IN (6, 7, 8))", "d1 = '12/31/2021'", 1},
    {adDBDate, "= (SELECT MIN(d2) FROM dated WHERE id IN (9, 10, 11))", "d1 = 1640908800", 1},
    {adDBDate, "= (SELECT MAX(d2) FROM dated WHERE id <= 5)",
     "CASE WHEN r1 THEN v1 = 20220120000000 ELSE d1 = '2022-01-20' END", 1},
    // Date literals and a date function.
    {adDBDate, "= '2022-01-02'", "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02' END", 3},
    {adDBDate, "<> '2022-01-02'", "CASE WHEN r1 THEN v1 <> 20220102000000 ELSE d1 <> '2022-01-02' END", 10},
    {adDBDate, "< '2022-01-10'", "CASE WHEN r1 THEN v1 < 20220110000000 ELSE d1 < '2022-01-10' END", 11},
    {adDBDate, "BETWEEN '2022-01-01' AND '2022-01-31'",
     "CASE WHEN r1 THEN v1 BETWEEN 20220101000000 AND 20220131000000 ELSE d1 BETWEEN '2022-01-01' AND "
     "'2022-01-31' END",
     5},
    {adDBDate, "NOT BETWEEN '2022-01-01' AND '2022-01-31'",
     "NOT CASE WHEN r1 THEN v1 BETWEEN 20220101000000 AND 20220131000000 ELSE d1 BETWEEN '2022-01-01' AND "
     "'2022-01-31' END",
     8},
    {adDBDate, "IN ('2022-01-02', '2021-12-31')",
     "CASE WHEN r1 THEN v1 IN (20220102000000, 20211231000000) ELSE d1 IN ('2022-01-02', '2021-12-31') END", 4},
    {adDBDate, "= date('2022-01-02')", "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02' END", 3},
    // What the value rule takes for no date is compared as stored: a day that does not exist
    // (julianday() would read it as 2 March), a number.
    {adDBDate, "BETWEEN '2023-02-01' AND '2023-02-30'", "d1 BETWEEN '2023-02-01' AND '2023-02-30'", 0},
    {adDBDate, "> 1641000000", "d1 > 1641000000", 12},
    // A field of unknown type compares dates only with a date literal.
    {0, "= '2022-01-02'", "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02' END", 3},
    {0, "= dated.d2", "d1 = d2", 5},
};

// The first column of the first row of a statement, read by the sqlite3 library itself.
long countBySqlite(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    long count = -1;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            count = long(sqlite3_column_int64(st, 0));
        else
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return count;
}

long countThrough(const ConnectionPtr& c, const QString& sql)
{
    Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
    EXPECT_TRUE(rs.isOk()) << sql.toStdString() << ": " << rs.status().description().toStdString();
    if (!rs || rs.value()->RecordCount() == 0) return -1;
    return rs.value()->Value(0).toLongLong();
}

class DateComparisonBackends : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(q("dated.db"));
        native = Connection::create();
        ASSERT_TRUE(native->Open(q("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(file)).isOk());
        for (const char* sql : kSchema) ASSERT_TRUE(native->Execute(q(sql)).isOk()) << sql;
        odbc = Connection::create();
        const Status st = odbc->Open(q("Driver={TVL SQLite3};Database=%1").arg(file));
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
    }

    void TearDown() override
    {
        if (odbc) (void)odbc->Close();
        if (native) (void)native->Close();
    }

    // Registers the SQLite ODBC driver for the process; the server itself is not needed.
    tvltest::PostgresServer drivers{q(TVL_PG_STATE_DIR), q(TVL_PG_ODBC_DRIVER), q(TVL_SQLITE_ODBC_DRIVER)};
    QTemporaryDir dir;
    QString file;
    ConnectionPtr native;
    ConnectionPtr odbc;
};

TEST_F(DateComparisonBackends, NoRowKeptAsStoredIsLostAndDatesCompareByValue)
{
    const CriterionSyntax sqlite{SqlEngine::SQLite, q("'")};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cell);
        const CriteriaGrid side{{q("dated.d1")}, {{q(c.cell)}}};
        QString fault;
        const QString where = sqlgen::CriteriaClauseText(
            side, {}, q("WHERE "), sqlite, [&](const QString&) { return c.type; }, &fault);
        ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
        const QString designer = q("SELECT COUNT(*) FROM dated ") + where;
        EXPECT_EQ(countBySqlite(file, q("SELECT COUNT(*) FROM dated WHERE ") + q(c.byHand)), c.rows);
        EXPECT_EQ(countThrough(native, designer), c.rows) << designer.toStdString();
        EXPECT_EQ(countThrough(odbc, designer), c.rows) << designer.toStdString();
    }
}

}  // namespace
