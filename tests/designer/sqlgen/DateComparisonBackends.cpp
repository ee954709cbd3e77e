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

#include <QDate>
#include <QTemporaryDir>
#include <functional>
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

// What the value rule takes for no date on a date column is refused before anything is written,
// never compared: a day that does not exist (julianday() would read it as 2 March), a number.
const char* const kRefusedOnADateColumn[] = {"BETWEEN '2023-02-01' AND '2023-02-30'", "> 1641000000"};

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
    // Each bound on either side of its day and at it: the rows of the bound's day are read by
    // date value, the others by the column's index.
    {adDBDate, "> '2022-01-02'", "CASE WHEN r1 THEN v1 > 20220102000000 ELSE d1 > '2022-01-02' END", 3},
    {adDBDate, ">= '2022-01-02'", "CASE WHEN r1 THEN v1 >= 20220102000000 ELSE d1 >= '2022-01-02' END", 6},
    {adDBTimeStamp, ">= '2022-01-02 00:00:00'",
     "CASE WHEN r1 THEN v1 >= 20220102000000 ELSE d1 >= '2022-01-02 00:00:00' END", 6},
    {adDBTimeStamp, ">= '2022-01-02 10:00:00'",
     "CASE WHEN r1 THEN v1 >= 20220102100000 ELSE d1 >= '2022-01-02 10:00:00' END", 3},
    {adDBDate, "< '2022-01-02'", "CASE WHEN r1 THEN v1 < 20220102000000 ELSE d1 < '2022-01-02' END", 7},
    {adDBTimeStamp, "< '2022-01-02 00:00:00'",
     "CASE WHEN r1 THEN v1 < 20220102000000 ELSE d1 < '2022-01-02 00:00:00' END", 7},
    {adDBDate, "<= '2022-01-02'", "CASE WHEN r1 THEN v1 <= 20220102000000 ELSE d1 <= '2022-01-02' END", 10},
    {adDBTimeStamp, "< '2022-01-02T10:00'", "CASE WHEN r1 THEN v1 < 20220102100000 ELSE d1 < '2022-01-02T10:00' END",
     10},
    {adDBTimeStamp, "= '2022-01-02 00:00:00'",
     "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02 00:00:00' END", 3},
    {adDBTimeStamp, "= '2022-01-02 10:00'", "CASE WHEN r1 THEN v1 = 20220102100000 ELSE d1 = '2022-01-02 10:00' END",
     1},
    {adDBDate, "BETWEEN '2022-01-02' AND '2022-01-02'",
     "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02' END", 3},
    {adDBTimeStamp, "BETWEEN '2022-01-02 00:00:01' AND '2022-01-20 00:00:00'",
     "CASE WHEN r1 THEN v1 BETWEEN 20220102000001 AND 20220120000000 ELSE d1 BETWEEN '2022-01-02 00:00:01' AND "
     "'2022-01-20 00:00:00' END",
     2},
    // IN (subquery) means what = (subquery) means: by date value, item by item.
    {adDBDate, "= (SELECT d2 FROM dated WHERE id = 1)",
     "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02 00:00:00' END", 3},
    {adDBDate, "IN (SELECT d2 FROM dated WHERE id = 1)",
     "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02 00:00:00' END", 3},
    {adDBDate, "NOT IN (SELECT d2 FROM dated WHERE id = 1)",
     "NOT CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02 00:00:00' END", 10},
    {adDBDate, "IN (SELECT d2 FROM dated WHERE id IN (6, 9))", "d1 IN ('01/02/2022', 1641081600)", 4},
    // A list with expressions and a computed value: each item as = of it.
    {adDBDate, "IN (dated.d2, '2021-12-31')",
     "CASE WHEN r1 AND r2 THEN v1 = v2 ELSE d1 = d2 END OR CASE WHEN r1 THEN v1 = 20211231000000 ELSE "
     "d1 = '2021-12-31' END",
     9},
    {adDBDate, "= date(dated.d2)", "CASE WHEN r1 AND r2 THEN v1 = v2 / 1000000 * 1000000 END", 4},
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
    for (const char* cell : kRefusedOnADateColumn) {
        SCOPED_TRACE(cell);
        QString fault;
        const QString where = sqlgen::CriteriaClauseText(
            CriteriaGrid{{q("dated.d1")}, {{q(cell)}}}, {}, q("WHERE "), sqlite,
            [](const QString&) { return adDBDate; }, &fault);
        EXPECT_FALSE(fault.isEmpty()) << where.toStdString();
    }
}

// The lists SQLite could not run as one chain, natively and through the driver: 2,000 and 32,000
// date literals, date expressions and column names. The dates run daily from 2021-12-01: the rows
// whose d1 is a date at midnight of one of them; a column's name: as = dated.d2.
TEST_F(DateComparisonBackends, LongListsRunAndGiveTheRowsTheyMean)
{
    const CriterionSyntax sqlite{SqlEngine::SQLite, q("'")};
    const auto list = [](int items, const std::function<QString(int)>& item) {
        QString s = q("IN (");
        for (int i = 0; i < items; ++i) s += (i ? q(", ") : QString()) + item(i);
        return s + u')';
    };
    const auto day = [](int i) { return QDate(2021, 12, 1).addDays(i).toString(Qt::ISODate); };
    for (const int items : {2000, 32000}) {
        const struct {
            QString cell;
            const char* byHand;
            int rows;
        } lists[] = {
            {list(items, [&](int i) { return u'\'' + day(i) + u'\''; }),
             "r1 AND v1 % 1000000 = 0 AND v1 >= 20211201000000", 6},
            {list(items, [](int i) { return q("date('2021-12-01', '+%1 days')").arg(i); }),
             "r1 AND v1 % 1000000 = 0 AND v1 >= 20211201000000", 6},
            {list(items, [](int) { return q("dated.d2"); }), "CASE WHEN r1 AND r2 THEN v1 = v2 ELSE d1 = d2 END", 8},
        };
        for (const auto& l : lists) {
            SCOPED_TRACE(l.cell.left(60).toStdString());
            const CriteriaGrid side{{q("dated.d1")}, {{l.cell}}};
            QString fault;
            const QString where = sqlgen::CriteriaClauseText(
                side, {}, q("WHERE "), sqlite, [](const QString&) { return long(adDBDate); }, &fault);
            ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
            const QString designer = q("SELECT COUNT(*) FROM dated ") + where;
            EXPECT_EQ(countBySqlite(file, q("SELECT COUNT(*) FROM dated WHERE ") + q(l.byHand)), l.rows);
            EXPECT_EQ(countBySqlite(file, designer), l.rows);
            EXPECT_EQ(countThrough(native, designer), l.rows);
            EXPECT_EQ(countThrough(odbc, designer), l.rows);
        }
    }
}

// With an index on the column, SQLite searches it for each comparison with date literals.
TEST_F(DateComparisonBackends, DateLiteralsAreSearchedThroughTheColumnsIndex)
{
    ASSERT_TRUE(native->Execute(q("CREATE INDEX dated_d1 ON dated (d1)")).isOk());
    const CriterionSyntax sqlite{SqlEngine::SQLite, q("'")};
    for (const char* cell : {">= '2022-01-02 00:00:00'", "> '2022-01-02'", "< '2022-01-10'", "<= '2022-01-02'",
                             "= '2022-01-02'", "BETWEEN '2022-01-01' AND '2022-01-31'",
                             "IN ('2022-01-02', '2021-12-31', '2022-01-20 00:00:00', '2023-03-01', '2022-01-03', "
                             "'2022-01-04', '2022-01-05', '2022-01-06', '2022-01-07', '2022-01-08')"}) {
        SCOPED_TRACE(cell);
        const CriteriaGrid side{{q("d1")}, {{q(cell)}}};
        const QString where = sqlgen::CriteriaClauseText(side, {}, q("WHERE "), sqlite,
                                                         [](const QString&) { return long(adDBTimeStamp); });
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = (q("EXPLAIN QUERY PLAN SELECT id, d2 FROM dated ") + where).toUtf8();
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        QString plan;
        while (sqlite3_step(st) == SQLITE_ROW)
            plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + u'\n';
        sqlite3_finalize(st);
        sqlite3_close(db);
        EXPECT_TRUE(plan.contains(q("USING INDEX dated_d1"))) << plan.toStdString() << sql.constData();
        EXPECT_FALSE(plan.contains(q("SCAN dated"))) << plan.toStdString();
    }
}

}  // namespace
