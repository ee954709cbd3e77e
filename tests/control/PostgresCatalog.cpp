// The table and field catalogs a host gets from NewQuery on PostgreSQL through ODBC, for each
// table qualifier: two schemas holding a same-named table, a mixed-case table, names with blanks,
// reserved words and a leading digit, and a view. Each table comes with its own columns only, and
// every stored name runs: a SELECT of all its fields returns the rows psql counts.
#include "control/clsMakeConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "platform/data/Connection.h"
#include "tests/support/PostgresDatabase.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

const char* const kSchema = R"(
CREATE SCHEMA sales;
CREATE TABLE public.customers (id integer PRIMARY KEY, name text, city text);
CREATE TABLE sales.customers (id integer PRIMARY KEY, region_id integer);
CREATE TABLE "ProductInfo" ("ProductID" integer, "Name" text, price numeric);
CREATE TABLE "Order Details" ("Order ID" integer, "Unit Price" numeric, qty integer);
CREATE TABLE "order" (id integer, "user" text);
CREATE TABLE "2024sales" (id integer, "Total" numeric);
CREATE VIEW big_customers AS SELECT id, name FROM public.customers WHERE id > 1;
INSERT INTO public.customers VALUES (1, 'Ann', 'Oslo'), (2, 'Bob', 'Rome'), (3, 'Cid', NULL);
INSERT INTO sales.customers VALUES (1, 7);
INSERT INTO "ProductInfo" VALUES (10, 'Tea', 3.5), (11, 'Rice', 2);
INSERT INTO "Order Details" VALUES (1, 3.5, 2);
INSERT INTO "order" VALUES (1, 'ann');
INSERT INTO "2024sales" VALUES (1, 10), (2, 20);
)";

// One parameter row holds the name that becomes the test's suffix, the qualifier passed to
// NewQuery, and the expected tables. The tables are listed in exactly the order TableNames must
// return them, because the whole list is compared at once.
struct QualifierCase {
    const char* name;
    int qualifier;
    // Stored table name (with "<db>" for the catalog) and its fields after the table part.
    std::vector<std::pair<const char*, const char*>> tables;
};

// gtest prints a parameter in failure messages, and printing just the name keeps those messages
// readable.
std::ostream& operator<<(std::ostream& os, const QualifierCase& c) { return os << c.name; }

// The server and the database are static, so they are built once and shared by every parameter and
// by the plain test below. Each test gets its own connection maker.
class PostgresCatalog : public ::testing::TestWithParam<QualifierCase> {
protected:
    // The database is made only when the server runs, so db can stay null. SetUp checks the server
    // before it touches db.
    static void SetUpTestSuite()
    {
        server = std::make_unique<tvltest::PostgresServer>(QStringLiteral(TVL_PG_STATE_DIR),
                                                           QStringLiteral(TVL_PG_ODBC_DRIVER));
        if (server->running())
            db = std::make_unique<tvltest::PostgresDatabase>(*server, QStringLiteral("catalog"), QString(),
                                                             QString::fromUtf8(kSchema));
    }
    // Resetting the globals drops the connection that G() holds, and that connection points into
    // the database and server destroyed after it.
    static void TearDownTestSuite()
    {
        resetDesignerGlobalDeclarations();  // its connection first, then the database
        db.reset();
        server.reset();
    }
    void SetUp() override
    {
        tvltest::requirePostgres(*server);
        // requirePostgres can skip or fail the test without ending SetUp, and returning here
        // avoids dereferencing a null db.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(db->made());
        resetDesignerGlobalDeclarations();
        // Double quotes are PostgreSQL's identifier quote. The stored names below, such as "Order
        // Details", are built with these characters, so they must be set before NewQuery runs.
        G().gLeftFieldorTableSpaceChr = QStringLiteral("\"");
        G().gRightFieldorTableSpaceChr = QStringLiteral("\"");
    }
    void TearDown() override { resetDesignerGlobalDeclarations(); }

    // The arguments come from the suite's database and server. AutoPopulateTableCollection is
    // asked for so that NewQuery fills G().gTables and G().gFields, which the test reads next. The
    // status is returned unchecked and left for the caller to assert.
    Status newQuery(int qualifier)
    {
        clsMakeConnection::NewQueryArgs a;
        a.ConnectionString = db->connectionString();
        a.UserName = server->user();
        a.Password = server->password();
        a.AutoPopulateTableCollection = true;
        a.TableQualifier = qualifier;
        return maker.tryNewQuery(a);
    }

    // static inline lets these be defined in the class, and they live from SetUpTestSuite until
    // TearDownTestSuite.
    static inline std::unique_ptr<tvltest::PostgresServer> server;
    static inline std::unique_ptr<tvltest::PostgresDatabase> db;
    clsMakeConnection maker;
};

// The single stored table name is wrapped in a collection for FieldsOfTables, and the returned
// names are kept in their order. Callers compare these names to "table.field" strings.
QStringList fieldsOf(const QString& storedTable)
{
    TextCollection wanted;
    (void)wanted.Add(storedTable);
    QStringList names;
    const TextCollectionPtr found = G().gFields()->FieldsOfTables(wanted);
    for (const QString& n : *found) names << n;
    return names;
}

}  // namespace

TEST_P(PostgresCatalog, EachTableBringsItsOwnColumnsUnderNamesThatRun)
{
    // There are three instances of the same expectations, one for each qualifier.
    const QualifierCase& c = GetParam();
    const Status st = newQuery(c.qualifier);
    ASSERT_TRUE(st.isOk()) << st.description().toStdString();

    QStringList expectedTables;
    for (const auto& [table, fields] : c.tables) {
        // The catalog part is known only at run time, so "<db>.sales.customers" becomes the
        // database's name followed by ".sales.customers".
        const QString stored = QString::fromUtf8(table).replace(QLatin1String("<db>"), db->name());
        expectedTables << stored;
        QStringList expectedFields;
        // Fields are split on commas, so "id,name,city" for public.customers gives
        // public.customers.id, public.customers.name and public.customers.city. A field name
        // containing a comma cannot be written here.
        for (const QString& f : QString::fromUtf8(fields).split(u',')) expectedFields << stored + u'.' + f;
        EXPECT_EQ(fieldsOf(stored), expectedFields) << table;

        // The stored names are what SQL is written with: they run, and read every row.
        Result<RecordsetPtr> rows = G().gConnection()->ExecuteQuery(
            QStringLiteral("SELECT ") + expectedFields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + stored);
        // An ASSERT inside the loop stops the whole test at the first name that fails to run, so
        // later tables go unchecked.
        ASSERT_TRUE(rows.isOk()) << stored.toStdString() << ": " << rows.status().description().toStdString();
        // psql's count is compared as text, so for the view this compares "2" with the recordset's
        // 2 filtered rows.
        EXPECT_EQ(QString::number(rows.value()->RecordCount()),
                  db->psql(QStringLiteral("SELECT count(*) FROM ") + stored))
            << stored.toStdString();
    }
    // Every stored table is collected and compared whole against the expected list, so an extra
    // entry or a different order fails.
    QStringList stored;
    const TextCollectionPtr names = G().gTables()->TableNames();
    for (const QString& n : *names) stored << n;
    EXPECT_EQ(stored, expectedTables);
}

// The lambda names each instance after its case, giving suffixes such as
// Qualifiers/PostgresCatalog.EachTable…/SchemaOnly. Case names must stay valid test-name
// characters.
INSTANTIATE_TEST_SUITE_P(
    Qualifiers, PostgresCatalog,
    ::testing::Values(QualifierCase{"CatalogAndSchema",
                                    clsMakeConnection::tqCatalogAndSchema,
                                    {{"<db>.public.\"2024sales\"", "id,\"Total\""},
                                     {"<db>.public.\"Order Details\"", "\"Order ID\",\"Unit Price\",qty"},
                                     {"<db>.public.\"ProductInfo\"", "\"ProductID\",\"Name\",price"},
                                     {"<db>.public.big_customers", "id,name"},
                                     {"<db>.public.customers", "id,name,city"},
                                     {"<db>.public.\"order\"", "id,\"user\""},
                                     {"<db>.sales.customers", "id,region_id"}}},
                      QualifierCase{"SchemaOnly",
                                    clsMakeConnection::tqSchemaOnly,
                                    {{"public.\"2024sales\"", "id,\"Total\""},
                                     {"public.\"Order Details\"", "\"Order ID\",\"Unit Price\",qty"},
                                     {"public.\"ProductInfo\"", "\"ProductID\",\"Name\",price"},
                                     {"public.big_customers", "id,name"},
                                     {"public.customers", "id,name,city"},
                                     {"public.\"order\"", "id,\"user\""},
                                     {"sales.customers", "id,region_id"}}},
                      // Without qualification the second customers table is the first one's name: it is
                      // listed once, with the columns of the schema listed first.
                      QualifierCase{"None",
                                    clsMakeConnection::tqNone,
                                    {{"\"2024sales\"", "id,\"Total\""},
                                     {"\"Order Details\"", "\"Order ID\",\"Unit Price\",qty"},
                                     {"\"ProductInfo\"", "\"ProductID\",\"Name\",price"},
                                     {"big_customers", "id,name"},
                                     {"customers", "id,name,city"},
                                     {"\"order\"", "id,\"user\""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The reserved words the server itself reports are wrapped, its other key words are not.
TEST_F(PostgresCatalog, TheServersReservedWordsAreWrappedAndNoOthers)
{
    // NewQuery must succeed first so that the globals hold the engine of this connection, which
    // QuoteChars::fromGlobals reads.
    ASSERT_TRUE(newQuery(clsMakeConnection::tqNone).isOk());
    const QuoteChars q = QuoteChars::fromGlobals();
    ASSERT_EQ(q.engine, SqlEngine::PostgreSQL);
    const QStringList words = db->rows(QStringLiteral("SELECT catcode, word FROM pg_get_keywords() ORDER BY word"));
    // The lower bound keeps an empty or truncated keyword list from passing the loop vacuously.
    ASSERT_GT(words.size(), 400);
    for (const QString& row : words) {
        const QString code = row.section(u'|', 0, 0), word = row.section(u'|', 1);
        // Each row is "catcode|word". A word coded "U" must come back bare, and any other code
        // must come back wrapped in double quotes.
        EXPECT_EQ(QuoteName(word, q), code == QLatin1String("U") ? word : u'"' + word + u'"') << row.toStdString();
    }
}
