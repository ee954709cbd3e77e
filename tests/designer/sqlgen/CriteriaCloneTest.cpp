// The working copy of the criteria: rows of rsWhere copied by exact column name, rows of
// rsHaving by position, and the copy emptied again.
#include "core/DesignerGlobalDeclarations.h"
#include "designer/sqlgen/CriteriaClone.h"
#include "platform/data/DataTypes.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

using namespace tvl;

namespace {

using Row = std::vector<QVariant>;
const QVariant Null;

RecordsetPtr recordset(std::initializer_list<const char*> columns, const std::vector<Row>& rows = {})
{
    RecordsetPtr rs = Recordset::create();
    for (const char* c : columns)
        (void)rs->AppendField(QString::fromUtf8(c), adVarChar, 550, adFldUpdatable | adFldMayBeNull);
    (void)rs->Open();
    for (const Row& row : rows) {
        (void)rs->AddNew();
        for (int i = 0; i < int(row.size()); ++i) (void)rs->SetValue(i, row[i]);
        (void)rs->Update();
    }
    return rs;
}

std::vector<Row> rowsOf(const RecordsetPtr& rs)
{
    std::vector<Row> out;
    for (long p = 1; p <= rs->RecordCount(); ++p) {
        Row row;
        for (int i = 0; i < rs->FieldCount(); ++i) row.push_back(rs->ValueAt(p, i).valueOr(QVariant()));
        out.push_back(row);
    }
    return out;
}

struct CriteriaClone : ::testing::Test {
    void SetUp() override { resetDesignerGlobalDeclarations(); }
    void TearDown() override { resetDesignerGlobalDeclarations(); }
};

}  // namespace

TEST_F(CriteriaClone, WhereRowsAreAppendedByExactColumnNameAndTheCopyStandsOnItsFirstRow)
{
    G().rsWhere = recordset({"Orders.Freight", "Orders.ShipCountry", "Orders.ShipVia"},
                            {{"> 100", "= 'UK'", Null}, {Null, Null, "= 1"}, {"BETWEEN 10 AND 20", Null, Null}});
    G().rsCriteriaClone = recordset({"orders.shipvia", "Orders.ShipCountry", "Orders.Freight"}, {{"kept", Null, Null}});
    ASSERT_TRUE(sqlgen::SQLWhereCloneRS(*G().rsWhere(), *G().rsCriteriaClone()).isOk());

    const std::vector<Row> expected = {
        {"kept", Null, Null},       // a row already there stays
        {Null, "= 'UK'", "> 100"},  // "orders.shipvia" differs in case: not copied
        {Null, Null, Null},         // a row with nothing in the copy's columns is still a row
        {Null, Null, "BETWEEN 10 AND 20"},
    };
    EXPECT_EQ(rowsOf(G().rsCriteriaClone()), expected);
    EXPECT_EQ(G().rsCriteriaClone()->AbsolutePosition(), 1);
    EXPECT_TRUE(G().rsWhere()->EOF());
    EXPECT_TRUE(G().rsWhere()->Value(0).isNull());  // no current row
}

TEST_F(CriteriaClone, HavingRowsAreCopiedByPosition)
{
    G().rsHaving = recordset({"Sum(Freight)", "Count(OrderID)", "Extra"}, {{"> 5", "< 3", "x"}, {Null, "= 2", "y"}});
    G().rsCriteriaClone = recordset({"A", "B"});
    ASSERT_TRUE(sqlgen::SQLHavingCloneRS(*G().rsHaving(), *G().rsCriteriaClone()).isOk());
    EXPECT_EQ(rowsOf(G().rsCriteriaClone()), (std::vector<Row>{{"> 5", "< 3"}, {Null, "= 2"}}));
}

TEST_F(CriteriaClone, FailuresStopSilentlyAndKeepWhatWasDone)
{
    // The HAVING recordset the designer keeps is never opened: nothing is added.
    G().rsCriteriaClone = recordset({"A"}, {{"kept"}});
    EXPECT_EQ(sqlgen::SQLHavingCloneRS(*G().rsHaving(), *G().rsCriteriaClone()).number(),
              data_errors::kNotAllowedClosed);
    EXPECT_EQ(rowsOf(G().rsCriteriaClone()), (std::vector<Row>{{"kept"}}));

    // A copy wider than the HAVING recordset: its first row cannot be filled.
    G().rsHaving = recordset({"X"}, {{"> 1"}});
    G().rsCriteriaClone = recordset({"A", "B"});
    EXPECT_TRUE(sqlgen::SQLHavingCloneRS(*G().rsHaving(), *G().rsCriteriaClone()).failed());
    EXPECT_EQ(G().rsCriteriaClone()->RecordCount(), 0);

    // A closed copy.
    G().rsWhere = recordset({"A"}, {{"= 1"}});
    G().rsCriteriaClone = Recordset::create();
    EXPECT_TRUE(sqlgen::SQLWhereCloneRS(*G().rsWhere(), *G().rsCriteriaClone()).failed());
    EXPECT_EQ(sqlgen::DestroyRSClone(*G().rsCriteriaClone()).number(), data_errors::kNotAllowedClosed);
}

TEST_F(CriteriaClone, DestroyDeletesEveryRowAndKeepsTheColumns)
{
    G().rsCriteriaClone = recordset({"A", "B"}, {{"1", Null}, {"2", "x"}, {Null, "3"}});
    const Status destroyed = sqlgen::DestroyRSClone(*G().rsCriteriaClone());
    ASSERT_TRUE(destroyed.isOk()) << destroyed.number() << " " << destroyed.description().toStdString();
    EXPECT_EQ(G().rsCriteriaClone()->RecordCount(), 0);
    EXPECT_EQ(G().rsCriteriaClone()->FieldCount(), 2);
    ASSERT_TRUE(sqlgen::DestroyRSClone(*G().rsCriteriaClone()).isOk());  // an empty copy is no failure
}
