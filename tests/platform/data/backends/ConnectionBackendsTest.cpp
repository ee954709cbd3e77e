// The same data-layer behaviours against SQLite (native), SQLite through ODBC and PostgreSQL
// through ODBC. ODBC drivers are registered in a private odbcinst.ini; the PostgreSQL server
// is the throw-away cluster of the tvl_postgres fixture.
#include "PostgresDatabase.h"
#include "TestSupport.h"

#include "platform/data/Connection.h"
#include "platform/data/Provider.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace tvl;

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// Registers the two drivers under names of our own, for this process only.
void registerOdbcDrivers()
{
    static bool done = false;
    if (done) return;
    done = true;
    ASSERT_TRUE(tvltest::registerOdbcDrivers(scratch().path(),
                                             {{QStringLiteral("TVL SQLite3"), QStringLiteral(TVL_SQLITE_ODBC_DRIVER)},
                                              {QStringLiteral("TVL PostgreSQL"), QStringLiteral(TVL_PG_ODBC_DRIVER)}}));
}

const char* kSchema[] = {
    "CREATE TABLE customers (id integer PRIMARY KEY, name varchar(40) NOT NULL, city varchar(30), vip boolean)",
    "CREATE TABLE orders (id integer PRIMARY KEY, customer_id integer REFERENCES customers(id), status varchar(20), "
    "amount numeric(10,2), ordered timestamp, shipped date)",
    "CREATE TABLE order_x (id integer, note text)",
    "CREATE TABLE orderAx (id integer, other text)",
    "CREATE VIEW big_orders AS SELECT id, amount FROM orders WHERE amount > 100",
    "INSERT INTO customers VALUES (1, 'Ann', 'Oslo', 1), (2, 'Bob', 'Rome', 0), (3, 'Cid', NULL, NULL)",
    "INSERT INTO orders VALUES (1, 1, 'open', 50.5, '2024-01-02 10:30:00', '2024-01-05'), "
    "(2, 1, 'open', 150, '2024-02-03 11:00:00', NULL), (3, 2, 'open', 200.25, '2024-03-04 12:15:00', '2024-03-09')",
};

// A SQLite file with the test schema, made once per process.
QString sqliteFile()
{
    static QString path;
    if (!path.isEmpty()) return path;
    path = scratch().filePath(QStringLiteral("backend.db"));
    ConnectionPtr c = Connection::create();
    EXPECT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(path)).isOk());
    for (const char* sql : kSchema) EXPECT_TRUE(c->Execute(QString::fromUtf8(sql)).isOk()) << sql;
    (void)c->Close();
    return path;
}

enum class Backend { Sqlite, SqliteOdbc, Postgres };

struct BackendCase {
    Backend backend;
    const char* name;
};

std::ostream& operator<<(std::ostream& os, const BackendCase& b) { return os << b.name; }

class Backends : public ::testing::TestWithParam<BackendCase> {
protected:
    void SetUp() override
    {
        registerOdbcDrivers();
        const Backend b = GetParam().backend;
        if (b == Backend::Postgres) {
            const auto pg = tvltest::postgresSettings(QStringLiteral(TVL_PG_STATE_DIR));
            tvltest::requirePostgres(pg);
            if (IsSkipped() || HasFatalFailure()) return;
            connectionString = QStringLiteral("Driver={TVL PostgreSQL};Server=%1;Port=%2;Database=%3;BoolsAsChar=0")
                                   .arg(pg["TVL_PG_HOST"], pg["TVL_PG_PORT"], pg["TVL_PG_DATABASE"]);
            user = pg["TVL_PG_USER"];
            password = pg["TVL_PG_PASSWORD"];
        } else if (b == Backend::SqliteOdbc) {
            connectionString = QStringLiteral("Driver={TVL SQLite3};Database=%1").arg(sqliteFile());
        } else {
            connectionString = QStringLiteral("Provider=SQLite;Data Source=%1").arg(sqliteFile());
        }
        connection = Connection::create();
        const Status st = connection->Open(connectionString, user, password);
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
    }

    // A table of this test's own, so that tests running side by side do not meet.
    QString ownTable()
    {
        const QString name = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++tables_);
        EXPECT_TRUE(
            connection->Execute(QStringLiteral("CREATE TABLE %1 (id integer, status varchar(20))").arg(name)).isOk());
        EXPECT_TRUE(
            connection->Execute(QStringLiteral("INSERT INTO %1 VALUES (1, 'a'), (2, 'a'), (3, 'b')").arg(name)).isOk());
        created_ << name;
        return name;
    }

    void TearDown() override
    {
        if (connection && connection->State() == adStateOpen)
            for (const QString& t : created_) (void)connection->Execute(QStringLiteral("DROP TABLE %1").arg(t));
    }

    // Waits (without a deadline of its own beyond the test's) until the open stops executing.
    static int waitWhileExecuting(const RecordsetPtr& rs, int limitMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (rs->State() == adStateExecuting && t.elapsed() < limitMs) QThread::msleep(2);
        return rs->State();
    }

    QString longStatement() const
    {
        if (GetParam().backend == Backend::Postgres)
            return QStringLiteral("SELECT count(*) FROM generate_series(1, 2000000000)");
        return QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                              "SELECT count(*) FROM c WHERE x < 0");
    }

    QString connectionString, user, password;
    ConnectionPtr connection;
    QStringList created_;
    int tables_ = 0;
};

QStringList column(const RecordsetPtr& rs, const QString& field)
{
    QStringList out;
    if (rs->RecordCount() > 0) (void)rs->MoveFirst();
    while (!rs->EOF()) {
        out << rs->Value(field).toString();
        (void)rs->MoveNext();
    }
    return out;
}

TEST_P(Backends, ReportsTheConnectionStringWithoutAnyPassword)
{
    EXPECT_EQ(connection->State(), adStateOpen);
    EXPECT_FALSE(connection->ConnectionString().contains(QLatin1String("PWD"), Qt::CaseInsensitive));
    EXPECT_FALSE(connection->ConnectionString().contains(QLatin1String("password"), Qt::CaseInsensitive));
    if (!password.isEmpty()) {
        EXPECT_FALSE(connection->ConnectionString().contains(password));
    }
    EXPECT_EQ(connection->Open(connectionString, user, password).number(), data_errors::kNotAllowedOpen);
    EXPECT_TRUE(connection->Close().isOk());
    EXPECT_EQ(connection->Close().number(), data_errors::kNotAllowedClosed);
    EXPECT_EQ(connection->Execute(QStringLiteral("SELECT 1")).number(), data_errors::kConnectionInvalid);
}

TEST_P(Backends, WrongPasswordFailsWithoutShowingIt)
{
    if (GetParam().backend != Backend::Postgres) GTEST_SKIP() << "only the server checks passwords";
    ConnectionPtr c = Connection::create();
    const QString wrong = QStringLiteral("Wrong-Secret-%1").arg(QCoreApplication::applicationPid());
    const Status st = c->Open(connectionString + QStringLiteral(";PWD=") + wrong, user, QString());
    ASSERT_TRUE(st.failed());
    EXPECT_FALSE(st.description().isEmpty());
    EXPECT_FALSE(st.source().isEmpty());
    EXPECT_FALSE(st.description().contains(wrong));
    EXPECT_EQ(c->State(), adStateClosed);
}

TEST_P(Backends, TablesRowsetListsTablesAndViewsWithRestrictions)
{
    Result<RecordsetPtr> all = connection->OpenSchema(adSchemaTables);
    ASSERT_TRUE(all.isOk()) << all.status().description().toStdString();
    const QStringList names = column(all.value(), QStringLiteral("TABLE_NAME"));
    EXPECT_TRUE(names.contains(QStringLiteral("customers")));
    EXPECT_TRUE(names.contains(QStringLiteral("big_orders")));

    Result<RecordsetPtr> views =
        connection->OpenSchema(adSchemaTables, {QVariant(), QVariant(), QVariant(), QStringLiteral("VIEW")});
    ASSERT_TRUE(views.isOk());
    EXPECT_EQ(column(views.value(), QStringLiteral("TABLE_NAME")), QStringList{QStringLiteral("big_orders")});

    Result<RecordsetPtr> one =
        connection->OpenSchema(adSchemaTables, {QVariant(), QVariant(), QStringLiteral("order_x")});
    ASSERT_TRUE(one.isOk());
    EXPECT_EQ(column(one.value(), QStringLiteral("TABLE_NAME")), QStringList{QStringLiteral("order_x")});
    EXPECT_EQ(column(one.value(), QStringLiteral("Table_Type")), QStringList{QStringLiteral("TABLE")});
}

TEST_P(Backends, ColumnLookupByTableNameIsExactAndTyped)
{
    // order_x read as a pattern would also match orderAx.
    Result<RecordsetPtr> cols =
        connection->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("order_x")});
    ASSERT_TRUE(cols.isOk()) << cols.status().description().toStdString();
    EXPECT_EQ(column(cols.value(), QStringLiteral("COLUMN_NAME")),
              (QStringList{QStringLiteral("id"), QStringLiteral("note")}));

    Result<RecordsetPtr> customers =
        connection->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("orders")});
    ASSERT_TRUE(customers.isOk());
    RecordsetPtr rs = customers.value();
    QMap<QString, int> types;
    QMap<QString, int> ordinals;
    for ((void)rs->MoveFirst(); !rs->EOF(); (void)rs->MoveNext()) {
        types[rs->Value(QStringLiteral("COLUMN_NAME")).toString()] = rs->Value(QStringLiteral("DATA_TYPE")).toInt();
        ordinals[rs->Value(QStringLiteral("COLUMN_NAME")).toString()] =
            rs->Value(QStringLiteral("ORDINAL_POSITION")).toInt();
    }
    auto in = [](int t, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), t) != set.end(); };
    EXPECT_TRUE(in(types["id"], {adInteger, adBigInt})) << types["id"];
    EXPECT_TRUE(in(types["status"], {adVarChar, adVarWChar})) << types["status"];
    EXPECT_TRUE(in(types["amount"], {adNumeric, adDouble})) << types["amount"];
    EXPECT_TRUE(in(types["ordered"], {adDBTimeStamp})) << types["ordered"];
    EXPECT_TRUE(in(types["shipped"], {adDBDate})) << types["shipped"];
    EXPECT_EQ(ordinals["id"], 1);
    EXPECT_EQ(ordinals["shipped"], 6);

    Result<RecordsetPtr> vip = connection->OpenSchema(
        adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("customers"), QStringLiteral("vip")});
    ASSERT_TRUE(vip.isOk());
    ASSERT_EQ(vip.value()->RecordCount(), 1);
    (void)vip.value()->MoveFirst();
    EXPECT_EQ(vip.value()->Value(QStringLiteral("DATA_TYPE")).toInt(), int(adBoolean));
}

TEST_P(Backends, ColumnsOfEveryTableCostOneBulkRead)
{
    ASSERT_TRUE(connection->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("customers")}).isOk());
    const long before = connection->ProviderCalls();
    for (const char* table : {"orders", "order_x", "orderAx", "big_orders", "customers"})
        ASSERT_TRUE(connection->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QString::fromUtf8(table)}).isOk());
    // Native SQLite reads each table's columns in one call per look-up; ODBC asks nothing more.
    EXPECT_LE(connection->ProviderCalls() - before, GetParam().backend == Backend::Sqlite ? 5 : 0);
}

// Restricted to a schema, the columns are read for that schema alone, in bulk; a catalog of many
// schemas costs a few reads, never one per table or per schema.
TEST_P(Backends, ColumnsOfASchemaCostOneBulkReadAndManySchemasAFewMore)
{
    if (GetParam().backend != Backend::Postgres) GTEST_SKIP() << "SQLite has no schemas";
    const long start = connection->ProviderCalls();
    for (const char* table : {"orders", "order_x", "orderAx", "big_orders", "customers"}) {
        Result<RecordsetPtr> rs =
            connection->OpenSchema(adSchemaColumns, {QVariant(), QStringLiteral("public"), QString::fromUtf8(table)});
        ASSERT_TRUE(rs.isOk());
        EXPECT_GT(rs.value()->RecordCount(), 0) << table;
    }
    EXPECT_EQ(connection->ProviderCalls() - start, 1);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(
            connection->OpenSchema(adSchemaColumns, {QVariant(), QStringLiteral("s%1").arg(i), QStringLiteral("t")})
                .isOk());
    EXPECT_LE(connection->ProviderCalls() - start, 5);
    Result<RecordsetPtr> system =
        connection->OpenSchema(adSchemaColumns, {QVariant(), QStringLiteral("pg_catalog"), QStringLiteral("pg_class")});
    ASSERT_TRUE(system.isOk());
    EXPECT_GT(system.value()->RecordCount(), 10);
    EXPECT_LE(connection->ProviderCalls() - start, 5);
}

TEST_P(Backends, ExecuteReportsAffectedRows)
{
    const QString t = ownTable();
    long affected = -2;
    ASSERT_TRUE(
        connection->Execute(QStringLiteral("UPDATE %1 SET status = 'c' WHERE status = 'a'").arg(t), &affected).isOk());
    EXPECT_EQ(affected, 2);
    ASSERT_TRUE(connection->Execute(QStringLiteral("DELETE FROM %1 WHERE id = 99").arg(t), &affected).isOk());
    EXPECT_EQ(affected, 0);
}

TEST_P(Backends, SynchronousOpenFetchesEveryRowUpToMaxRecords)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->Open(QStringLiteral("SELECT id, name, city FROM customers ORDER BY id"), connection, adOpenStatic,
                         adLockReadOnly, adCmdText)
                    .isOk());
    EXPECT_EQ(rs->RecordCount(), 3);
    (void)rs->MoveLast();
    EXPECT_TRUE(rs->Value(QStringLiteral("city")).isNull());
    EXPECT_EQ(rs->Value(QStringLiteral("name")).toString(), QStringLiteral("Cid"));

    RecordsetPtr capped = Recordset::create();
    capped->SetMaxRecords(2);
    ASSERT_TRUE(capped
                    ->Open(QStringLiteral("SELECT * FROM orders ORDER BY id"), connection, adOpenStatic, adLockReadOnly,
                           adCmdText)
                    .isOk());
    EXPECT_EQ(capped->RecordCount(), 2);
    (void)capped->MoveFirst();
    EXPECT_EQ(capped->Value(QStringLiteral("amount")).toDouble(), 50.5);
    EXPECT_EQ(capped->Value(QStringLiteral("ordered")).toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(10, 30)));
}

TEST_P(Backends, DisconnectedResultsKeepTheirRows)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(
        rs->Open(QStringLiteral("SELECT id FROM orders"), connection, adOpenStatic, adLockReadOnly, adCmdText).isOk());
    rs->SetActiveConnection(nullptr);
    ASSERT_TRUE(connection->Close().isOk());
    EXPECT_EQ(rs->RecordCount(), 3);
    Result<RecordsetPtr> clone = rs->Clone();
    ASSERT_TRUE(clone.isOk());
    EXPECT_EQ(clone.value()->RecordCount(), 3);
}

TEST_P(Backends, AsynchronousOpenRunsOnTheProvidersWorker)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->Open(QStringLiteral("SELECT id, status FROM orders ORDER BY id"), connection, adOpenStatic,
                         adLockReadOnly, adCmdText | adAsyncExecute)
                    .isOk());
    EXPECT_EQ(waitWhileExecuting(rs), adStateOpen);
    EXPECT_EQ(rs->RecordCount(), 3);
    // Cancel after the end changes nothing.
    EXPECT_TRUE(rs->Cancel().isOk());
    EXPECT_EQ(rs->State(), adStateOpen);
    EXPECT_TRUE(connection->LastAsyncError().isOk());
}

TEST_P(Backends, CancelStopsARunningStatementAndLeavesTheConnectionUsable)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->Open(longStatement(), connection, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute).isOk());
    QThread::msleep(200);
    ASSERT_EQ(rs->State(), adStateExecuting);
    EXPECT_EQ(connection->Execute(QStringLiteral("SELECT 1")).number(), provider_errors::kStillExecuting);
    ASSERT_TRUE(rs->Cancel().isOk());
    EXPECT_EQ(waitWhileExecuting(rs), adStateClosed);
    EXPECT_TRUE(connection->LastAsyncError().failed());
    EXPECT_FALSE(connection->LastAsyncError().description().isEmpty());
    RecordsetPtr again = Recordset::create();
    EXPECT_TRUE(
        again->Open(QStringLiteral("SELECT id FROM customers"), connection, adOpenStatic, adLockReadOnly, adCmdText)
            .isOk());
    EXPECT_EQ(again->RecordCount(), 3);
}

// A Stop while the rows arrive (the first ones handed over already) leaves the connection usable,
// and a change made next is committed, as another client sees it. (PostgreSQL's driver reads a
// result in batches inside a transaction of its own, which a Stop must not leave open.)
TEST_P(Backends, AStopDuringTheFetchLeavesTheConnectionUsableAndTheNextChangeCommitted)
{
    const QString t = ownTable();
    const QString rows =
        GetParam().backend == Backend::Postgres
            ? QStringLiteral("SELECT x, 'row ' || x AS label FROM generate_series(1, 1000000) AS x")
            : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000) "
                             "SELECT x, 'row ' || x AS label FROM c");
    RecordsetPtr rs = Recordset::create();
    rs->SetFirstRowsWanted(100);
    ASSERT_TRUE(rs->Open(rows, connection, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute).isOk());
    QElapsedTimer wait;
    wait.start();
    while (!rs->FirstRows() && rs->State() == adStateExecuting && wait.elapsed() < 60000) QThread::msleep(1);
    ASSERT_TRUE(rs->FirstRows());
    ASSERT_EQ(rs->State(), adStateExecuting) << "the fetch ended before the Stop";
    ASSERT_TRUE(rs->Cancel().isOk());
    EXPECT_EQ(waitWhileExecuting(rs), adStateClosed);

    long affected = 0;
    ASSERT_TRUE(connection->Execute(QStringLiteral("UPDATE %1 SET status = 'z'").arg(t), &affected).isOk());
    EXPECT_EQ(affected, 3);
    ConnectionPtr other = Connection::create();
    ASSERT_TRUE(other->Open(connectionString, user, password).isOk());
    Result<RecordsetPtr> seen =
        other->ExecuteQuery(QStringLiteral("SELECT count(*) FROM %1 WHERE status = 'z'").arg(t));
    ASSERT_TRUE(seen.isOk());
    (void)seen.value()->MoveFirst();
    EXPECT_EQ(seen.value()->Value(0).toInt(), 3);
}

// PostgreSQL's driver hands over a result in batches from a server-side cursor (a statement that
// lists the session's open cursors finds its own), unless the host's connection string chooses
// the mode itself.
TEST_P(Backends, PostgresResultsComeThroughACursorUnlessTheConnectionStringSaysOtherwise)
{
    if (GetParam().backend != Backend::Postgres) GTEST_SKIP() << "a mode of PostgreSQL's driver";
    const struct {
        const char* settings;
        int cursors;
    } cases[] = {{"", 1}, {";Fetch=50", 1}, {";UseDeclareFetch=0", 0}, {";B6=0", 0}};
    for (const auto& c : cases) {
        ConnectionPtr own = Connection::create();
        ASSERT_TRUE(own->Open(connectionString + QLatin1String(c.settings), user, password).isOk()) << c.settings;
        Result<RecordsetPtr> rs = own->ExecuteQuery(QStringLiteral("SELECT count(*) FROM pg_cursors WHERE name <> ''"));
        ASSERT_TRUE(rs.isOk()) << c.settings;
        (void)rs.value()->MoveFirst();
        EXPECT_EQ(rs.value()->Value(0).toInt(), c.cursors) << c.settings;
    }
}

// Dates and times arrive as the wall-clock values the database holds, to the millisecond, far from
// the present day too.
TEST_P(Backends, PostgresDatesAndTimesArriveAsStored)
{
    if (GetParam().backend != Backend::Postgres) GTEST_SKIP() << "PostgreSQL's date and time types";
    Result<RecordsetPtr> rs = connection->ExecuteQuery(QStringLiteral(
        "SELECT timestamp '1899-12-30 23:59:58.123' AS old, timestamp '2024-02-29 00:00:00.999' AS leap, "
        "date '0900-03-01' AS early, timestamp '9999-12-31 23:59:59' AS late"));
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
    (void)rs.value()->MoveFirst();
    const QDateTime expected[] = {
        QDateTime(QDate(1899, 12, 30), QTime(23, 59, 58, 123)), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0, 999)),
        QDateTime(QDate(900, 3, 1), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(rs.value()->Value(c).toDateTime(), expected[c]) << c;
}

// Every cell of a result of many rows arrives as stored: Nulls in typed columns, texts longer than
// a few hundred characters and beyond ASCII, binary values, dates, Booleans; also when MaxRecords
// ends the fetch within the rows the driver has already handed over.
TEST_P(Backends, PostgresCellsOfManyRowsArriveAsStored)
{
    if (GetParam().backend != Backend::Postgres) GTEST_SKIP() << "PostgreSQL's types";
    const QString sql =
        QStringLiteral("SELECT i AS id, CASE WHEN i % 5 = 0 THEN NULL ELSE i * 1.5 END::float8 AS d, "
                       "CASE WHEN i % 7 = 0 THEN NULL ELSE timestamp '2024-01-01' + i * interval '1 minute' END AS t, "
                       "CASE WHEN i % 3 = 0 THEN repeat('long ', 60 + i % 50) || i ELSE 'é ✓ ' || i END AS txt, "
                       "CASE WHEN i % 11 = 0 THEN NULL ELSE decode(lpad(to_hex(i), 4, '0'), 'hex') END AS bin, "
                       "(i % 2 = 0) AS flag FROM generate_series(1, 700) AS s(i) ORDER BY i");
    for (const long cap : {0L, 300L}) {
        RecordsetPtr rs = Recordset::create();
        rs->SetMaxRecords(cap);
        ASSERT_TRUE(rs->Open(sql, connection, adOpenStatic, adLockReadOnly, adCmdText).isOk());
        ASSERT_EQ(rs->RecordCount(), cap ? cap : 700);
        int i = 0;
        for ((void)rs->MoveFirst(); !rs->EOF(); (void)rs->MoveNext()) {
            ++i;
            const QString text = i % 3 == 0 ? QStringLiteral("long ").repeated(60 + i % 50) + QString::number(i)
                                            : QStringLiteral("é ✓ ") + QString::number(i);
            const QByteArray bytes = QByteArray::fromHex(QByteArray::number(i, 16).rightJustified(4, '0'));
            ASSERT_EQ(rs->Value(0).toInt(), i);
            EXPECT_EQ(rs->Value(1), i % 5 == 0 ? QVariant() : QVariant(i * 1.5)) << i;
            EXPECT_EQ(rs->Value(2),
                      i % 7 == 0 ? QVariant() : QVariant(QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(60 * i)))
                << i;
            EXPECT_EQ(rs->Value(3).toString(), text) << i;
            EXPECT_EQ(rs->Value(4), i % 11 == 0 ? QVariant() : QVariant(bytes)) << i;
            EXPECT_EQ(rs->Value(5), QVariant(i % 2 == 0)) << i;
        }
        EXPECT_EQ(i, cap ? cap : 700);
    }
}

TEST_P(Backends, EveryReadAnswersStillExecutingUntilTheAsynchronousOpenHasEnded)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->Open(longStatement(), connection, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute).isOk());
    ASSERT_EQ(rs->FieldCount(), 0);
    EXPECT_EQ(rs->LastError().number(), provider_errors::kStillExecuting);
    ASSERT_TRUE(rs->Cancel().isOk());
    // The worker now drops the rows and puts the recordset down; a read it serves must come after.
    QElapsedTimer t;
    t.start();
    while (rs->State() == adStateExecuting && t.elapsed() < 20000) {
        const std::function<void()> reads[] = {
            [&] { (void)rs->FieldCount(); }, [&] { (void)rs->FieldAt(0); }, [&] { (void)rs->FieldIndex("x"); },
            [&] { (void)rs->Value(0); },     [&] { (void)rs->EOF(); },      [&] { (void)rs->Filter(); },
        };
        for (const auto& read : reads) {
            read();
            if (rs->LastError().number() != provider_errors::kStillExecuting) {
                EXPECT_NE(rs->State(), adStateExecuting);
            }
        }
    }
    EXPECT_EQ(rs->State(), adStateClosed);
}

TEST_P(Backends, AFailingAsynchronousStatementEndsClosedWithItsError)
{
    // Fails while executing (not while preparing) on every backend: a division by zero in
    // PostgreSQL, a constraint in SQLite.
    const QString t = ownTable();
    RecordsetPtr rs = Recordset::create();
    const QString sql = GetParam().backend == Backend::Postgres
                            ? QStringLiteral("SELECT 1 / (id - 2) FROM %1").arg(t)
                            : QStringLiteral("SELECT abs(-9223372036854775807 - id) FROM %1").arg(t);
    ASSERT_TRUE(rs->Open(sql, connection, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute).isOk());
    EXPECT_EQ(waitWhileExecuting(rs), adStateClosed);
    EXPECT_TRUE(connection->LastAsyncError().failed());
    EXPECT_FALSE(connection->LastAsyncError().description().isEmpty());
}

TEST_P(Backends, AnAsynchronousOpenHandsOverACopyOfItsFirstRows)
{
    const QString rows =
        GetParam().backend == Backend::Postgres
            ? QStringLiteral("SELECT x, 'row ' || x AS label FROM generate_series(1, 50000) AS x")
            : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 50000) "
                             "SELECT x, 'row ' || x AS label FROM c");
    RecordsetPtr rs = Recordset::create();
    rs->SetFirstRowsWanted(100);
    ASSERT_TRUE(rs->Open(rows, connection, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute).isOk());
    ASSERT_EQ(waitWhileExecuting(rs), adStateOpen);
    EXPECT_EQ(rs->RecordCount(), 50000);
    const RecordsetPtr first = rs->FirstRows();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->RecordCount(), 100);
    ASSERT_EQ(first->FieldCount(), 2);
    EXPECT_EQ(first->FieldAt(1).name, QStringLiteral("label"));
    for (long i = 1; i <= 100; i += 33)
        EXPECT_EQ(first->ValueAt(i, 1).value().toString(), QStringLiteral("row %1").arg(i));
    EXPECT_EQ(first->AddNew().number(), 3251);  // read-only, like the results
    ASSERT_TRUE(rs->Close().isOk());
    EXPECT_FALSE(rs->FirstRows());
}

TEST_P(Backends, OnlyOneStatementRunsPerCall)
{
    const QString t = ownTable();
    for (const QString& sql : {QStringLiteral("SELECT 1; DROP TABLE %1").arg(t),
                               QStringLiteral("DELETE FROM %1; -- c\n DELETE FROM customers").arg(t)}) {
        const Status st = connection->Execute(sql);
        EXPECT_TRUE(st.failed()) << sql.toStdString();
        EXPECT_FALSE(st.description().isEmpty());
    }
    long affected = 0;
    ASSERT_TRUE(
        connection->Execute(QStringLiteral("UPDATE %1 SET id = id; -- trailing comment\n").arg(t), &affected).isOk());
    EXPECT_EQ(affected, 3);
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(
        rs->Open(QStringLiteral("SELECT id FROM %1").arg(t), connection, adOpenStatic, adLockReadOnly, adCmdText)
            .isOk());
    EXPECT_EQ(rs->RecordCount(), 3);
}

// Texts whose ';' some engine reads outside every literal, quoted name and comment: refused on
// every backend, so no second statement runs anywhere (on PostgreSQL the first one deleted
// every row; an engine reading [..] as a name would run the DROP).
TEST_P(Backends, ASemicolonAnyEngineReadsAsASeparatorIsRefused)
{
    const QString t = ownTable();
    // Each text hides its second statement from all readings but one.
    const QString statements[] = {
        QStringLiteral("SELECT $$--$$; DELETE FROM %1").arg(t),                // dollar quotes
        QStringLiteral("SELECT $tag$ /* $tag$; DELETE FROM %1 -- */").arg(t),  // tagged dollar quotes
        QStringLiteral("SELECT [--] FROM %1; DROP TABLE %1").arg(t),           // brackets
        QStringLiteral("SELECT [a]]' ]; DELETE FROM %1 --'").arg(t),           // brackets with ]] doubled
        QStringLiteral("SELECT E'\\' -- '; DELETE FROM %1").arg(t),            // escape strings
        QStringLiteral("SELECT '\\' -- '; DELETE FROM %1").arg(t),             // backslash escapes
        QStringLiteral("SELECT 1 /* /* */ -- */ ; DELETE FROM %1").arg(t),     // nested comments
        QStringLiteral("SELECT 1--; DELETE FROM %1").arg(t),                   // -- without a blank
        QStringLiteral("SELECT 1 /*! ; DELETE FROM %1 */").arg(t),             // comments holding statement text
    };
    for (const QString& sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        // Natively SQLite's own reading decides and runs at most the first statement.
        const bool checked = GetParam().backend != Backend::Sqlite;
        const Status st = connection->Execute(sql);
        if (checked) {
            EXPECT_EQ(st.number(), provider_errors::kErrorsInCommand) << st.description().toStdString();
        }
        RecordsetPtr rs = Recordset::create();
        const Status opened = rs->Open(sql, connection, adOpenStatic, adLockReadOnly, adCmdText);
        if (checked) {
            EXPECT_EQ(opened.number(), provider_errors::kErrorsInCommand);
        }
        Result<RecordsetPtr> left = connection->ExecuteQuery(QStringLiteral("SELECT count(*) FROM %1").arg(t));
        ASSERT_TRUE(left.isOk()) << left.status().description().toStdString();
        (void)left.value()->MoveFirst();
        EXPECT_EQ(left.value()->Value(0).toInt(), 3);
    }
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(
        rs->Open(QStringLiteral("SELECT id FROM %1").arg(t), connection, adOpenStatic, adLockReadOnly, adCmdText)
            .isOk());
    EXPECT_EQ(rs->RecordCount(), 3);

    // A ';' every engine reads inside a literal, a name or a comment still passes (the SQLite
    // driver refuses a ';' in a comment by itself).
    for (const QString& sql : {QStringLiteral("SELECT 'a;b' AS \"c;d\" FROM %1;").arg(t),
                               QStringLiteral("SELECT \"status\" AS v -- ; not a separator\nFROM %1;").arg(t),
                               QStringLiteral("SELECT 'x' AS v /* ; */ FROM %1 ;  ").arg(t)}) {
        if (GetParam().backend == Backend::SqliteOdbc && !sql.contains(QLatin1String("c;d"))) continue;
        Result<RecordsetPtr> ok = connection->ExecuteQuery(sql);
        EXPECT_TRUE(ok.isOk()) << sql.toStdString() << ": " << ok.status().description().toStdString();
    }
}

// Text the engine would not receive as checked is refused whole, through every way a statement
// runs: text after a NUL character would be lost, and a driver joins a lone surrogate with the
// character after it, so the apostrophe after it would vanish and the DELETE behind it run.
TEST_P(Backends, AStatementTheEngineWouldNotReceiveAsCheckedIsRefused)
{
    const QString t = ownTable();
    const QChar high(0xD800), low(0xDC00);
    const struct {
        QString sql;
        const char* reason;
    } cases[] = {
        {QStringLiteral("DELETE FROM %1").arg(t) + QChar(0) + QStringLiteral(" WHERE id = 1"), "NUL"},
        {QStringLiteral("SELECT 'a") + high + QStringLiteral("'' ; DELETE FROM %1 WHERE id = 1; --'").arg(t),
         "lone surrogate, U+D800, at character 10"},
        {QStringLiteral("SELECT id FROM %1 WHERE '") + high + QStringLiteral("'' OR 1=1 --' = 'x'"), "U+D800"},
        {QStringLiteral("DELETE FROM %1 WHERE 'b' = '").arg(t) + low + QStringLiteral("'"), "U+DC00"},
        {QStringLiteral("SELECT '") + high + high + QStringLiteral("' AS v"), "U+D800"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const Status st = connection->Execute(c.sql);
        ASSERT_TRUE(st.failed());
        EXPECT_EQ(st.number(), provider_errors::kErrorsInCommand);
        EXPECT_TRUE(st.description().contains(QLatin1String(c.reason))) << st.description().toStdString();
        Result<RecordsetPtr> query = connection->ExecuteQuery(c.sql);
        ASSERT_FALSE(query.isOk());
        EXPECT_EQ(query.status().number(), provider_errors::kErrorsInCommand);
        RecordsetPtr rs = Recordset::create();
        EXPECT_EQ(rs->Open(c.sql, connection, adOpenStatic, adLockReadOnly, adCmdText).number(),
                  provider_errors::kErrorsInCommand);
        RecordsetPtr async = Recordset::create();
        EXPECT_EQ(async->Open(c.sql, connection, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute).number(),
                  provider_errors::kErrorsInCommand);
        Result<RecordsetPtr> left = connection->ExecuteQuery(QStringLiteral("SELECT count(*) FROM %1").arg(t));
        ASSERT_TRUE(left.isOk()) << left.status().description().toStdString();
        (void)left.value()->MoveFirst();
        EXPECT_EQ(left.value()->Value(0).toInt(), 3);
    }
    // A pair of surrogates is one character and runs, but for the SQLite ODBC driver, which ends the
    // statement at it: a comment holding one would drop the WHERE after it, so the text is refused.
    const bool cutShort = GetParam().backend == Backend::SqliteOdbc;
    const QString pair = QString(high) + low;
    long affected = -1;
    const Status deleted = connection->Execute(
        QStringLiteral("DELETE FROM %1 -- ").arg(t) + pair + QStringLiteral("\nWHERE id = 1"), &affected);
    if (cutShort) {
        EXPECT_EQ(deleted.number(), provider_errors::kErrorsInCommand);
        EXPECT_TRUE(deleted.description().contains(QLatin1String("U+10000 at character")))
            << deleted.description().toStdString();
    } else {
        EXPECT_TRUE(deleted.isOk()) << deleted.description().toStdString();
        EXPECT_EQ(affected, 1);
    }
    Result<RecordsetPtr> left = connection->ExecuteQuery(QStringLiteral("SELECT count(*) FROM %1").arg(t));
    ASSERT_TRUE(left.isOk()) << left.status().description().toStdString();
    (void)left.value()->MoveFirst();
    EXPECT_EQ(left.value()->Value(0).toInt(), cutShort ? 3 : 2);
}

// A name holding the closing quoting character is written with that character doubled. SQLite
// ends a bracketed name at its first ], so its dialect runs such a name in double quotes.
TEST_P(Backends, ANameHoldingTheClosingQuoteRuns)
{
    const bool sqlite = GetParam().backend != Backend::Postgres;
    const QString bare = QStringLiteral("brack]et \"q\" %1").arg(QCoreApplication::applicationPid());
    QString doubledQuotes = bare;
    doubledQuotes.replace(u'"', QStringLiteral("\"\""));
    const QString created = u'"' + doubledQuotes + u'"';
    // As the designer writes it with the quoting characters a host sets for the engine.
    QString designer = created;
    if (sqlite) {
        QString inner = bare;
        designer = u'[' + inner.replace(u']', QStringLiteral("]]")) + u']';
    }
    ASSERT_TRUE(
        connection->Execute(QStringLiteral("CREATE TABLE ") + created + QStringLiteral(" (id integer)")).isOk());
    created_ << created;
    long affected = 0;
    const Status inserted =
        connection->Execute(QStringLiteral("INSERT INTO ") + designer + QStringLiteral(" (id) VALUES (7)"), &affected);
    ASSERT_TRUE(inserted.isOk()) << inserted.description().toStdString();
    EXPECT_EQ(affected, 1);
    Result<RecordsetPtr> rs =
        connection->ExecuteQuery(QStringLiteral("SELECT ") + designer + QStringLiteral(".id FROM ") + designer +
                                 QStringLiteral(" WHERE ") + designer + QStringLiteral(".id = 7"));
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
    EXPECT_EQ(rs.value()->RecordCount(), 1);
    // The same name as a literal is left alone.
    Result<RecordsetPtr> literal = connection->ExecuteQuery(QStringLiteral("SELECT '[a]]b]' AS v"));
    ASSERT_TRUE(literal.isOk());
    (void)literal.value()->MoveFirst();
    EXPECT_EQ(literal.value()->Value(0).toString(), QStringLiteral("[a]]b]"));
}

TEST_P(Backends, SqlErrorsCarryTheProvidersMessage)
{
    const Status st = connection->Execute(QStringLiteral("SELECT no_such_column FROM customers"));
    ASSERT_TRUE(st.failed());
    EXPECT_NE(st.number(), 0);
    EXPECT_FALSE(st.source().isEmpty());
    EXPECT_TRUE(st.description().contains(QLatin1String("no_such_column"))) << st.description().toStdString();
    // The connection stays usable.
    EXPECT_TRUE(connection->Execute(QStringLiteral("SELECT 1")).isOk());
}

TEST_P(Backends, CommandTimeoutEndsALongStatement)
{
    if (GetParam().backend == Backend::SqliteOdbc) GTEST_SKIP() << "the SQLite ODBC driver has no statement timeout";
    connection->SetCommandTimeout(1);
    // Without the timeout the statement would run for minutes (past the test's own time limit).
    EXPECT_TRUE(connection->Execute(longStatement()).failed());
    EXPECT_TRUE(connection->Execute(QStringLiteral("SELECT 1")).isOk());
}

// The command timeout bounds the wait for the first row: a statement that streams rows for longer
// keeps every row and ends as usual.
TEST_P(Backends, RowsFetchedBeforeTheCommandTimeoutAreKept)
{
    // One row at once, then a row every 400,000 steps: seconds on any machine.
    QString streaming =
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000000) "
                       "SELECT x FROM c WHERE x % 400000 = 1");
    if (GetParam().backend == Backend::Postgres) {
        // Rows in batches as the server makes them (by default the driver reads the whole result
        // before it hands over the first row, so nothing is fetched before the timeout).
        ASSERT_TRUE(connection->Close().isOk());
        ASSERT_TRUE(
            connection->Open(connectionString + QStringLiteral(";UseDeclareFetch=1;Fetch=1"), user, password).isOk());
    }
    connection->SetCommandTimeout(1);
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "asynchronous" : "synchronous");
        QElapsedTimer took;
        took.start();
        RecordsetPtr rs = Recordset::create();
        const Status opened = rs->Open(streaming, connection, adOpenStatic, adLockReadOnly,
                                       async ? adCmdText | adAsyncExecute : OpenOptions(adCmdText));
        ASSERT_TRUE(opened.isOk()) << opened.description().toStdString();
        ASSERT_EQ(waitWhileExecuting(rs, 300000), adStateOpen)
            << connection->LastAsyncError().description().toStdString();
        EXPECT_EQ(rs->RecordCount(), 10);
        std::printf("streamed 10 rows in %lld ms with a command timeout of 1 s\n",
                    static_cast<long long>(took.elapsed()));
    }
}

// A statement that gives no row before the command timeout ends with the timeout error.
TEST_P(Backends, AStatementWithoutARowBeforeTheCommandTimeoutEndsWithTheTimeoutError)
{
    if (GetParam().backend == Backend::SqliteOdbc) GTEST_SKIP() << "the SQLite ODBC driver has no statement timeout";
    connection->SetCommandTimeout(1);
    // On PostgreSQL the server ends the statement at the timeout the driver sets: a timeout all the same.
    auto timedOut = [](const Status& st) { return st.number() == provider_errors::kTimeoutExpired; };
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->Open(longStatement(), connection, adOpenStatic, adLockReadOnly, adCmdText | adAsyncExecute).isOk());
    EXPECT_EQ(waitWhileExecuting(rs, 60000), adStateClosed);
    EXPECT_TRUE(timedOut(connection->LastAsyncError())) << connection->LastAsyncError().description().toStdString();
    RecordsetPtr sync = Recordset::create();
    const Status st = sync->Open(longStatement(), connection, adOpenStatic, adLockReadOnly, adCmdText);
    EXPECT_TRUE(timedOut(st)) << st.description().toStdString();
}

// A describe prepares the statement and reads its result's fields from the engine: nothing of it
// runs. A statement that would change rows changes none, one that would never end or would fail as
// it ran is described all the same (were it run, the command timeout would end it with an error).
TEST_P(Backends, ADescribeGivesTheFieldsAndRunsNothing)
{
    const QString t = ownTable();
    connection->SetCommandTimeout(2);
    const Result<std::vector<FieldInfo>> fields =
        connection->DescribeQuery(QStringLiteral("SELECT id, status FROM %1 WHERE 1 = 0").arg(t));
    ASSERT_TRUE(fields.isOk()) << fields.status().description().toStdString();
    ASSERT_EQ(fields.value().size(), 2u);
    EXPECT_EQ(fields.value()[0].name.toLower(), QStringLiteral("id"));
    EXPECT_EQ(fields.value()[1].name.toLower(), QStringLiteral("status"));

    QStringList unrun = {QStringLiteral("DELETE FROM %1").arg(t),
                         QStringLiteral("INSERT INTO %1 VALUES (4, 'c')").arg(t), longStatement()};
    if (GetParam().backend != Backend::Postgres)
        unrun << QStringLiteral("SELECT length(randomblob(2000000000)) FROM %1").arg(t);  // too big to make
    for (const QString& sql : unrun) {
        SCOPED_TRACE(sql.toStdString());
        const Result<std::vector<FieldInfo>> described = connection->DescribeQuery(sql);
        ASSERT_TRUE(described.isOk()) << described.status().description().toStdString();
        EXPECT_EQ(described.value().size(), sql.startsWith(QLatin1String("SELECT")) || sql.startsWith(u'W') ? 1u : 0u);
    }
    Result<RecordsetPtr> rows = connection->ExecuteQuery(QStringLiteral("SELECT count(*) FROM %1").arg(t));
    ASSERT_TRUE(rows.isOk());
    (void)rows.value()->MoveFirst();
    EXPECT_EQ(rows.value()->Value(0).toInt(), 3);
}

// A describe's answer, a failure too, is kept for the text until the catalog is read again: the
// engine is asked once.
TEST_P(Backends, ADescribesAnswerIsKeptUntilTheCatalogIsReadAgain)
{
    const QString missing = QStringLiteral("SELECT x FROM no_such_table_%1").arg(QCoreApplication::applicationPid());
    const QString present = QStringLiteral("SELECT id FROM customers");
    const Result<std::vector<FieldInfo>> failed = connection->DescribeQuery(missing);
    ASSERT_TRUE(failed.status().failed());
    ASSERT_TRUE(connection->DescribeQuery(present).isOk());
    const long calls = connection->ProviderCalls();
    EXPECT_EQ(connection->DescribeQuery(missing).status().description(), failed.status().description());
    EXPECT_EQ(connection->DescribeQuery(present).value().size(), 1u);
    EXPECT_EQ(connection->ProviderCalls(), calls);
    ASSERT_TRUE(connection->OpenSchema(adSchemaTables).isOk());
    const long read = connection->ProviderCalls();
    EXPECT_TRUE(connection->DescribeQuery(missing).status().failed());
    EXPECT_GT(connection->ProviderCalls(), read);
}

// The functions the designer offers for calculated fields, in a calculated field, a criterion and
// an ORDER BY, each with the rows worked out by hand.
TEST_P(Backends, OfferedFunctionsRunInFieldsCriteriaAndOrdering)
{
    struct {
        const char* sql;
        const char* rows;  // rows joined by ";", cells by "|"; NULL as nothing
    } cases[] = {
        {"SELECT id, YEAR(ordered) AS y, MONTH(ordered) AS m, DAY(ordered) AS d FROM orders ORDER BY id",
         "1|2024|1|2;2|2024|2|3;3|2024|3|4"},
        {"SELECT id, YEAR(shipped), MONTH(shipped), DAY(shipped) FROM orders ORDER BY id",
         "1|2024|1|5;2|||;3|2024|3|9"},
        {"SELECT id, LEFT(name, 2), RIGHT(name, 2), LEFT(city, 3), RIGHT(city, 10), RIGHT(name, 0), LEFT(name, 0) "
         "FROM customers ORDER BY id",
         "1|An|nn|Osl|Oslo||;2|Bo|ob|Rom|Rome||;3|Ci|id||||"},
        {"SELECT id FROM orders WHERE MONTH(ordered) = 2", "2"},
        {"SELECT id FROM orders WHERE YEAR(ordered) = 2024 AND DAY(shipped) > 6", "3"},
        {"SELECT id FROM customers WHERE LEFT(name, 1) = 'B' OR RIGHT(name, 1) = 'd' ORDER BY id", "2;3"},
        {"SELECT id FROM orders ORDER BY DAY(ordered) DESC", "3;2;1"},
        {"SELECT id FROM orders ORDER BY MONTH(ordered) DESC, YEAR(ordered)", "3;2;1"},
        {"SELECT id FROM customers ORDER BY RIGHT(name, 2)", "3;1;2"},
        {"SELECT id FROM customers ORDER BY LEFT(RIGHT(name, 2), 1) DESC", "2;1;3"},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        Result<RecordsetPtr> rs = connection->ExecuteQuery(sql);
        ASSERT_TRUE(rs.isOk()) << c.sql << ": " << rs.status().description().toStdString();
        QStringList rows;
        RecordsetPtr r = rs.value();
        for ((void)r->MoveFirst(); !r->EOF(); (void)r->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < r->FieldCount(); ++i) cells << r->Value(i).toString();
            rows << cells.join(u'|');
        }
        EXPECT_EQ(rows.join(u';'), QString::fromUtf8(c.rows)) << c.sql;
    }
}

INSTANTIATE_TEST_SUITE_P(All, Backends,
                         ::testing::Values(BackendCase{Backend::Sqlite, "SqliteNative"},
                                           BackendCase{Backend::SqliteOdbc, "SqliteOdbc"},
                                           BackendCase{Backend::Postgres, "PostgresOdbc"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
