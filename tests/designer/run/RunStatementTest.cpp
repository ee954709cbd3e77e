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
    std::optional<ActionQueryKind> kind;
};

const KindCase kKinds[] = {
    {"SELECT * FROM Orders", std::nullopt},
    {"UPDATE Orders SET Freight = 1", ActionQueryKind::akUpdate},
    {"update Orders set Freight = 1", ActionQueryKind::akUpdate},
    {"DELETE FROM Orders WHERE OrderID = 1", ActionQueryKind::akDelete},
    {"DELETE Orders.* FROM Orders", ActionQueryKind::akDelete},
    {"INSERT INTO Archive SELECT * FROM Orders", ActionQueryKind::akAppend},
    {"insert\r\ninto Archive (ArchID) SELECT OrderID FROM Orders", ActionQueryKind::akAppend},
    {"SELECT Orders.* INTO [Big Orders] FROM Orders", ActionQueryKind::akMakeTable},
    {"SELECT *\r\nINTO NewTable\r\nFROM Orders", ActionQueryKind::akMakeTable},
    {"WITH t AS (SELECT 1 AS x) UPDATE Orders SET Freight = 2", ActionQueryKind::akUpdate},
    {"WITH t AS (SELECT 1 AS x) SELECT * FROM t", std::nullopt},
    // Words inside literals, quoted names, comments and other names are no keywords.
    {"SELECT * FROM Orders WHERE ShipName = 'update the address '", std::nullopt},
    {"SELECT * FROM Orders WHERE ShipName = 'moved INTO store '", std::nullopt},
    {"SELECT LastUpdate , [Delete Me] FROM Orders", std::nullopt},
    {"SELECT \"insert into\" FROM Orders", std::nullopt},
    {"-- update the prices first\r\nSELECT * FROM Products", std::nullopt},
    {"/* delete */ SELECT * FROM Products", std::nullopt},
    // A subquery's INTO is no MAKE TABLE of the outer statement; a locking clause is no UPDATE.
    {"SELECT * FROM Orders WHERE OrderID IN (SELECT OrderID FROM [Order Details])", std::nullopt},
    {"SELECT * FROM orders FOR UPDATE", std::nullopt},
    {"", std::nullopt},
};

class Kind : public ::testing::TestWithParam<KindCase> {};

TEST_P(Kind, IsTheStatementsOwnKeyword)
{
    const KindCase& c = GetParam();
    EXPECT_EQ(ScratchActionKind(QString::fromUtf8(c.sql)), c.kind) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(Cases, Kind, ::testing::ValuesIn(kKinds));

}  // namespace
