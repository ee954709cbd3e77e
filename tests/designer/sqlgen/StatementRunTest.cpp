// Every statement kind built by the generator runs on a real SQLite file and changes the rows
// it should (the provider turns the designer's MAKE TABLE, DELETE and UPDATE forms into SQLite's).
#include "ModelFixture.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "platform/data/Connection.h"
#include "tests/support/DatabaseChecks.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::sqlgen;
using namespace sqlgentest;

namespace {

// Each test gets its own fixture object, so the sample database copy made by the member
// initialiser is fresh per test, and rows one test changes never reach another.
class StatementRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshDesigner();
        db = Connection::create();
        // The copy already exists here because member initialisers run before SetUp; its path goes
        // into the SQLite provider string.
        const Status st = db->Open(QStringLiteral("Provider=SQLite;Data Source=%1").arg(copy.path));
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        chooseTables(v, {"Orders"}, {"Orders.OrderID", "Orders.Amount", "Orders.Status"},
                     {"Orders.OrderID", "Orders.Amount"});
        // Criteria columns are rebuilt from the chosen tables before any criterion is set.
        RebuildCriteriaColumns(G(), v);
        setCriterion(0, "Orders.Amount", ">= 1000");
        // The expected count comes from hand-written SQL, not from the generator; requiring it
        // above zero keeps a statement that touches no rows from passing against a zero count.
        expected = count(s("SELECT COUNT(*) FROM Orders WHERE Amount >= 1000"));
        ASSERT_GT(expected, 0);
    }

    long count(const QString& sql) { return tvltest::countOf(db, sql); }
    long run(const QString& sql) { return tvltest::affectedBy(db, sql); }

    tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    ConnectionPtr db;
    SqlViewState v;
    long expected = 0;
};

TEST_F(StatementRun, Select)
{
    RebuildAllSQL(G(), v);
    Result<RecordsetPtr> rs = db->ExecuteQuery(v.txtSQL);
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
    EXPECT_EQ(rs.value()->RecordCount(), expected);
}

// The value is given with a leading equals sign, which the SET text drops; both the affected count
// and the number of Checked rows must equal the rows with Amount >= 1000.
TEST_F(StatementRun, Update)
{
    (void)G().rsUpdate()->SetValue(s("Orders.Status"), s("= 'Checked'"));
    (void)G().rsUpdate()->Update();
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLUpdate), expected);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders WHERE Status = 'Checked'")), expected);
}

TEST_F(StatementRun, DeleteFromATableWithABlankInItsName)
{
    chooseTables(v, {"[Order Details]"}, {"[Order Details].OrderID", "[Order Details].Quantity"},
                 {"[Order Details].OrderID"});
    // A new, empty recordset replaces the WHERE grid so the Orders criterion from SetUp is not
    // carried into the [Order Details] statement.
    G().rsWhere = Recordset::create();
    RebuildCriteriaColumns(G(), v);
    setCriterion(0, "[Order Details].Quantity", "> 50");
    const long lines = count(s("SELECT COUNT(*) FROM [Order Details] WHERE Quantity > 50"));
    const long all = count(s("SELECT COUNT(*) FROM [Order Details]"));
    ASSERT_GT(lines, 0);
    // Both passes share one table: the first deletes the lines with Quantity > 50, so the second
    // finds none left and must affect 0 rows, which the final count of all minus lines confirms.
    for (const char* delimiter : {"'", "#"}) {  // "#" writes the target as [Order Details].*
        G().gDateDelimeter = s(delimiter);
        FillDeleteTableCombo(G(), v);
        v.cmbDelTableListIndex = 1;
        RebuildAllSQL(G(), v);
        EXPECT_EQ(run(v.txtSQLDelete), delimiter[0] == '\'' ? lines : 0) << v.txtSQLDelete.toStdString();
    }
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM [Order Details]")), all - lines);
}

TEST_F(StatementRun, Append)
{
    appendToArchive(v);
    const long before = count(s("SELECT COUNT(*) FROM Archive"));
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLAppend), expected);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Archive")), before + expected);
}

TEST_F(StatementRun, MakeTableUnderAQuotedName)
{
    v.txtMakeTable = s("Big Orders");
    RebuildAllSQL(G(), v);
    // The affected count is ignored; the table is checked through its bracketed name, which only
    // exists if the blank in Big Orders was quoted.
    run(v.txtSQLInto);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM [Big Orders]")), expected);
}

TEST_F(StatementRun, GroupedSelectWithHavingAndOrder)
{
    groupStatusWithAmountSum();
    RebuildAllSQL(G(), v);
    // The criterion on SUMOFAmount is set after a first rebuild and written into the text by the
    // second.
    setCriterion(0, "SUMOFAmount", "> 0");
    RebuildAllSQL(G(), v);
    Result<RecordsetPtr> rs = db->ExecuteQuery(v.txtSQL);
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString() << v.txtSQL.toStdString();
    // Every group holds only rows with Amount >= 1000, so each sum is positive and HAVING > 0
    // keeps all groups; the count is the number of distinct Status values among those rows.
    EXPECT_EQ(rs.value()->RecordCount(),
              count(s("SELECT COUNT(*) FROM (SELECT Status FROM Orders WHERE Amount >= 1000 GROUP BY Status)")));
}

}  // namespace
