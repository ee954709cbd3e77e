// The property page against PostgreSQL through its ODBC driver, on the throw-away server of the
// tvl_postgres fixture: the string comes from the builder with its credentials beside it, the
// listing follows each qualifier and command type, and the stored string holds no password.
#include "PageFixture.h"

#include "PostgresDatabase.h"
#include "TestSupport.h"

using namespace tvl;
using tvltest::PageFixture;

namespace {

// Tests the connection property page against PostgreSQL over ODBC. SetUp loads the fixture's
// server settings and opens the page. It then queues a builder answer with a driver string holding
// no password, plus the user and password apart, and presses Build, so each test starts with that
// string in the page and the credentials held beside it. listed() resets the page, picks a
// qualifier and a command type, and returns the offered entries sorted. The expected names are
// built from the database name, the public schema and the table names.
class PostgresPage : public PageFixture {
protected:
    void SetUp() override
    {
        pg = tvltest::usePostgresOverOdbc(QStringLiteral(TVL_PG_STATE_DIR), QStringLiteral(TVL_PG_ODBC_DRIVER));
        tvltest::requirePostgres(pg);
        if (IsSkipped() || HasFatalFailure()) return;
        // UID is included but no password, as the builder returns it; a later test checks that
        // this exact text is what Apply stores.
        built = QStringLiteral("Driver={TVL PostgreSQL};Server=%1;Port=%2;Database=%3;UID=%4")
                    .arg(pg["TVL_PG_HOST"], pg["TVL_PG_PORT"], pg["TVL_PG_DATABASE"], pg["TVL_PG_USER"]);
        open();
        // The scripted answer must be queued before the click that asks for it.
        builder.answer({built, pg["TVL_PG_USER"], pg["TVL_PG_PASSWORD"]});
        c<ui::CommandButton>("cmdBuildConnection")->click();
        ASSERT_EQ(text("txtDesignerDataConnection")->Text(), built);
    }
    void resetPage()
    {
        // Reset asks a yes/no question first, so Yes is queued before the click.
        boxes.answer(ui::vbYes);
        c<ui::CommandButton>("cmdReset")->click();
    }
    QStringList listed(const QString& qualifier, const QString& commandType)
    {
        resetPage();
        pick("cmbTableQual", qualifier);
        pick("cmbDesignerCommandType", commandType);
        // Sorting makes the result independent of the order in which the server lists objects.
        QStringList l = items(list("lstDesignerSelTables"));
        l.sort();
        return l;
    }

    QMap<QString, QString> pg;
    QString built;
};

TEST_F(PostgresPage, EntriesFollowTheQualifierAndTheCommandType)
{
    const QString db = pg["TVL_PG_DATABASE"];
    const QStringList tables = {QStringLiteral("customers"), QStringLiteral("orderAx"), QStringLiteral("order_x"),
                                QStringLiteral("orders")};
    auto prefixed = [](const QString& prefix, const QStringList& names) {
        QStringList out;
        for (const QString& n : names) out << prefix + n;
        out.sort();
        return out;
    };
    // Under Schema and Catalog each entry is database.public.name. The view big_orders must be
    // absent when only Tables are listed.
    QStringList found = listed(QStringLiteral("Schema and Catalog"), QStringLiteral("Tables"));
    for (const QString& t : prefixed(db + QStringLiteral(".public."), tables))
        EXPECT_TRUE(found.contains(t)) << t.toStdString();
    EXPECT_FALSE(found.contains(db + QStringLiteral(".public.big_orders")));

    // Schema Only drops the database part, and Views must list big_orders but no table.
    found = listed(QStringLiteral("Schema Only"), QStringLiteral("Views"));
    EXPECT_TRUE(found.contains(QStringLiteral("public.big_orders")));
    EXPECT_FALSE(found.contains(QStringLiteral("public.customers")));

    // None gives bare names, and Both lists tables and views together.
    found = listed(QStringLiteral("None"), QStringLiteral("Both"));
    EXPECT_TRUE(found.contains(QStringLiteral("customers")));
    EXPECT_TRUE(found.contains(QStringLiteral("big_orders")));
    // Nothing but the reset questions was asked: every listing connected.
    for (const ui::MessageBoxRequest& r : boxes.asked())
        EXPECT_EQ(r.title, QStringLiteral("Reset Connection Properties")) << r.prompt.toStdString();
}

TEST_F(PostgresPage, SchemaFilterListsItsTablesOrSaysItMatchesNothing)
{
    // A ticked schema box with a name, set before the command type is picked, limits the listing
    // to that schema.
    check("chkSchema")->click();
    text("txtSchema")->setText(QStringLiteral("public"));
    pick("cmbDesignerCommandType", QStringLiteral("Tables"));
    EXPECT_TRUE(
        items(list("lstDesignerSelTables")).contains(pg["TVL_PG_DATABASE"] + QStringLiteral(".public.customers")));

    resetPage();
    check("chkSchema")->click();
    text("txtSchema")->setText(QStringLiteral("no_such_schema"));
    pick("cmbDesignerCommandType", QStringLiteral("Tables"));
    EXPECT_EQ(list("lstDesignerSelTables")->ListCount(), 0);
    // An unknown schema lists nothing, and the last message asked is the CommandType error.
    EXPECT_TRUE(boxes.asked().back().prompt.startsWith(QLatin1String("CommandType Error\r\nEither Table Schema")));
}

TEST_F(PostgresPage, TheStoredStringHoldsNoPasswordSoTheNextPageConnectsOnlyWithCredentials)
{
    pick("cmbDesignerCommandType", QStringLiteral("Tables"));
    move("lstDesignerSelTables", pg["TVL_PG_DATABASE"] + QStringLiteral(".public.orders"));
    // Apply stores the string exactly as built, so neither it nor the stored table string holds
    // the password.
    ASSERT_TRUE(page->ApplyChanges());
    EXPECT_EQ(control->settings().TVLConnectionString, built);
    EXPECT_FALSE(control->settings().TVLConnectionString.contains(pg["TVL_PG_PASSWORD"]));
    // The table string puts a ';' before each chosen entry.
    EXPECT_EQ(control->TVLTableString(), QStringLiteral(";%1.public.orders").arg(pg["TVL_PG_DATABASE"]));
    const size_t before = boxes.asked().size();

    // Reopening reads only the stored string, without the password given beside it in SetUp. The
    // server refuses it, and the page asks one more three-line message that does not contain the
    // password, while the chosen table still loads from the stored table string.
    open();  // the stored string alone: the server asks for the password
    ASSERT_EQ(boxes.asked().size(), before + 1);
    EXPECT_EQ(boxes.asked().back().prompt.split(QStringLiteral("\r\n")).size(), 3);
    EXPECT_FALSE(boxes.asked().back().prompt.contains(pg["TVL_PG_PASSWORD"]));
    EXPECT_EQ(items(list("lstDesignerSelectedTables")),
              QStringList{pg["TVL_PG_DATABASE"] + QStringLiteral(".public.orders")});
}

}  // namespace
