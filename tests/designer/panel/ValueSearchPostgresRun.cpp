// The value search of the designer bound to PostgreSQL through ODBC (the throw-away cluster of the
// tvl_postgres test fixture), names written with double quotes: distinct values in order and
// within the limit, names with blanks and apostrophes, values that are not ASCII, and Stop and a
// close of the designer while a search over 1,000,000 rows runs.
#include "tests/designer/panel/ValueSearchFixture.h"
#include "tests/support/PostgresDatabase.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/panel/rules/ValueSearchRules.h"
#include "platform/data/Connection.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace tvl;
using tvltest::u;

namespace {

// This run's own tables, so that test programs running side by side do not meet.
QString suffix() { return QString::number(QCoreApplication::applicationPid()); }
QString shop() { return u("Cust's Shop ") + suffix(); }
QString big() { return u("vs_big_") + suffix(); }

class ValueSearchPostgres : public tvltest::ValueSearchHost {
protected:
    void SetUp() override
    {
        ValueSearchHost::SetUp();
        pg = tvltest::usePostgresOverOdbc(u(TVL_PG_STATE_DIR), u(TVL_PG_ODBC_DRIVER));
        tvltest::requirePostgres(pg);
        if (IsSkipped() || HasFatalFailure()) return;
        db = Connection::create();
        ASSERT_TRUE(db->Open(kConnection, pg["TVL_PG_USER"], pg["TVL_PG_PASSWORD"]).isOk());
        db->SetCommandTimeout(600);
        for (const QString& sql :
             {u("DROP TABLE IF EXISTS \"%1\"").arg(shop()), u("DROP TABLE IF EXISTS %1").arg(big()),
              u("CREATE TABLE \"%1\" (\"Item No.\" varchar(20), \"Owner's Name\" varchar(40), amount numeric(10,2))")
                  .arg(shop()),
              u("INSERT INTO \"%1\" VALUES ('B-2', 'O''Brien', 2.5), ('A 1', 'Zoë ✓', NULL), ('B-2', 'O''Brien', 2.5), "
                "(NULL, '\"x\"; DROP TABLE t; --', 10), ('C', 'Łódź', 7.25)")
                  .arg(shop())})
            ASSERT_TRUE(db->Execute(sql).isOk()) << sql.toStdString();

        ASSERT_NO_FATAL_FAILURE(connectPostgres(kConnection, pg));
        set("TVLAllowSaveDeleteQuery", false);  // a close asks nothing
    }

    // 1,000,000 rows of distinct names: a search of them takes a while.
    void makeBig()
    {
        const QString sql =
            u("CREATE TABLE %1 AS SELECT i AS id, md5(i::text) AS name FROM generate_series(1, 1000000) AS i")
                .arg(big());
        ASSERT_TRUE(db->Execute(sql).isOk());
        // The catalog is read again, with the new table.
        ASSERT_NO_FATAL_FAILURE(connectPostgres(kConnection, pg));
        set("TVLAllowSaveDeleteQuery", false);
    }

    void TearDown() override
    {
        ValueSearchHost::TearDown();
        if (db && db->State() == adStateOpen) {
            (void)db->Execute(u("DROP TABLE IF EXISTS \"%1\"").arg(shop()));
            (void)db->Execute(u("DROP TABLE IF EXISTS %1").arg(big()));
        }
    }

    QStringList distinct(const QString& sql) { return tvltest::listedValues(db, sql, SqlEngine::PostgreSQL); }

    const QString kConnection = u("DSN=TVL PG");
    QMap<QString, QString> pg;
    ConnectionPtr db;
};

TEST_F(ValueSearchPostgres, NamesWithBlanksAndApostrophesGiveTheirDistinctValues)
{
    set("TVLCriteriaValueSortAsc", false);
    const QString table = u("\"") + shop() + u("\"");
    ASSERT_NO_FATAL_FAILURE(open({table}, {table + u(".\"Item No.\""), table + u(".amount")}));
    struct Case {
        const char* line;
        const char* reference;  // descending, as the setting asks
    };
    const Case cases[] = {
        {"\"Item No.\"", "SELECT DISTINCT \"Item No.\" FROM \"%1\" ORDER BY 1 DESC"},
        {"\"Owner's Name\"", "SELECT DISTINCT \"Owner's Name\" FROM \"%1\" ORDER BY 1 DESC"},
        {"amount", "SELECT DISTINCT amount FROM \"%1\" ORDER BY 1 DESC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(choose(u(c.line)));
        asked.clear();
        press();
        const QStringList expected = distinct(u(c.reference).arg(shop()));
        EXPECT_EQ(expected.size(), 4);
        EXPECT_EQ(list(1), expected);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].table, table);
        EXPECT_TRUE(msg.asked().empty()) << msg.asked().back().prompt.toStdString();
        EXPECT_TRUE(atRest());
    }
    EXPECT_TRUE(list(1).contains(u("(Null)")));  // NULL reads as Null
}

TEST_F(ValueSearchPostgres, TheLimitBoundsTheValuesRead)
{
    set("TVLCriteriaValueMaxRecords", 3);
    const QString table = u("\"") + shop() + u("\"");
    ASSERT_NO_FATAL_FAILURE(open({table}, {table + u(".\"Owner's Name\"")}));
    ASSERT_TRUE(choose(u("\"Owner's Name\""), u("NOT BETWEEN")));
    press();
    const QStringList expected =
        distinct(u("SELECT DISTINCT \"Owner's Name\" FROM \"%1\" ORDER BY 1 LIMIT 3").arg(shop()));
    EXPECT_EQ(list(1), expected);
    EXPECT_EQ(list(2), expected);
    EXPECT_TRUE(atRest());
}

TEST_F(ValueSearchPostgres, StopDuringASlowSearchReturnsTheWindowToRest)
{
    ASSERT_NO_FATAL_FAILURE(makeBig());
    ASSERT_NO_FATAL_FAILURE(open({big()}, {big() + u(".name"), big() + u(".id")}));
    ASSERT_TRUE(choose(u("name")));
    EXPECT_TRUE(pressAndWhileRunning([&] { return stopShown(); },
                                     [&] { QTest::mouseClick(ui().cmdStopValueSearch, Qt::LeftButton); }));
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(list(1), QStringList());
    EXPECT_TRUE(search().fieldValues()->Stopped());
    EXPECT_TRUE(atRest());

    // The connection serves the next search.
    G().gCriteriaValueMaxRecords = 2;
    ASSERT_TRUE(choose(u("id")));
    press();
    EXPECT_EQ(list(1), QStringList({u("1"), u("2")}));
    EXPECT_TRUE(atRest());
}

TEST_F(ValueSearchPostgres, ClosingTheDesignerDuringTheSearchUnloadsIt)
{
    ASSERT_NO_FATAL_FAILURE(makeBig());
    ASSERT_NO_FATAL_FAILURE(open({big()}, {big() + u(".name")}));
    ASSERT_TRUE(choose(u("name")));
    QPointer<window::frmDesigner> form(f);
    EXPECT_TRUE(pressAndWhileRunning([&] { return stopShown(); }, [&] { ctl->TVLCloseTarvell(false); }));
    EXPECT_TRUE(closedAndGone(form));
    // The server is not left busy: the table can be dropped at once.
    EXPECT_TRUE(db->Execute(u("DROP TABLE %1").arg(big())).isOk());
}

}  // namespace
