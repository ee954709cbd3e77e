// Names that need quoting, with the quoting characters a new user has (the control's defaults, never
// set by the host): a table named left, columns named right and year, a mixed-case name and a name
// with a blank. Every statement kind built in the real designer runs on SQLite natively, through its
// ODBC driver and on PostgreSQL through ODBC, each on a fresh copy, and so does the value search;
// another client (psql, a native connection) reads what changed, by rows.
#include "BackendActionHost.h"

using namespace tvl;
using tvltest::Backend;
using tvltest::q;

namespace {

// The statements each database of the suite starts from, in double quotes, which SQLite and
// PostgreSQL both read. The table left has rows right 1 to 4 with years 2020 to 2023, names North,
// South, North, West and amounts 50, 150, 200, 300. Year Archive starts empty and receives the
// append.
const QStringList& schema()
{
    // A function-local static is built once, so the reference that SetUpTestSuite passes on stays
    // valid for the whole run.
    static const QStringList statements{
        q("CREATE TABLE \"left\" (\"right\" integer PRIMARY KEY, \"year\" integer, \"Mixed Case\" varchar(20), "
          "\"Amount\" integer)"),
        q("CREATE TABLE \"Year Archive\" (\"right\" integer, \"Amount\" integer)"),
        q("INSERT INTO \"left\" VALUES (1, 2020, 'North', 50), (2, 2021, 'South', 150), (3, 2022, 'North', 200), "
          "(4, 2023, 'West', 300)"),
    };
    return statements;
}

// Each test gets its backend from GetParam and binds the designer to that backend's database from
// the shared suite.
class DefaultQuotesEngines : public tvltest::BackendActionHost {
protected:
    // The suite's databases are started once per instantiation and stopped after its last test,
    // not per test.
    static void SetUpTestSuite() { suite.start(q("quotes"), schema()); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        ActionHost::SetUp();
        // The quoting characters stay the control's defaults.
        ASSERT_EQ(ctl->property("TVLLeftFieldorTableSpaceChr").toString(), q("["));
        ASSERT_EQ(ctl->property("TVLRightFieldorTableSpaceChr").toString(), q("]"));
        // With tqNone the catalog's names carry no schema. bind asserts internally, so a failed
        // connection ends SetUp here.
        ASSERT_NO_FATAL_FAILURE(bind(suite.database(GetParam()), clsMakeConnection::tqNone));
    }

    // This gives the table as the catalog stores it, then a dot and the quoted column, which is
    // the form the field lists show.
    QString field(const char* column) { return BackendActionHost::field("left", column); }
    void chooseLeft(const QStringList& output)
    {
        tvltest::chooseTables(*f, {table("left")});
        tvltest::chooseFields(ui(), output);
        // Each test's criterion and action steps start from tab 3 of TabDesigner.
        ASSERT_TRUE(ui().TabDesigner->setTab(3));
    }

    // An inline static gives all backends and tests one OrdersSuite, driven only by the two suite
    // hooks.
    static inline tvltest::OrdersSuite suite;
};

}  // namespace

TEST_P(DefaultQuotesEngines, NamesAreWrittenAsTheEngineReadsThem)
{
    const QuoteChars quotes = QuoteChars::fromGlobals();
    const bool postgres = GetParam() == Backend::Postgres;
    // After binding, the globals' quote is a double quote on PostgreSQL even though the control
    // kept [ and ]. left stays bare on SQLite but is quoted on PostgreSQL, while Year Archive is
    // wrapped on both because of its blank.
    EXPECT_EQ(quotes.left, postgres ? q("\"") : q("["));
    EXPECT_EQ(table("Year Archive"), postgres ? q("\"Year Archive\"") : q("[Year Archive]"));
    EXPECT_EQ(table("left"), postgres ? q("\"left\"") : q("left"));
}

TEST_P(DefaultQuotesEngines, Select)
{
    ASSERT_NO_FATAL_FAILURE(chooseLeft({field("right"), field("Mixed Case")}));
    // year >= 2021 keeps rows 2, 3 and 4, so 3 records.
    ASSERT_NO_FATAL_FAILURE(criterion("year", ">=", "2021"));
    execute(f);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString() << "\n" << executed[0].sql.toStdString();
    EXPECT_EQ(executed[0].records, 3) << executed[0].sql.toStdString();
}

TEST_P(DefaultQuotesEngines, Update)
{
    ASSERT_NO_FATAL_FAILURE(chooseLeft({field("right")}));
    // Amount >= 150 matches rows 2, 3 and 4. Row 1 keeps North.
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "150"));
    ASSERT_NO_FATAL_FAILURE(setUpdateValue(field("Mixed Case").toUtf8().constData(), "'checked'"));
    EXPECT_EQ(executeWithYes(), q("3 record(s) updated successfully."));
    EXPECT_EQ(read("SELECT \"right\", \"Mixed Case\" FROM \"left\" ORDER BY 1"),
              (QStringList{"1|North", "2|checked", "3|checked", "4|checked"}));
}

TEST_P(DefaultQuotesEngines, Delete)
{
    ASSERT_NO_FATAL_FAILURE(chooseLeft({field("right")}));
    // year >= 2022 deletes rows 3 and 4, which leaves 1 and 2.
    ASSERT_NO_FATAL_FAILURE(criterion("year", ">=", "2022"));
    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable(table("left").toUtf8().constData()));
    EXPECT_EQ(executeWithYes(), q("2 record(s) deleted successfully."));
    EXPECT_EQ(read("SELECT \"right\" FROM \"left\" ORDER BY 1"), (QStringList{"1", "2"}));
}

TEST_P(DefaultQuotesEngines, Append)
{
    ASSERT_NO_FATAL_FAILURE(chooseLeft({field("right"), field("Amount")}));
    // Mixed Case = North selects rows 1 and 3, so their (right, Amount) pairs 1|50 and 3|200 are
    // appended.
    ASSERT_NO_FATAL_FAILURE(criterion("Mixed Case", "=", "North"));
    ASSERT_NO_FATAL_FAILURE(
        appendTo(table("Year Archive").toUtf8().constData(), {QuoteName(q("right")), QuoteName(q("Amount"))}));
    EXPECT_EQ(executeWithYes(), q("2 record(s) have been appended successfully."));
    EXPECT_EQ(read("SELECT \"right\", \"Amount\" FROM \"Year Archive\" ORDER BY 1"), (QStringList{"1|50", "3|200"}));
}

TEST_P(DefaultQuotesEngines, MakeTable)
{
    ASSERT_NO_FATAL_FAILURE(chooseLeft({field("right"), field("year")}));
    // Amount >= 150 copies rows 2 to 4 with their years. The box may say more after the table's
    // name, hence startsWith.
    ASSERT_NO_FATAL_FAILURE(criterion("Amount", ">=", "150"));
    ASSERT_NO_FATAL_FAILURE(commitMakeTable(q("Big Years")));
    EXPECT_TRUE(
        executeWithYes().startsWith(q("3 record(s) have been successfully appended to the new table 'Big Years'.")));
    EXPECT_EQ(read("SELECT \"right\", \"year\" FROM \"Big Years\" ORDER BY 1"),
              (QStringList{"2|2021", "3|2022", "4|2023"}));
}

TEST_P(DefaultQuotesEngines, ValueSearch)
{
    ASSERT_NO_FATAL_FAILURE(chooseLeft({field("right"), field("Mixed Case")}));
    tvltest::PanelUser user(ui());
    ASSERT_TRUE(user.field(QuoteName(q("Mixed Case"))));
    ASSERT_TRUE(user.op(q("=")));
    ASSERT_TRUE(ui().cmdFieldValues->isEnabled());
    QTest::mouseClick(ui().cmdFieldValues, Qt::LeftButton);
    // back() is only evaluated when the expectation fails, that is, when the list is not empty.
    EXPECT_TRUE(msg.asked().empty()) << msg.asked().back().prompt.toStdString();
    // The distinct values are compared with what another client reads from the same column.
    EXPECT_EQ(tvltest::entries(ui().cmbAvailableValues1), (QStringList{"North", "South", "West"}));
    EXPECT_EQ(read("SELECT DISTINCT \"Mixed Case\" FROM \"left\" ORDER BY 1"), (QStringList{"North", "South", "West"}));
}

// Each backend's test names come from backendName.
INSTANTIATE_TEST_SUITE_P(Backends, DefaultQuotesEngines,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const auto& info) { return tvltest::backendName(info.param); });
