// SELECT, APPEND and MAKE TABLE built by the generator run on PostgreSQL through ODBC (the
// UPDATE and DELETE forms the designer writes, SET t.c=v and DELETE t FROM t, do not exist
// there). The server is the throw-away cluster of the tvl_postgres test fixture.
#include "ModelFixture.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "platform/data/Connection.h"
#include "tests/support/DatabaseChecks.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::sqlgen;
using namespace sqlgentest;

namespace {

// Each test gets an open ODBC connection, its own seeded tables and a designer model that outputs
// id and amount with the criterion amount >= 100. TearDown drops those tables again.
class PostgresRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty settings map means the test server is not running. The test then fails, unless
        // TVL_SKIP_POSTGRES is set, which turns it into a skip.
        const auto pg = tvltest::postgresSettings(QStringLiteral(TVL_PG_STATE_DIR));
        if (pg.isEmpty()) {
            if (qEnvironmentVariableIsSet("TVL_SKIP_POSTGRES")) GTEST_SKIP() << "TVL_SKIP_POSTGRES is set";
            FAIL() << "The PostgreSQL test server is not running (ctest starts it through the tvl_postgres fixture).";
        }
        // The driver is registered under the name the connection string below uses, inside the
        // temporary directory that the odbc member holds for the test's lifetime.
        ASSERT_TRUE(tvltest::registerOdbcDrivers(odbc.path(), {{QStringLiteral("TVL PostgreSQL"), QStringLiteral(TVL_PG_ODBC_DRIVER)}}));
        db = Connection::create();
        const Status st = db->Open(QStringLiteral("Driver={TVL PostgreSQL};Server=%1;Port=%2;Database=%3")
                                       .arg(pg["TVL_PG_HOST"], pg["TVL_PG_PORT"], pg["TVL_PG_DATABASE"]),
                                   pg["TVL_PG_USER"], pg["TVL_PG_PASSWORD"]);
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();

        // Tables of this run's own, so that test programs running side by side do not meet.
        const QString id = QString::number(QCoreApplication::applicationPid());
        orders = QStringLiteral("sqlgen_orders_") + id;
        archive = QStringLiteral("sqlgen_archive_") + id;
        made = QStringLiteral("Big Orders ") + id;
        // The drop comes first so that tables left by an earlier run with the same pid cannot make
        // CREATE fail. The made name holds a space, so it is always quoted. Of the seeded amounts
        // 50, 150 and 250, two meet >= 100.
        for (const QString& sql : {QStringLiteral("DROP TABLE IF EXISTS %1, %2, \"%3\"").arg(orders, archive, made),
                                   QStringLiteral("CREATE TABLE %1 (id integer, amount numeric(10,2), status varchar(10))").arg(orders),
                                   QStringLiteral("CREATE TABLE %1 (arch_id integer, arch_amount numeric(10,2))").arg(archive),
                                   QStringLiteral("INSERT INTO %1 VALUES (1, 50, 'open'), (2, 150, 'open'), (3, 250, 'x')").arg(orders)})
            ASSERT_TRUE(db->Execute(sql).isOk()) << sql.toStdString();

        // Double quotes as identifier delimiters, so the names the generator quotes are ones
        // PostgreSQL accepts.
        freshDesigner("\"", "\"");
        const QByteArray t = orders.toUtf8();
        const QByteArray fid = (orders + QStringLiteral(".id")).toUtf8();
        const QByteArray famount = (orders + QStringLiteral(".amount")).toUtf8();
        const QByteArray fstatus = (orders + QStringLiteral(".status")).toUtf8();
        chooseTables(v, {t.constData()}, {fid.constData(), famount.constData(), fstatus.constData()},
                     {fid.constData(), famount.constData()});
        // The criteria columns must exist before setCriterion writes into the column named after
        // the amount field.
        RebuildCriteriaColumns(G(), v);
        setCriterion(0, famount.constData(), ">= 100");
    }

    void TearDown() override
    {
        // Dropping is only tried on an open connection, since SetUp may have stopped before or
        // during Open.
        if (db && db->State() == adStateOpen)
            (void)db->Execute(QStringLiteral("DROP TABLE IF EXISTS %1, %2, \"%3\"").arg(orders, archive, made));
    }

    long count(const QString& sql) { return tvltest::countOf(db, sql); }

    QTemporaryDir odbc;
    ConnectionPtr db;
    SqlViewState v;
    QString orders, archive, made;
};

TEST_F(PostgresRun, SelectAppendAndMakeTable)
{
    // Index 1 chooses archive; item 0 is the empty entry.
    v.cmbAppendTableItems = {QString(), archive};
    v.cmbAppendTableListIndex = 1;
    // The map's columns follow the output fields in order, so column 0 maps id to arch_id and
    // column 1 maps amount to arch_amount.
    BuildAppendMap(G(), v);
    (void)G().rsAppend()->SetValue(0, s("arch_id"));
    (void)G().rsAppend()->SetValue(1, s("arch_amount"));
    (void)G().rsAppend()->Update();
    v.txtMakeTable = made;
    RebuildAllSQL(G(), v);

    Result<RecordsetPtr> rows = db->ExecuteQuery(v.txtSQL);
    ASSERT_TRUE(rows.isOk()) << rows.status().description().toStdString();
    // Rows 2 and 3 (amounts 150 and 250) pass the criterion.
    EXPECT_EQ(rows.value()->RecordCount(), 2);

    long affected = -1;
    ASSERT_TRUE(db->Execute(v.txtSQLAppend, &affected).isOk()) << v.txtSQLAppend.toStdString();
    // The same two rows are copied, so both archive rows carry amounts >= 100.
    EXPECT_EQ(affected, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE arch_amount >= 100").arg(archive)), 2);

    // SELECT ... INTO creates the made table itself, so it must not exist beforehand; SetUp
    // dropped it.
    const Status st = db->Execute(v.txtSQLInto);
    ASSERT_TRUE(st.isOk()) << st.description().toStdString() << "\n" << v.txtSQLInto.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(made)), 2);
}

}  // namespace
