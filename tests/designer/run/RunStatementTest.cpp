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
    {"SELECT ", "", true},            // nothing selected, no pad
    {"SELECT DISTINCT ", "", false},  // DISTINCT without fields runs
    {"SELECT Orders.OrderID", "", false},
    {"SELECT ", "SELECT * FROM Orders", false},   // the pad gives the statement
    {"SELECT ", "SELECT \r\nFROM Orders", true},  // the pad holds an empty select list
    {"SELECT ", "select \r\nfrom Orders", true},  // in any case
    {"SELECT ", "SELECT FROM Orders", false},     // the same words on one line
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
    // A carriage return ends a line comment for PostgreSQL: what follows is a statement.
    {"-- clean up\rDELETE FROM Products", PadStatement::Delete},
    // Words inside literals, quoted names and other names are no keywords.
    {"SELECT * FROM Orders WHERE ShipName = 'update the address '", PadStatement::Rows},
    {"SELECT * FROM Orders WHERE ShipName = 'moved INTO store '", PadStatement::Rows},
    {"SELECT LastUpdate , Last_Update, [Delete Me] FROM Orders", PadStatement::Rows},
    {"SELECT \"insert into\" FROM Orders", PadStatement::Rows},
    // A subquery's INTO is not the outer statement's; a locking clause is no UPDATE.
    {"SELECT * FROM Orders WHERE OrderID IN (SELECT OrderID INTO x FROM [Order Details])", PadStatement::Rows},
    {"SELECT * FROM orders FOR UPDATE", PadStatement::Rows},
    {"WITH old AS (SELECT * FROM Orders) SELECT * INTO Copy FROM old", PadStatement::Rows},
    // A bracketed name with a doubled ] is one name, as the designer writes it.
    {"SELECT [a]] INTO b] FROM Orders", PadStatement::Rows},
    // Only the first statement decides; the data layer refuses the second when it runs.
    {"DELETE FROM Orders; SELECT * FROM Orders", PadStatement::Delete},
    {"SELECT * FROM Orders; DELETE FROM Orders", PadStatement::Rows},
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

struct TargetCase {
    const char* sql;
    std::optional<TableName> target;
};

TableName table(const char* t, const char* s = "", const char* c = "")
{
    return {QString::fromUtf8(t), QString::fromUtf8(s), QString::fromUtf8(c)};
}

const TargetCase kTargets[] = {
    {"SELECT * INTO NewTable FROM Orders", table("NewTable")},
    {"select *\r\ninto [Big Orders]\r\nfrom Orders", table("Big Orders")},
    {"SELECT * INTO [a]]b] FROM Orders", table("a]b")},
    {"SELECT * INTO \"Mixed Case\" FROM Orders", table("Mixed Case")},
    {"SELECT * INTO sales.archive FROM Orders", table("archive", "sales")},
    {"SELECT * INTO db . [my schema] . t FROM Orders", table("t", "my schema", "db")},
    {"SELECT * INTO TEMP TABLE scratch FROM Orders", table("scratch")},
    {"SELECT * INTO UNLOGGED kept FROM Orders", table("kept")},
    {"SELECT * INTO TABLE copied FROM Orders", table("copied")},
    {"SELECT * INTO table \"Table\" FROM Orders", table("Table")},
    {"/* into x */ SELECT 'into y' AS c INTO z FROM Orders", table("z")},
    // No table named where the INTO stands: nothing is catalogued.
    {"SELECT * INTO FROM Orders", std::nullopt},
    {"SELECT * INTO (x) FROM Orders", std::nullopt},
    {"SELECT * INTO a.b.c.d FROM Orders", std::nullopt},
    {"SELECT * FROM Orders", std::nullopt},
    {"INSERT INTO Archive SELECT * FROM Orders", std::nullopt},
    {"SELECT * FROM Orders WHERE OrderID IN (SELECT OrderID INTO x FROM Orders)", std::nullopt},
};

class Target : public ::testing::TestWithParam<TargetCase> {};

TEST_P(Target, IsTheNameAfterTheOuterInto)
{
    const TargetCase& c = GetParam();
    const std::optional<TableName> got = MakeTableTarget(QString::fromUtf8(c.sql));
    ASSERT_EQ(got.has_value(), c.target.has_value()) << c.sql;
    if (!got) return;
    EXPECT_EQ(got->table, c.target->table) << c.sql;
    EXPECT_EQ(got->schema, c.target->schema) << c.sql;
    EXPECT_EQ(got->catalog, c.target->catalog) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(Cases, Target, ::testing::ValuesIn(kTargets));

}  // namespace
