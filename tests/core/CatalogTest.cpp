// Table and field catalogs filled by a host through the table-and-field root (unbound mode).
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsCatalogErrors.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "core/clsTableAndField.h"
#include "tests/core/CatalogFixture.h"

#include <QMetaEnum>

#include <gtest/gtest.h>

using namespace tvl;

namespace {

// Decodes a UTF-8 literal into a QString, so that the non-ASCII names in the case-folding test
// reach the catalog as the characters written.
QString s(const char* t) { return QString::fromUtf8(t); }

// Adds readers that copy each catalog's stored names through Count and Item in index order, so a
// test can compare a catalog's whole contents, including their order, with one expected list.
struct UnboundCatalog : tvltest::UnboundRoot {
    QStringList storedTables()
    {
        QStringList names;
        for (int i = 0; i < tables().Count(); ++i) names << tables().Item(i);
        return names;
    }
    QStringList storedFields()
    {
        QStringList names;
        for (int i = 0; i < fields().Count(); ++i) names << fields().Item(i);
        return names;
    }
};

// One storing case: qualifier and openQueryMode are set before Add, table, schema and catalog are
// its arguments, stored is the one name expected in the catalog, and qualifierAfter is the
// qualifier expected once Add returns.
struct StoreCase {
    int qualifier;
    bool openQueryMode;
    const char* table;
    const char* schema;
    const char* catalog;
    const char* stored;
    int qualifierAfter;
};

// Runs the same store-and-remove check for each StoreCase on a fresh unbound root, with bracket
// quoting set by the fixture.
class TableStoreCases : public UnboundCatalog, public ::testing::WithParamInterface<StoreCase> {};

}  // namespace

TEST_P(TableStoreCases, StoresTheQualifiedQuotedName)
{
    const StoreCase& c = GetParam();
    // Both globals are written before Add because Add reads them to decide how much of the
    // qualified name it keeps.
    G().gTableQualifier = c.qualifier;
    G().gOpenQueryMode = c.openQueryMode;
    tables().Add(QString::fromUtf8(c.table), QString::fromUtf8(c.schema), QString::fromUtf8(c.catalog));
    EXPECT_EQ(tables().LastErrorNumber(), 0);
    EXPECT_EQ(storedTables(), QStringList{QString::fromUtf8(c.stored)});
    // In open-query mode Add may change the qualifier: for "dbo.Orders" entered under qualifier 2,
    // one dot leaves the qualifier at 1.
    EXPECT_EQ(G().gTableQualifier, c.qualifierAfter);
    // What was added can be removed with the same arguments, and its fields go with it.
    // (While a saved query is opened, its store inserts the fields itself.)
    if (!c.openQueryMode) {
        // The field is added with the table's own schema and catalog, so its stored name is the
        // stored table name plus ".ID", for example "Sales.dbo.[Order Details].ID".
        fields().Add(QStringLiteral("ID"), QString::fromUtf8(c.table), 3, QString::fromUtf8(c.schema),
                     QString::fromUtf8(c.catalog));
        EXPECT_EQ(fields().Item(0), QString::fromUtf8(c.stored) + QStringLiteral(".ID"));
    }
    // Removing with the same three arguments must find the stored entry; both counts reaching zero
    // shows that the table's fields are removed along with it.
    tables().Remove(QString::fromUtf8(c.table), QString::fromUtf8(c.schema), QString::fromUtf8(c.catalog));
    EXPECT_EQ(tables().Count(), 0);
    EXPECT_EQ(fields().Count(), 0);
}

// Under qualifier 0 the catalog, schema and name are all kept, 1 drops the catalog and 2 drops
// both. An empty schema between the catalog and the name leaves "Sales..Orders". Names holding a
// space or a hyphen are bracketed, a bracketed name is kept as it is, and "[Order Details" becomes
// "[[Order Details]". In open-query mode the dots set the qualifier: two dots give 0, one gives 1,
// none gives 2, and so do three in "a.b.c.d".
INSTANTIATE_TEST_SUITE_P(
    Qualifiers, TableStoreCases,
    ::testing::Values(StoreCase{0, false, "Order Details", "dbo", "Sales", "Sales.dbo.[Order Details]", 0},
                      StoreCase{1, false, "Order Details", "dbo", "Sales", "dbo.[Order Details]", 1},
                      StoreCase{2, false, "Order Details", "dbo", "Sales", "[Order Details]", 2},
                      StoreCase{0, false, "Orders", "", "Sales", "Sales..Orders", 0},
                      StoreCase{0, false, "Orders", "dbo", "", "dbo.Orders", 0},
                      StoreCase{1, false, "Orders", "", "Sales", "Orders", 1},
                      StoreCase{0, false, "Unit-Prices", "", "", "[Unit-Prices]", 0},
                      StoreCase{0, false, "[Order Details]", "dbo", "", "dbo.[Order Details]", 0},
                      StoreCase{0, false, "[Order Details", "", "", "[[Order Details]", 0},
                      // a dotted name is qualified already: schema and catalog are ignored
                      StoreCase{0, false, "dbo.Orders", "x", "y", "dbo.Orders", 0},
                      StoreCase{0, false, "dbo.Order Details", "x", "y", "[dbo.Order Details]", 0},
                      // while a saved query is opened, its dots set the qualifier and the name stays as saved
                      StoreCase{2, true, "Sales.dbo.Order Details", "", "", "Sales.dbo.Order Details", 0},
                      StoreCase{2, true, "dbo.Orders", "", "", "dbo.Orders", 1},
                      StoreCase{0, true, "Order Details", "", "", "[Order Details]", 2},
                      StoreCase{0, true, "a.b.c.d", "", "", "a.b.c.d", 2}));

TEST_F(UnboundCatalog, RootHandsOutTheCurrentObjects)
{
    // Repeated calls return the same pointer, so a host holding it sees later changes.
    EXPECT_EQ(root->Table(), root->Table());
    EXPECT_EQ(root->Field(), root->Field());
    EXPECT_EQ(root->MapTableToDBTable(), G().gTableMap().get());
    // The table catalog shares the field catalog held by the root, which is how removing a table
    // can also remove that table's fields.
    EXPECT_EQ(tables().fieldCatalog().get(), root->Field());
    // The automation surface names the four objects.
    EXPECT_EQ(root->property("Table").value<clsTable*>(), root->Table());
    EXPECT_EQ(root->property("Field").value<clsField*>(), root->Field());

    tables().Add(QStringLiteral("Orders"));
    // After the release, the root hands out a table catalog with no entries, even though one table
    // was added before it.
    G().releaseForDesignerUnload();
    EXPECT_EQ(root->Table()->Count(), 0);
}

TEST_F(UnboundCatalog, DuplicatesDifferingInCaseAreNoErrorAndAddNothing)
{
    tables().Add(QStringLiteral("Orders"));
    // A second spelling that differs only in case is neither stored nor reported as an error, and
    // the first spelling stays.
    tables().Add(QStringLiteral("ORDERS"));
    EXPECT_EQ(tables().LastErrorNumber(), 0);
    EXPECT_EQ(storedTables(), QStringList{QStringLiteral("Orders")});
    auto names = tables().TableNames();
    ASSERT_EQ(names->Count(), 1);
    // The TableNames lookup ignores case: "orders" finds the stored "Orders".
    EXPECT_TRUE(names->Exists(QStringLiteral("orders")));
}

TEST_F(UnboundCatalog, RemovalFindsWhatAddStored)
{
    tables().Add(QStringLiteral("Unit-Prices"));
    fields().Add(QStringLiteral("Unit-Price"), QStringLiteral("Unit-Prices"));
    // Each part is bracketed on its own because each holds a hyphen.
    EXPECT_EQ(fields().Item(0), QStringLiteral("[Unit-Prices].[Unit-Price]"));
    fields().Remove(QStringLiteral("Unit-Price"), QStringLiteral("Unit-Prices"));
    EXPECT_EQ(fields().LastErrorNumber(), 0);
    EXPECT_EQ(fields().Count(), 0);
    // Removal matches the table name ignoring case, as the lowercase argument shows.
    tables().Remove(QStringLiteral("unit-prices"));
    EXPECT_EQ(tables().Count(), 0);
    // Removing a table under another case takes its fields too.
    tables().Add(QStringLiteral("Orders"));
    fields().Add(QStringLiteral("OrderID"), QStringLiteral("Orders"));
    // The fields stored under "Orders" are removed even though the table is removed as "ORDERS".
    tables().Remove(QStringLiteral("ORDERS"));
    EXPECT_EQ(fields().Count(), 0);
    // A name that is not stored is no error.
    tables().Remove(QStringLiteral("Nothing"));
    // Removing a table that is not stored leaves the error number at 0.
    EXPECT_EQ(tables().LastErrorNumber(), 0);
}

TEST_F(UnboundCatalog, RemoveAllEmptiesBothCatalogs)
{
    for (const char* t : {"Orders", "Customers", "Order Details"}) {
        tables().Add(QString::fromUtf8(t));
        fields().Add(QStringLiteral("ID"), QString::fromUtf8(t));
    }
    // A field of a table not listed (as a saved query's store inserts them) stays.
    ASSERT_TRUE(fields().InsertField(QStringLiteral("Other"), QStringLiteral("NotATable"),
                                     QStringLiteral("NotATable.Other"), 0));
    // RemoveAll removes only the fields of listed tables, so the inserted "NotATable.Other" row
    // survives.
    tables().RemoveAll();
    EXPECT_EQ(tables().Count(), 0);
    EXPECT_EQ(storedFields(), QStringList{QStringLiteral("NotATable.Other")});
    // A second Add of "Orders" is stored, which shows that the duplicate check no longer finds the
    // earlier entry.
    tables().Add(QStringLiteral("Orders"));  // keys were emptied too
    EXPECT_EQ(tables().Count(), 1);
}

namespace {

// One indexing case: rows is how many tables, each with field F, are added first; index is passed
// to Item; descriptionStart is the index as it must appear at the start of the error text.
struct ItemCase {
    int rows;
    int index;
    bool fails;
    const char* descriptionStart;
};

class ItemCases : public UnboundCatalog, public ::testing::WithParamInterface<ItemCase> {};

}  // namespace

// Indexes run from 0 to Count-1. On an empty catalog, indexes 0 and -5 return an empty string
// without an error, but index 1 fails, as the instantiation below shows.
TEST_P(ItemCases, TableAndFieldItemsAnswerTheirIndex)
{
    const ItemCase& c = GetParam();
    for (int i = 0; i < c.rows; ++i) {
        tables().Add(QStringLiteral("T%1").arg(i));
        fields().Add(QStringLiteral("F"), QStringLiteral("T%1").arg(i));
    }
    const QString table = tables().Item(c.index);
    const QString field = fields().Item(c.index);
    if (!c.fails) {
        EXPECT_EQ(tables().LastErrorNumber(), 0);
        EXPECT_EQ(fields().LastErrorNumber(), 0);
        // With rows present, index i returns "Ti" and the field "Ti.F"; with none, both are empty.
        EXPECT_EQ(table, c.rows ? QStringLiteral("T%1").arg(c.index) : QString());
        EXPECT_EQ(field, c.rows ? QStringLiteral("T%1.F").arg(c.index) : QString());
        return;
    }
    const QString start = QString::fromUtf8(c.descriptionStart);
    // Tables and fields share one base number; a bad table index adds 1003 to it and a bad field
    // index adds 1007.
    EXPECT_EQ(tables().LastErrorNumber(), -2147221504L + 1003);
    EXPECT_EQ(tables().LastErrorSource(), QStringLiteral("Table Item"));
    EXPECT_EQ(tables().LastErrorDescription(),
              start + QStringLiteral(" is an invalid Index. Unable to return Table Item"));
    EXPECT_EQ(fields().LastErrorNumber(), -2147221504L + 1007);
    EXPECT_EQ(fields().LastErrorSource(), QStringLiteral("Field Item"));
    EXPECT_EQ(fields().LastErrorDescription(),
              start + QStringLiteral(" is an invalid Index. Unable to return Field Item"));
}

INSTANTIATE_TEST_SUITE_P(Indexes, ItemCases,
                         ::testing::Values(ItemCase{3, 0, false, ""}, ItemCase{3, 2, false, ""},
                                           ItemCase{3, 3, true, "3"}, ItemCase{3, -1, true, "-1"},
                                           ItemCase{0, 0, false, ""}, ItemCase{0, -5, false, ""},
                                           ItemCase{0, 1, true, "1"}));

TEST_F(UnboundCatalog, FieldCatalogStoresQualifiedQuotedNames)
{
    G().gTableQualifier = 0;
    tables().Add(QStringLiteral("Order Details"), QStringLiteral("dbo"), QStringLiteral("Sales"));
    fields().Add(QStringLiteral("Unit Price"), QStringLiteral("Order Details"), adCurrency, QStringLiteral("dbo"),
                 QStringLiteral("Sales"));
    // fieldList is a static recordset of every field row, with columns for the bracketed field
    // name, its type, the stored table name and the full qualified name, in that order.
    RecordsetPtr list = clsField::fieldList();
    ASSERT_EQ(list->RecordCount(), 1);
    ASSERT_TRUE(list->MoveFirst());
    EXPECT_EQ(list->Value(0).toString(), QStringLiteral("[Unit Price]"));
    EXPECT_EQ(list->Value(1).toLongLong(), adCurrency);
    EXPECT_EQ(list->Value(2).toString(), QStringLiteral("Sales.dbo.[Order Details]"));
    EXPECT_EQ(list->Value(3).toString(), QStringLiteral("Sales.dbo.[Order Details].[Unit Price]"));

    // Indexing of the returned list starts at 1: with one entry, at(1) returns it.
    auto found = fields().FieldsOfTables(*tables().TableNames());
    ASSERT_EQ(found->Count(), 1);
    EXPECT_EQ(found->at(1), QStringLiteral("Sales.dbo.[Order Details].[Unit Price]"));
    // The lookup ignores case in every part of the name; a name with no row gives type 0.
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("sales.DBO.[order details].[unit price]")), adCurrency);
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("Sales.dbo.[Order Details].Nothing")), 0);
}

TEST_F(UnboundCatalog, FieldsOfTablesFollowsTheTablesAndListsEachNameOnce)
{
    for (const char* t : {"T1", "T2"}) tables().Add(QString::fromLatin1(t));
    fields().Add(QStringLiteral("A"), QStringLiteral("T1"));
    fields().Add(QStringLiteral("X"), QStringLiteral("T2"));
    fields().Add(QStringLiteral("B"), QStringLiteral("T1"));
    // The repeated "T1.A" adds a second row, so Count is 4, but the lists below name it once.
    fields().Add(QStringLiteral("A"), QStringLiteral("T1"));  // twice: two rows, one name
    EXPECT_EQ(fields().Count(), 4);

    TextCollection wanted;
    (void)wanted.Add(QStringLiteral("t2"));
    (void)wanted.Add(QStringLiteral("T1"));
    auto found = fields().FieldsOfTables(wanted);
    QStringList names;
    for (const QString& n : *found) names << n;
    // The order follows the tables asked for, so T2 comes first; within a table, the fields keep
    // the order they were added in.
    EXPECT_EQ(names, (QStringList{"T2.X", "T1.A", "T1.B"}));
    auto bare = fields().FieldNamesOfTables(wanted);
    EXPECT_EQ(bare->Count(), 3);
    EXPECT_EQ(fields().FieldsOfTables(TextCollection())->Count(), 0);

    // Removing the field ignores case and takes both rows stored as "T1.A".
    fields().Remove(QStringLiteral("a"), QStringLiteral("t1"));  // both rows go
    EXPECT_EQ(fields().Count(), 2);
    // Removing the fields of a table is exact about case.
    EXPECT_TRUE(fields().RemoveTableFields(QStringLiteral("t1")));
    EXPECT_EQ(fields().Count(), 2);
}

// A catalog without a name twice hands its names on without checking each (and, for every table
// in its own order, as its own list): the lists answer alike whatever the tables asked for, and
// find, refuse and remove their names by name ignoring case.
TEST_F(UnboundCatalog, FieldsOfTablesOfDistinctNamesAreKeyedInEveryOrder)
{
    for (const char* t : {"T1", "T2"}) tables().Add(QString::fromLatin1(t));
    for (const auto& [field, table] : {std::pair{"A", "T1"}, {"B", "T1"}, {"X", "T2"}, {"Y", "T2"}})
        fields().Add(QString::fromLatin1(field), QString::fromLatin1(table));
    const struct {
        QStringList tables;
        QStringList names;
    } cases[] = {
        {{"T1", "T2"}, {"T1.A", "T1.B", "T2.X", "T2.Y"}},
        {{"T2", "T1"}, {"T2.X", "T2.Y", "T1.A", "T1.B"}},
        {{"t1", "T1", "T2"}, {"T1.A", "T1.B", "T2.X", "T2.Y"}},
        {{"T2"}, {"T2.X", "T2.Y"}},
    };
    // For each order of tables, the list follows that order; "t1" and "T1" asked for together give
    // T1's fields once.
    for (const auto& c : cases) {
        TextCollection wanted;
        for (const QString& t : c.tables) (void)wanted.Add(t);
        const TextCollectionPtr found = fields().FieldsOfTables(wanted);
        EXPECT_EQ(QStringList(found->begin(), found->end()), c.names) << qPrintable(c.tables.join(','));
        for (const QString& name : c.names) {
            EXPECT_TRUE(found->Exists(name.toLower())) << qPrintable(name);
            // Adding an existing name under another case is refused with status number 457.
            EXPECT_EQ(found->Add(name, name.toUpper()).number(), 457) << qPrintable(name);
        }
        ASSERT_TRUE(found->Remove(c.names.first().toLower()));
        EXPECT_FALSE(found->Exists(c.names.first()));
        EXPECT_EQ(found->Count(), c.names.size() - 1);
        // Removing an entry from the returned list does not touch the catalog: a fresh query still
        // returns the full count.
        EXPECT_EQ(fields().FieldsOfTables(wanted)->Count(), c.names.size());  // the catalog keeps its names
    }
}

// The field lists of tables are answered from the rows as they are now, after every kind of change.
TEST_F(UnboundCatalog, FieldsOfTablesFollowsEveryChangeOfTheRows)
{
    // Builds a fresh list of wanted tables on each call, so every answer reflects the rows as they
    // stand at that call.
    auto fieldsOf = [this](const QStringList& tableNames) {
        TextCollection wanted;
        for (const QString& t : tableNames) wanted.Add(t);
        const TextCollectionPtr found = fields().FieldsOfTables(wanted);
        return QStringList(found->begin(), found->end());
    };
    tables().Add(QStringLiteral("T1"));
    fields().Add(QStringLiteral("A"), QStringLiteral("T1"));
    fields().Add(QStringLiteral("B"), QStringLiteral("T1"));
    EXPECT_EQ(fieldsOf({"T1"}), (QStringList{"T1.A", "T1.B"}));
    fields().Add(QStringLiteral("C"), QStringLiteral("T1"));
    EXPECT_EQ(fieldsOf({"T1"}), (QStringList{"T1.A", "T1.B", "T1.C"}));
    fields().Remove(QStringLiteral("B"), QStringLiteral("T1"));
    EXPECT_EQ(fieldsOf({"T1"}), (QStringList{"T1.A", "T1.C"}));
    // Asking for the bare names of an empty list of qualified names yields none.
    EXPECT_EQ(fields().FieldNamesOfTables(*fields().FieldsOfTables(TextCollection()))->Count(), 0);
    ASSERT_TRUE(fields().InsertField(QStringLiteral("D"), QStringLiteral("T1"), QStringLiteral("T1.D"), 0));
    // A row placed by InsertField is found like an added one, and the table is matched ignoring
    // case.
    EXPECT_EQ(fieldsOf({"t1"}), (QStringList{"T1.A", "T1.C", "T1.D"}));
    fields().RemoveAll();
    // After the field rows are cleared, nothing is returned until a new Add.
    EXPECT_EQ(fieldsOf({"T1"}), QStringList());
    fields().Add(QStringLiteral("E"), QStringLiteral("T1"));
    EXPECT_EQ(fieldsOf({"T1"}), (QStringList{"T1.E"}));

    // The bare names and the qualified names are asked for in turn, with rows added between.
    auto namesOf = [this](const QStringList& tableNames) {
        TextCollection wanted;
        for (const QString& t : tableNames) wanted.Add(t);
        const TextCollectionPtr found = fields().FieldNamesOfTables(wanted);
        return QStringList(found->begin(), found->end());
    };
    EXPECT_EQ(namesOf({"T1"}), (QStringList{"E"}));
    fields().Add(QStringLiteral("F"), QStringLiteral("T1"), adInteger);
    EXPECT_EQ(namesOf({"T1"}), (QStringList{"E", "F"}));
    EXPECT_EQ(fieldsOf({"T1"}), (QStringList{"T1.E", "T1.F"}));
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("T1.F")), adInteger);
}

// A field's type is answered from the rows as they are now: after adds, removals, an edit of the
// list itself and a cleared list; the first row of a repeated name gives the type.
TEST_F(UnboundCatalog, FieldTypeOfFollowsEveryChangeOfTheRows)
{
    for (const char* t : {"T1", "T2"}) tables().Add(QString::fromLatin1(t));
    fields().Add(QStringLiteral("A"), QStringLiteral("T1"), adInteger);
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("t1.a")), adInteger);
    fields().Add(QStringLiteral("B"), QStringLiteral("T1"), adVarChar);
    ASSERT_TRUE(fields().InsertField(QStringLiteral("A"), QStringLiteral("T1"), QStringLiteral("T1.A"), adDouble));
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("T1.B")), adVarChar);
    // With two "T1.A" rows, the type comes from the first row, adInteger, not from the later
    // adDouble.
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("T1.A")), adInteger);  // the first of the two rows

    fields().Remove(QStringLiteral("A"), QStringLiteral("T1"));  // both rows go
    // Both rows are gone, so the name has no type; re-adding it below gives the new type.
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("T1.A")), 0);
    fields().Add(QStringLiteral("A"), QStringLiteral("T1"), adCurrency);
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("T1.A")), adCurrency);

    // The list's rows edited directly.
    RecordsetPtr list = clsField::fieldList();
    // After A was removed and re-added, the first row is "T1.B", which the assertion confirms
    // before editing it.
    ASSERT_TRUE(list->MoveFirst());
    ASSERT_EQ(list->Value(clsField::colTableandFieldNames).toString(), QStringLiteral("T1.B"));
    // Writing the type column and calling Update changes what FieldTypeOf returns, so the lookup
    // reads the rows rather than a copy taken when the field was added.
    ASSERT_TRUE(list->SetValue(clsField::colFieldType, qint64(adDate)));
    ASSERT_TRUE(list->Update());
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("T1.B")), adDate);

    fields().RemoveAll();
    // After RemoveAll no type is found; a later "B" under T2 leaves "T1.B" still unknown.
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("T1.B")), 0);
    fields().Add(QStringLiteral("B"), QStringLiteral("T2"), adBoolean);
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("T2.B")), adBoolean);
    EXPECT_EQ(fields().FieldTypeOf(QStringLiteral("T1.B")), 0);
}

// Names compare as their case-folded texts, whether the name asked for is ASCII or not: a
// character outside ASCII may fold to an ASCII one (the Kelvin sign to k) and the other way round.
TEST_F(UnboundCatalog, FieldTypeOfComparesCaseFoldedNames)
{
    // The Kelvin sign folds to an ASCII k, so "t.k" and "T.K" must find this row.
    ASSERT_TRUE(fields().InsertField(s("\u212A"), s("T"), s("T.\u212A"), adInteger));  // Kelvin sign
    ASSERT_TRUE(fields().InsertField(s("Ärger"), s("Tä"), s("Tä.Ärger"), adVarChar));
    ASSERT_TRUE(fields().InsertField(s("Id"), s("Orders"), s("[Orders].[Id]"), adBigInt));
    // Folding keeps accents, so "Ta.Arger" finds nothing. Brackets are part of the stored name, so
    // "Orders.Id" misses, and a trailing space or an empty name also gives 0.
    const std::pair<const char*, long> cases[] = {
        {"T.\u212A", adInteger},
        {"t.k", adInteger},
        {"T.K", adInteger},
        {"TÄ.ÄRGER", adVarChar},
        {"tä.ärger", adVarChar},
        {"Ta.Arger", 0},
        {"[ORDERS].[ID]", adBigInt},
        {"[orders].[id]", adBigInt},
        {"Orders.Id", 0},
        {"[Orders].[Id] ", 0},
        {"", 0},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(fields().FieldTypeOf(s(name)), type) << name;
}

TEST_F(UnboundCatalog, RemovingAMissingFieldReports1006)
{
    fields().Remove(QStringLiteral("Ship Name"), QStringLiteral("Orders"), QStringLiteral("dbo"));
    // A missing field adds 1006 to the shared base; the description shows the schema before the
    // table and brackets the field because of its space.
    EXPECT_EQ(fields().LastErrorNumber(), -2147221504L + 1006);
    EXPECT_EQ(fields().LastErrorSource(), QStringLiteral("Remove Field"));
    EXPECT_EQ(fields().LastErrorDescription(),
              QStringLiteral("dbo.Orders.[Ship Name] does not exist in field collection. Unable to remove field"));
    // The next call starts clean.
    EXPECT_EQ(fields().Count(), 0);
    // Count clears the previous error, so the number reads 0 again.
    EXPECT_EQ(fields().LastErrorNumber(), 0);
}

TEST_F(UnboundCatalog, NamesTooLongForTheListAreRefusedAndChangeNothing)
{
    tables().Add(QStringLiteral("Orders"));
    // A 256-character table name is refused with a nonzero error; "Orders" is still the only name,
    // and a later valid Add still succeeds.
    tables().Add(QString(256, QLatin1Char('x')));
    EXPECT_NE(tables().LastErrorNumber(), 0);
    EXPECT_EQ(storedTables(), QStringList{QStringLiteral("Orders")});
    tables().Add(QStringLiteral("Customers"));
    EXPECT_EQ(tables().Count(), 2);

    // A 300-character field name is refused in the same way and adds no row.
    fields().Add(QString(300, QLatin1Char('f')), QStringLiteral("Orders"));
    EXPECT_NE(fields().LastErrorNumber(), 0);
    EXPECT_EQ(fields().Count(), 0);
}

// A NUL character would end the name on its way to the engine; a lone surrogate would be joined
// with the character after it (a closing quote) by a driver.
TEST_F(UnboundCatalog, NamesHoldingNulOrALoneSurrogateAreRefusedAndChangeNothing)
{
    // Each case pairs a name holding a NUL or a lone high surrogate with the escaped form expected
    // in the error text.
    const struct {
        QString name;
        const char* shown;
    } cases[] = {
        {QStringLiteral("Ord") + QChar(0) + QStringLiteral("ers"), "Ord\\0ers"},
        {QStringLiteral("Ord") + QChar(0xD800) + QStringLiteral("] ers"), "Ord\\uD800] ers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        tables().Add(c.name);
        // The table error adds 1001 to the base; the description shows the escaped form, not the
        // raw character.
        EXPECT_EQ(tables().LastErrorNumber(), -2147221504L + 1001);
        EXPECT_EQ(tables().LastErrorDescription(),
                  QString::fromUtf8(c.shown) + QStringLiteral(" is not a valid database Table. Unable to add Table"));
        // The same character in the schema argument is refused too, and no table is stored.
        tables().Add(QStringLiteral("Orders"), c.name);
        EXPECT_EQ(tables().LastErrorNumber(), -2147221504L + 1001);
        EXPECT_EQ(tables().Count(), 0);
        fields().Add(c.name, QStringLiteral("Orders"));
        // The field catalog refuses the character with 1005, whether it is in the field name or in
        // the table name.
        EXPECT_EQ(fields().LastErrorNumber(), -2147221504L + 1005);
        fields().Add(QStringLiteral("ID"), c.name);
        EXPECT_EQ(fields().LastErrorNumber(), -2147221504L + 1005);
        EXPECT_EQ(fields().Count(), 0);
    }
}

TEST_F(UnboundCatalog, ErrorTableOfTheCatalogs)
{
    // Each row pairs the status raised for one reason with the number, source and description it
    // must carry: tables use 1000 to 1003 and fields 1004 to 1007 above the shared base.
    struct {
        Status status;
        long number;
        const char* source;
        const char* description;
    } cases[] = {
        {clsTable::RaiseTableError("Orders", clsTable::trAleadyExists), -2147221504L + 1000, "Add Table",
         "Orders already exists in Table collection. Unable to add Table"},
        {clsTable::RaiseTableError("Orders", clsTable::trConnection), -2147221504L + 1001, "Add Table",
         "Orders is not a valid database Table. Unable to add Table"},
        {clsTable::RaiseTableError("Orders", clsTable::trTableDoesNotExist), -2147221504L + 1002, "Remove Table",
         "Orders does not exist in Table collection. Unable to remove Table"},
        {clsTable::RaiseTableError("7", clsTable::trTableNotInCollection), -2147221504L + 1003, "Table Item",
         "7 is an invalid Index. Unable to return Table Item"},
        {clsField::RaiseFieldError("T.F", clsField::frAleadyExists), -2147221504L + 1004, "Add Field",
         "T.F already exists in field collection. Unable to add field"},
        {clsField::RaiseFieldError("T.F", clsField::frConnection), -2147221504L + 1005, "Add Field",
         "T.F is not a valid database field. Unable to add field"},
        {clsField::RaiseFieldError("T.F", clsField::frFieldDoesNotExist), -2147221504L + 1006, "Remove Field",
         "T.F does not exist in field collection. Unable to remove field"},
        {clsField::RaiseFieldError("-1", clsField::frFieldNotInCollection), -2147221504L + 1007, "Field Item",
         "-1 is an invalid Index. Unable to return Field Item"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.status.number(), c.number);
        EXPECT_EQ(c.status.source(), QString::fromUtf8(c.source));
        EXPECT_EQ(c.status.description(), QString::fromUtf8(c.description));
    }
    // The reasons are published with their names.
    EXPECT_EQ(QMetaEnum::fromType<clsTable::TableRejectReason>().keyToValue("trTableNotInCollection"), 3);
    EXPECT_EQ(QMetaEnum::fromType<clsField::FieldRejectReason>().keyToValue("frAleadyExists"), 0);
    // A reason outside the published ones, 4 for tables or -1 for fields, yields a status that is
    // ok.
    EXPECT_TRUE(clsTable::RaiseTableError("x", 4).isOk());
    EXPECT_TRUE(clsField::RaiseFieldError("x", -1).isOk());
}

TEST_F(UnboundCatalog, AFieldCatalogAHostKeptDoesNotTakeTheCurrentRowsWithIt)
{
    // The host keeps its own shared pointer to the field catalog that is current before the
    // release.
    std::shared_ptr<clsField> old = G().gFields();
    tables().Add(QStringLiteral("Orders"));
    old->Add(QStringLiteral("OrderID"), QStringLiteral("Orders"));
    G().releaseForDesignerUnload();

    // After the release, fields() reaches a new, empty catalog rather than the one the host kept.
    clsField& current = fields();  // a new catalog starts empty
    EXPECT_EQ(current.Count(), 0);
    tables().Add(QStringLiteral("Customers"));
    current.Add(QStringLiteral("CustomerID"), QStringLiteral("Customers"));
    old.reset();  // the host lets go of the old one
    // Dropping the old catalog leaves the current one and its row untouched.
    EXPECT_EQ(current.Count(), 1);
    EXPECT_EQ(current.Item(0), QStringLiteral("Customers.CustomerID"));
}

TEST_F(UnboundCatalog, HostsReachTheCatalogByNameAndReadFailuresFromProperties)
{
    // The table catalog is reached only through Qt's meta-object system, by property and method
    // name, the way a scripting host would reach it.
    QObject* table = root->property("Table").value<QObject*>();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(table, "Add", Q_ARG(QString, QStringLiteral("Order Details"))));
    ASSERT_TRUE(QMetaObject::invokeMethod(table, "Add", Q_ARG(QString, QStringLiteral("Orders")),
                                          Q_ARG(QString, QStringLiteral("dbo"))));
    int count = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(table, "Count", Q_RETURN_ARG(int, count)));
    EXPECT_EQ(count, 2);

    QString name;
    // Index 5 is past the two stored tables, so the error properties report 1003 and "Table Item".
    ASSERT_TRUE(QMetaObject::invokeMethod(table, "Item", Q_RETURN_ARG(QString, name), Q_ARG(int, 5)));
    EXPECT_EQ(table->property("LastErrorNumber").toLongLong(), -2147221504L + 1003);
    EXPECT_EQ(table->property("LastErrorSource").toString(), QStringLiteral("Table Item"));
    ASSERT_TRUE(QMetaObject::invokeMethod(table, "Item", Q_RETURN_ARG(QString, name), Q_ARG(int, 1)));
    // Index 1 is the second table added, stored as "dbo.Orders"; this successful call clears the
    // error number and description.
    EXPECT_EQ(name, QStringLiteral("dbo.Orders"));
    EXPECT_EQ(table->property("LastErrorNumber").toLongLong(), 0);
    EXPECT_TRUE(table->property("LastErrorDescription").toString().isEmpty());
}
