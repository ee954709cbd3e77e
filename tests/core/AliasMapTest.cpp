// Alias maps: user names to database names and back.
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTableAndField.h"
#include "tests/core/CatalogFixture.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

struct AliasMaps : tvltest::UnboundRoot {
    clsMapTableToDBTable& tableMap() { return *root->MapTableToDBTable(); }
    clsMapFieldToDBField& fieldMap() { return *root->MapFieldToDBField(); }
    // Reads one recordset row as text. SetAbsolutePosition counts from 1, so index 0 moves to
    // position 1. A failed move is only flagged, and the values at the current position are still
    // returned.
    QStringList row(const RecordsetPtr& rs, int index)
    {
        QStringList values;
        EXPECT_TRUE(rs->SetAbsolutePosition(index + 1));
        for (int i = 0; i < rs->FieldCount(); ++i) values << rs->Value(i).toString();
        return values;
    }
};

// One parameter row: the two globals to set before Add, the four Add arguments, the alias and
// database text the map's first row must then hold, and the table qualifier the globals must hold
// afterwards.
struct TableMapCase {
    int qualifier;
    bool openQueryMode;
    const char* alias;
    const char* dbTable;
    const char* schema;
    const char* catalog;
    const char* storedAlias;
    const char* storedDbTable;
    // Differs from qualifier only in open-query cases, where Add sets the qualifier from the name
    // it stores.
    int qualifierAfter;
};

class TableMapCases : public AliasMaps, public ::testing::WithParamInterface<TableMapCase> {};

}  // namespace

TEST_P(TableMapCases, StoresQuotedAliasAndQualifiedDatabaseName)
{
    const TableMapCase& c = GetParam();
    // Both globals are set before Add because the stored database name is built from them when the
    // row is added.
    G().gTableQualifier = c.qualifier;
    G().gOpenQueryMode = c.openQueryMode;
    tableMap().Add(QString::fromUtf8(c.alias), QString::fromUtf8(c.dbTable), QString::fromUtf8(c.schema),
                   QString::fromUtf8(c.catalog));
    // Stops the case here, so that row() never reads an empty recordset.
    ASSERT_EQ(tableMap().LastErrorNumber(), 0);
    EXPECT_EQ(row(tableMap().MapRecordset(), 0),
              (QStringList{QString::fromUtf8(c.storedAlias), QString::fromUtf8(c.storedDbTable)}));
    EXPECT_EQ(G().gTableQualifier, c.qualifierAfter);
    // Lookups in either direction take the stored, quoted forms, so each one must give back the
    // other column of the same row.
    EXPECT_EQ(tableMap().DBTableOf(QString::fromUtf8(c.storedAlias)), QString::fromUtf8(c.storedDbTable));
    EXPECT_EQ(tableMap().AliasTableOf(QString::fromUtf8(c.storedDbTable)), QString::fromUtf8(c.storedAlias));
}

// Qualifier 0 keeps the catalog, schema and table, and an empty schema leaves two dots
// (Sales..Orders). Qualifier 1 drops the catalog (dbo.Orders), and 2 keeps only the table. A
// dotted name with a space is wrapped whole, without its schema and catalog, and a bracketed name
// is kept as it is. In open-query mode the name is stored as given, and the qualifier follows its
// dots: one dot gives 1, two give 0, none gives 2.
INSTANTIATE_TEST_SUITE_P(
    Rule, TableMapCases,
    ::testing::Values(TableMapCase{0, false, "Order Items", "Order Details", "", "", "[Order Items]", "[Order Details]",
                                   0},
                      TableMapCase{0, false, "Sales", "Orders", "", "Sales", "Sales", "Sales..Orders", 0},
                      TableMapCase{0, false, "Sales", "Orders", "dbo", "Sales", "Sales", "Sales.dbo.Orders", 0},
                      TableMapCase{1, false, "Sales", "Orders", "dbo", "Sales", "Sales", "dbo.Orders", 1},
                      TableMapCase{2, false, "Sales", "Orders", "dbo", "Sales", "Sales", "Orders", 2},
                      TableMapCase{0, false, "Items", "dbo.Order Items", "x", "y", "Items", "[dbo.Order Items]", 0},
                      TableMapCase{0, false, "Items", "[Order Items]", "", "", "Items", "[Order Items]", 0},
                      TableMapCase{0, true, "Items", "dbo.Order Items", "", "", "Items", "dbo.Order Items", 1},
                      TableMapCase{1, true, "Items", "Sales.dbo.Orders", "", "", "Items", "Sales.dbo.Orders", 0},
                      TableMapCase{0, true, "Items", "Orders", "", "", "Items", "Orders", 2}));

// A field map row holds six texts: the quoted alias field, the alias table, the two joined, the
// database field, the qualified database table, and the full database name.
TEST_F(AliasMaps, FieldMapRowsHoldAliasAndDatabaseNames)
{
    // With qualifier 1 the schema dbo appears in the database names, while the catalog part is
    // left out.
    G().gTableQualifier = 1;
    fieldMap().Add(QStringLiteral("Unit-Price"), QStringLiteral("Sales"), QStringLiteral("UnitPrice"),
                   QStringLiteral("Order Details"), QStringLiteral("dbo"));
    ASSERT_EQ(fieldMap().LastErrorNumber(), 0);
    EXPECT_EQ(row(fieldMap().MapRecordset(), 0),
              (QStringList{"[Unit-Price]", "Sales", "Sales.[Unit-Price]", "UnitPrice", "dbo.[Order Details]",
                           "dbo.[Order Details].UnitPrice"}));
    // Item answers with the qualified alias, not with the database name.
    EXPECT_EQ(fieldMap().Item(0), QStringLiteral("Sales.[Unit-Price]"));
    // The alias is found without regard to case.
    EXPECT_EQ(fieldMap().DBFieldOf(QStringLiteral("sales.[unit-price]")),
              QStringLiteral("dbo.[Order Details].UnitPrice"));
    EXPECT_EQ(fieldMap().AliasFieldOf(QStringLiteral("dbo.[Order Details].UnitPrice")),
              QStringLiteral("Sales.[Unit-Price]"));
    // An alias with no row gives the empty text rather than an error number.
    EXPECT_EQ(fieldMap().DBFieldOf(QStringLiteral("Sales.Nothing")), QString());
}

TEST_F(AliasMaps, RemoveFindsWhatAddStoredWrappedOrNot)
{
    // The same pair added twice gives two rows, and the one Remove below takes both. That leaves
    // only Sales Team.
    tableMap().Add(QStringLiteral("Order Items"), QStringLiteral("Order Details"));
    tableMap().Add(QStringLiteral("Order Items"), QStringLiteral("Order Details"));
    tableMap().Add(QStringLiteral("Sales Team"), QStringLiteral("Employees"));
    tableMap().Remove(QStringLiteral("order items"));  // both rows of the alias
    EXPECT_EQ(tableMap().LastErrorNumber(), 0);
    EXPECT_EQ(tableMap().Count(), 1);
    // Remove matches the bracketed text as well as the bare name that Add was given.
    tableMap().Remove(QStringLiteral("[Sales Team]"));
    EXPECT_EQ(tableMap().LastErrorNumber(), 0);
    EXPECT_EQ(tableMap().Count(), 0);

    fieldMap().Add(QStringLiteral("Unit-Price"), QStringLiteral("Sales"), QStringLiteral("UnitPrice"),
                   QStringLiteral("Order Details"));
    // Field rows are removed by alias field and alias table, the first two arguments of Add.
    fieldMap().Remove(QStringLiteral("Unit-Price"), QStringLiteral("Sales"));
    EXPECT_EQ(fieldMap().LastErrorNumber(), 0);
    EXPECT_EQ(fieldMap().Count(), 0);
}

TEST_F(AliasMaps, ErrorsOfTheMaps)
{
    // Removing from an empty map sets the error number, source and description. The description
    // repeats the alias as it was given.
    tableMap().Remove(QStringLiteral("Order Items"));
    EXPECT_EQ(tableMap().LastErrorNumber(), -2147221504L + 1002);
    EXPECT_EQ(tableMap().LastErrorSource(), QStringLiteral("Remove Table"));
    EXPECT_EQ(tableMap().LastErrorDescription(),
              QStringLiteral("Order Items does not exist in Table collection. Unable to remove Table"));

    // The field description names the alias as table.[field], quoted the way the map stores it.
    fieldMap().Remove(QStringLiteral("Unit Price"), QStringLiteral("Sales"));
    EXPECT_EQ(fieldMap().LastErrorNumber(), -2147221504L + 1006);
    EXPECT_EQ(fieldMap().LastErrorSource(), QStringLiteral("Remove Field"));
    EXPECT_EQ(fieldMap().LastErrorDescription(),
              QStringLiteral("Sales.[Unit Price] does not exist in field collection. Unable to remove field"));

    // Item: an empty table map answers "" for 0; an empty field map refuses it.
    EXPECT_EQ(tableMap().Item(0), QString());
    EXPECT_EQ(tableMap().LastErrorNumber(), 0);
    // Unlike the table map, an empty field map treats Item(0) as an invalid index.
    fieldMap().Item(0);
    EXPECT_EQ(fieldMap().LastErrorNumber(), -2147221504L + 1007);
    EXPECT_EQ(fieldMap().LastErrorSource(), QStringLiteral("Field Item"));
    EXPECT_EQ(fieldMap().LastErrorDescription(), QStringLiteral("0 is an invalid Index. Unable to return Field Item"));

    // Each pass adds one table row and one field row. Field Item text is the alias table, a dot,
    // then the alias field.
    for (int i = 0; i < 3; ++i) {
        tableMap().Add(QStringLiteral("T%1").arg(i), QStringLiteral("D%1").arg(i));
        fieldMap().Add(QStringLiteral("F"), QStringLiteral("T%1").arg(i), QStringLiteral("G"),
                       QStringLiteral("D%1").arg(i));
    }
    EXPECT_EQ(tableMap().Item(2), QStringLiteral("T2"));
    EXPECT_EQ(fieldMap().Item(2), QStringLiteral("T2.F"));
    // Index 3 is one past the last row and -1 is before the first. Each is an error on both maps,
    // with the table map raising 1003 and the field map 1007.
    for (int index : {3, -1}) {
        tableMap().Item(index);
        EXPECT_EQ(tableMap().LastErrorNumber(), -2147221504L + 1003);
        EXPECT_EQ(tableMap().LastErrorSource(), QStringLiteral("Table Item"));
        EXPECT_EQ(tableMap().LastErrorDescription(),
                  QString::number(index) + QStringLiteral(" is an invalid Index. Unable to return Table Item"));
        fieldMap().Item(index);
        EXPECT_EQ(fieldMap().LastErrorNumber(), -2147221504L + 1007);
    }
}

TEST_F(AliasMaps, TooLongNamesAreRefusedAndTheMapStaysUsable)
{
    // A 256-character database name is refused and nothing is stored.
    tableMap().Add(QStringLiteral("Orders"), QString(256, QLatin1Char('d')));
    EXPECT_NE(tableMap().LastErrorNumber(), 0);
    EXPECT_EQ(tableMap().Count(), 0);
    // After the refusal, the same map still accepts a normal Add.
    tableMap().Add(QStringLiteral("Orders"), QStringLiteral("Orders"));
    EXPECT_EQ(tableMap().Count(), 1);

    fieldMap().Add(QStringLiteral("F"), QStringLiteral("T"), QString(254, QLatin1Char('g')), QStringLiteral("D"));
    EXPECT_NE(fieldMap().LastErrorNumber(), 0);  // D.ggg... is longer than 255
    EXPECT_EQ(fieldMap().Count(), 0);
}

TEST_F(AliasMaps, NamesHoldingNulAreRefused)
{
    // The NUL sits in the middle, so the text is neither empty nor cut short at its end.
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    tableMap().Add(nul, QStringLiteral("Orders"));
    // The table map raises 1001 whichever argument holds the NUL. The field map raises 1005.
    EXPECT_EQ(tableMap().LastErrorNumber(), -2147221504L + 1001);
    tableMap().Add(QStringLiteral("Orders"), nul);
    EXPECT_EQ(tableMap().LastErrorNumber(), -2147221504L + 1001);
    EXPECT_EQ(tableMap().Count(), 0);
    fieldMap().Add(QStringLiteral("F"), QStringLiteral("T"), nul, QStringLiteral("D"));
    EXPECT_EQ(fieldMap().LastErrorNumber(), -2147221504L + 1005);
    EXPECT_EQ(fieldMap().Count(), 0);
}

TEST_F(AliasMaps, RecordsetsAreAdoptedAndReleasedWithTheMaps)
{
    tableMap().Add(QStringLiteral("A"), QStringLiteral("B"));
    // The clone is taken before the unload, because releaseForDesignerUnload empties the map, as
    // the Count of 0 after it shows. SetMapRecordset then adopts the clone, and its row answers
    // lookups again.
    Result<RecordsetPtr> copy = tableMap().MapRecordset()->Clone();
    ASSERT_TRUE(copy);
    G().releaseForDesignerUnload();
    EXPECT_EQ(root->MapTableToDBTable()->Count(), 0);
    tableMap().SetMapRecordset(copy.value());
    EXPECT_EQ(tableMap().Count(), 1);
    EXPECT_EQ(tableMap().DBTableOf(QStringLiteral("A")), QStringLiteral("B"));
    // RemoveAll empties the adopted recordset as well.
    tableMap().RemoveAll();
    EXPECT_EQ(tableMap().Count(), 0);
}
