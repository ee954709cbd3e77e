// The connection maker as a host drives it: bound mode against the sample database (natively
// and through the SQLite ODBC driver), the design-time table string, the schema filter of
// every table-type case, saved-query mode, and the failures a host receives.
#include "control/clsMakeConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "platform/data/Connection.h"
#include "tests/support/TestSupport.h"
#include "tests/support/StringPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace tvl;
using Args = clsMakeConnection::NewQueryArgs;

namespace {

// Every test that only reads shares this one sample file through the SQLite provider; tests that
// write to a database take their own copy with copySampleDatabase instead.
QString sampleString() { return QStringLiteral("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath(); }

// Returns an empty list while gTables was never set, so a test that filled nothing compares
// against an empty list instead of reading an unset global. The order is the catalog's own; tests
// that do not assert the fill order sort first.
QStringList catalogNames()
{
    QStringList names;
    if (!G().gTables.isSet()) return names;
    const TextCollectionPtr stored = G().gTables()->TableNames();
    for (const QString& n : *stored) names << n;
    return names;
}

// Same as catalogNames, for the selection: empty while gSelectedTables is unset, otherwise in
// stored order, so comparing it with catalogNames checks that each filled table was also selected,
// in the same order.
QStringList selectedNames()
{
    QStringList names;
    if (!G().gSelectedTables.isSet()) return names;
    for (const QString& n : *G().gSelectedTables()) names << n;
    return names;
}

// A designer window as far as the registry is concerned.
struct LoadedDesigner {
    // Only this object's address matters: registering it is what makes NewQuery and OpenQuery
    // refuse with "A designer is open".
    QObject window;
    LoadedDesigner() { RegisterDesignerInstance(&window); }
    // Unregistering on scope exit keeps the refusal from reaching the tests that run afterwards.
    ~LoadedDesigner() { UnregisterDesignerInstance(&window); }
};

// Saved-query files (their content is not read by OpenQuery) in a folder of their own that is
// the current folder while this lives, so bare names find them.
struct SavedQueriesHere {
    // The folder and the empty query files in it are removed when this object goes.
    QTemporaryDir dir;
    // Initialised before the constructor body runs, so it holds the folder that was current before
    // the change, and the destructor can restore it.
    QString previous = QDir::currentPath();
    explicit SavedQueriesHere(const QStringList& names)
    {
        // Each name gets ".tvl" appended: "Monthly" becomes "<dir>/Monthly.tvl". Opening
        // write-only creates the file empty, which is enough because only its existence is
        // checked.
        for (const QString& name : names) {
            QFile f(dir.filePath(name + QStringLiteral(".tvl")));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Changed only after every file exists, so a bare name such as "Monthly" resolves inside
        // this folder.
        QDir::setCurrent(dir.path());
    }
    ~SavedQueriesHere() { QDir::setCurrent(previous); }
};

// Every test starts and ends with the designer globals at their defaults, so a connection, catalog
// or mode left by one test cannot change what the next one sees.
struct MakeConnection : ::testing::Test {
    void SetUp() override
    {
        resetDesignerGlobalDeclarations();
        // Square brackets quote names holding blanks, which is why the expected lists below hold
        // "[Order Details]" and "[ Orders]".
        G().gLeftFieldorTableSpaceChr = QStringLiteral("[");
        G().gRightFieldorTableSpaceChr = QStringLiteral("]");
    }
    void TearDown() override { resetDesignerGlobalDeclarations(); }
    clsMakeConnection maker;
};

// The sample's tables as the catalog stores them, brackets included for the name with a blank.
const QStringList kSampleTables = {"Archive", "Categories", "Customers", "Employees", "[Order Details]",
                                   "Orders",  "Products",   "Shippers",  "Suppliers"};
const QStringList kSampleViews = {"[Current Products]", "[Order Lines]", "[Order Subtotals]",
                                  "[Products Above Average Price]"};

// Takes its list by value and sorts it case-insensitively, so two lists can be compared as sets
// when the fill order is not under test.
QStringList sorted(QStringList l)
{
    l.sort(Qt::CaseInsensitive);
    return l;
}

}  // namespace

// The tables' columns are read in one read transaction: it ends with the fill, so another
// connection writes to the file at once afterwards, and the connection itself runs statements.
TEST_F(MakeConnection, FillingFromTheSchemaLeavesTheFileFreeForWriters)
{
    // A copy of its own, because this test creates a table and inserts a row, and the shared
    // sample must stay unchanged.
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    Args a;
    a.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + copy.path;
    a.AutoPopulateTableCollection = true;
    ASSERT_TRUE(maker.tryNewQuery(a).isOk());
    // The fill did read columns, so a read transaction was opened and then ended.
    ASSERT_GT(G().gFields()->Count(), 0);
    ConnectionPtr writer = Connection::create();
    ASSERT_TRUE(writer->Open(QStringLiteral("Provider=SQLite;Data Source=") + copy.path).isOk());
    // One second, so that if the fill's transaction still held the file, the write below would
    // fail quickly rather than wait.
    writer->SetCommandTimeout(1);
    // A second connection creating a table succeeds only when no read transaction is left open on
    // the file.
    EXPECT_TRUE(writer->Execute(QStringLiteral("CREATE TABLE Later (Note text)")).isOk());
    // The maker's own connection can run statements after the fill and sees the table the other
    // connection just made.
    EXPECT_TRUE(G().gConnection()->Execute(QStringLiteral("INSERT INTO Later VALUES ('x')")).isOk());
    // Adding the new table after the fill brings its columns: "Later.Note" is found among the
    // fields of the catalog's tables.
    G().gTables()->Add(QStringLiteral("Later"));
    EXPECT_EQ(G().gFields()->FieldsOfTables(*G().gTables()->TableNames())->Exists(QStringLiteral("Later.Note")), true);
}

TEST_F(MakeConnection, AutoPopulateAddsEveryTableAndViewAndSelectsThem)
{
    Args a;
    a.ConnectionString = sampleString();
    a.AutoPopulateTableCollection = true;
    a.MaxRecords = 25;
    a.ConnectTimeout = 7;
    a.CommandTimeout = 9;
    // Auto-populate reads the schema: all nine tables and four views are stored, each of them
    // selected, and the three numbers given are stored in the globals.
    ASSERT_TRUE(maker.tryNewQuery(a));
    EXPECT_EQ(sorted(catalogNames()), sorted(kSampleTables + kSampleViews));
    EXPECT_EQ(selectedNames(), catalogNames());
    EXPECT_EQ(G().gMaxRecords, 25);
    EXPECT_EQ(G().gConnectionTimeout, 7);
    EXPECT_EQ(G().gCommandTimeout, 9);
    EXPECT_EQ(G().gConnection()->State(), adStateOpen);
}

TEST_F(MakeConnection, OnlyAConnectionStringConnectsWithTheHeldTimeoutsAndReadsNoTables)
{
    // Values held before the call; with only a connection string, NewQuery connects with them and
    // leaves them as they were.
    G().gConnectionTimeout = 3;
    G().gCommandTimeout = 4;
    // This overload reports through LastErrorNumber, not a return value, so the checks that follow
    // read the maker's last error.
    maker.NewQuery(sampleString());
    EXPECT_EQ(maker.LastErrorNumber(), 0);
    EXPECT_EQ(G().gConnection()->State(), adStateOpen);
    EXPECT_EQ(G().gConnectionTimeout, 3);
    EXPECT_EQ(G().gCommandTimeout, 4);
    EXPECT_TRUE(catalogNames().isEmpty());  // no design-time table string
}

// Which rows of the tables rowset each table-type choice takes.
struct SchemaCase {
    // Names the test instance.
    const char* name;
    // The table-type choice as FillTablesFromSchema takes it: in the cases below 0 takes tables, 1
    // views, 2 both, and 7 behaves like 1.
    qint32 tableTypes;
    bool removeSystemTables;
    // The expected names in fill order; they are compared without sorting.
    QStringList expected;
};

class SchemaFilter : public MakeConnection, public ::testing::WithParamInterface<SchemaCase> {};

TEST_P(SchemaFilter, SelectsTheRowsOfItsTypes)
{
    const SchemaCase& c = GetParam();
    // Qualifier 0 keeps whatever catalog and schema a row has: a row with both gives
    // "Sales.dbo.T", one with a schema only "dbo.V", one with neither the bare "L".
    G().gTableQualifier = 0;
    // A recordset built in memory with the four columns of the tables rowset, so each type case is
    // decided row by row, with no database involved.
    RecordsetPtr rs = Recordset::create();
    for (const char* f : {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"})
        ASSERT_TRUE(rs->AppendField(QString::fromLatin1(f), adVarWChar, 64));
    ASSERT_TRUE(rs->Open());
    // A null QVariant leaves the catalog or schema out of the qualified name.
    const QVariant null;
    // Seven rows, one per type: TABLE, VIEW, LINK and PASS-THROUGH are the user's kinds; SYSTEM
    // TABLE, ALIAS and the lowercase "table" are what the type filters drop.
    const std::vector<std::vector<QVariant>> rows = {
        {"Sales", "dbo", "T", "TABLE"},
        {null, "dbo", "V", "VIEW"},
        {null, null, "L", "LINK"},
        {null, null, "P", "PASS-THROUGH"},
        {"Sales", "sys", "S", "SYSTEM TABLE"},
        {null, null, "A", "ALIAS"},
        {null, null, "U", "table"},  // types compare exactly
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(rs->AddNew());
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(rs->SetValue(i, row[i]));
        ASSERT_TRUE(rs->Update());
    }
    // The fill reads its rows from this global, not from a connection.
    G().rsTablesSchema = rs;
    ASSERT_TRUE(clsMakeConnection::FillTablesFromSchema(c.tableTypes, c.removeSystemTables));
    // The catalog and the selection must both equal the expected list, in fill order.
    EXPECT_EQ(catalogNames(), c.expected);
    EXPECT_EQ(selectedNames(), c.expected);
}

// Worked case: type 2 with system tables removed gives T, V, L and P; S is a system table, and A
// and the lowercase U match no type. With removal off, type 2 takes all seven rows and stores them
// unqualified. Types 0 and 1 give the same result either way, because S is typed SYSTEM TABLE, not
// TABLE.
INSTANTIATE_TEST_SUITE_P(
    EveryTypeChoice, SchemaFilter,
    ::testing::Values(SchemaCase{"BothWithoutSystem", 2, true, {"Sales.dbo.T", "dbo.V", "L", "P"}},
                      SchemaCase{"TablesWithoutSystem", 0, true, {"Sales.dbo.T", "L", "P"}},
                      SchemaCase{"ViewsWithoutSystem", 1, true, {"dbo.V"}},
                      SchemaCase{"OtherValueWithoutSystem", 7, true, {"dbo.V"}},
                      SchemaCase{"BothWithSystemByNameOnly", 2, false, {"T", "V", "L", "P", "S", "A", "U"}},
                      SchemaCase{"TablesWithSystem", 0, false, {"Sales.dbo.T", "L", "P"}},
                      SchemaCase{"ViewsWithSystem", 1, false, {"dbo.V"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A schema fill adds to what the catalog already holds: "Earlier" stays next to the four views
// that views-only adds.
TEST_F(MakeConnection, SchemaFillKeepsWhatTheCatalogHeld)
{
    (void)G().gTables()->tryAdd(QStringLiteral("Earlier"));
    Args a;
    a.ConnectionString = sampleString();
    a.AutoPopulateTableCollection = true;
    a.TableTypes = clsMakeConnection::ttViewsOnly;
    ASSERT_TRUE(maker.tryNewQuery(a));
    EXPECT_EQ(sorted(catalogNames()), sorted(QStringList{"Earlier"} + kSampleViews));
}

// A database table the provider marks as system shows up only when RemoveSystemTables is off.
TEST_F(MakeConnection, SystemTablesOfTheDatabaseOnlyWithRemoveSystemTablesOff)
{
    tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    {
        ConnectionPtr cn = Connection::create();
        ASSERT_TRUE(cn->SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + copy.path));
        ASSERT_TRUE(cn->Open());
        // AUTOINCREMENT makes SQLite create its own sqlite_sequence table, which gives the
        // database a system table.
        ASSERT_TRUE(cn->Execute(QStringLiteral("CREATE TABLE Counter (id INTEGER PRIMARY KEY AUTOINCREMENT)")));
        // Closed before the maker opens the same file.
        ASSERT_TRUE(cn->Close());
    }
    Args a;
    a.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + copy.path;
    a.AutoPopulateTableCollection = true;
    ASSERT_TRUE(maker.tryNewQuery(a));
    // With the default RemoveSystemTables, sqlite_sequence is dropped while the user's Counter is
    // kept.
    EXPECT_FALSE(catalogNames().contains(QStringLiteral("sqlite_sequence")));
    EXPECT_TRUE(catalogNames().contains(QStringLiteral("Counter")));

    // Cleared first, because a schema fill keeps earlier names; otherwise a leftover list could
    // mask the result.
    resetDesignerGlobalDeclarations();
    a.RemoveSystemTables = false;
    ASSERT_TRUE(maker.tryNewQuery(a));
    EXPECT_TRUE(catalogNames().contains(QStringLiteral("sqlite_sequence")));
}

// ---- the design-time table string ----

struct TableStringCase {
    const char* name;
    const char* tableString;
    // Qualifier 0 is set in the test, so catalog and schema stay in the stored name.
    QStringList expected;  // stored names with the catalog-and-schema qualifier
};

class DesignTableString : public MakeConnection, public ::testing::WithParamInterface<TableStringCase> {};

// Unlike the schema fill, the table string replaces the catalog: "Replaced" is added first and
// appears in no expected list.
TEST_P(DesignTableString, FillsTheCatalog)
{
    G().gTableQualifier = 0;
    (void)G().gTables()->tryAdd(QStringLiteral("Replaced"));
    ASSERT_TRUE(clsMakeConnection::FillTablesFromTableString(QString::fromUtf8(GetParam().tableString)));
    EXPECT_EQ(catalogNames(), GetParam().expected);
}

// Worked cases: ";Orders;dbo.Customers;Sales.dbo.Invoices" gives one-, two- and three-part names
// as written; "; Orders" keeps its blank and is quoted as "[ Orders]"; ";dbo. Customers " is
// trimmed to "dbo.Customers"; empty entries are skipped, and a leading separator is optional.
INSTANTIATE_TEST_SUITE_P(
    Entries, DesignTableString,
    ::testing::Values(TableStringCase{"ThreeForms",
                                      ";Orders;dbo.Customers;Sales.dbo.Invoices",
                                      {"Orders", "dbo.Customers", "Sales.dbo.Invoices"}},
                      TableStringCase{"CatalogDoesNotCarryOver",
                                      ";Sales.dbo.Invoices;dbo.Customers",
                                      {"Sales.dbo.Invoices", "dbo.Customers"}},
                      TableStringCase{"EmptyEntriesSkipped", ";;Orders;;Shippers", {"Orders", "Shippers"}},
                      TableStringCase{"NoLeadingSeparator", "Orders;Shippers", {"Orders", "Shippers"}},
                      TableStringCase{"QualifiedNameTrimmed", ";dbo. Customers ", {"dbo.Customers"}},
                      TableStringCase{"PlainNameKeepsBlanks", "; Orders", {"[ Orders]"}},
                      TableStringCase{"QualifierRemovedWithoutRegardToCase", ";DBO.dbo.T", {"DBO.dbo.T"}},
                      TableStringCase{"EmptyStringLeavesTheCatalogEmpty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty table string empties the catalog but leaves the selection as it was: "Kept" survives.
TEST_F(MakeConnection, EmptyTableStringKeepsTheSelection)
{
    TextCollectionPtr before = std::make_shared<TextCollection>();
    (void)before->Add(QStringLiteral("Kept"));
    G().gSelectedTables = before;
    ASSERT_TRUE(clsMakeConnection::FillTablesFromTableString(QString()));
    EXPECT_EQ(selectedNames(), QStringList{"Kept"});
}

TEST_F(MakeConnection, BoundWithTheDesignTimeTableStringBringsTheColumns)
{
    // Qualifier 2 stores bare names, so ";Orders;Shippers" gives "Orders" and "Shippers".
    G().gTableQualifier = 2;
    // Read when NewQuery connects without auto-populate.
    G().gDesignTableString = QStringLiteral(";Orders;Shippers");
    maker.NewQuery(sampleString());
    ASSERT_EQ(maker.LastErrorNumber(), 0) << maker.LastErrorDescription().toStdString();
    EXPECT_EQ(catalogNames(), (QStringList{"Orders", "Shippers"}));
    EXPECT_EQ(selectedNames(), catalogNames());
    // A bound fill reads the columns of the listed tables into the field catalog.
    EXPECT_GT(G().gTables()->fieldCatalog()->Count(), 0);  // bound: the tables brought their columns
}

TEST_F(MakeConnection, DesignTimeConnectionStringAlone)
{
    // NewQuery with no arguments takes the design-time connection string and table string, and
    // keeps the held connect timeout of 5.
    G().gDesignConnectionString = sampleString();
    G().gDesignTableString = QStringLiteral(";Customers");
    G().gConnectionTimeout = 5;
    maker.NewQuery();
    ASSERT_EQ(maker.LastErrorNumber(), 0) << maker.LastErrorDescription().toStdString();
    EXPECT_EQ(G().gConnection()->State(), adStateOpen);
    EXPECT_EQ(catalogNames(), QStringList{"Customers"});
    EXPECT_EQ(G().gConnectionTimeout, 5);
}

TEST_F(MakeConnection, WithBothConnectionStringsNothingIsFilledAndAFailedConnectIsRaised)
{
    G().gDesignConnectionString = sampleString();
    G().gDesignTableString = QStringLiteral(";Customers");
    // When a connection string is passed, it is the one used, even with a design-time one held:
    // the unreachable file fails, and the design-time table string is not read.
    maker.NewQuery(QStringLiteral("Provider=SQLite;Data Source=/nonexistent/folder/none.db"));
    EXPECT_NE(maker.LastErrorNumber(), 0);
    EXPECT_EQ(maker.LastErrorSource(), QStringLiteral("TVLMakeConnection"));
    EXPECT_TRUE(catalogNames().isEmpty());

    // The same choice on success: the connection opens, ";Customers" still fills nothing, and the
    // last positional argument, 2, is stored as the table qualifier.
    maker.NewQuery(sampleString(), QString(), QString(), 60, 60, 2, false, true, 0, QString(), QString(), 2);
    EXPECT_EQ(G().gConnection()->State(), adStateOpen);
    EXPECT_TRUE(catalogNames().isEmpty());
    EXPECT_EQ(G().gTableQualifier, 2);
}

TEST_F(MakeConnection, NoConnectionStringAtAllIsRefusedWithTheReason)
{
    // MaxRecords 7 is passed, but gMaxRecords stays 0: the refusal comes before any argument is
    // stored or any connection made.
    maker.NewQuery(QString(), QString(), QString(), 60, 60, 2, false, true, 7);
    EXPECT_EQ(maker.LastErrorNumber(), 5);
    EXPECT_EQ(maker.LastErrorSource(), QStringLiteral("TVLMakeConnection"));
    EXPECT_TRUE(maker.LastErrorDescription().startsWith(QStringLiteral("NewQuery needs a connection string")))
        << maker.LastErrorDescription().toStdString();
    EXPECT_FALSE(G().gConnection.isSet());
    EXPECT_EQ(G().gMaxRecords, 0);  // nothing was done
}

TEST_F(MakeConnection, QualifyingStoresTheTableSettings)
{
    Args a;
    a.ConnectionString = sampleString();
    // tqSchemaOnly is stored as 1; schema and catalog are stored as given, whether or not the
    // database has them.
    a.TableQualifier = clsMakeConnection::tqSchemaOnly;
    a.TableSchema = QStringLiteral("main");
    a.TableCatalog = QStringLiteral("cat");
    ASSERT_TRUE(maker.tryNewQuery(a));
    EXPECT_EQ(G().gTableQualifier, 1);
    EXPECT_EQ(G().gTableSchema, QStringLiteral("main"));
    EXPECT_EQ(G().gTableCatalog, QStringLiteral("cat"));
}

TEST_F(MakeConnection, NamedArgumentsReachEveryParameter)
{
    // Keys match without regard to case ("connectionstring"); every key left out takes its
    // default, such as 60 for ConnectTimeout and 2 for TableTypes.
    const Args a =
        clsMakeConnection::argsFromMap(
            {{"connectionstring", "x"}, {"TableQualifier", 2}, {"RemoveSystemTables", false}, {"TableSchema", "s"}})
            .value();
    EXPECT_EQ(a.ConnectionString, QStringLiteral("x"));
    EXPECT_EQ(a.TableQualifier, 2);
    EXPECT_FALSE(a.RemoveSystemTables);
    EXPECT_EQ(a.TableSchema, QStringLiteral("s"));
    EXPECT_EQ(a.ConnectTimeout, 60);  // absent: its default
    EXPECT_EQ(a.TableTypes, 2);
}

// A named argument the call cannot take refuses the whole call, with its name: the host never
// goes on without the connection it meant to make.
TEST_F(MakeConnection, NamedArgumentsOfAnotherKindOrNameAreRefused)
{
    const struct {
        const char* name;
        QVariantMap arguments;
        const char* named;  // in the description
    } cases[] = {
        {"a list for the string", {{"ConnectionString", QStringList{sampleString()}}}, "ConnectionString"},
        {"a map for the string", {{"ConnectionString", QVariantMap{{"a", 1}}}}, "ConnectionString"},
        {"a word for a number", {{"ConnectionString", "x"}, {"MaxRecords", "many"}}, "MaxRecords"},
        {"a word for a flag",
         {{"ConnectionString", "x"}, {"AutoPopulateTableCollection", "nope"}},
         "AutoPopulateTableCollection"},
        {"no such argument", {{"ConnectionStrng", sampleString()}}, "ConnectionStrng"},
    };
    // Each case starts from reset globals, so an unset gConnection proves that this case made no
    // connection.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetDesignerGlobalDeclarations();
        // The call by name is always dispatched, so invokeMethod returns true; the refusal is
        // reported only through the maker's last error, number 3001, with the offending name in
        // the description.
        ASSERT_TRUE(QMetaObject::invokeMethod(&maker, "NewQuery", Q_ARG(QVariantMap, c.arguments)));
        EXPECT_EQ(maker.LastErrorNumber(), 3001);
        EXPECT_EQ(maker.LastErrorSource(), QStringLiteral("TVLMakeConnection"));
        EXPECT_TRUE(maker.LastErrorDescription().contains(QLatin1String(c.named)))
            << maker.LastErrorDescription().toStdString();
        EXPECT_FALSE(G().gConnection.isSet());
    }
    // Text for a number or a flag, as a script passes it, is read as the bag reads it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&maker, "NewQuery",
                                          Q_ARG(QVariantMap, (QVariantMap{{"ConnectionString", sampleString()},
                                                                          {"AutoPopulateTableCollection", "True"},
                                                                          {"MaxRecords", "5"}}))));
    // "5" and "True" are converted: MaxRecords becomes 5, and auto-populate fills the catalog.
    EXPECT_EQ(maker.LastErrorNumber(), 0) << maker.LastErrorDescription().toStdString();
    EXPECT_EQ(G().gMaxRecords, 5);
    EXPECT_FALSE(catalogNames().isEmpty());
}

// ---- modes that connect nothing ----

TEST_F(MakeConnection, WhileADesignerIsLoadedNewQueryAndOpenQueryChangeNothing)
{
    LoadedDesigner designer;
    // A registered designer blocks the call: 42 is not stored as MaxRecords, and no connection is
    // made.
    maker.NewQuery(sampleString(), QString(), QString(), 60, 60, 2, true, true, 42);
    EXPECT_EQ(G().gMaxRecords, 0);
    EXPECT_FALSE(G().gConnection.isSet());
    // The host hears that nothing changed, and why.
    EXPECT_EQ(maker.LastErrorNumber(), 5);
    EXPECT_EQ(maker.LastErrorSource(), QStringLiteral("TVLMakeConnection"));
    EXPECT_TRUE(maker.LastErrorDescription().startsWith(QStringLiteral("A designer is open")));

    G().gConnectionString = QStringLiteral("kept");
    // OpenQuery is refused too, with the same number 5 but its own source, "TVLMakeDBConnection",
    // and the held connection string is untouched.
    maker.OpenQuery(QStringLiteral("q"), QStringLiteral("alt"));
    EXPECT_FALSE(G().gOpenQueryMode);
    EXPECT_EQ(G().gConnectionString, QStringLiteral("kept"));
    EXPECT_EQ(maker.LastErrorNumber(), 5);
    EXPECT_EQ(maker.LastErrorSource(), QStringLiteral("TVLMakeDBConnection"));
}

TEST_F(MakeConnection, OpenQueryPreparesSavedQueryModeAndALaterNewQueryWins)
{
    const SavedQueriesHere saved({QStringLiteral("Monthly")});
    // Sets saved-query mode, the query name and the alternative connection string, and clears
    // gRebuildUpdateGrid; no connection is opened.
    maker.OpenQuery(QStringLiteral("Monthly"), QStringLiteral("Provider=SQLite;Data Source=alt.db"));
    EXPECT_EQ(maker.LastErrorNumber(), 0);
    EXPECT_TRUE(G().gOpenQueryMode);
    EXPECT_FALSE(G().gRebuildUpdateGrid);
    EXPECT_EQ(G().gOpenQueryName, QStringLiteral("Monthly"));
    EXPECT_EQ(G().gConnectionString, QStringLiteral("Provider=SQLite;Data Source=alt.db"));

    // A NewQuery that follows clears the mode and the name, stores 9 as MaxRecords, connects and
    // fills.
    maker.NewQuery(sampleString(), QString(), QString(), 60, 60, 2, true, true, 9);
    EXPECT_EQ(maker.LastErrorNumber(), 0) << maker.LastErrorDescription().toStdString();
    EXPECT_EQ(G().gMaxRecords, 9);
    EXPECT_FALSE(G().gOpenQueryMode);  // the next designer starts a new query
    EXPECT_TRUE(G().gOpenQueryName.isEmpty());
    EXPECT_EQ(G().gConnection()->State(), adStateOpen);
    EXPECT_FALSE(catalogNames().isEmpty());
}

// After OpenQuery, also one that lets the user choose, NewQuery answers as on a fresh control.
TEST_F(MakeConnection, NewQueryAfterOpenQueryFailsAsOnAFreshControl)
{
    // The number a fresh control gives for this string, 3001, is the one expected after OpenQuery.
    maker.NewQuery(QStringLiteral("Provider=SQLite;Data Source={unclosed"));
    const qint64 fresh = maker.LastErrorNumber();
    ASSERT_EQ(fresh, 3001);

    resetDesignerGlobalDeclarations();
    // An empty name passes OpenQuery's existence check, so the mode is set and the next NewQuery
    // runs against it.
    maker.OpenQuery(QString(), QString());
    ASSERT_TRUE(G().gOpenQueryMode);
    maker.NewQuery(QStringLiteral("Provider=SQLite;Data Source={unclosed"));
    EXPECT_EQ(maker.LastErrorNumber(), fresh);
    EXPECT_EQ(maker.LastErrorSource(), QStringLiteral("TVLMakeConnection"));

    resetDesignerGlobalDeclarations();
    maker.OpenQuery(QString(), QString());
    // No string and no design-time string: refused with 5, and the prepared saved query is kept.
    maker.NewQuery();
    EXPECT_EQ(maker.LastErrorNumber(), 5);
    EXPECT_TRUE(G().gOpenQueryMode);  // refused: the saved query stays prepared
}

TEST_F(MakeConnection, AHostPassesAltConnectionByReferenceByName)
{
    const SavedQueriesHere saved({QStringLiteral("Monthly"), QStringLiteral("Other")});
    QString alt = QStringLiteral("Provider=SQLite;Data Source=alt.db");
    // Both queries exist in the saved folder because OpenQuery checks the file. The pointer lets
    // OpenQuery write to the host's variable; here the text comes back unchanged and is stored as
    // the connection string.
    ASSERT_TRUE(QMetaObject::invokeMethod(&maker, "OpenQuery", Q_ARG(QString, QStringLiteral("Monthly")),
                                          Q_ARG(QString*, &alt)));
    EXPECT_EQ(alt, QStringLiteral("Provider=SQLite;Data Source=alt.db"));  // what the call left in it
    EXPECT_EQ(G().gConnectionString, alt);
    EXPECT_EQ(G().gOpenQueryName, QStringLiteral("Monthly"));

    // Omitted, or passed as no variable: no alternative connection.
    resetDesignerGlobalDeclarations();
    // Called with the name alone, the alternative connection string is left empty.
    ASSERT_TRUE(QMetaObject::invokeMethod(&maker, "OpenQuery", Q_ARG(QString, QStringLiteral("Other"))));
    EXPECT_TRUE(G().gConnectionString.isEmpty());
    EXPECT_TRUE(G().gOpenQueryMode);
}

TEST_F(MakeConnection, OpenQueryOfAQueryThatIsNotThereFailsAtOnceAndKeepsTheMode)
{
    const SavedQueriesHere saved({QStringLiteral("Monthly")});
    const struct {
        QString name;
        bool there;
    } cases[] = {
        {QStringLiteral("Monthly"), true},                           // a bare name: the current folder
        {QStringLiteral("Monthly.tvl"), true},                       // with its extension
        {saved.dir.filePath(QStringLiteral("Monthly")), true},       // a path
        {QStringLiteral("Weekly"), false},                           // not there
        {saved.dir.filePath(QStringLiteral("Monthly.TVL")), false},  // the extension is ".tvl" exactly
        {QStringLiteral("/nonexistent/folder/Monthly"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Reset per case, so the mode set by a name that was found cannot carry over into a case
        // that must fail.
        resetDesignerGlobalDeclarations();
        // Worked case: "Monthly" becomes "Monthly.tvl" in the current folder, which
        // SavedQueriesHere made the saved folder; "Monthly.tvl" is taken as it is; "Monthly.TVL"
        // gets ".tvl" appended and is not found.
        maker.OpenQuery(c.name, QString());
        if (c.there) {
            EXPECT_EQ(maker.LastErrorNumber(), 0);
            EXPECT_TRUE(G().gOpenQueryMode);
            continue;
        }
        // A missing file gives 53 from "TVLMakeDBConnection", a description naming the ".tvl"
        // file, and no mode or name left set.
        EXPECT_EQ(maker.LastErrorNumber(), 53);
        EXPECT_EQ(maker.LastErrorSource(), QStringLiteral("TVLMakeDBConnection"));
        EXPECT_TRUE(maker.LastErrorDescription().contains(QStringLiteral(".tvl")))
            << maker.LastErrorDescription().toStdString();
        EXPECT_FALSE(G().gOpenQueryMode);
        EXPECT_TRUE(G().gOpenQueryName.isEmpty());
    }
    // An empty name lets the user choose: nothing to check yet.
    resetDesignerGlobalDeclarations();
    maker.OpenQuery(QString(), QString());
    EXPECT_EQ(maker.LastErrorNumber(), 0);
    EXPECT_TRUE(G().gOpenQueryMode);
}

// ---- failures as the host receives them ----

// A fill that fails half-way (a table whose name is too long for the table list, after a table
// that was added) changes nothing: the catalog, its fields and the connection of the last
// NewQuery are back as they were.
TEST_F(MakeConnection, AFillThatFailsHalfWayPutsTheLastBindingBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("long.db"));
    {
        // This local Connection hides the fixture's maker only inside the block; it creates
        // long.db (Mode=ReadWriteCreate) and is released at the closing brace.
        ConnectionPtr maker = Connection::create();
        ASSERT_TRUE(maker->Open(QStringLiteral("Provider=SQLite;Mode=ReadWriteCreate;Data Source=") + file).isOk());
        ASSERT_TRUE(maker->Execute(QStringLiteral("CREATE TABLE Alpha (a int)")).isOk());
        // The second table's name is "Z" plus 300 'z' characters, 301 in all, so "Alpha" is added
        // before the fill reaches it.
        ASSERT_TRUE(maker->Execute(QStringLiteral("CREATE TABLE Z%1 (b int)").arg(QString(300, u'z'))).isOk());
    }
    Args a;
    a.ConnectionString = sampleString();
    a.AutoPopulateTableCollection = true;
    // A first, successful binding to the sample, whose catalog, selection, field count and
    // connection are captured as the state a failure must restore.
    ASSERT_TRUE(maker.tryNewQuery(a));
    const QStringList tables = catalogNames();
    const QStringList selected = selectedNames();
    const int fields = G().gFields()->Count();
    const ConnectionPtr connection = G().gConnection();

    a.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + file;
    const Status failed = maker.tryNewQuery(a);
    ASSERT_TRUE(failed.failed());
    EXPECT_EQ(failed.source(), QStringLiteral("TVLMakeConnection"));
    EXPECT_EQ(catalogNames(), tables);
    EXPECT_EQ(selectedNames(), selected);
    EXPECT_EQ(G().gFields()->Count(), fields);
    // The very same connection object is back and still open, not a new one.
    EXPECT_EQ(G().gConnection(), connection);
    EXPECT_EQ(connection->State(), adStateOpen);
    EXPECT_TRUE(G().gConnectionString.contains(tvltest::sampleDatabasePath()));
    // Alpha's column is absent, so the table added before the failure was removed along with its
    // fields.
    EXPECT_EQ(G().gFields()->FieldsOfTables(*G().gTables()->TableNames())->Exists(QStringLiteral("Alpha.a")), false);
}

TEST_F(MakeConnection, AnUnusableDesignTimeStringFailsAsTheSameTextGivenDirectly)
{
    const QString unusable = QStringLiteral("nonsense;;==");
    // The error for the text given directly is recorded so the design-time path can be compared
    // against it.
    maker.NewQuery(unusable);
    const qint64 number = maker.LastErrorNumber();
    const QString description = maker.LastErrorDescription();
    EXPECT_EQ(number, 3001);

    resetDesignerGlobalDeclarations();
    G().gDesignConnectionString = unusable;
    // The same text taken from the design-time string gives the same number and description; a
    // connection object exists but is not open.
    maker.NewQuery();
    EXPECT_EQ(maker.LastErrorNumber(), number);
    EXPECT_EQ(maker.LastErrorDescription(), description);
    EXPECT_EQ(maker.LastErrorSource(), QStringLiteral("TVLMakeConnection"));
    EXPECT_NE(G().gConnection()->State(), adStateOpen);
}

struct FailureCase {
    const char* name;
    QString connectionString;
    bool autoPopulate;
    QString tableSchema;
    // 0 is a wildcard here: any non-zero number from the data layer passes.
    long number;              // 0: any non-zero number of the data layer
    // With nullptr, only a non-empty description is required.
    const char* description;  // nullptr: the failure's own (non-empty)
};

class NewQueryFailure : public MakeConnection, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(NewQueryFailure, ReachesTheHostWithTheMakersSource)
{
    const FailureCase& c = GetParam();
    // Auto-populate goes in the seventh position and the table schema in the eleventh; the rest
    // are defaults.
    maker.NewQuery(c.connectionString, QString(), QString(), 60, 60, 2, c.autoPopulate, true, 0, QString(),
                   c.tableSchema);
    EXPECT_EQ(maker.LastErrorSource(), QStringLiteral("TVLMakeConnection"));
    if (c.number)
        EXPECT_EQ(maker.LastErrorNumber(), c.number);
    else
        EXPECT_NE(maker.LastErrorNumber(), 0);
    if (c.description)
        EXPECT_EQ(maker.LastErrorDescription(), QString::fromUtf8(c.description));
    else
        EXPECT_FALSE(maker.LastErrorDescription().isEmpty());

    // The same maker succeeds next, so a failure's error does not stick to later calls.
    maker.NewQuery(sampleString());  // the next call starts clean
    EXPECT_EQ(maker.LastErrorNumber(), 0);
}

// Worked cases: the unclosed brace gives 3001; an unknown provider without auto-populate fails at
// connect with 3706; the missing file gives SQLite's own 14; U+D800 at the very start is reported
// at character 1; the schema NoSuchSchema leaves no table, which gives 3021 and a two-line
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewQueryFailure,
    ::testing::Values(
        FailureCase{"BadString", QStringLiteral("Provider=SQLite;Data Source={unclosed"), true, {}, 3001, nullptr},
        FailureCase{"BadStringWithoutAutoPopulate",
                    QStringLiteral("Provider=NoSuchProvider;Data Source=x"),
                    false,
                    {},
                    3706,
                    nullptr},
        FailureCase{"UnreachableDatabase",
                    QStringLiteral("Provider=SQLite;Data Source=/nonexistent/folder/none.db"),
                    true,
                    {},
                    14,
                    nullptr},  // the provider's own number
        // A host's string that is not well-formed Unicode is refused with the reason.
        FailureCase{"LoneSurrogate",
                    QChar(0xD800) + QStringLiteral("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath(),
                    true,
                    {},
                    3001,
                    "The connection string is not well-formed Unicode: it holds a lone surrogate, U+D800, at "
                    "character 1."},
        FailureCase{"EmptyTableList", QStringLiteral("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath(),
                    true, QStringLiteral("NoSuchSchema"), 3021,
                    "Unable to establish Database Tables.\r\nPlease check your Connection Properties and try "
                    "again."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- through ODBC ----

#ifdef TVL_SQLITE_ODBC_DRIVER
TEST_F(MakeConnection, BoundThroughTheSqliteOdbcDriver)
{
    // The test is skipped, not failed, when the build names no driver or the named file is
    // missing.
    if (QString::fromUtf8(TVL_SQLITE_ODBC_DRIVER).isEmpty() || !QFile::exists(QStringLiteral(TVL_SQLITE_ODBC_DRIVER)))
        GTEST_SKIP() << "SQLite ODBC driver not installed";
    // The driver is registered under a name of our own, for this process only.
    static QTemporaryDir odbcDir;
    QFile ini(odbcDir.filePath(QStringLiteral("odbcinst.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
    // A driver section of our own name whose Driver key is the library's path; the connection
    // string below selects it with Driver={TVL SQLite3}.
    QTextStream(&ini) << "[TVL SQLite3]\nDriver=" << TVL_SQLITE_ODBC_DRIVER << "\n";
    ini.close();
    // ODBCSYSINI names the folder and ODBCINSTINI the file, so the driver manager reads this ini
    // and not the system's.
    qputenv("ODBCSYSINI", QFile::encodeName(odbcDir.path()));
    qputenv("ODBCINSTINI", "odbcinst.ini");

    Args a;
    a.ConnectionString = QStringLiteral("Driver={TVL SQLite3};Database=") + tvltest::sampleDatabasePath();
    a.AutoPopulateTableCollection = true;
    // With no qualifier and tables only, the catalog must equal the nine sample tables, with no
    // views.
    a.TableQualifier = clsMakeConnection::tqNone;
    a.TableTypes = clsMakeConnection::ttTablesOnly;
    const Status s = maker.tryNewQuery(a);
    ASSERT_TRUE(s) << s.description().toStdString();
    EXPECT_EQ(sorted(catalogNames()), sorted(kSampleTables));

    // The reset also drops the quoting characters, so they are set again as in SetUp.
    resetDesignerGlobalDeclarations();
    G().gLeftFieldorTableSpaceChr = QStringLiteral("[");
    G().gRightFieldorTableSpaceChr = QStringLiteral("]");
    G().gDesignTableString = QStringLiteral(";Orders");
    // Without auto-populate, ";Orders" is read from the design-time table string, and its columns
    // come through ODBC as well.
    a.AutoPopulateTableCollection = false;
    ASSERT_TRUE(maker.tryNewQuery(a));
    EXPECT_EQ(catalogNames(), QStringList{"Orders"});
    EXPECT_GT(G().gTables()->fieldCatalog()->Count(), 0);
}
#endif
