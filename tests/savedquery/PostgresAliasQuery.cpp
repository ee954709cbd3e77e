// A query built in alias mode on PostgreSQL through ODBC (the throw-away server of the tvl_postgres
// fixture), with a new control's quoting characters: the alias maps name a column PostgreSQL reads
// only in its double quotes ("left", a reserved word) and one of mixed case ("Shelf"). Saved, closed and
// opened again, the query comes back with its maps, says nothing went missing, and runs: it gives
// the rows psql gives.
#include "tests/designer/window/DesignerFixture.h"
#include "tests/designer/window/SqlWindowHelpers.h"
#include "tests/support/PostgresDatabase.h"

#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTable.h"
#include "core/clsTableAndField.h"
#include "platform/protect/Protect.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"

#include <QTemporaryDir>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const char* const kSchema = "CREATE TABLE items (id integer, \"left\" text, \"Shelf\" integer);\n"
                            "INSERT INTO items VALUES (1, 'east', 7), (2, 'west', 8), (3, NULL, 9)";

class PostgresAliasQuery : public tvltest::DesignerHost {
protected:
    static void SetUpTestSuite() { suite.start(q("alias_query_base"), q(kSchema)); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        DesignerHost::SetUp();
        pg = suite.copy(q("alias_query"));
        if (!pg) return;
        protect::SetKeyFileLocation(keys.path() + q("/protect.key"));
        ctl->InitProperties();  // a new control's settings: its quoting characters too
        set("TVLUseAliasTablesAndFields", true);
        clsMakeConnection::NewQueryArgs args;
        args.ConnectionString = pg->connectionString();
        args.UserName = suite.server().user();
        args.Password = suite.server().password();
        args.AutoPopulateTableCollection = true;
        args.TableTypes = clsMakeConnection::ttTablesOnly;
        args.TableQualifier = clsMakeConnection::tqNone;
        const Status made = G().gMakeConnection->tryNewQuery(args);
        ASSERT_TRUE(made.isOk()) << made.description().toStdString();
    }
    void TearDown() override
    {
        DesignerHost::TearDown();
        protect::SetKeyFileLocation(QString());
        pg.reset();
    }

    static tvltest::PostgresTemplateSuite suite;
    std::unique_ptr<tvltest::PostgresDatabase> pg;
    QTemporaryDir dir, keys;
};

tvltest::PostgresTemplateSuite PostgresAliasQuery::suite;

// The rows of the last run, one line each, cells joined by '|' (an empty cell for Null).
QStringList resultRows()
{
    QStringList out;
    const RecordsetPtr& rs = G().rsQueryResults;
    if (!rs || rs->State() != adStateOpen) return out;
    for (long row = 1; row <= rs->RecordCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < rs->FieldCount(); ++c) cells << rs->ValueAt(row, c).valueOr(QVariant()).toString();
        out << cells.join(u'|');
    }
    out.sort();
    return out;
}

TEST_F(PostgresAliasQuery, ASavedAliasQueryOpensAgainAndRuns)
{
    const QSharedPointer<clsTableAndField> root = ctl->TVLTablesAndFields();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->Table()->tryAdd(q("stock")).isOk());
    ASSERT_TRUE(root->MapTableToDBTable()->tryAdd(q("stock"), q("items")).isOk());
    for (const auto& [field, dbField] :
         {std::pair{"num", "id"}, std::pair{"side", "left"}, std::pair{"rack", "Shelf"}}) {
        ASSERT_TRUE(root->Field()->tryAdd(q(field), q("stock")).isOk());
        ASSERT_TRUE(root->MapFieldToDBField()->tryAdd(q(field), q("stock"), q(dbField), q("items")).isOk());
    }
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(*f, {q("stock")}));
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(f->ui(), {q("stock.num"), q("stock.side"), q("stock.rack")}));
    ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
    const QString stem = dir.path() + q("/Stock");
    ctl->TVLSaveQuery(false, stem);
    ASSERT_TRUE(QFileInfo::exists(stem + q(".tvl")));
    G().gSilentUnload = true;
    f->Unload();
    flushDeletes();

    ASSERT_TRUE(G().gMakeConnection->tryOpenQuery(stem, QString()).isOk());
    f = show();
    ASSERT_NE(f, nullptr);
    QCoreApplication::processEvents();  // a modeless show tells what it could not restore once it shows
    QStringList told;
    for (const ui::MessageBoxRequest& asked : msg.asked()) told << asked.prompt;
    EXPECT_TRUE(told.isEmpty()) << told.join(q("\n")).toStdString();
    EXPECT_TRUE(G().gUseAliasTablesAndFields);
    // The maps came back with the names as PostgreSQL reads them.
    QStringList dbFields;
    const RecordsetPtr map = G().gFieldMap()->MapRecordset();
    for (long row = 1; row <= map->RecordCount(); ++row)
        dbFields << map->ValueAt(row, 3).valueOr(QVariant()).toString();
    EXPECT_EQ(dbFields, (QStringList{q("id"), q("\"left\""), q("\"Shelf\"")}));
    EXPECT_TRUE(f->ui().txtSQL->text().startsWith(q("SELECT stock.num, stock.side, stock.rack")))
        << f->ui().txtSQL->text().toStdString();

    ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
    QTest::mouseClick(f->ui().cmdRunQuery[0], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !resultRows().isEmpty() || !msg.asked().empty(); }, 10000));
    EXPECT_TRUE(msg.asked().empty()) << msg.asked().front().prompt.toStdString();
    QStringList expected = pg->rows(q("SELECT id, coalesce(\"left\", ''), \"Shelf\" FROM items"));
    expected.sort();
    EXPECT_EQ(resultRows(), expected);
    EXPECT_EQ(expected.size(), 3);
}

}  // namespace
