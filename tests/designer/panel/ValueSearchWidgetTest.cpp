// The value search in the real designer on the sample database: the distinct values of the chosen
// field in order and within the limit, the host's values instead, a host that switches the field,
// a field without a table part, names with blanks, apostrophes and brackets, every failure with
// its message, a provider without asynchronous opens, and the window at rest after each.
#include "tests/designer/panel/ValueSearchFixture.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsMapFieldToDBField.h"
#include "designer/panel/rules/ValueSearchRules.h"
#include "platform/data/Connection.h"
#include "platform/data/DataErrors.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"

using namespace tvl;
using tvltest::u;

namespace {

// The distinct values of a column of the sample database as the lists show them.
QStringList distinct(const QString& path, const QString& sql)
{
    ConnectionPtr c = Connection::create();
    // A failed open yields a single marker entry instead of an empty list, so a comparison against
    // it fails instead of matching a list that stayed empty.
    if (!c->Open(QStringLiteral("Provider=SQLite;Data Source=") + path).isOk()) return {u("<no connection>")};
    return tvltest::listedValues(c, sql);
}

class ValueSearch : public tvltest::ValueSearchHost {
protected:
    void SetUp() override
    {
        ValueSearchHost::SetUp();
        ctl->InitProperties();
        set("TVLRunTimeControlCaption", u("Designer"));
    }
    void openCustomers()
    {
        connectBound();
        open({u("Customers")}, {u("Customers.City"), u("Customers.Country")});
    }
    void openOrders()
    {
        connectBound();
        open({u("Orders")}, {u("Orders.Freight"), u("Orders.ShipCountry")});
    }
};

TEST_F(ValueSearch, TheFieldsDistinctValuesFillTheFirstListInOrder)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    ASSERT_TRUE(choose(u("City")));
    press();

    const QStringList expected =
        distinct(tvltest::sampleDatabasePath(), u("SELECT DISTINCT City FROM Customers ORDER BY City"));
    // More than ten cities keep the comparison from passing on a list that is nearly empty.
    ASSERT_GT(expected.size(), 10);
    EXPECT_EQ(list(1), expected);
    EXPECT_EQ(ui().cmbAvailableValues1->Text(), expected[0]);
    EXPECT_EQ(list(2), QStringList());  // "=" takes one value
    // The statement bracket-quotes the table and the field, qualifies the field with its table,
    // and states ASC.
    EXPECT_EQ(search().fieldValues()->statement(),
              u("SELECT DISTINCT [Customers].[City] FROM [Customers] ORDER BY [Customers].[City] ASC"));
    ASSERT_EQ(asked.size(), 1u);  // the host was offered the search first
    EXPECT_EQ(asked[0].table, u("Customers"));
    EXPECT_EQ(asked[0].field, u("Customers.City"));
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_TRUE(atRest());
    EXPECT_TRUE(ui().cmdFieldValues->isEnabled());
    EXPECT_FALSE(search().fieldValues()->Stopped());
    // The value picked from the list is the criterion's value.
    EXPECT_EQ(ui().txtWhereCriteria->Text(), u("Customers.City IS EQUAL TO ") + expected[0]);
    // Once a value has been picked and the criterion text built, the criterion can be committed.
    EXPECT_TRUE(ui().cmdCommit->isEnabled());
}

struct OrderCase {
    const char* name;
    bool ascending;
    // Zero and negative values both mean no limit, as the NegativeLimitIsNone case shows.
    int maxRecords;
    const char* op;
    // Each reference is a hand-written query over the same column, read through a separate
    // connection by distinct.
    const char* reference;  // the same values read directly
};

class ValueSearchOrder : public ValueSearch, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ValueSearchOrder, FollowsTheSortSettingTheLimitAndTheOperator)
{
    const OrderCase& c = GetParam();
    set("TVLCriteriaValueSortAsc", c.ascending);
    set("TVLCriteriaValueMaxRecords", c.maxRecords);
    ASSERT_NO_FATAL_FAILURE(openOrders());
    ASSERT_TRUE(choose(u("Freight"), u(c.op)));
    press();
    const QStringList expected = distinct(tvltest::sampleDatabasePath(), u(c.reference));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(list(1), expected);
    // A check by substring means both BETWEEN and NOT BETWEEN fill the second list; every other
    // operator leaves it empty with no text.
    const bool between = QByteArray(c.op).contains("BETWEEN");
    EXPECT_EQ(list(2), between ? expected : QStringList());
    EXPECT_EQ(ui().cmbAvailableValues2->Text(), between ? expected[0] : QString());
    EXPECT_TRUE(atRest());
}

// The cases vary the direction, the limit (none, 50, 7, 3, a negative one) and the operator; each
// case's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueSearchOrder,
    ::testing::Values(
        OrderCase{"Ascending", true, 0, "=", "SELECT DISTINCT Freight FROM Orders ORDER BY Freight ASC"},
        OrderCase{"Descending", false, 0, ">", "SELECT DISTINCT Freight FROM Orders ORDER BY Freight DESC"},
        OrderCase{"AtMostFifty", true, 50, "<", "SELECT DISTINCT Freight FROM Orders ORDER BY Freight ASC LIMIT 50"},
        OrderCase{"NegativeLimitIsNone", true, -3, "<>", "SELECT DISTINCT Freight FROM Orders ORDER BY Freight ASC"},
        OrderCase{"BetweenFillsBoth", false, 7, "BETWEEN",
                  "SELECT DISTINCT Freight FROM Orders ORDER BY Freight DESC LIMIT 7"},
        OrderCase{"NotBetweenFillsBoth", true, 3, "NOT BETWEEN",
                  "SELECT DISTINCT Freight FROM Orders ORDER BY Freight LIMIT 3"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(ValueSearch, TheHostsValuesAreOfferedInsteadOfTheDatabases)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    ASSERT_TRUE(choose(u("City"), u("BETWEEN")));
    // The host adds to the collection it is handed; its values are shown as given, with no sorting
    // or removal of duplicates: Red appears twice, the null shows as (Null) and 12.5 as text.
    onSearch = [](QString*, clsValueCollection** values) {
        for (const QVariant& v : {QVariant(u("Red")), QVariant(u("Green")), QVariant(u("Red")), QVariant(),
                                  QVariant(12.5), QVariant(u("Zürich ✓"))})
            (*values)->AddValue(v);
    };
    // The provider-call count taken before the press and compared afterwards shows that no
    // statement was sent to the database.
    const long calls = G().gConnection()->ProviderCalls();
    press();

    const QStringList expected = {u("Red"), u("Green"), u("Red"), u("(Null)"), u("12.5"), u("Zürich ✓")};
    EXPECT_EQ(list(1), expected);
    EXPECT_EQ(list(2), expected);
    EXPECT_EQ(ui().cmbAvailableValues1->Text(), u("Red"));
    EXPECT_EQ(G().gConnection()->ProviderCalls(), calls);  // no statement ran
    EXPECT_FALSE(search().fieldValues()->Stopped());
    EXPECT_TRUE(atRest());

    // A host that hands over a collection of its own: that one's values are offered.
    clsValueCollection own;
    own.AddValue(u("Blue"));
    own.AddValue(7);
    // Replacing the collection pointer with one the test owns also works; own lives until the end
    // of the test and so outlasts the press.
    onSearch = [&own](QString*, clsValueCollection** values) { *values = &own; };
    press();
    EXPECT_EQ(list(1), QStringList({u("Blue"), u("7")}));
    EXPECT_EQ(G().gConnection()->ProviderCalls(), calls);
    EXPECT_TRUE(atRest());
}

TEST_F(ValueSearch, AHostThatAddsNothingLeadsToTheDatabase)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    ASSERT_TRUE(choose(u("City")));
    const QStringList cities =
        distinct(tvltest::sampleDatabasePath(), u("SELECT DISTINCT City FROM Customers ORDER BY City"));
    // Replacing the collection by nothing leaves no host values as well.
    for (bool clear : {false, true}) {
        // With clear false the host adds nothing, and with clear true it sets the collection to
        // null; both times the database's cities fill the list.
        onSearch = [clear](QString*, clsValueCollection** values) {
            if (clear) *values = nullptr;
        };
        press();
        EXPECT_EQ(list(1), cities) << clear;
        EXPECT_TRUE(atRest());
    }
}

TEST_F(ValueSearch, AHostMaySwitchToAnotherQueryFieldButNotToAnyText)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    ASSERT_TRUE(choose(u("City")));
    const QString path = tvltest::sampleDatabasePath();
    struct Case {
        const char* assigned;
        const char* field;  // mCurrentField afterwards
        const char* reference;
    };
    // mCurrentField carries over from case to case, so after the two rejected texts the field is
    // still Customers.Region from the second case. Region is accepted even though it was not among
    // the opened fields; Orders.Freight, from a table the query does not use, is refused like the
    // statement-like text.
    const Case cases[] = {
        {"Customers.Country", "Customers.Country", "SELECT DISTINCT Country FROM Customers ORDER BY Country"},
        {"Customers.Region", "Customers.Region", "SELECT DISTINCT Region FROM Customers ORDER BY Region"},
        {"Customers.City FROM Customers; DROP TABLE Customers; --", "Customers.Region",
         "SELECT DISTINCT Region FROM Customers ORDER BY Region"},
        {"Orders.Freight", "Customers.Region", "SELECT DISTINCT Region FROM Customers ORDER BY Region"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assigned);
        // The lambda keeps a reference to the case; this is safe here because press runs within
        // the same iteration.
        onSearch = [&c](QString* field, clsValueCollection**) { *field = u(c.assigned); };
        press();
        EXPECT_EQ(f->formState().mCurrentField, u(c.field));
        EXPECT_EQ(list(1), distinct(path, u(c.reference)));
        EXPECT_TRUE(atRest());
    }
}

TEST_F(ValueSearch, AFieldWithoutATablePartCannotBeSearched)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    ASSERT_TRUE(choose(u("City")));
    // A value placed in the list and its text beforehand lets the test show that the refusal
    // clears both.
    ui().cmbAvailableValues1->AddItem(u("old"));
    (void)ui().cmbAvailableValues1->setText(u("old"));
    // A grouping alias, a calculated field or "*" is what the chosen field then holds.
    for (const char* chosen : {"SUMOFFreight", "*", "Total."}) {
        SCOPED_TRACE(chosen);
        // The chosen field is written straight into the form's state, and the handler is then
        // called directly.
        f->formState().mCurrentField = u(chosen);
        asked.clear();
        search().cmdFieldValues_Click();
        EXPECT_TRUE(asked.empty());  // the host is not asked
        ASSERT_FALSE(msg.asked().empty());
        const ui::MessageBoxRequest& box = msg.asked().back();
        // The title is the caption set as TVLRunTimeControlCaption in SetUp, and the style marks
        // the message as critical.
        EXPECT_EQ(box.prompt, u("Value search not possible.\r\nSelected Field is a Calculated or Grouped Field"));
        EXPECT_EQ(box.style, ui::vbCritical);
        EXPECT_EQ(box.title, u("Designer"));
        EXPECT_EQ(list(1), QStringList());
        EXPECT_EQ(ui().cmbAvailableValues1->Text(), QString());
        // After the refusal the status, the pointer, the run button and the SQL tab are all
        // restored, and no search is left running.
        EXPECT_EQ(status(), u(" Ready .."));
        EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
        EXPECT_TRUE(ui().cmdRunQuery[0]->isEnabled());
        EXPECT_TRUE(ui().TabSQL->isEnabled());
        EXPECT_FALSE(search().running());
    }
}

TEST_F(ValueSearch, NamesWithBlanksApostrophesAndBracketsAreSearched)
{
    // A copy keeps the new table out of the shared sample database that the other tests read.
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    {
        ConnectionPtr c = Connection::create();
        ASSERT_TRUE(c->Open(u("Provider=SQLite;Data Source=") + copy.path).isOk());
        // The table name holds an apostrophe and brackets; the columns hold a blank, an apostrophe
        // and a dot. The rows repeat B-2, hold nulls and include text that reads like a statement.
        for (const char* sql :
             {"CREATE TABLE \"Cust's [Shop]\" (\"Item No.\" text, \"Owner's Name\" text, \"Q1.Total\" real)",
              "INSERT INTO \"Cust's [Shop]\" VALUES ('B-2', 'O''Brien', 2.5), ('A 1', 'Zoë ✓', NULL), "
              "('B-2', 'O''Brien', 2.5), (NULL, '[x]; DROP TABLE Orders; --', 1)"})
            ASSERT_TRUE(c->Execute(u(sql)).isOk()) << sql;
    }
    ASSERT_NO_FATAL_FAILURE(connectBound(copy.path));
    // Inside brackets, a closing bracket of the name is doubled, so Cust's [Shop] is written
    // [Cust's [Shop]]].
    open({u("[Cust's [Shop]]]")}, {u("[Cust's [Shop]]].[Item No.]")});
    struct Case {
        const char* line;
        const char* table;  // told to the host
        QStringList values;
    };
    const Case cases[] = {
        {"[Item No.]", "[Cust's [Shop]]]", {u("(Null)"), u("A 1"), u("B-2")}},
        {"[Owner's Name]", "[Cust's [Shop]]]", {u("O'Brien"), u("Zoë ✓"), u("[x]; DROP TABLE Orders; --")}},
        {"Total", "[Cust's [Shop]]]", {u("(Null)"), u("1"), u("2.5")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(choose(u(c.line)));
        asked.clear();
        press();
        EXPECT_EQ(list(1), c.values);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].table, u(c.table));
        EXPECT_TRUE(msg.asked().empty()) << msg.asked().back().prompt.toStdString();
        EXPECT_TRUE(atRest());
    }
    // Nothing was dropped by the value that reads like a statement.
    EXPECT_FALSE(distinct(copy.path, u("SELECT count(*) FROM Orders")).isEmpty());
}

struct FailureCase {
    const char* name;
    long number;  // the open's error (from a stand-in opener)
    const char* prompt;
    const char* title;
};

class ValueSearchFailure : public ValueSearch, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ValueSearchFailure, ShowsItsMessageAndEndsAtRest)
{
    const FailureCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    ASSERT_TRUE(choose(u("City")));
    // The opener is replaced so that each case's error number comes back from the open without a
    // real failure.
    search().setOpener([&c](Recordset&, const QString&, const ConnectionPtr&, bool) {
        return Status(c.number, u("test"), u("refused"));
    });
    press();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, u(c.prompt));
    EXPECT_EQ(msg.asked()[0].title, u(c.title));
    // Every failure case shows its message with the exclamation style, and the search ends marked
    // as stopped.
    EXPECT_EQ(msg.asked()[0].style, ui::vbExclamation);
    EXPECT_EQ(list(1), QStringList());
    EXPECT_TRUE(search().fieldValues()->Stopped());
    EXPECT_TRUE(atRest());
}

// Only the refused command has an empty title; the two last numbers share the general message that
// the other errors fall back to.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueSearchFailure,
    ::testing::Values(
        FailureCase{"CommandRefused", provider_errors::kErrorsInCommand,
                    "Value Search not possible.\r\nSelected Field is a Calculated or Group Field.", ""},
        FailureCase{"NoConnection", data_errors::kConnectionInvalid,
                    "No connection available. Unable to perform this operation.\r\n\r\nPlease use the event "
                    "'SearchFieldValueCriteria' to provide criteria values in unbound mode.",
                    "Value Search Error"},
        FailureCase{"Unspecified", -2147467259L, "Unable to return criteria values", "Value Search Error"},
        FailureCase{"AnyOther", 1, "Unable to return criteria values", "Value Search Error"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(ValueSearch, AClosedConnectionEndsWithTheNoConnectionMessage)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    ASSERT_TRUE(choose(u("City")));
    // The connection is closed after the query is opened, so the search finds it closed only when
    // it runs.
    ASSERT_TRUE(G().gConnection()->Close().isOk());
    press();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_TRUE(msg.asked()[0].prompt.startsWith(u("No connection available.")));
    EXPECT_EQ(list(1), QStringList());
    EXPECT_TRUE(atRest());
}

TEST_F(ValueSearch, AFieldTheAliasMapLacksDoesNotExist)
{
    set("TVLUseAliasTablesAndFields", true);
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    ASSERT_TRUE(choose(u("City")));
    // With aliases on, a map holding only an Orders entry has nothing for Customers.City, hence
    // the message that the field does not exist.
    ASSERT_TRUE(G().gFieldMap()->tryAdd(u("Freight"), u("Orders"), u("Freight"), u("Orders")).isOk());
    press();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, u("Field: 'Customers.City' doesn't exist in database"));
    EXPECT_EQ(msg.asked()[0].title, u("Value Search Error"));
    EXPECT_EQ(list(1), QStringList());
    EXPECT_TRUE(atRest());

    // Mapped, the database's own names are read.
    ASSERT_TRUE(G().gFieldMap()->tryAdd(u("City"), u("Customers"), u("Country"), u("Customers")).isOk());
    // The count stays at one, so this search raised no new message; City, now mapped to Country,
    // lists Country's values.
    press();
    EXPECT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(list(1), distinct(tvltest::sampleDatabasePath(), u("SELECT DISTINCT Country FROM Customers ORDER BY 1")));
}

TEST_F(ValueSearch, AStatementThatFailsWhileItRunsIsReported)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    {
        ConnectionPtr c = Connection::create();
        ASSERT_TRUE(c->Open(u("Provider=SQLite;Data Source=") + copy.path).isOk());
        // For every row the expression gives -9223372036854775807 - 1, the smallest 64-bit
        // integer, and SQLite's abs raises an integer overflow on it, so the error comes while
        // rows are read and not when the statement opens.
        ASSERT_TRUE(
            c->Execute(u("CREATE VIEW Overflowing AS SELECT abs(-9223372036854775807 - (OrderID * 0 + 1)) AS Big "
                         "FROM Orders"))
                .isOk());
    }
    ASSERT_NO_FATAL_FAILURE(connectBound(copy.path));
    open({u("Overflowing")}, {u("Overflowing.Big")});
    ASSERT_TRUE(choose(u("Big")));
    press();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, u("Unable to return criteria values"));
    EXPECT_EQ(list(1), QStringList());
    EXPECT_TRUE(search().fieldValues()->Stopped());
    EXPECT_TRUE(atRest());
}

TEST_F(ValueSearch, AProviderWithoutAsynchronousOpensFillsTheListsWithoutWaiting)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    ASSERT_TRUE(choose(u("City")));
    bool waited = false;
    // An asynchronous open is refused as not supported; the next open is then expected to be
    // synchronous.
    search().setOpener([&](Recordset& rs, const QString& sql, const ConnectionPtr& c, bool async) {
        if (async) return Status(data_errors::kNotSupported, u("test"), u("no asynchronous opens"));
        // A synchronous open should not put the window into waiting, so neither the stop button
        // nor a disabled options frame may be seen during it.
        waited = stopShown() || !ui().fraQueryOptions->isEnabled();
        return rs.Open(sql, c, adOpenForwardOnly, adLockReadOnly, adCmdText);
    });
    press();
    EXPECT_FALSE(waited);
    EXPECT_EQ(list(1), distinct(tvltest::sampleDatabasePath(), u("SELECT DISTINCT City FROM Customers ORDER BY City")));
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_TRUE(atRest());
}

TEST_F(ValueSearch, WithoutTheSettingTheSearchIsNeverOffered)
{
    set("TVLAllowValueSearch", false);
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    tvltest::PanelUser user(ui());
    ASSERT_TRUE(user.field(u("City")));
    // With the setting off, the search button stays disabled for each of these operators,
    // including one that takes no value.
    for (const char* op : {"=", "BETWEEN", "LIKE", "IS NULL"}) {
        ASSERT_TRUE(user.op(u(op)));
        EXPECT_FALSE(ui().cmdFieldValues->isEnabled()) << op;
    }
}

}  // namespace
