// Every statement kind built by the generator, from a catalog read off the database itself, run
// on a fresh copy of a small database on three backends: SQLite natively, SQLite through its ODBC
// driver and PostgreSQL through its ODBC driver. Another client reads what changed (psql on
// PostgreSQL, a native connection on SQLite): exactly the intended rows, and the affected count.
// Names are mixed-case and hold blanks, so on PostgreSQL they run only as the catalog wraps them;
// tables named like the offered functions (left, right, day, year, month) keep their names while
// the calls beside them are written in each engine's forms.
#include "ModelFixture.h"
#include "core/SqlNames.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "designer/join/JoinModel.h"
#include "tests/designer/join/JoinRecordsets.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "platform/data/Connection.h"
#include "platform/data/RecordsetRows.h"
#include "tests/support/BackendDatabase.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::sqlgen;
using namespace sqlgentest;

namespace {

using tvltest::Backend;

// The designer bound to a copy of a suite's database on one backend, the tables given in its
// catalog.
class DesignerOnBackend : public ::testing::TestWithParam<Backend> {
protected:
    // The designer is reset with double quotes as its name delimiters, then bound to this
    // backend's database. When the suite gives no database for the backend, bind returns before
    // opening any connection.
    void bind(tvltest::OrdersSuite& suite, std::initializer_list<const char*> tables)
    {
        freshDesigner("\"", "\"");
        database = suite.database(GetParam());
        if (!database) return;
        db = Connection::create();
        const Status st = db->Open(database->connectionString(), database->user(), database->password());
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        // The designer's shared connection: the catalogs read it, and names are written for it.
        G().gConnection = db;
        // With this qualifier, the catalog and schema read from the database are written with each
        // table name.
        G().gTableQualifier = TableQualifier::tqCatalogAndSchema;
        // The tables are catalogued only after the connection is shared, and the join recordsets
        // are made from the filled catalog.
        for (const char* t : tables) catalogue(QString::fromUtf8(t));
        tvltest::makeJoinRecordsets(G());
    }

    // Shared designer state is reset first. The connection is closed only when bind opened one,
    // and its status is ignored.
    void TearDown() override
    {
        resetDesignerGlobalDeclarations();
        if (db) (void)db->Close();
        database.reset();
    }

    // A table added to the catalog as NewQuery adds it: its name, schema and catalog as the
    // database lists them. Its stored name is kept by its bare name.
    void catalogue(const QString& bare)
    {
        // The filter is on the table name alone, with catalog and schema left null. Exactly one
        // row must match, so a name listed in two schemas fails here.
        Result<RecordsetPtr> rows = db->OpenSchema(adSchemaTables, {QVariant(), QVariant(), bare});
        ASSERT_TRUE(rows.isOk() && rows.value()->RecordCount() == 1) << bare.toStdString();
        Recordset& r = *rows.value();
        ASSERT_TRUE(r.MoveFirst().isOk());
        ASSERT_TRUE(G().gTables()
                        ->tryAdd(bare, r.Value(QStringLiteral("TABLE_SCHEMA")).toString(),
                                 r.Value(QStringLiteral("TABLE_CATALOG")).toString())
                        .isOk());
        // The name stored is the item tryAdd has just appended, which can differ from the bare
        // name. Every later lookup of a table goes through stored.
        stored[bare] = G().gTables()->Item(G().gTables()->Count() - 1);
        // A table whose fields cannot be read fails here, instead of later through an empty
        // statement.
        ASSERT_FALSE(G().gFields()->FieldsOfTables(*names({stored[bare]}))->isEmpty()) << bare.toStdString();
    }

    // Each item is added as both key and value; the result of Add is ignored.
    static std::shared_ptr<TextCollection> names(const QStringList& items)
    {
        auto c = std::make_shared<TextCollection>();
        for (const QString& i : items) (void)c->Add(i, i);
        return c;
    }

    // A field's qualified name as the catalog holds it.
    QString field(const char* table, const char* column)
    {
        // The table's stored name, a dot, then the column as QuoteName writes it. EXPECT rather
        // than ASSERT lets the test go on with the name, so a mismatch is reported where the name
        // is used.
        const QString name = stored[QString::fromUtf8(table)] + u'.' + QuoteName(QString::fromUtf8(column));
        const TextCollectionPtr all = G().gFields()->FieldsOfTables(*names({stored[QString::fromUtf8(table)]}));
        EXPECT_TRUE(all->Exists(name)) << name.toStdString();
        return name;
    }

    // The tables chosen, every field of them a query field, some of them output.
    void choose(const QStringList& tables, const QStringList& output)
    {
        // The query fields are all the fields of the chosen tables, while only output becomes the
        // selected fields. The view's lists mirror both.
        DesignerGlobalDeclarations& g = G();
        QStringList storedTables;
        for (const QString& t : tables) storedTables << stored[t];
        g.gSelectedTables = names(storedTables);
        g.gQueryFields = G().gFields()->FieldsOfTables(*g.gSelectedTables());
        g.gSelectedFields = names(output);
        v.lstPMWTableTo = storedTables;
        v.lstPMWFieldTo = output;
        (void)join::FollowSelectedTables(g, *g.gSelectedTables());
        RebuildCriteriaColumns(g, v);
    }

    // from.fromColumn joined to to.toColumn as Add Join does it.
    void joinTables(const char* from, const char* fromColumn, const char* to, const char* toColumn)
    {
        // The pick holds the from table, the to table, their two fields and the operator "=".
        const join::JoinPick pick{stored[QString::fromUtf8(from)], stored[QString::fromUtf8(to)],
                                  field(from, fromColumn), field(to, toColumn), QStringLiteral("=")};
        ASSERT_TRUE(join::AddJoinRow(G(), pick).isOk());
        join::RecordJoinFields(G(), pick);
        // The view's join chain is refreshed after each join, so RebuildAllSQL writes every join
        // added so far.
        v.mJoinChain = join::JoinChainOf(G());
    }
    void joinOrdersToCustomers() { joinTables("Orders", "CustID", "Customers", "CustID"); }

    // A SET value of the UPDATE statement.
    void setValue(const QString& column, const char* value)
    {
        (void)G().rsUpdate()->SetValue(column, QString::fromUtf8(value));
        (void)G().rsUpdate()->Update();
    }

    // Every call writes to the first WHERE row, appending that row when the recordset is empty. An
    // ASSERT failure here returns only from this helper.
    void criterion(const QString& column, const char* text)
    {
        RecordsetPtr rs = G().rsWhere();
        if (rs->RecordCount() == 0) (void)AppendRow(*rs, {});
        ASSERT_TRUE(rs->MoveFirst().isOk());
        ASSERT_TRUE(rs->SetValue(column, QString::fromUtf8(text)).isOk()) << column.toStdString();
        ASSERT_TRUE(rs->Update().isOk());
    }

    long run(const QString& sql)
    {
        // The count starts at -2, a value no successful Execute is expected to leave, so a count
        // that was never set shows in the test's comparison.
        long affected = -2;
        const Status st = db->Execute(sql, &affected);
        EXPECT_TRUE(st.isOk()) << st.description().toStdString() << "\n" << sql.toStdString();
        return affected;
    }

    // Reads through the suite's other client. Each row is one string with its fields joined by
    // "|", as the expected lists show.
    QStringList read(const QString& sql) { return database->read(sql); }

    std::unique_ptr<tvltest::BackendDatabase> database;
    ConnectionPtr db;
    QMap<QString, QString> stored;
    SqlViewState v;
};

class ActionBackends : public DesignerOnBackend {
protected:
    // Each suite is started once for all its tests and backends, and stopped after the last one.
    static void SetUpTestSuite() { suite.start(QStringLiteral("actions")); }
    static void TearDownTestSuite() { suite.stop(); }
    void SetUp() override { bind(suite, {"Customers", "Orders", "Order Archive"}); }

    static inline tvltest::OrdersSuite suite;
};

}  // namespace

// The North customers are Ann and Cid. Their orders are 1, 2 and 4, so three rows come back.
TEST_P(ActionBackends, SelectOverAJoin)
{
    choose({"Orders", "Customers"}, {field("Orders", "OrderID"), field("Customers", "Name")});
    joinOrdersToCustomers();
    criterion(field("Customers", "region"), "= 'North'");
    RebuildAllSQL(G(), v);
    Result<RecordsetPtr> rs = db->ExecuteQuery(v.txtSQL);
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString() << "\n" << v.txtSQL.toStdString();
    QStringList got;
    for ((void)rs.value()->MoveFirst(); !rs.value()->EOF(); (void)rs.value()->MoveNext())
        got << rs.value()->Value(0).toString() + u'|' + rs.value()->Value(1).toString();
    got.sort();
    // The rows are sorted before comparing, since the statement sets no order.
    EXPECT_EQ(got, (QStringList{"1|Ann", "2|Ann", "4|Cid"}));
}

TEST_P(ActionBackends, UpdateWithASetValue)
{
    choose({"Orders"}, {field("Orders", "OrderID")});
    criterion(field("Orders", "Amount"), ">= 100");
    (void)G().rsUpdate()->SetValue(field("Orders", "status"), QStringLiteral("'Checked'"));
    (void)G().rsUpdate()->Update();
    RebuildAllSQL(G(), v);
    // Amount >= 100 matches orders 2, 3 and 4. Orders 1 and 5 keep status open.
    EXPECT_EQ(run(v.txtSQLUpdate), 3);
    EXPECT_EQ(read(QStringLiteral("SELECT \"OrderID\", status FROM \"Orders\" ORDER BY 1")),
              (QStringList{"1|open", "2|Checked", "3|Checked", "4|Checked", "5|open"}));
}

TEST_P(ActionBackends, UpdateOverAJoin)
{
    choose({"Orders", "Customers"}, {field("Orders", "OrderID")});
    joinOrdersToCustomers();
    criterion(field("Customers", "region"), "= 'North'");
    (void)G().rsUpdate()->SetValue(field("Orders", "status"), QStringLiteral("'north'"));
    (void)G().rsUpdate()->Update();
    RebuildAllSQL(G(), v);
    // The orders of North customers are 1, 2 and 4, so three rows change while 3 and 5 stay open.
    EXPECT_EQ(run(v.txtSQLUpdate), 3) << v.txtSQLUpdate.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT \"OrderID\", status FROM \"Orders\" ORDER BY 1")),
              (QStringList{"1|north", "2|north", "3|open", "4|north", "5|open"}));
}

TEST_P(ActionBackends, DeleteWithATarget)
{
    choose({"Orders"}, {field("Orders", "OrderID")});
    criterion(field("Orders", "Amount"), ">= 100");
    G().gDateDelimeter = QStringLiteral("#");  // the target is written as Orders.*
    FillDeleteTableCombo(G(), v);
    // Entry 0 of the combo is not a table, as the join test's ASSERT_GT shows, so 1 is the single
    // chosen table.
    v.cmbDelTableListIndex = 1;
    RebuildAllSQL(G(), v);
    ASSERT_TRUE(v.txtSQLDelete.startsWith(QStringLiteral("DELETE ") + stored["Orders"] + QStringLiteral(".*")));
    EXPECT_EQ(run(v.txtSQLDelete), 3);
    EXPECT_EQ(read(QStringLiteral("SELECT \"OrderID\" FROM \"Orders\" ORDER BY 1")), (QStringList{"1", "5"}));
}

TEST_P(ActionBackends, DeleteOverAJoin)
{
    choose({"Orders", "Customers"}, {field("Orders", "OrderID")});
    joinOrdersToCustomers();
    criterion(field("Customers", "region"), "= 'South'");
    FillDeleteTableCombo(G(), v);
    // indexOf gives -1 for a name that is missing. That case, along with entry 0, is caught by the
    // next assert.
    v.cmbDelTableListIndex = int(v.cmbDelTableItems.indexOf(stored["Orders"]));
    ASSERT_GT(v.cmbDelTableListIndex, 0);
    RebuildAllSQL(G(), v);
    // The South orders, 3 and 5, go. Customers keeps its three rows, so only the target table
    // loses rows.
    EXPECT_EQ(run(v.txtSQLDelete), 2) << v.txtSQLDelete.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT \"OrderID\" FROM \"Orders\" ORDER BY 1")), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(read(QStringLiteral("SELECT count(*) FROM \"Customers\"")), QStringList{"3"});
}

TEST_P(ActionBackends, AppendWithAMapping)
{
    choose({"Orders"}, {field("Orders", "OrderID"), field("Orders", "Amount")});
    criterion(field("Orders", "Amount"), ">= 100");
    // The append combo holds an empty entry and then the archive, so index 1 picks the archive.
    v.cmbAppendTableItems = {QString(), stored["Order Archive"]};
    v.cmbAppendTableListIndex = 1;
    // The map gets one row per output field. Each row's target is then set from the target table's
    // field names, taken by 1-based Item: OrderID goes to the first and Amount to the second.
    BuildAppendMap(G().rsAppend, v.lstPMWFieldTo);
    // The targets as the mapping's list offers them: the target table's field names.
    const TextCollectionPtr targets = G().gFields()->FieldNamesOfTables(*names({stored["Order Archive"]}));
    ASSERT_EQ(targets->Count(), 2);
    (void)G().rsAppend()->SetValue(field("Orders", "OrderID"), targets->Item(1).value());
    (void)G().rsAppend()->SetValue(field("Orders", "Amount"), targets->Item(2).value());
    (void)G().rsAppend()->Update();
    RebuildAllSQL(G(), v);
    // Orders 2, 3 and 4 match, and they land as ArchID and ArchAmount.
    EXPECT_EQ(run(v.txtSQLAppend), 3) << v.txtSQLAppend.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT \"ArchID\", \"ArchAmount\" FROM \"Order Archive\" ORDER BY 1")),
              (QStringList{"2|150", "3|200", "4|300"}));
}

TEST_P(ActionBackends, MakeTableUnderAMixedCaseName)
{
    choose({"Orders"}, {field("Orders", "OrderID"), field("Orders", "Amount")});
    criterion(field("Orders", "Amount"), ">= 100");
    // The check reads "BigOrders" quoted, so on PostgreSQL it passes only when the table was
    // created with its mixed case kept.
    v.txtMakeTable = QStringLiteral("BigOrders");
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLInto), 3) << v.txtSQLInto.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT \"OrderID\" FROM \"BigOrders\" ORDER BY 1")), (QStringList{"2", "3", "4"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ActionBackends,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const auto& info) { return tvltest::backendName(info.param); });

namespace {

// Tables named like the offered functions: the names stay names wherever the designer writes
// them, while the calls in the same statements are written in each engine's forms.
const QStringList& functionNamedSchema()
{
    // "right" rows 1 and 2 point at left 1, and row 3 at left 2. "year" starts empty for the
    // append test.
    static const QStringList statements{
        QStringLiteral("CREATE TABLE \"left\" (id integer PRIMARY KEY, txt varchar(20))"),
        QStringLiteral("CREATE TABLE \"right\" (id integer PRIMARY KEY, left_id integer, txt varchar(20))"),
        QStringLiteral("CREATE TABLE \"day\" (id integer, d date)"),
        QStringLiteral("CREATE TABLE \"year\" (id integer, txt varchar(20))"),
        QStringLiteral("INSERT INTO \"left\" VALUES (1, 'abc'), (2, 'def'), (3, 'ghi')"),
        QStringLiteral("INSERT INTO \"right\" VALUES (1, 1, 'x'), (2, 1, 'y'), (3, 2, 'z')"),
        QStringLiteral("INSERT INTO \"day\" VALUES (1, '2024-01-15'), (2, '2024-02-20'), (3, '2023-12-31')"),
    };
    return statements;
}

class FunctionNamedTables : public DesignerOnBackend {
protected:
    static void SetUpTestSuite() { suite.start(QStringLiteral("function_names"), functionNamedSchema()); }
    static void TearDownTestSuite() { suite.stop(); }
    // "month" is left out of the catalog: the make-table test creates it.
    void SetUp() override { bind(suite, {"left", "right", "day", "year"}); }

    static inline tvltest::OrdersSuite suite;
};

}  // namespace

TEST_P(FunctionNamedTables, SelectOverAJoinOfLeftAndRight)
{
    choose({"left", "right"}, {field("left", "id"), field("right", "txt")});
    joinTables("left", "id", "right", "left_id");
    // LEFT('abcd', 3) gives 'abc', which matches left row 1, whose right rows are x and y.
    criterion(field("left", "txt"), "= LEFT('abcd', 3)");
    RebuildAllSQL(G(), v);
    Result<RecordsetPtr> rs = db->ExecuteQuery(v.txtSQL);
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString() << "\n" << v.txtSQL.toStdString();
    QStringList got;
    for ((void)rs.value()->MoveFirst(); !rs.value()->EOF(); (void)rs.value()->MoveNext())
        got << rs.value()->Value(0).toString() + u'|' + rs.value()->Value(1).toString();
    got.sort();
    EXPECT_EQ(got, (QStringList{"1|x", "1|y"}));
}

TEST_P(FunctionNamedTables, UpdateOfDayWithDatePartsInSetAndWhere)
{
    choose({"day"}, {field("day", "id")});
    // MONTH('2024-02-20') is 2, which selects the row dated 2024-02-20. Its id becomes 2024 + 20 =
    // 2044. Ordered by date, the ids read 3, 1, 2044.
    criterion(field("day", "id"), "= MONTH('2024-02-20')");
    setValue(field("day", "id"), "YEAR(day.d) + DAY(day.d)");
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLUpdate), 1) << v.txtSQLUpdate.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT id FROM \"day\" ORDER BY d")), (QStringList{"3", "1", "2044"}));
}

TEST_P(FunctionNamedTables, UpdateOfRightOverAJoin)
{
    choose({"left", "right"}, {field("right", "id")});
    joinTables("left", "id", "right", "left_id");
    criterion(field("left", "id"), "= 1");
    // RIGHT('abc', 2) is 'bc'. Left row 1 joins right rows 1 and 2, so two rows change and row 3
    // keeps z.
    setValue(field("right", "txt"), "RIGHT(\"left\".txt, 2)");
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLUpdate), 2) << v.txtSQLUpdate.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT id, txt FROM \"right\" ORDER BY 1")), (QStringList{"1|bc", "2|bc", "3|z"}));
}

TEST_P(FunctionNamedTables, DeleteWithATarget)
{
    choose({"right"}, {field("right", "id")});
    // DAY('2024-01-03') is 3, so only right row 3 is deleted.
    criterion(field("right", "id"), "= DAY('2024-01-03')");
    G().gDateDelimeter = QStringLiteral("#");  // the target is written as right.*
    FillDeleteTableCombo(G(), v);
    v.cmbDelTableListIndex = 1;
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLDelete), 1) << v.txtSQLDelete.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT id FROM \"right\" ORDER BY 1")), (QStringList{"1", "2"}));
}

TEST_P(FunctionNamedTables, DeleteOfLeftOverAJoin)
{
    choose({"left", "right"}, {field("left", "id")});
    joinTables("left", "id", "right", "left_id");
    // 'z' is right row 3, which joins left row 2. Left row 2 goes, leaving 1 and 3.
    criterion(field("right", "txt"), "= 'z'");
    FillDeleteTableCombo(G(), v);
    v.cmbDelTableListIndex = int(v.cmbDelTableItems.indexOf(stored["left"]));
    ASSERT_GT(v.cmbDelTableListIndex, 0);
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLDelete), 1) << v.txtSQLDelete.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT id FROM \"left\" ORDER BY 1")), (QStringList{"1", "3"}));
}

TEST_P(FunctionNamedTables, AppendIntoYear)
{
    choose({"left"}, {field("left", "id"), field("left", "txt")});
    // Left rows 2 and 3 match and are mapped to year's two fields.
    criterion(field("left", "id"), ">= 2");
    v.cmbAppendTableItems = {QString(), stored["year"]};
    v.cmbAppendTableListIndex = 1;
    BuildAppendMap(G().rsAppend, v.lstPMWFieldTo);
    const TextCollectionPtr targets = G().gFields()->FieldNamesOfTables(*names({stored["year"]}));
    ASSERT_EQ(targets->Count(), 2);
    (void)G().rsAppend()->SetValue(field("left", "id"), targets->Item(1).value());
    (void)G().rsAppend()->SetValue(field("left", "txt"), targets->Item(2).value());
    (void)G().rsAppend()->Update();
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLAppend), 2) << v.txtSQLAppend.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT id, txt FROM \"year\" ORDER BY 1")), (QStringList{"2|def", "3|ghi"}));
}

TEST_P(FunctionNamedTables, MakeTableNamedMonth)
{
    choose({"day"}, {field("day", "id"), field("day", "d")});
    // Ids 1 and 2 match, so the new table "month" gets two rows.
    criterion(field("day", "id"), "<= 2");
    v.txtMakeTable = QStringLiteral("month");
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLInto), 2) << v.txtSQLInto.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT id FROM \"month\" ORDER BY 1")), (QStringList{"1", "2"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, FunctionNamedTables,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const auto& info) { return tvltest::backendName(info.param); });
