// Every statement kind built by the generator, from a catalog read off the database itself, run
// on a fresh copy of a small database on three backends: SQLite natively, SQLite through its ODBC
// driver and PostgreSQL through its ODBC driver. Another client reads what changed (psql on
// PostgreSQL, a native connection on SQLite): exactly the intended rows, and the affected count.
// Names are mixed-case and hold blanks, so on PostgreSQL they run only as the catalog wraps them.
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

class ActionBackends : public ::testing::TestWithParam<Backend> {
protected:
    static void SetUpTestSuite() { suite.start(QStringLiteral("actions")); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        freshDesigner("\"", "\"");
        database = suite.database(GetParam());
        if (!database) return;
        db = Connection::create();
        const Status st = db->Open(database->connectionString(), database->user(), database->password());
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        // The designer's shared connection: the catalogs read it, and names are written for it.
        G().gConnection = db;
        G().gTableQualifier = TableQualifier::tqCatalogAndSchema;
        for (const char* t : {"Customers", "Orders", "Order Archive"}) catalogue(QString::fromUtf8(t));
        tvltest::makeJoinRecordsets(G());
    }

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
        Result<RecordsetPtr> rows = db->OpenSchema(adSchemaTables, {QVariant(), QVariant(), bare});
        ASSERT_TRUE(rows.isOk() && rows.value()->RecordCount() == 1) << bare.toStdString();
        Recordset& r = *rows.value();
        ASSERT_TRUE(r.MoveFirst().isOk());
        ASSERT_TRUE(G().gTables()
                        ->tryAdd(bare, r.Value(QStringLiteral("TABLE_SCHEMA")).toString(),
                                 r.Value(QStringLiteral("TABLE_CATALOG")).toString())
                        .isOk());
        stored[bare] = G().gTables()->Item(G().gTables()->Count() - 1);
        ASSERT_FALSE(G().gFields()->FieldsOfTables(*names({stored[bare]}))->isEmpty()) << bare.toStdString();
    }

    static std::shared_ptr<TextCollection> names(const QStringList& items)
    {
        auto c = std::make_shared<TextCollection>();
        for (const QString& i : items) (void)c->Add(i, i);
        return c;
    }

    // A field's qualified name as the catalog holds it.
    QString field(const char* table, const char* column)
    {
        const QString name = stored[QString::fromUtf8(table)] + u'.' + QuoteName(QString::fromUtf8(column));
        const TextCollectionPtr all = G().gFields()->FieldsOfTables(*names({stored[QString::fromUtf8(table)]}));
        EXPECT_TRUE(all->Exists(name)) << name.toStdString();
        return name;
    }

    // The tables chosen, every field of them a query field, some of them output.
    void choose(const QStringList& tables, const QStringList& output)
    {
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

    // Orders joined to Customers as Add Join does it.
    void joinOrdersToCustomers()
    {
        const join::JoinPick pick{stored["Orders"], stored["Customers"], field("Orders", "CustID"),
                                  field("Customers", "CustID"), QStringLiteral("=")};
        ASSERT_TRUE(join::AddJoinRow(G(), pick).isOk());
        join::RecordJoinFields(G(), pick);
        v.mJoinChain = join::JoinChainOf(G());
    }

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
        long affected = -2;
        const Status st = db->Execute(sql, &affected);
        EXPECT_TRUE(st.isOk()) << st.description().toStdString() << "\n" << sql.toStdString();
        return affected;
    }

    QStringList read(const QString& sql) { return database->read(sql); }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    ConnectionPtr db;
    QMap<QString, QString> stored;
    SqlViewState v;
};

}  // namespace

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
    EXPECT_EQ(got, (QStringList{"1|Ann", "2|Ann", "4|Cid"}));
}

TEST_P(ActionBackends, UpdateWithASetValue)
{
    choose({"Orders"}, {field("Orders", "OrderID")});
    criterion(field("Orders", "Amount"), ">= 100");
    (void)G().rsUpdate()->SetValue(field("Orders", "status"), QStringLiteral("'Checked'"));
    (void)G().rsUpdate()->Update();
    RebuildAllSQL(G(), v);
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
    v.cmbDelTableListIndex = int(v.cmbDelTableItems.indexOf(stored["Orders"]));
    ASSERT_GT(v.cmbDelTableListIndex, 0);
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLDelete), 2) << v.txtSQLDelete.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT \"OrderID\" FROM \"Orders\" ORDER BY 1")), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(read(QStringLiteral("SELECT count(*) FROM \"Customers\"")), QStringList{"3"});
}

TEST_P(ActionBackends, AppendWithAMapping)
{
    choose({"Orders"}, {field("Orders", "OrderID"), field("Orders", "Amount")});
    criterion(field("Orders", "Amount"), ">= 100");
    v.cmbAppendTableItems = {QString(), stored["Order Archive"]};
    v.cmbAppendTableListIndex = 1;
    BuildAppendMap(G().rsAppend, v.lstPMWFieldTo);
    // The targets as the mapping's list offers them: the target table's field names.
    const TextCollectionPtr targets = G().gFields()->FieldNamesOfTables(*names({stored["Order Archive"]}));
    ASSERT_EQ(targets->Count(), 2);
    (void)G().rsAppend()->SetValue(field("Orders", "OrderID"), targets->Item(1).value());
    (void)G().rsAppend()->SetValue(field("Orders", "Amount"), targets->Item(2).value());
    (void)G().rsAppend()->Update();
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLAppend), 3) << v.txtSQLAppend.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT \"ArchID\", \"ArchAmount\" FROM \"Order Archive\" ORDER BY 1")),
              (QStringList{"2|150", "3|200", "4|300"}));
}

TEST_P(ActionBackends, MakeTableUnderAMixedCaseName)
{
    choose({"Orders"}, {field("Orders", "OrderID"), field("Orders", "Amount")});
    criterion(field("Orders", "Amount"), ">= 100");
    v.txtMakeTable = QStringLiteral("BigOrders");
    RebuildAllSQL(G(), v);
    EXPECT_EQ(run(v.txtSQLInto), 3) << v.txtSQLInto.toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT \"OrderID\" FROM \"BigOrders\" ORDER BY 1")), (QStringList{"2", "3", "4"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ActionBackends,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const auto& info) { return tvltest::backendName(info.param); });
