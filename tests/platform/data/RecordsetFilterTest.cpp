/*
 * Tests the filter, sort and Find of a Recordset against fixed rows. fruit() builds a five-row
 * recordset, and names() reads the current view from first to last as a comma-joined list of Name
 * values. The parameterised suites feed each ViewCase's text to SetFilter or SetSort and compare
 * the resulting order, while FindCase places the cursor before calling Find. The standalone tests
 * cover the nesting bound, stable sorting, a sort that persists across filter changes, and edited
 * rows staying visible until the view is refiltered.
 */
#include "platform/data/Recordset.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

// Five rows with Nulls, mixed case, an apostrophe and awkward field names.
RecordsetPtr fruit()
{
    // Fields are appended before Open and values are set by column index, so each row below must
    // list its seven values in this field order; two field names contain a space, brackets or a
    // dot.
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("Name", adVarChar, 20);
    (void)rs->AppendField("Qty", adInteger);
    (void)rs->AppendField("Price", adDouble);
    (void)rs->AppendField("Flag", adBoolean);
    (void)rs->AppendField("When", adDate);
    (void)rs->AppendField("Unit Price", adVarChar, 20);
    (void)rs->AppendField("[Order Details].[Unit Price]", adDouble);
    (void)rs->Open();
    const QVariant null;
    const QDateTime jan1(QDate(2024, 1, 1), QTime(0, 0));
    // Insertion order is the unfiltered view order that every expected list starts from; for
    // example, the Null Name is fifth and prints as "-".
    const QVariantList rows[] = {
        {"Apple", 5, 1.5, true, jan1, "a b", 10},
        {"apricot", 10, 2.0, false, QDateTime(QDate(2024, 2, 1), QTime(0, 0)), "x", 20},
        {"Banana", null, 0.5, true, null, "", 30},
        {"O'Brien", 5, null, false, QDateTime(QDate(2023, 12, 31), QTime(0, 0)), null, null},
        {null, 7, 3.25, null, QDateTime(QDate(2024, 1, 1), QTime(12, 0)), "z", 5},
    };
    for (const QVariantList& row : rows) {
        (void)rs->AddNew();
        // The column index is streamed into the failure message so a rejected value can be traced
        // to its field.
        for (int c = 0; c < row.size(); ++c) EXPECT_TRUE(rs->SetValue(c, row[c]).isOk()) << c;
        EXPECT_TRUE(rs->Update().isOk());
    }
    (void)rs->MoveFirst();
    return rs;
}

QString names(Recordset& rs)
{
    QStringList out;
    // The loop stops on a failed move or on EOF, so an empty view yields an empty string.
    for (Status s = rs.MoveFirst(); s && !rs.EOF(); s = rs.MoveNext())
        out << (rs.Value(0).isNull() ? QStringLiteral("-") : rs.Value(0).toString());
    return out.join(QLatin1Char(','));
}

struct ViewCase {
    const char* text;
    const char* expected;  // names in view order, "-" for Null
};

// Lets gtest show the filter or sort text, rather than raw bytes, when a parameterised case fails.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.text; }

}  // namespace

class RecordsetFilterCases : public ::testing::TestWithParam<ViewCase> {};

TEST_P(RecordsetFilterCases, SelectsRows)
{
    RecordsetPtr rs = fruit();
    Status s = rs->SetFilter(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(s.isOk()) << s.description().toStdString();
    EXPECT_EQ(names(*rs), QString::fromUtf8(GetParam().expected));
    // The expected count is the number of names: commas plus one, or 0 for an empty list;
    // "Apple,O'Brien" has one comma, so 2.
    EXPECT_EQ(rs->RecordCount(), QString::fromUtf8(GetParam().expected).isEmpty()
                                     ? 0
                                     : QString::fromUtf8(GetParam().expected).count(',') + 1);
}

// Comparisons ignore case ("Name='apple'" finds Apple), and AND binds tighter than OR: with
// "Name='Apple' OR Qty=10 AND Price=2", grouping the OR first would drop Apple, whose price is
// 1.5. A comparison with a Null field fails except against NULL, so "Qty<>5" leaves out Banana,
// and "Name = NULL" selects the Null name.
INSTANTIATE_TEST_SUITE_P(
    Filters, RecordsetFilterCases,
    ::testing::Values(ViewCase{"", "Apple,apricot,Banana,O'Brien,-"}, ViewCase{"Name='apple'", "Apple"},
                      ViewCase{"Name = 'O''Brien'", "O'Brien"}, ViewCase{"Qty=5", "Apple,O'Brien"},
                      ViewCase{"Qty = '5'", "Apple,O'Brien"}, ViewCase{"Qty<>5", "apricot,-"},
                      ViewCase{"Name <> 'Apple'", "apricot,Banana,O'Brien"},
                      ViewCase{"Name LIKE 'ap*'", "Apple,apricot"}, ViewCase{"Name LIKE 'AP%'", "Apple,apricot"},
                      ViewCase{"Name LIKE '%an%'", "Banana"},
                      ViewCase{"(Name='Apple' OR Name='Banana') AND Flag=True", "Apple,Banana"},
                      ViewCase{"Name='Apple' OR Qty=10 AND Price=2", "Apple,apricot"},
                      ViewCase{"((Qty=5)) AND (Price>1 OR Price=NULL)", "Apple,O'Brien"},
                      ViewCase{"[Unit Price]='x'", "apricot"}, ViewCase{"Unit Price = 'x'", "apricot"},
                      ViewCase{"Unit Price = ''", "Banana"}, ViewCase{"Unit Price IS NULL", "O'Brien"},
                      ViewCase{"[Order Details].[Unit Price] > 15", "apricot,Banana"}, ViewCase{"Name = NULL", "-"},
                      ViewCase{"Name IS NOT NULL AND Qty >= 7", "apricot"}, ViewCase{"When = #2024-01-01#", "Apple"},
                      ViewCase{"When < '2024-01-01'", "O'Brien"}, ViewCase{"Price <= 1.5", "Apple,Banana"},
                      ViewCase{"Flag = False", "apricot,O'Brien"}, ViewCase{"Name = 'nobody'", ""}));

// Groups nest 256 deep at most: deeper text (20,000 levels once crashed the process) gets a clear
// error and leaves the view as it was.
TEST(RecordsetFilter, NestingIsBounded)
{
    RecordsetPtr rs = fruit();
    auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QStringLiteral("Qty=5") + QString(depth, QLatin1Char(')'));
    };
    // 256 levels is the deepest accepted nesting, and it filters like the bare comparison.
    ASSERT_TRUE(rs->SetFilter(nested(256)).isOk());
    EXPECT_EQ(names(*rs), QStringLiteral("Apple,O'Brien"));
    // Both depths past the bound fail with the same error number, and the view keeps the 256-level
    // filter's rows.
    for (int depth : {257, 20000}) {
        const Status filter = rs->SetFilter(nested(depth));
        EXPECT_EQ(filter.number(), data_errors::kArgumentsWrongType);
        EXPECT_TRUE(filter.description().contains(QLatin1String("nested"))) << filter.description().toStdString();
        EXPECT_EQ(names(*rs), QStringLiteral("Apple,O'Brien"));
        (void)rs->MoveFirst();
        // Find parses criteria with the same bound, so it rejects the same text.
        EXPECT_EQ(rs->Find(nested(depth)).number(), data_errors::kArgumentsWrongType);
    }
    // Unbalanced opening parentheses fail the same way, long before the end of the text.
    EXPECT_EQ(rs->SetFilter(QString(100000, QLatin1Char('('))).number(), data_errors::kArgumentsWrongType);
}

class RecordsetSortCases : public ::testing::TestWithParam<ViewCase> {};

TEST_P(RecordsetSortCases, OrdersRows)
{
    RecordsetPtr rs = fruit();
    Status s = rs->SetSort(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(s.isOk()) << s.description().toStdString();
    EXPECT_EQ(names(*rs), QString::fromUtf8(GetParam().expected));
}

// Names ignore case ("name ASC"), and Null sorts first ascending and last descending; "[Unit
// Price] ASC" puts Null (O'Brien) before the empty text (Banana). In "Flag, Qty", Null comes
// before False, which comes before True, and within True, Banana's Null Qty comes before Apple's
// 5.
INSTANTIATE_TEST_SUITE_P(Sorts, RecordsetSortCases,
                         ::testing::Values(ViewCase{"", "Apple,apricot,Banana,O'Brien,-"},
                                           ViewCase{"Name", "-,Apple,apricot,Banana,O'Brien"},
                                           ViewCase{"name ASC", "-,Apple,apricot,Banana,O'Brien"},
                                           ViewCase{"Name DESC", "O'Brien,Banana,apricot,Apple,-"},
                                           ViewCase{"Qty DESC, Name", "apricot,-,Apple,O'Brien,Banana"},
                                           ViewCase{"Qty, Name DESC", "Banana,O'Brien,Apple,-,apricot"},
                                           ViewCase{"[Unit Price] ASC", "O'Brien,Banana,Apple,apricot,-"},
                                           ViewCase{"\"Unit Price\" DESC", "-,apricot,Apple,Banana,O'Brien"},
                                           ViewCase{"[Order Details].[Unit Price] DESC",
                                                    "Banana,apricot,Apple,-,O'Brien"},
                                           ViewCase{"When DESC, Price", "apricot,-,Apple,O'Brien,Banana"},
                                           ViewCase{"Flag, Qty", "-,O'Brien,apricot,Banana,Apple"}));

TEST(RecordsetSort, NamesWithCommaAndBlankAndStability)
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("Last, First", adVarChar, 20);
    (void)rs->AppendField("Id", adInteger);
    (void)rs->Open();
    // Ids 0 to 4 follow these values; sorting without regard to case pairs A(1) with a(2) and b(0)
    // with B(3), each pair in insertion order, giving 1,2,0,3,4.
    const char* values[] = {"b", "A", "a", "B", "c"};
    for (int i = 0; i < 5; ++i) {
        (void)rs->AddNew();
        (void)rs->SetValue(0, QString::fromLatin1(values[i]));
        (void)rs->SetValue(1, i);
        (void)rs->Update();
    }
    // A comma inside brackets or double quotes belongs to the field name, so all three texts sort
    // on the single field "Last, First".
    for (const char* text : {"[Last, First]", "\"Last, First\" ASC", "[Last, First] asc, Id"}) {
        ASSERT_TRUE(rs->SetSort(QString::fromLatin1(text)).isOk()) << text;
        QStringList ids;
        for (Status s = rs->MoveFirst(); s && !rs->EOF(); s = rs->MoveNext()) ids << rs->Value(1).toString();
        EXPECT_EQ(ids.join(','), "1,2,0,3,4") << text;  // equal keys keep their order
    }
    // Unquoted, the comma splits the text into the keys "Last" and "First", and neither field
    // exists.
    EXPECT_EQ(rs->SetSort("Last, First").number(), data_errors::kItemNotFound);
}

// The sort is applied to whatever rows the filter leaves, and clearing the filter keeps both the
// order and the text that Sort() returns.
TEST(RecordsetSort, SurvivesFilterChanges)
{
    RecordsetPtr rs = fruit();
    ASSERT_TRUE(rs->SetSort("Name DESC").isOk());
    ASSERT_TRUE(rs->SetFilter("Qty=5").isOk());
    EXPECT_EQ(names(*rs), "O'Brien,Apple");
    ASSERT_TRUE(rs->SetFilter("").isOk());
    EXPECT_EQ(names(*rs), "O'Brien,Banana,apricot,Apple,-");
    EXPECT_EQ(rs->Sort(), "Name DESC");
    ASSERT_TRUE(rs->SetSort("").isOk());
    EXPECT_EQ(names(*rs), "Apple,apricot,Banana,O'Brien,-");
}

struct FindCase {
    const char* criteria;
    int startPosition;  // AbsolutePosition before the search; 0 = BOF, 6 = EOF
    long skip;
    int direction;
    const char* found;  // name found, "EOF" or "BOF"
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.criteria << " from " << c.startPosition; }

class RecordsetFindCases : public ::testing::TestWithParam<FindCase> {};

TEST_P(RecordsetFindCases, MovesToMatch)
{
    RecordsetPtr rs = fruit();
    const FindCase& c = GetParam();
    // Position 0 is reached by stepping back from the first row to BOF, and 6 by stepping past the
    // last row to EOF.
    if (c.startPosition == 0)
        (void)rs->MovePrevious();
    else if (c.startPosition == 6) {
        (void)rs->MoveLast();
        (void)rs->MoveNext();
    } else {
        (void)rs->SetAbsolutePosition(c.startPosition);
    }
    ASSERT_TRUE(rs->Find(QString::fromUtf8(c.criteria), c.skip, c.direction).isOk());
    QString where = rs->EOF() ? "EOF" : rs->BOF() ? "BOF" : rs->Value(0).toString();
    EXPECT_EQ(where, QString::fromUtf8(c.found));
}

// Skip 1 passes over the current row first: from Apple (position 1) forward, Qty=5 finds O'Brien,
// and from O'Brien (position 4) backward, it finds Apple. Searching backward from position 1 for
// apricot, which sits at position 2, ends at BOF.
INSTANTIATE_TEST_SUITE_P(Finds, RecordsetFindCases,
                         ::testing::Values(FindCase{"Name='banana'", 1, 0, adSearchForward, "Banana"},
                                           FindCase{"Qty=5", 1, 0, adSearchForward, "Apple"},
                                           FindCase{"Qty=5", 1, 1, adSearchForward, "O'Brien"},
                                           FindCase{"Qty=5", 0, 0, adSearchForward, "Apple"},
                                           FindCase{"Name='Nobody'", 1, 0, adSearchForward, "EOF"},
                                           FindCase{"Qty=5", 5, 0, adSearchBackward, "O'Brien"},
                                           FindCase{"Qty=5", 6, 0, adSearchBackward, "O'Brien"},
                                           FindCase{"Qty=5", 4, 1, adSearchBackward, "Apple"},
                                           FindCase{"Qty=10", 3, 0, adSearchBackward, "apricot"},
                                           FindCase{"Qty=10", 1, 0, adSearchBackward, "BOF"},
                                           FindCase{"Name LIKE 'O''B*'", 2, 0, adSearchForward, "O'Brien"}));

// Field names in the filter and in Value() ignore case ("TYPE", "form_name").
TEST(RecordsetFilter, LanguageFileViews)
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("Type", adVarChar, 20);
    (void)rs->AppendField("Form_Name", adVarChar, 50);
    (void)rs->Open();
    const char* rows[][2] = {{"Control", "b"}, {"Message", "x"}, {"Join", "a"}, {"Font", "c"}, {"Control", "a"}};
    for (auto& row : rows) {
        (void)rs->AddNew();
        (void)rs->SetValue(0, row[0]);
        (void)rs->SetValue(1, row[1]);
        (void)rs->Update();
    }
    ASSERT_TRUE(rs->SetSort("Form_Name").isOk());
    ASSERT_TRUE(rs->SetFilter("(TYPE='Control') OR (TYPE='Join')").isOk());
    QStringList seen;
    for (Status s = rs->MoveFirst(); s && !rs->EOF(); s = rs->MoveNext())
        seen << rs->Value("TYPE").toString() + "/" + rs->Value("form_name").toString();
    // The sort set before the filter orders the filtered rows; the tie on "a" keeps Join, inserted
    // third, ahead of Control, inserted fifth.
    EXPECT_EQ(seen.join(' '), "Join/a Control/a Control/b");
    ASSERT_TRUE(rs->SetFilter("TYPE='Message'").isOk());
    EXPECT_EQ(rs->RecordCount(), 1);
}

// Apple's Qty becomes 6 and Cherry gets a Null Qty, yet both stay in the view until SetFilter runs
// again and removes them.
TEST(RecordsetFilter, EditsAndNewRowsStayInViewUntilRefiltered)
{
    RecordsetPtr rs = fruit();
    ASSERT_TRUE(rs->SetFilter("Qty=5").isOk());
    ASSERT_TRUE(rs->SetValue("Qty", 6).isOk());
    ASSERT_TRUE(rs->Update().isOk());
    ASSERT_TRUE(rs->AddNew().isOk());
    (void)rs->SetValue(0, "Cherry");
    ASSERT_TRUE(rs->Update().isOk());
    EXPECT_EQ(names(*rs), "Apple,O'Brien,Cherry");
    ASSERT_TRUE(rs->SetFilter("Qty=5").isOk());
    EXPECT_EQ(names(*rs), "O'Brien");
}

// Names sort as text regardless of case, not by the numbers in them: "Customer" precedes "Customer
// 1", "100000000000A" precedes "100000000000b", and "customer 9" comes last because '9' follows
// '1'.
TEST(RecordsetSort, SharedLeadingTextAndShortValues)
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("Name", adVarChar, 0);
    (void)rs->Open();
    for (const char* v :
         {"Customer 10", "customer 9", "Customer", "Customer 1", "Customer 100000000000b", "Customer 100000000000A"}) {
        (void)rs->AddNew();
        (void)rs->SetValue(0, QString::fromLatin1(v));
        (void)rs->Update();
    }
    ASSERT_TRUE(rs->SetSort("Name").isOk());
    EXPECT_EQ(names(*rs), "Customer,Customer 1,Customer 10,Customer 100000000000A,Customer 100000000000b,customer 9");
}
