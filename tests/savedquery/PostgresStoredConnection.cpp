// Saved queries whose connection string somebody else wrote in clear, asking PostgreSQL's driver
// to run statements when it connects: opened through the control and the real designer, none
// runs anything, and the user and the host read which key stopped it. A clear string of the
// builder's own pairs still connects, and the same settings handed over by the host still run.
#include "tests/designer/window/DesignerFixture.h"
#include "tests/savedquery/format/LooseQueryWriter.h"
#include "tests/support/PostgresDatabase.h"

#include "platform/data/Connection.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class PostgresStoredConnection : public tvltest::DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        pg = tvltest::usePostgresOverOdbc(q(TVL_PG_STATE_DIR), q(TVL_PG_ODBC_DRIVER));
        tvltest::requirePostgres(pg);
        if (IsSkipped() || HasFatalFailure()) return;
        db = Connection::create();
        ASSERT_TRUE(db->Open(q("DSN=TVL PG"), pg["TVL_PG_USER"], pg["TVL_PG_PASSWORD"]).isOk());
        // A table name of this run's own, so that programs running side by side do not meet.
        table = q("ran_") + QString::number(QCoreApplication::applicationPid());
        ASSERT_TRUE(db->Execute(q("DROP TABLE IF EXISTS %1").arg(table)).isOk());
        QObject::connect(
            ctl.get(), &control::Tarvellv3::ConnectionComplete, ctl.get(),
            [this](qint32* number, QString* description, QString*) {
                hostNumber = *number;
                hostDescription = *description;
            },
            Qt::DirectConnection);
    }
    void TearDown() override
    {
        DesignerHost::TearDown();
        if (db && db->State() == adStateOpen) (void)db->Execute(q("DROP TABLE IF EXISTS %1").arg(table));
    }

    bool statementRan()
    {
        Result<RecordsetPtr> rs = db->ExecuteQuery(q("SELECT count(*) FROM pg_class WHERE relname = '%1'").arg(table));
        return rs.isOk() && rs.value()->ValueAt(1, 0).valueOr(QVariant()).toInt() > 0;
    }

    // Opens a loose query storing `stored` (with the server's user and password in clear) and
    // returns what the user was told; whether it connected is in `connected`.
    QString openStored(const QString& stored, const QString& alternative, bool& connected)
    {
        loosetest::LooseQuery loose;
        loose.connectionString = stored;
        loose.userId = pg["TVL_PG_USER"];
        loose.password = pg["TVL_PG_PASSWORD"];
        loose.lists = {{"Tables", {"items"}}, {"Fields", {"items.id"}}, {"SelFields", {"items.id"}}};
        const QString path = loosetest::writeLooseQuery(dir.path(), q("Other"), loose);
        hostNumber = -1;
        hostDescription.clear();
        const size_t asked = msg.asked().size();
        EXPECT_TRUE(G().gMakeConnection->tryOpenQuery(path, alternative).isOk());
        window::frmDesigner* f = show();
        EXPECT_NE(f, nullptr);
        QCoreApplication::processEvents();  // a modeless show tells what it could not restore once it shows
        connected = G().gConnection()->State() == adStateOpen;
        QStringList told;
        for (size_t i = asked; i < msg.asked().size(); ++i) told << msg.asked()[i].prompt;
        if (f) {
            G().gSilentUnload = true;
            f->Unload();
            flushDeletes();
        }
        return told.join(q("\n"));
    }

    QMap<QString, QString> pg;
    ConnectionPtr db;
    QString table;
    QTemporaryDir dir;
    qint32 hostNumber = -1;
    QString hostDescription;
};

TEST_F(PostgresStoredConnection, StoredSettingsThatRunStatementsRunNothing)
{
    const QString base = q("Driver={TVL PostgreSQL};Server=%1;Port=%2;Database=%3")
                             .arg(pg["TVL_PG_HOST"], pg["TVL_PG_PORT"], pg["TVL_PG_DATABASE"]);
    const QString create = q("CREATE TABLE %1 (x integer)").arg(table);
    struct Case {
        QString stored;
        const char* key;
    };
    const std::vector<Case> cases = {
        {base + q(";ConnSettings={%1}").arg(create), "ConnSettings"},
        {base + q(";connsettings={%1}").arg(create), "connsettings"},
        {base + q(";A6=%1").arg(QString(create).replace(u' ', q("%20"))), "A6"},
        {base + q(";pqopt={options='-c default_transaction_read_only=on'}"), "pqopt"},
        {q("DSN=TVL PG;CONNSETTINGS={%1}").arg(create), "CONNSETTINGS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        bool connected = true;
        const QString told = openStored(c.stored, QString(), connected);
        const QString reason = q("its key %1 is not accepted from a file you did not save yourself").arg(q(c.key));
        EXPECT_TRUE(told.contains(reason)) << told.toStdString();
        EXPECT_FALSE(connected);
        EXPECT_NE(hostNumber, 0);
        EXPECT_TRUE(hostDescription.contains(reason)) << hostDescription.toStdString();
        EXPECT_FALSE(statementRan());
    }

    // The builder's own pairs, in clear, connect as before.
    bool connected = false;
    const QString told = openStored(base, QString(), connected);
    EXPECT_TRUE(connected) << told.toStdString();
    EXPECT_EQ(hostNumber, 0) << hostDescription.toStdString();

    // A string the host hands over is used as it is: its settings run (which also shows that the
    // check above would see a statement that ran).
    const QString alternative =
        q("%1;UID=%2;PWD={%3};ConnSettings={%4}").arg(base, pg["TVL_PG_USER"], pg["TVL_PG_PASSWORD"], create);
    (void)openStored(base, alternative, connected);
    EXPECT_TRUE(connected);
    EXPECT_TRUE(statementRan());
}

}  // namespace
