// Date criteria given through the panel, a typed criteria cell and the keypad of the real designer
// with the demonstration's date pattern, on a date column and a date-and-time column holding the
// sample database's order dates: on SQLite natively, SQLite through its ODBC driver and PostgreSQL
// through ODBC. Each engine reads the ISO 8601 literal the designer writes, and another client
// counts the rows of the statement.
#include "tests/designer/panel/DateCriteria.h"
#include "tests/designer/panel/BackendDesigner.h"

#include "platform/ui/RichTextBox.h"
#include "tests/support/StringPrinting.h"

#include <tuple>

using namespace tvl;
using tvltest::Backend;
using tvltest::DateEntry;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Table "dated": id, d (date) and ts (date and time), one row per order of the sample database.
QStringList datedSchema()
{
    ConnectionPtr sample = Connection::create();
    EXPECT_TRUE(sample->Open(q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk());
    const Result<RecordsetPtr> rs =
        sample->ExecuteQuery(q("SELECT OrderID, substr(OrderDate, 1, 10), OrderDate || '' FROM Orders ORDER BY 1"));
    EXPECT_TRUE(rs.isOk());
    QStringList rows;
    if (rs.isOk())
        for (const RecordsetPtr& r = rs.value(); !r->EOF(); (void)r->MoveNext())
            rows << q("(%1, '%2', '%3')").arg(r->Value(0).toString(), r->Value(1).toString(), r->Value(2).toString());
    EXPECT_EQ(rows.size(), 800);
    return {q("CREATE TABLE dated (id integer PRIMARY KEY, d date, ts timestamp)"),
            q("INSERT INTO dated VALUES ") + rows.join(q(", "))};
}

using Param = std::tuple<Backend, bool, DateEntry>;  // the backend, the date column, the entry

class DateCriteriaBackends : public tvltest::BackendDesignerHost, public ::testing::WithParamInterface<Param> {
protected:
    static void SetUpTestSuite() { suite.start(q("dates"), datedSchema()); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        BackendDesignerHost::SetUp();
        const Backend backend = std::get<0>(GetParam());
        database = suite.database(backend);
        if (!database) return;
        ctl->InitProperties();
        set("TVLDateFormat", q("dd/mm/yyyy h:mm:ss am/pm"));
        set("TVLLeftFieldorTableSpaceChr", q("\""));
        set("TVLRightFieldorTableSpaceChr", q("\""));
        ASSERT_NO_FATAL_FAILURE(openOn(*database, backend, q("dated"), {q("id"), q("d"), q("ts")}, f));
    }

    void TearDown() override
    {
        BackendDesignerHost::TearDown();
        database.reset();
    }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    window::frmDesigner* f = nullptr;
};

TEST_P(DateCriteriaBackends, GiveTheRowsOfTheDates)
{
    const bool dateOnly = std::get<1>(GetParam());
    const QString column = q(dateOnly ? "d" : "ts");
    for (const tvltest::DateCriterion& c : tvltest::kDateCriteria) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(
            tvltest::enterDateCriterion(*f, std::get<2>(GetParam()), c, column, q("dated.") + column));
        const QString sql = f->ui().txtSQL->text();
        // SQLite reads the column and the values through julianday() (its date columns may hold
        // several text forms) and compares the date values; PostgreSQL compares typed dates.
        const char* literal = dateOnly ? c.dateOnly : c.dateTime;
        const QString condition = std::get<0>(GetParam()) == Backend::Postgres
                                      ? q("dated.") + column + u' ' + q(literal)
                                      : tvltest::byDateValue(q("dated.") + column, literal);
        EXPECT_TRUE(sql.contains(q("WHERE (") + condition + u')')) << sql.toStdString();
        EXPECT_EQ(database->read(q("SELECT COUNT(*) FROM (") + sql + q(") AS t")), QStringList{QString::number(c.rows)})
            << sql.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engines, DateCriteriaBackends,
    ::testing::Combine(::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                       ::testing::Bool(), ::testing::Values(DateEntry::Panel, DateEntry::TypedCell, DateEntry::Keypad)),
    [](const ::testing::TestParamInfo<Param>& info) {
        return tvltest::backendName(std::get<0>(info.param)) + (std::get<1>(info.param) ? "Date" : "Timestamp") +
               tvltest::dateEntryName(std::get<2>(info.param));
    });

}  // namespace
