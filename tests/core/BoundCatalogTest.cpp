// Catalogs over a real database: each table added brings its columns from the connection.
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "core/clsTableAndField.h"
#include "tests/core/CatalogFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

// Qualifier 2 is the default here, so stored table names carry neither schema nor catalog unless a
// case sets another qualifier.
struct BoundCatalog : tvltest::BracketQuotedGlobals {
    void SetUp() override
    {
        BracketQuotedGlobals::SetUp();
        G().gTableQualifier = 2;
    }
    // Installs an opened SQLite connection in the globals, then takes the root from them. A fatal
    // assertion here returns only from this helper, not from the test.
    void connect(const QString& path)
    {
        ConnectionPtr cn = Connection::create();
        ASSERT_TRUE(cn->SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + path));
        const Status opened = cn->Open();
        ASSERT_TRUE(opened) << opened.description().toStdString();
        G().gConnection = cn;
        root = G().gTablesAndFields();
    }
    // Asks FieldsOfTables for a single stored table name, which must be quoted as stored. Each
    // name it returns is table.column.
    QStringList fieldsOf(const QString& storedTable)
    {
        TextCollection wanted;
        (void)wanted.Add(storedTable);
        QStringList names;
        const TextCollectionPtr found = fields().FieldsOfTables(wanted);
        for (const QString& n : *found) names << n;
        return names;
    }
};

}  // namespace

TEST_F(BoundCatalog, AddingTablesBringsTheirColumns)
{
    connect(tvltest::sampleDatabasePath());
    // Names holding a space are stored bracketed, so the lookups below use [Order Details] and
    // [Order Lines].
    for (const char* t : {"Customers", "Orders", "Order Details", "Order Lines"}) tables().Add(QString::fromUtf8(t));
    EXPECT_TRUE(tables().bound());
    EXPECT_EQ(tables().Count(), 4);

    EXPECT_EQ(fieldsOf(QStringLiteral("[Order Details]")),
              (QStringList{"[Order Details].OrderID", "[Order Details].ProductID", "[Order Details].UnitPrice",
                           "[Order Details].Quantity", "[Order Details].Discount"}));
    EXPECT_EQ(fieldsOf(QStringLiteral("[Order Lines]")),
              (QStringList{"[Order Lines].OrderID", "[Order Lines].ProductName", "[Order Lines].[Unit Price]",
                           "[Order Lines].Quantity", "[Order Lines].[Line Total]"}));
    EXPECT_EQ(fieldsOf(QStringLiteral("Customers")).size(), 11);
    EXPECT_EQ(fieldsOf(QStringLiteral("Orders")).first(), QStringLiteral("Orders.OrderID"));
    // A nonzero type shows the column came from the connection together with its type.
    EXPECT_NE(fields().FieldTypeOf(QStringLiteral("Orders.OrderID")), 0);
    EXPECT_FALSE(G().gQualifiedTableNames);

    // A name already listed (in another case) loads nothing again.
    const int before = fields().Count();
    // The duplicate check ignores case, so ORDERS adds no row and loads no columns.
    tables().Add(QStringLiteral("ORDERS"));
    EXPECT_EQ(fields().Count(), before);

    // Removing a table also drops its five columns from the field list.
    tables().Remove(QStringLiteral("Order Details"));
    EXPECT_TRUE(fieldsOf(QStringLiteral("[Order Details]")).isEmpty());
    EXPECT_EQ(fields().Count(), before - 5);
}

TEST_F(BoundCatalog, ColumnNamesGetTheSameQuotingAsHostFields)
{
    tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    connect(copy.path);
    // The table is made in a copy of the sample, which leaves the shared file unchanged. Hyphen,
    // space, dot and bracket names get brackets, and a closing bracket inside a name is doubled.
    ASSERT_TRUE(G().gConnection()->Execute(QStringLiteral(
        "CREATE TABLE \"Price List\" (\"Unit-Price\" REAL, \"Unit Price\" REAL, \"Ship Addr.Line1\" TEXT, "
        "\"x]y\" TEXT, Plain TEXT)")));
    tables().Add(QStringLiteral("Price List"));
    EXPECT_EQ(fieldsOf(QStringLiteral("[Price List]")),
              (QStringList{"[Price List].[Unit-Price]", "[Price List].[Unit Price]", "[Price List].[Ship Addr.Line1]",
                           "[Price List].[x]]y]", "[Price List].Plain"}));
}

TEST_F(BoundCatalog, TablesWithoutColumnsAreStoredAllTheSame)
{
    connect(tvltest::sampleDatabasePath());
    // A table the database lacks is still listed, with no error and no columns.
    tables().Add(QStringLiteral("NoSuchTable"));
    EXPECT_EQ(tables().LastErrorNumber(), 0);
    EXPECT_EQ(tables().Count(), 1);
    EXPECT_EQ(fields().Count(), 0);

    // While a saved query is opened its store inserts the fields itself.
    G().gOpenQueryMode = true;
    // Orders has columns, yet none are loaded in this mode.
    tables().Add(QStringLiteral("Orders"));
    EXPECT_EQ(tables().Count(), 2);
    EXPECT_EQ(fields().Count(), 0);
    // ... unless the table is a view just created in the designer.
    G().gViewCreated = true;
    // With gViewCreated set, Customers brings its 11 columns, and the flag is cleared by this Add.
    tables().Add(QStringLiteral("Customers"));
    EXPECT_EQ(fields().Count(), 11);
    EXPECT_FALSE(G().gViewCreated);
    G().gOpenQueryMode = false;

    // A closed connection with a connection string is still bound; the table gets no fields.
    ASSERT_TRUE(G().gConnection()->Close());
    // Count 4 includes NoSuchTable, Orders and Customers from above.
    tables().Add(QStringLiteral("Shippers"));
    EXPECT_EQ(tables().LastErrorNumber(), 0);
    EXPECT_EQ(tables().Count(), 4);
    EXPECT_TRUE(fieldsOf(QStringLiteral("Shippers")).isEmpty());
}

TEST_F(BoundCatalog, UnboundUntilTheConnectionHasAString)
{
    // The root is taken while the connection has no string, so Orders is stored unbound and
    // without columns.
    root = G().gTablesAndFields();
    tables().Add(QStringLiteral("Orders"));
    EXPECT_FALSE(tables().bound());
    EXPECT_EQ(fields().Count(), 0);
    ConnectionPtr cn = Connection::create();
    ASSERT_TRUE(
        cn->SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()));
    ASSERT_TRUE(cn->Open());
    G().gConnection = cn;
    tables().Add(QStringLiteral("Shippers"));  // the next Add sees the connection
    EXPECT_TRUE(tables().bound());
    // Shippers has three columns in the sample database.
    EXPECT_EQ(fieldsOf(QStringLiteral("Shippers")).size(), 3);
}

namespace {

// stored is the text Item(0) must give and the table name fieldsOf looks up. fieldCount is the
// number of columns expected for it.
struct BoundCase {
    int qualifier;
    const char* table;
    const char* schema;
    const char* catalog;
    const char* stored;
    const char* firstField;  // "" when the database has no such table in that schema
    int fieldCount;
};

class BoundCases : public BoundCatalog, public ::testing::WithParamInterface<BoundCase> {};

}  // namespace

TEST_P(BoundCases, StoredNameAndColumnsFollowQualifierAndRestrictions)
{
    const BoundCase& c = GetParam();
    connect(tvltest::sampleDatabasePath());
    // Set after connect, so it overrides the fixture's qualifier 2.
    G().gTableQualifier = c.qualifier;
    tables().Add(QString::fromUtf8(c.table), QString::fromUtf8(c.schema), QString::fromUtf8(c.catalog));
    ASSERT_EQ(tables().Count(), 1);
    EXPECT_EQ(tables().Item(0), QString::fromUtf8(c.stored));
    const QStringList found = fieldsOf(QString::fromUtf8(c.stored));
    EXPECT_EQ(found.size(), c.fieldCount);
    // Cases expecting no columns skip the first-column check.
    if (c.fieldCount && !found.isEmpty()) EXPECT_EQ(found.first(), QString::fromUtf8(c.firstField));
    // Remove takes the same three arguments as Add and must find the stored name, along with every
    // column it loaded.
    tables().Remove(QString::fromUtf8(c.table), QString::fromUtf8(c.schema), QString::fromUtf8(c.catalog));
    EXPECT_EQ(tables().Count(), 0);
    EXPECT_EQ(fields().Count(), 0);
}

// Qualifier 0 brackets a name with a space, and a name already bracketed is not wrapped again.
// Qualifier 1 keeps the case as given and still finds the columns. With schema dbo, qualifier 0
// stores dbo.Shippers and qualifier 2 stores Shippers, both without columns. A catalog gives
// Sales..Shippers.
INSTANTIATE_TEST_SUITE_P(
    Sample, BoundCases,
    ::testing::Values(BoundCase{2, "Shippers", "", "", "Shippers", "Shippers.ShipperID", 3},
                      BoundCase{0, "Order Details", "", "", "[Order Details]", "[Order Details].OrderID", 5},
                      BoundCase{0, "[Order Details]", "", "", "[Order Details]", "[Order Details].OrderID", 5},
                      BoundCase{1, "order details", "", "", "[order details]", "[order details].OrderID", 5},
                      // a schema restricts the look-up: the sample database has none named dbo
                      BoundCase{0, "Shippers", "dbo", "", "dbo.Shippers", "", 0},
                      BoundCase{2, "Shippers", "dbo", "", "Shippers", "", 0},
                      // so does a catalog, whatever the connection's schema setting: the columns are always
                      // those of the table's own schema and catalog
                      BoundCase{0, "Shippers", "", "Sales", "Sales..Shippers", "", 0}));
