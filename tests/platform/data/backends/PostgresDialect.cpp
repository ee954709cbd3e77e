// The designer's action statement shapes run on PostgreSQL through ODBC: each on a fresh copy of a
// small database, with what it changed read back by psql. The ODBC provider rewrites the shapes
// PostgreSQL has no form for (qualified SET targets, UPDATE and DELETE over a join, DELETE with a
// target) into PostgreSQL's own; the rest runs as written.
#include "platform/data/ActionDialect.h"
#include "platform/data/Connection.h"
#include "tests/support/PostgresDatabase.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

// Customers and orders, a table whose name needs quoting, a mixed-case table in a second schema,
// and a table partitioned in two, whose first rows have the same ctid in both partitions.
const char* const kSchema = R"(
CREATE TABLE customers (id integer PRIMARY KEY, name text, note text);
CREATE TABLE orders (id integer PRIMARY KEY, cust_id integer, status text, amount numeric);
CREATE TABLE "Order Details" (id integer, order_id integer);
CREATE SCHEMA sales;
CREATE TABLE sales."ProductInfo" ("ProductID" integer, "Price" numeric, cust_id integer);
CREATE TABLE parts (id integer, grp integer, status text) PARTITION BY LIST (grp);
CREATE TABLE parts_1 PARTITION OF parts FOR VALUES IN (1);
CREATE TABLE parts_2 PARTITION OF parts FOR VALUES IN (2);
INSERT INTO customers VALUES (1, 'Ann', 'n'), (2, 'Bob', 'm');
INSERT INTO orders VALUES (1, 1, 'open', 50), (2, 1, 'open', 150), (3, 2, 'open', 200);
INSERT INTO "Order Details" VALUES (1, 1), (2, 2), (3, 3);
INSERT INTO sales."ProductInfo" VALUES (10, 5, 1), (11, 6, 2);
INSERT INTO parts VALUES (1, 1, 'a'), (2, 2, 'a');
)";

class PostgresDialect : public ::testing::Test {
protected:
    static void SetUpTestSuite() { suite.start(QStringLiteral("dialect_base"), QString::fromUtf8(kSchema)); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        copy = suite.copy(QStringLiteral("dialect"));
        if (!copy) return;
        c = Connection::create();
        const Status st = c->Open(copy->connectionString(), suite.server().user(), suite.server().password());
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        ASSERT_EQ(c->Engine(), SqlEngine::PostgreSQL) << c->DbmsName().toStdString();
    }
    void TearDown() override
    {
        if (c) (void)c->Close();
        copy.reset();
    }

    static inline tvltest::PostgresTemplateSuite suite;
    std::unique_ptr<tvltest::PostgresDatabase> copy;
    ConnectionPtr c;
};

struct ShapeCase {
    const char* name;
    const char* sql;  // as the designer writes it (CR LF line breaks)
    long affected;
    const char* check;     // a query psql runs afterwards
    const char* expected;  // its rows joined by ";", columns by "|"
};

std::ostream& operator<<(std::ostream& os, const ShapeCase& c) { return os << c.name; }

class Shapes : public PostgresDialect, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, RunAsPostgreSQLsOwnForm)
{
    const ShapeCase& sc = GetParam();
    long affected = -2;
    const Status st = c->Execute(QString::fromUtf8(sc.sql), &affected);
    ASSERT_TRUE(st.isOk()) << st.description().toStdString();
    EXPECT_EQ(affected, sc.affected);
    EXPECT_EQ(copy->rows(QString::fromUtf8(sc.check)).join(u';'), QString::fromUtf8(sc.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Generated, Shapes,
    ::testing::Values(
        ShapeCase{"MakeTable",
                  "SELECT orders.id, orders.amount INTO big_orders\r\nFROM orders\r\nWHERE orders.amount > "
                  "100\r\nORDER BY orders.id",
                  2, "SELECT id, amount FROM big_orders ORDER BY id", "2|150;3|200"},
        ShapeCase{"MakeTableUnderAQuotedName",
                  "SELECT DISTINCT orders.cust_id, Count(orders.id) INTO \"Per Customer\"\r\nFROM orders\r\nGROUP BY "
                  "orders.cust_id\r\n"
                  "HAVING Count(orders.id) > 0\r\n",
                  2, "SELECT * FROM \"Per Customer\" ORDER BY 1", "1|2;2|1"},
        ShapeCase{"DeleteTargetStar", "DELETE orders.*\r\nFROM orders\r\nWHERE orders.amount > 100", 2,
                  "SELECT id FROM orders", "1"},
        ShapeCase{"DeleteTargetWithoutStar", "DELETE orders\r\nFROM orders\r\n", 3, "SELECT count(*) FROM orders", "0"},
        ShapeCase{"DeleteTargetOverJoin",
                  "DELETE orders.*\r\nFROM orders INNER JOIN customers ON orders.cust_id = customers.id\r\nWHERE "
                  "customers.name = 'Ann'",
                  2, "SELECT id FROM orders", "3"},
        ShapeCase{"DeleteQuotedTarget",
                  "DELETE \"Order Details\".*\r\nFROM \"Order Details\"\r\nWHERE \"Order Details\".id = 2", 1,
                  "SELECT id FROM \"Order Details\" ORDER BY id", "1;3"},
        ShapeCase{"DeleteWithoutTargetIsPostgreSQLs", "DELETE \r\nFROM orders\r\nWHERE orders.id = 1", 1,
                  "SELECT count(*) FROM orders", "2"},
        ShapeCase{"DeleteOverJoinOfAPartitionedTable",
                  "DELETE parts.*\r\nFROM parts INNER JOIN customers ON parts.id = customers.id\r\nWHERE "
                  "customers.name = 'Ann'",
                  1, "SELECT id FROM parts", "2"},
        ShapeCase{
            "UpdateOneTableQualified",
            "UPDATE orders SET orders.status='Closed', orders.amount=orders.amount * 2\r\nWHERE orders.amount > 100", 2,
            "SELECT id, status, amount FROM orders ORDER BY id", "1|open|50;2|Closed|300;3|Closed|400"},
        ShapeCase{
            "UpdateOneTableOfASchemaQuoted",
            "UPDATE sales.\"ProductInfo\" SET sales.\"ProductInfo\".\"Price\"=sales.\"ProductInfo\".\"Price\" + 1\r\n"
            "WHERE sales.\"ProductInfo\".\"ProductID\" = 10",
            1, "SELECT \"ProductID\", \"Price\" FROM sales.\"ProductInfo\" ORDER BY 1", "10|6;11|6"},
        ShapeCase{"UpdateOverTableList",
                  "UPDATE orders, customers SET orders.status=customers.name\r\nWHERE orders.cust_id = customers.id "
                  "AND orders.amount > 100",
                  2, "SELECT id, status FROM orders ORDER BY id", "1|open;2|Ann;3|Bob"},
        ShapeCase{"UpdateOverJoin",
                  "UPDATE orders INNER JOIN customers ON orders.cust_id = customers.id SET orders.status='x, "
                  "y'\r\nWHERE customers.name = 'Ann'",
                  2, "SELECT id, status FROM orders ORDER BY id", "1|x, y;2|x, y;3|open"},
        ShapeCase{
            "UpdateOverJoinWithoutWhere",
            "UPDATE orders INNER JOIN customers ON orders.cust_id = customers.id SET orders.status=customers.note\r\n",
            3, "SELECT id, status FROM orders ORDER BY id", "1|n;2|n;3|m"},
        ShapeCase{"UpdateOverJoinOfAQuotedTableInASchema",
                  "UPDATE (sales.\"ProductInfo\" INNER JOIN customers ON sales.\"ProductInfo\".cust_id = customers.id) "
                  "SET sales.\"ProductInfo\".\"Price\"=0\r\nWHERE customers.name = 'Bob'",
                  1, "SELECT \"ProductID\", \"Price\" FROM sales.\"ProductInfo\" ORDER BY 1", "10|5;11|0"},
        ShapeCase{"UpdateOverJoinOfAPartitionedTable",
                  "UPDATE parts INNER JOIN customers ON parts.id = customers.id SET parts.status='x'\r\nWHERE "
                  "customers.name = 'Ann'",
                  1, "SELECT id, status FROM parts ORDER BY id", "1|x;2|a"},
        ShapeCase{"AppendIsPostgreSQLs",
                  "INSERT INTO customers ( id, name )\r\nSELECT orders.id + 10, orders.status\r\nFROM orders\r\nWHERE "
                  "orders.id = 1\r\n",
                  1, "SELECT id, name FROM customers WHERE id > 10", "11|open"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PostgresDialect, UpdateSettingFieldsOfTwoTablesIsRefusedAndChangesNothing)
{
    const Status st = c->Execute(QStringLiteral("UPDATE orders INNER JOIN customers ON orders.cust_id = customers.id "
                                                "SET orders.status='a', customers.note='b'\r\n"));
    ASSERT_TRUE(st.failed());
    EXPECT_TRUE(st.description().contains(QLatin1String("PostgreSQL changes one table per UPDATE statement")))
        << st.description().toStdString();
    EXPECT_TRUE(st.description().contains(QLatin1String("orders, customers"))) << st.description().toStdString();
    EXPECT_EQ(copy->rows(QStringLiteral("SELECT DISTINCT status FROM orders")), QStringList{QStringLiteral("open")});
    EXPECT_EQ(copy->rows(QStringLiteral("SELECT note FROM customers ORDER BY id")), (QStringList{"n", "m"}));
}

TEST(PostgresDialectText, RowsAreNamedByTableAndPosition)
{
    const dialect::Rewrite r = dialect::rewriteActions(
        QStringLiteral("DELETE t.*\r\nFROM t INNER JOIN u ON t.k = u.k\r\nWHERE u.v = '%1'"), SqlEngine::PostgreSQL);
    ASSERT_TRUE(r.rewritten);
    EXPECT_EQ(r.sql, QStringLiteral("DELETE FROM t WHERE (tableoid, ctid) IN (SELECT t.tableoid, t.ctid FROM t INNER "
                                    "JOIN u ON t.k = u.k WHERE u.v = '%1')"));
    EXPECT_TRUE(r.createdTable.isEmpty());
}

TEST(PostgresDialectText, NothingElseIsRewritten)
{
    for (const char* sql : {
             "SELECT orders.id INTO big FROM orders",  // PostgreSQL's own MAKE TABLE form
             "SELECT $$DELETE a FROM b$$ FROM orders",
             "INSERT INTO archive ( a ) SELECT orders.id FROM orders",
             "DELETE FROM orders WHERE id = 1",
             "UPDATE orders SET status = 'a' WHERE id = 1",
             "UPDATE orders SET status = E'it\\'s, t.c=1' WHERE id = 1",
             "DELETE orders.* FROM orders; DROP TABLE customers",
         }) {
        const dialect::Rewrite r = dialect::rewriteActions(QString::fromUtf8(sql), SqlEngine::PostgreSQL);
        EXPECT_FALSE(r.rewritten) << sql;
        EXPECT_EQ(r.sql, QString::fromUtf8(sql));
    }
}

}  // namespace
