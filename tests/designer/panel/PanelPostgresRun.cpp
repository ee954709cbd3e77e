// Criteria committed through the panel of the real designer bound to PostgreSQL through ODBC
// (the throw-away cluster of the tvl_postgres test fixture): the SELECT runs there and returns
// exactly the rows the criteria name. The designer's UPDATE ("SET t.c = v") and DELETE
// ("DELETE t FROM t") shapes are not PostgreSQL's, so their WHERE text, exactly as the designer
// wrote it, runs in PostgreSQL's own UPDATE and DELETE forms. A grouped query with a calculated
// field shown runs too (PostgreSQL refuses a column neither grouped on nor aggregated, and a
// literal in GROUP BY) and gives the rows of the grouping written by hand.
#include "tests/designer/panel/GroupedCalcField.h"
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/window/DesignerFixture.h"
#include "tests/support/DatabaseChecks.h"
#include "tests/support/PostgresDatabase.h"

#include "core/widgets/DesignerStatus.h"
#include "designer/panel/QueryPanel.h"
#include "core/ValueMeaning.h"
#include "designer/sqlgen/CalcFieldTypes.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "platform/data/Connection.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <cstdio>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The WHERE line of a statement text, as the designer wrote it.
QString whereLine(const QString& statement)
{
    const qsizetype at = statement.indexOf(q("WHERE "));
    return at < 0 ? QString() : statement.mid(at).section(q("\r\n"), 0, 0);
}

class PanelPostgresRun : public tvltest::DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        const auto pg = tvltest::postgresSettings(q(TVL_PG_STATE_DIR));
        tvltest::requirePostgres(pg);
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(tvltest::registerOdbcDrivers(odbc.path(), {{q("TVL PostgreSQL"), q(TVL_PG_ODBC_DRIVER)}}));
        const QString connection = q("Driver={TVL PostgreSQL};Server=%1;Port=%2;Database=%3")
                                       .arg(pg["TVL_PG_HOST"], pg["TVL_PG_PORT"], pg["TVL_PG_DATABASE"]);
        db = Connection::create();
        ASSERT_TRUE(db->Open(connection, pg["TVL_PG_USER"], pg["TVL_PG_PASSWORD"]).isOk());

        // A table of this run's own, so that test programs running side by side do not meet.
        table = q("panel_orders_") + QString::number(QCoreApplication::applicationPid());
        for (const QString& sql :
             {q("DROP TABLE IF EXISTS %1").arg(table),
              q("CREATE TABLE %1 (id integer, amount numeric(10,2), status varchar(20), shipped timestamp, "
                "note varchar(40))")
                  .arg(table),
              q("INSERT INTO %1 VALUES (1, 50, 'open', '2021-07-01 00:00:00', 'it''s late'), "
                "(2, 150, 'open', '2021-07-02 00:00:00', NULL), (3, 250, 'closed', '2021-07-03 00:00:00', 'o''clock'), "
                "(4, 99.5, 'open', '2021-07-04 00:00:00', 'it''s late'), (5, 1000, 'open', '2021-07-05 12:00:00', "
                "'x'), "
                "(6, 10, 'held', NULL, 'tea o''clock'), (7, 300, 'closed', '2021-08-01 00:00:00', 'y')")
                  .arg(table)})
            ASSERT_TRUE(db->Execute(sql).isOk()) << sql.toStdString();

        ASSERT_NO_FATAL_FAILURE(connectPostgres(connection, pg));
        set("TVLDateFormat", q("yyyy-mm-dd hh:nn:ss"));
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {table});
        tvltest::chooseFields(f->ui(), {table + q(".id"), table + q(".amount")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));

        // (amount >= 100 AND status = 'open') OR note CONTAINS o'c OR shipped BETWEEN two dates.
        tvltest::PanelUser user(f->ui());
        ASSERT_TRUE(user.criterion(q("amount"), q(">="), q("100")));
        ASSERT_TRUE(user.criterion(q("status"), q("="), q("open"), {}, 0));
        ASSERT_TRUE(user.criterion(q("note"), q("CONTAINS"), q("o'c"), {}, 1));
        ASSERT_TRUE(user.criterion(q("shipped"), q("BETWEEN"), q("2021-07-04"), q("7/4/2021 6:00 pm"), 1));
    }

    void TearDown() override
    {
        if (db && db->State() == adStateOpen) (void)db->Execute(q("DROP TABLE IF EXISTS %1").arg(table));
        DesignerHost::TearDown();
    }

    QList<int> ids(const QString& sql) { return tvltest::sortedIds(db, sql); }

    // The query reset (its criteria go), then grouped on status with the sum of amount.
    ::testing::AssertionResult groupStatusWithSum()
    {
        msg.answer(ui::vbYes);
        QTest::mouseClick(f->ui().cmdResetSQL, Qt::LeftButton);
        return tvltest::groupWithSum(f->ui(), msg, q("status"), q("amount"));
    }
    long run(const QString& sql) { return tvltest::affectedBy(db, sql); }

    QTemporaryDir odbc;
    ConnectionPtr db;
    QString table;
    window::frmDesigner* f = nullptr;
};

const QList<int> kChosen = {2, 3, 4, 5, 6};

TEST_F(PanelPostgresRun, SelectReturnsTheChosenRows)
{
    const QString sql = f->ui().txtSQL->text();
    EXPECT_TRUE(sql.contains(q("LIKE '%o''c%'"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(q("BETWEEN '2021-07-04 00:00:00' AND '2021-07-04 18:00:00'"))) << sql.toStdString();
    EXPECT_EQ(ids(sql), kChosen) << sql.toStdString();
}

TEST_F(PanelPostgresRun, TheUpdateConditionTouchesTheChosenRows)
{
    ASSERT_TRUE(G().rsUpdate()->SetValue(table + q(".note"), q("'Checked'")).isOk());
    ASSERT_TRUE(G().rsUpdate()->Update().isOk());
    f->ui().optSQLCom[1]->setValue(true);
    f->runGenerator([](sqlgen::SqlViewState& v) { sqlgen::BuildUpdateHead(G(), v); });
    const QString where = whereLine(f->ui().txtSQLUpdate->text());
    ASSERT_FALSE(where.isEmpty()) << f->ui().txtSQLUpdate->text().toStdString();
    EXPECT_EQ(run(q("UPDATE %1 SET note = 'Checked' ").arg(table) + where), kChosen.size());
    EXPECT_EQ(ids(q("SELECT id FROM %1 WHERE note = 'Checked'").arg(table)), kChosen);
}

TEST_F(PanelPostgresRun, TheDeleteConditionTouchesTheChosenRows)
{
    f->ui().optSQLCom[2]->setValue(true);
    ASSERT_TRUE(tvltest::pick(f->ui().cmbDelTable, table));
    const QString where = whereLine(f->ui().txtSQLDelete->text());
    ASSERT_FALSE(where.isEmpty()) << f->ui().txtSQLDelete->text().toStdString();
    EXPECT_EQ(run(q("DELETE FROM %1 ").arg(table) + where), kChosen.size());
    EXPECT_EQ(ids(q("SELECT id FROM %1").arg(table)), (QList<int>{1, 7}));
}

TEST_F(PanelPostgresRun, AShownCalculatedFieldOfAGroupedQueryIsGroupedOn)
{
    window::DesignerUi& ui = f->ui();
    ASSERT_TRUE(groupStatusWithSum());
    tvltest::addCalcField(ui, table + q(".amount > 100"), q("Large"));
    tvltest::addCalcField(ui, q("'all'"), q("Tag"));
    EXPECT_TRUE(ui.txtSQL->text().contains(q("GROUP BY %1.status, %1.amount > 100\r\n").arg(table)))
        << ui.txtSQL->text().toStdString();

    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    // Seven orders in four lines: open ones up to 100 and over, closed ones, the held one.
    ASSERT_TRUE(ui.txtSQLErrors->text().startsWith(q("QUERY SUCCESSFUL - 4 Records Returned")))
        << ui.txtSQLErrors->text().toStdString() << "\n"
        << ui.txtSQL->text().toStdString();
    const Result<RecordsetPtr> byHand = db->ExecuteQuery(
        q("SELECT status, SUM(amount), amount > 100, 'all' FROM %1 GROUP BY status, amount > 100").arg(table));
    ASSERT_TRUE(byHand.isOk()) << byHand.status().description().toStdString();
    EXPECT_EQ(tvltest::sortedRows(G().rsQueryResults), tvltest::sortedRows(byHand.value()));
}

// Criteria rows joined by OR in a grouped query: a total beside the calculated field the query
// groups on in one row, that field alone in another, give the rows of the condition written by
// hand in HAVING; a row on a field neither grouped on nor totalled is refused, naming it.
TEST_F(PanelPostgresRun, CriteriaRowsJoinedByOrInAGroupedQueryGiveTheRowsMeant)
{
    window::DesignerUi& ui = f->ui();
    ASSERT_TRUE(groupStatusWithSum());
    tvltest::addCalcField(ui, table + q(".id * 10"), q("Ten"));
    f->panel().cmdEditWhere_Click();
    ASSERT_TRUE(tvltest::typeCriterion(ui, 0, q("SUMOFamount"), q("> 100")));
    ASSERT_TRUE(tvltest::typeCriterion(ui, 0, q("Ten"), q("<= 40")));
    ASSERT_TRUE(tvltest::typeCriterion(ui, 1, q("Ten"), q("= 60")));

    QTest::mouseClick(ui.cmdRunQuery[0], Qt::LeftButton);
    ASSERT_TRUE(ui.txtSQLErrors->text().startsWith(q("QUERY SUCCESSFUL - 3 Records Returned")))
        << ui.txtSQLErrors->text().toStdString() << "\n"
        << ui.txtSQL->text().toStdString();
    const Result<RecordsetPtr> byHand =
        db->ExecuteQuery(q("SELECT status, SUM(amount), id * 10 FROM %1 GROUP BY status, "
                           "id * 10 HAVING (SUM(amount) > 100 AND id * 10 <= 40) OR "
                           "id * 10 = 60")
                             .arg(table));
    ASSERT_TRUE(byHand.isOk()) << byHand.status().description().toStdString();
    EXPECT_EQ(tvltest::sortedRows(G().rsQueryResults), tvltest::sortedRows(byHand.value()));

    ASSERT_TRUE(tvltest::typeCriterion(ui, 2, table + q(".note"), q("= 'x'")));
    EXPECT_TRUE(ui.txtSQL->text().isEmpty()) << ui.txtSQL->text().toStdString();
    EXPECT_TRUE(StatusText().contains(table + q(".note, which the query neither groups on nor totals")))
        << StatusText().toStdString();
}

// A criterion typed on a calculated field of a grouped query asks the server for the type of its
// expression: the statement is described, never run, so an aggregate's one row changes nothing
// (a sequence, a large object, a lock).
TEST_F(PanelPostgresRun, ACriterionOnACalculatedFieldRunsNothingOfItsExpression)
{
    window::DesignerUi& ui = f->ui();
    const QString sequence = table + q("_s");
    ASSERT_TRUE(db->Execute(q("CREATE SEQUENCE %1").arg(sequence)).isOk());
    const auto dropSequence = qScopeGuard([&] { (void)db->Execute(q("DROP SEQUENCE IF EXISTS %1").arg(sequence)); });
    auto one = [&](const QString& sql) {
        const Result<RecordsetPtr> rs = db->ExecuteQuery(sql);
        if (!rs) return rs.status().description();
        (void)rs.value()->MoveFirst();
        QStringList cells;
        for (int i = 0; i < rs.value()->FieldCount(); ++i) cells << rs.value()->Value(i).toString();
        return cells.join(u'|');
    };
    const QString untouched = one(q("SELECT last_value, is_called FROM %1").arg(sequence));
    ASSERT_TRUE(groupStatusWithSum());
    const std::pair<QString, QString> fields[] = {
        {q("SUM(%1.amount) + nextval('%2')").arg(table, sequence), q("Nx")},
        {q("SUM(%1.amount) + setval('%2', 1000)").arg(table, sequence), q("Sx")},
        {q("SUM(%1.amount) + lo_create(0)::bigint").arg(table), q("Lo")},
        {q("SUM(%1.amount) + length(pg_advisory_lock(4242)::text)").arg(table), q("Lk")},
    };
    for (const auto& [expression, alias] : fields) tvltest::addCalcField(ui, expression, alias);
    f->panel().cmdEditWhere_Click();
    for (const auto& [expression, alias] : fields) {
        EXPECT_TRUE(tvltest::typeCriterion(ui, 0, alias, q("> 10"))) << alias.toStdString();
        EXPECT_NE(sqlgen::CriteriaColumnType(G(), alias), kTypeNotSaid) << alias.toStdString();  // described
    }

    EXPECT_EQ(one(q("SELECT last_value, is_called FROM %1").arg(sequence)), untouched);
    EXPECT_EQ(one(q("SELECT count(*) FROM pg_largeobject_metadata")), q("0"));
    EXPECT_EQ(one(q("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 4242")), q("0"));
}

// With the table locked by another session, the describe of a calculated field ends at the
// command timeout: the field's type is not said, and the connection keeps that answer, so the
// rebuilds after it ask the server nothing and the window is held once.
TEST_F(PanelPostgresRun, AFailedDescribeHoldsTheWindowOnce)
{
    window::DesignerUi& ui = f->ui();
    G().gConnection()->SetCommandTimeout(1);
    ASSERT_TRUE(db->Execute(q("BEGIN")).isOk());
    ASSERT_TRUE(db->Execute(q("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table)).isOk());
    const auto unlock = qScopeGuard([&] { (void)db->Execute(q("COMMIT")); });

    QElapsedTimer took;
    took.start();
    tvltest::addCalcField(ui, table + q(".amount * 3"), q("Tx"));
    f->panel().cmdEditWhere_Click();
    ASSERT_TRUE(tvltest::typeCriterion(ui, 0, q("Tx"), q("> 10")));
    const qint64 first = took.elapsed();
    EXPECT_EQ(sqlgen::CriteriaColumnType(G(), q("Tx")), kTypeNotSaid);
    const long calls = G().gConnection()->ProviderCalls();
    took.start();
    ASSERT_TRUE(tvltest::typeCriterion(ui, 1, q("Tx"), q("< 1000")));
    const qint64 second = took.elapsed();
    EXPECT_EQ(G().gConnection()->ProviderCalls(), calls);
    std::printf("typed with the table locked: %lld ms, then %lld ms (command timeout 1 s)\n",
                static_cast<long long>(first), static_cast<long long>(second));
}

}  // namespace
