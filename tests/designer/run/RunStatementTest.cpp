// What an Execute click runs: the refusal test and the kind of a scratch-pad statement.
#include "designer/run/rules/RunStatement.h"

#include <gtest/gtest.h>

using namespace tvl::run;

namespace {

struct RefusalCase {
    const char* select;
    const char* scratch;
    bool refused;
};

const RefusalCase kRefusals[] = {
    {"SELECT ", "", true},                                    // nothing selected, no pad
    {"SELECT DISTINCT ", "", false},                          // DISTINCT without fields runs
    {"SELECT Orders.OrderID", "", false},
    {"SELECT ", "SELECT * FROM Orders", false},               // the pad gives the statement
    {"SELECT ", "SELECT \r\nFROM Orders", true},              // the pad holds an empty select list
    {"SELECT ", "select \r\nfrom Orders", true},              // in any case
    {"SELECT ", "SELECT FROM Orders", false},                 // the same words on one line
    {"SELECT Orders.OrderID", "SELECT \r\nFROM Orders", false},
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, FollowsTheSelectListAndThePad)
{
    const RefusalCase& c = GetParam();
    EXPECT_EQ(RunRefused(QString::fromUtf8(c.select), QString::fromUtf8(c.scratch)), c.refused)
        << c.select << " | " << c.scratch;
}

INSTANTIATE_TEST_SUITE_P(Cases, Refusal, ::testing::ValuesIn(kRefusals));

struct KindCase {
    const char* sql;
    PadStatement kind;
};

const KindCase kKinds[] = {
    {"SELECT * FROM Orders", PadStatement::Rows},
    {"  \r\n select * from Orders", PadStatement::Rows},
    {"WITH t AS (SELECT 1 AS x) SELECT * FROM t", PadStatement::Rows},
    {"UPDATE Orders SET Freight = 1", PadStatement::Update},
    {"update Orders set Freight = 1", PadStatement::Update},
    {"DELETE FROM Orders WHERE OrderID = 1", PadStatement::Delete},
    {"DELETE Orders.* FROM Orders", PadStatement::Delete},
    {"INSERT INTO Archive SELECT * FROM Orders", PadStatement::Append},
    {"insert\r\ninto Archive (ArchID) SELECT OrderID FROM Orders", PadStatement::Append},
    {"SELECT Orders.* INTO [Big Orders] FROM Orders", PadStatement::MakeTable},
    {"SELECT *\r\nINTO NewTable\r\nFROM Orders", PadStatement::MakeTable},
    {"CREATE TABLE t (x int)", PadStatement::Other},
    {"INSERT OR REPLACE INTO Archive VALUES (1, 2)", PadStatement::Other},
    {"(SELECT 1)", PadStatement::Other},
    {"", PadStatement::Other},
    // Comments before the statement are passed over.
    {"-- update the prices first\r\nSELECT * FROM Products", PadStatement::Rows},
    {"/* delete */ SELECT * FROM Products", PadStatement::Rows},
    {"/* select */ DELETE FROM Products", PadStatement::Delete},
    // Words inside literals, quoted names and other names are no keywords.
    {"SELECT * FROM Orders WHERE ShipName = 'update the address '", PadStatement::Rows},
    {"SELECT * FROM Orders WHERE ShipName = 'moved INTO store '", PadStatement::Rows},
    {"SELECT LastUpdate , Last_Update, [Delete Me] FROM Orders", PadStatement::Rows},
    {"SELECT \"insert into\" FROM Orders", PadStatement::Rows},
    // A subquery's INTO is not the outer statement's; a locking clause is no UPDATE.
    {"SELECT * FROM Orders WHERE OrderID IN (SELECT OrderID INTO x FROM [Order Details])", PadStatement::Rows},
    {"SELECT * FROM orders FOR UPDATE", PadStatement::Rows},
};

class Kind : public ::testing::TestWithParam<KindCase> {};

TEST_P(Kind, IsReadFromTheLeadingKeyword)
{
    const KindCase& c = GetParam();
    EXPECT_EQ(ScratchStatementKind(QString::fromUtf8(c.sql)), c.kind) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(Cases, Kind, ::testing::ValuesIn(kKinds));

TEST(Kind, ActionKindsAreTheRunnersNumbers)
{
    EXPECT_EQ(ActionKindOf(PadStatement::Update), ActionQueryKind::akUpdate);
    EXPECT_EQ(ActionKindOf(PadStatement::Delete), ActionQueryKind::akDelete);
    EXPECT_EQ(ActionKindOf(PadStatement::Append), ActionQueryKind::akAppend);
    EXPECT_EQ(ActionKindOf(PadStatement::MakeTable), ActionQueryKind::akMakeTable);
    EXPECT_EQ(ActionKindOf(PadStatement::Rows), std::nullopt);
    EXPECT_EQ(ActionKindOf(PadStatement::Other), std::nullopt);
}

}  // namespace
