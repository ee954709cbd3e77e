// Every action statement kind built in the real designer and run from Execute on three backends:
// SQLite natively, SQLite through its ODBC driver and PostgreSQL through ODBC, each test on a
// fresh copy of a small database with mixed-case names, a name with a blank and a join. The host
// connects with NewQuery, the user picks tables, fields, the join and the criterion, answers Yes,
// and another client (psql on PostgreSQL, a native connection on SQLite) reads what changed.
#include "ActionFixture.h"
#include "tests/support/PostgresDatabase.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "core/clsTable.h"
#include "platform/ui/ListBox.h"

#include <QTemporaryDir>

using namespace tvl;
using tvltest::ActionHost;
using tvltest::q;

namespace {

const char* const kSchema[] = {
    "CREATE TABLE \"Customers\" (\"CustID\" integer PRIMARY KEY, \"Name\" varchar(40), region varchar(20))",
    "CREATE TABLE \"Orders\" (\"OrderID\" integer PRIMARY KEY, \"CustID\" integer, status varchar(20), \"Amount\" integer)",
    "CREATE TABLE \"Order Archive\" (\"ArchID\" integer, \"ArchAmount\" integer)",
    "INSERT INTO \"Customers\" VALUES (1, 'Ann', 'North'), (2, 'Bob', 'South'), (3, 'Cid', 'North')",
    "INSERT INTO \"Orders\" VALUES (1, 1, 'open', 50), (2, 1, 'open', 150), (3, 2, 'open', 200), (4, 3, 'open', 300), "
    "(5, 2, 'open', 20)",
};

enum class Backend { SqliteNative, SqliteOdbc, Postgres };

std::string nameOf(Backend b)
{
    switch (b) {
    case Backend::SqliteNative: return "SqliteNative";
    case Backend::SqliteOdbc: return "SqliteOdbc";
    case Backend::Postgres: return "Postgres";
    }
    return {};
}

class ActionEngines : public ActionHost, public ::testing::WithParamInterface<Backend> {
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<tvltest::PostgresServer>(q(TVL_PG_STATE_DIR), q(TVL_PG_ODBC_DRIVER), q(TVL_SQLITE_ODBC_DRIVER));
        QStringList all;
        for (const char* sql : kSchema) all << q(sql);
        if (server->running())
            base = std::make_unique<tvltest::PostgresDatabase>(*server, q("engines_base"), QString(), all.join(q(";\n")));
    }
    static void TearDownTestSuite()
    {
        base.reset();
        server.reset();
    }

    void SetUp() override
    {
        ActionHost::SetUp();
        set("TVLLeftFieldorTableSpaceChr", q("\""));
        set("TVLRightFieldorTableSpaceChr", q("\""));
        clsMakeConnection::NewQueryArgs args;
        args.AutoPopulateTableCollection = true;
        args.TableTypes = clsMakeConnection::ttTablesOnly;
        args.TableQualifier = clsMakeConnection::tqSchemaOnly;
        if (GetParam() == Backend::Postgres) {
            tvltest::requirePostgres(*server);
            if (IsSkipped() || HasFatalFailure()) return;
            pg = std::make_unique<tvltest::PostgresDatabase>(*server, q("engines"), base->name());
            ASSERT_TRUE(pg->made());
            args.ConnectionString = pg->connectionString();
            args.UserName = server->user();
            args.Password = server->password();
        } else {
            const QString file = dir.filePath(q("engines.db"));
            checker = Connection::create();
            ASSERT_TRUE(checker->Open(q("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(file)).isOk());
            for (const char* sql : kSchema) ASSERT_TRUE(checker->Execute(q(sql)).isOk()) << sql;
            args.ConnectionString = GetParam() == Backend::SqliteOdbc ? q("Driver={TVL SQLite3};Database=%1").arg(file)
                                                                      : q("Provider=SQLite;Data Source=%1").arg(file);
        }
        const Status st = G().gMakeConnection->tryNewQuery(args);
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        f = show();
        ASSERT_NE(f, nullptr);
    }

    void TearDown() override
    {
        ActionHost::TearDown();
        pg.reset();
    }

    // A table's name as the catalog stores it (and the lists show it): schema-qualified on
    // PostgreSQL, and wrapped where the engine would not read it back.
    QString table(const char* bare)
    {
        const QuoteChars quotes = QuoteChars::fromGlobals();
        const TextCollectionPtr names = G().gTables()->TableNames();
        for (const QString& stored : *names)
            if (UnquoteName(stored.section(u'.', -1), quotes) == q(bare)) return stored;
        ADD_FAILURE() << bare << " is not in the catalog";
        return QString();
    }
    QString field(const char* tableName, const char* column) { return table(tableName) + u'.' + QuoteName(q(column)); }

    // The user's picks: tables, output fields, the join, one criterion.
    void chooseOrders(bool withCustomers, const QStringList& output)
    {
        QStringList tables{table("Orders")};
        if (withCustomers) tables << table("Customers");
        tvltest::chooseTables(*f, tables);
        if (withCustomers)
            tvltest::join(ui(), table("Orders"), table("Customers"), q("="), {{field("Orders", "CustID"), field("Customers", "CustID")}});
        tvltest::chooseFields(ui(), output);
        ASSERT_TRUE(ui().TabDesigner->setTab(3));
    }
    // The Query Fields list shows the column's name alone.
    void criterion(const char* column, const char* op, const char* value)
    {
        tvltest::PanelUser user(ui());
        ASSERT_TRUE(user.criterion(QuoteName(q(column)), q(op), q(value)));
        events.clear();
    }

    // Execute with Yes to the question: the success box's text.
    QString executeWithYes()
    {
        msg.answer(ui::vbYes);
        execute(f);
        EXPECT_EQ(msg.asked().size(), 2u);
        EXPECT_EQ(executed.size(), 1u);
        if (!executed.empty()) EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
        return msg.asked().size() == 2 ? msg.asked()[1].prompt : QString();
    }

    // What another client reads: rows by line, columns joined by '|'.
    QStringList read(const char* sql)
    {
        if (GetParam() == Backend::Postgres) return pg->rows(q(sql));
        QStringList out;
        Result<RecordsetPtr> rs = checker->ExecuteQuery(q(sql));
        EXPECT_TRUE(rs.isOk()) << sql << ": " << rs.status().description().toStdString();
        if (!rs || rs.value()->RecordCount() == 0) return out;
        for ((void)rs.value()->MoveFirst(); !rs.value()->EOF(); (void)rs.value()->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.value()->FieldCount(); ++i) cells << rs.value()->Value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }

    static inline std::unique_ptr<tvltest::PostgresServer> server;
    static inline std::unique_ptr<tvltest::PostgresDatabase> base;
    std::unique_ptr<tvltest::PostgresDatabase> pg;
    QTemporaryDir dir;
    ConnectionPtr checker;
};

}  // namespace

TEST_P(ActionEngines, SelectOverAJoin)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(true, {field("Orders", "OrderID"), field("Customers", "Name")}));
    ASSERT_NO_FATAL_FAILURE(criterion("region", "=", "North"));
    execute(f);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString();
    EXPECT_EQ(executed[0].records, 3) << executed[0].sql.toStdString();
}

TEST_P(ActionEngines, UpdateWithASetValue)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(false, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "100"));
    ASSERT_NO_FATAL_FAILURE(setUpdateValue(field("Orders", "status").toUtf8().constData(), "'checked'"));
    EXPECT_EQ(executeWithYes(), q("3 record(s) updated successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\", status FROM \"Orders\" ORDER BY 1"),
              (QStringList{"1|open", "2|checked", "3|checked", "4|checked", "5|open"}));
}

TEST_P(ActionEngines, UpdateOverAJoin)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(true, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("region", "=", "North"));
    ASSERT_NO_FATAL_FAILURE(setUpdateValue(field("Orders", "status").toUtf8().constData(), "'north'"));
    EXPECT_EQ(executeWithYes(), q("3 record(s) updated successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\", status FROM \"Orders\" ORDER BY 1"),
              (QStringList{"1|north", "2|north", "3|open", "4|north", "5|open"}));
}

TEST_P(ActionEngines, DeleteWithATarget)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(false, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "100"));
    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable(table("Orders").toUtf8().constData()));
    EXPECT_EQ(executeWithYes(), q("3 record(s) deleted successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\" FROM \"Orders\" ORDER BY 1"), (QStringList{"1", "5"}));
}

TEST_P(ActionEngines, DeleteOverAJoin)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(true, {field("Orders", "OrderID")}));
    ASSERT_NO_FATAL_FAILURE(criterion("region", "=", "South"));
    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable(table("Orders").toUtf8().constData()));
    EXPECT_EQ(executeWithYes(), q("2 record(s) deleted successfully."));
    EXPECT_EQ(read("SELECT \"OrderID\" FROM \"Orders\" ORDER BY 1"), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(read("SELECT count(*) FROM \"Customers\""), QStringList{"3"});
}

TEST_P(ActionEngines, AppendWithAMapping)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(false, {field("Orders", "OrderID"), field("Orders", "Amount")}));
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "100"));
    ASSERT_NO_FATAL_FAILURE(appendTo(table("Order Archive").toUtf8().constData(), {QuoteName(q("ArchID")), QuoteName(q("ArchAmount"))}));
    EXPECT_EQ(executeWithYes(), q("3 record(s) have been appended successfully."));
    EXPECT_EQ(read("SELECT \"ArchID\", \"ArchAmount\" FROM \"Order Archive\" ORDER BY 1"),
              (QStringList{"2|150", "3|200", "4|300"}));
}

TEST_P(ActionEngines, MakeTableUnderAMixedCaseName)
{
    ASSERT_NO_FATAL_FAILURE(chooseOrders(false, {field("Orders", "OrderID"), field("Orders", "Amount")}));
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "100"));
    ASSERT_NO_FATAL_FAILURE(commitMakeTable(q("BigOrders")));
    EXPECT_TRUE(executeWithYes().startsWith(q("3 record(s) have been successfully appended to the new table 'BigOrders'.")));
    EXPECT_EQ(read("SELECT \"OrderID\" FROM \"BigOrders\" ORDER BY 1"), (QStringList{"2", "3", "4"}));
    // The new table is catalogued under the name that reads it back, with its columns.
    const QString made = QuoteName(q("BigOrders"));
    EXPECT_TRUE(tvltest::entries(ui().lstPMWTableSelection).contains(made))
        << tvltest::entries(ui().lstPMWTableSelection).join(u',').toStdString();
    EXPECT_EQ(G().gFields()->FieldsOfTables(*G().gTables()->TableNames())->Exists(made + q(".") + QuoteName(q("OrderID"))), true);
}

INSTANTIATE_TEST_SUITE_P(Backends, ActionEngines,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const auto& info) { return nameOf(info.param); });
