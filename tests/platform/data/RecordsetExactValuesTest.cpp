// Exact numbers and dates kept by a recordset as they were given: a NUMERIC field's whole numbers,
// doubles and exact decimals each in their own form, microseconds, a UTC offset, a TIME field's
// time alone; through a saved file and back, a file of an earlier version read as it was written,
// and Sort and Filter by the values' numbers and moments.
#include "platform/data/Recordset.h"
#include "platform/runtime/CellText.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"

#include <QFile>
#include <cmath>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

struct Entry {
    int type;
    QVariant given;
    const char* shown;   // the display rule's text of the value read back
    const char* kindOf;  // the type the value reads back as
};

QVariant decimal(const char* text) { return DecimalValue(*Decimal::fromText(text)); }

QVariant moment(int usec, bool offset = false)
{
    Moment m{QDateTime(QDate(2022, 1, 2), QTime(10, 0, 0, usec / 1000)), usec % 1000};
    m.hasOffset = offset;
    m.offsetSeconds = offset ? 2 * 3600 : 0;
    return MomentValue(m);
}

const Entry kEntries[] = {
    {adNumeric, qlonglong(9007199254740993), "9007199254740993", "qlonglong"},
    {adNumeric, 2.5, "2.5", "double"},
    {adNumeric, decimal("9007199254740993.1234"), "9007199254740993.1234", "tvl::Decimal"},
    {adDecimal, decimal("-0.50"), "-0.50", "tvl::Decimal"},
    {adCurrency, QStringLiteral("12345678901234567890.5"), "12345678901234567890.5", "tvl::Decimal"},
    {adNumeric, QStringLiteral("1e3"), "1000", "double"},
    {adDBTimeStamp, moment(123456), "2022-01-02 10:00:00.123456", "tvl::Moment"},
    {adDBTimeStamp, moment(123000), "2022-01-02 10:00:00.123", "QDateTime"},
    {adDBTimeStamp, moment(0, true), "2022-01-02 10:00:00+02:00", "tvl::Moment"},
    {adDBTimeStamp, QStringLiteral("2024-01-01 10:00:00-05:30"), "2024-01-01 10:00:00-05:30", "tvl::Moment"},
    {adDBTimeStamp, QDateTime(QDate(1899, 12, 30), QTime(14, 15, 16)), "1899-12-30 14:15:16", "QDateTime"},
    {adDBDate, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "1899-12-30", "QDateTime"},
    {adDBTime, QTime(22, 48, 45), "22:48:45", "QTime"},
    {adDBTime, QStringLiteral("10:00"), "10:00:00", "QTime"},
    {adDBTime, QStringLiteral("12:34:56.789012"), "12:34:56.789012", "tvl::Moment"},
};

// A recordset of one field per entry, each entry's value in its own row.
RecordsetPtr filled()
{
    RecordsetPtr rs = Recordset::create();
    for (size_t i = 0; i < std::size(kEntries); ++i)
        EXPECT_TRUE(rs->AppendField(QStringLiteral("f%1").arg(i), kEntries[i].type).isOk());
    EXPECT_TRUE(rs->Open().isOk());
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        EXPECT_TRUE(rs->AddNew().isOk());
        EXPECT_TRUE(rs->SetValue(int(i), kEntries[i].given).isOk()) << kEntries[i].shown;
        EXPECT_TRUE(rs->Update().isOk());
    }
    return rs;
}

void expectEntries(const RecordsetPtr& rs, const char* where)
{
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        const QVariant v = rs->ValueAt(long(i) + 1, int(i)).value();
        EXPECT_EQ(CellShown(v).toString(), QLatin1String(kEntries[i].shown)) << where;
        EXPECT_STREQ(v.typeName(), kEntries[i].kindOf) << where << " " << kEntries[i].shown;
    }
}

TEST(RecordsetExactValues, KeptAsGivenAndThroughASavedFile)
{
    QTemporaryDir dir;
    RecordsetPtr rs = filled();
    expectEntries(rs, "as set");
    const QString path = dir.filePath(QStringLiteral("exact.json"));
    ASSERT_TRUE(rs->Save(path).isOk());
    RecordsetPtr back = Recordset::create();
    ASSERT_TRUE(back->OpenFile(path).isOk());
    expectEntries(back, "reopened");
    for (size_t i = 0; i < std::size(kEntries); ++i)
        EXPECT_EQ(back->ValueAt(long(i) + 1, int(i)).value(), rs->ValueAt(long(i) + 1, int(i)).value())
            << kEntries[i].shown;
}

// A file written before exact numbers and microseconds: its numeric doubles, whole numbers and dates
// read as they were written, a TIME field's day of a time alone as a time.
TEST(RecordsetExactValues, AnEarlierFileReadsAsItWasWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.json"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"format":"tvl-recordset","version":1,)"
            R"("fields":[{"name":"a","type":131,"definedSize":0,"attributes":-1},)"
            R"({"name":"t","type":134,"definedSize":0,"attributes":-1},)"
            R"({"name":"d","type":135,"definedSize":0,"attributes":-1}],)"
            R"("rows":[[12.5,"1899-12-30T10:00:00","1899-12-30T10:00:00"],[3,null,"2024-01-31T12:00:00.250"],)"
            R"(["NaN",null,null],[1e+300,null,null]]})");
    f.close();
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->OpenFile(path).isOk());
    EXPECT_EQ(rs->ValueAt(1, 0).value(), QVariant(12.5));
    EXPECT_EQ(rs->ValueAt(2, 0).value(), QVariant(qlonglong(3)));
    EXPECT_TRUE(std::isnan(rs->ValueAt(3, 0).value().toDouble()));
    EXPECT_EQ(rs->ValueAt(4, 0).value(), QVariant(1e300));
    EXPECT_EQ(rs->ValueAt(1, 1).value(), QVariant(QTime(10, 0)));
    EXPECT_EQ(rs->ValueAt(1, 2).value(), QVariant(QDateTime(QDate(1899, 12, 30), QTime(10, 0))));
    EXPECT_EQ(rs->ValueAt(2, 2).value(), QVariant(QDateTime(QDate(2024, 1, 31), QTime(12, 0, 0, 250))));
}

// Sort and Filter read an exact field by its numbers and a date field to the microsecond.
TEST(RecordsetExactValues, SortAndFilterByNumberAndMicrosecond)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("n", adNumeric).isOk());
    ASSERT_TRUE(rs->AppendField("at", adDBTimeStamp).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    const QVariantList numbers = {decimal("10.25"), qlonglong(-3), 2.5, decimal("100")};
    const QVariantList moments = {moment(2), moment(1), moment(1000), moment(0)};
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        ASSERT_TRUE(rs->AddNew().isOk());
        ASSERT_TRUE(rs->SetValue(0, numbers[i]).isOk());
        ASSERT_TRUE(rs->SetValue(1, moments[i]).isOk());
        ASSERT_TRUE(rs->Update().isOk());
    }
    const auto column = [&rs](int c) {
        QStringList out;
        for (long r = 1; r <= rs->RecordCount(); ++r) out << CellShown(rs->ValueAt(r, c).value()).toString();
        return out;
    };
    ASSERT_TRUE(rs->SetSort(QStringLiteral("n")).isOk());
    EXPECT_EQ(column(0), (QStringList{"-3", "2.5", "10.25", "100"}));
    ASSERT_TRUE(rs->SetSort(QStringLiteral("at")).isOk());
    EXPECT_EQ(column(1), (QStringList{"2022-01-02 10:00:00", "2022-01-02 10:00:00.000001", "2022-01-02 10:00:00.000002",
                                      "2022-01-02 10:00:00.001"}));
    ASSERT_TRUE(rs->SetFilter(QStringLiteral("n > 5")).isOk());
    EXPECT_EQ(rs->RecordCount(), 2);
}

}  // namespace

namespace {

// The values of one column, as shown, in the order the recordset shows them.
QStringList shownColumn(const RecordsetPtr& rs)
{
    QStringList out;
    for (long r = 1; r <= rs->RecordCount(); ++r) out << CellShown(rs->ValueAt(r, 0).value()).toString();
    return out;
}

RecordsetPtr oneColumn(int type, const QVariantList& values)
{
    RecordsetPtr rs = Recordset::create();
    EXPECT_TRUE(rs->AppendField("v", type).isOk());
    EXPECT_TRUE(rs->OpenEmpty().isOk());
    Recordset::RowWriter w(*rs);
    w.setLenient(true);  // as a query's results: a money text is kept as the server wrote it
    for (const QVariant& v : values) {
        w.setValue(0, v);
        EXPECT_TRUE(w.endRow().isOk());
    }
    rs->MarkOpen(false);
    return rs;
}

// NaN is one value after every number, equal only to itself; 'NaN' on an integer column finds
// nothing (it matched every row); a decimal of 400 digits is beyond every finite double; an exact
// decimal is found by its digits, not by its nearest double; money by its amount.
TEST(RecordsetExactValues, NaNBeyondDoublesAndMoneyByValue)
{
    RecordsetPtr doubles = oneColumn(adDouble, {3.0, std::nan(""), 1.0, 2.0, -5.0});
    ASSERT_TRUE(doubles->SetSort(QStringLiteral("v")).isOk());
    EXPECT_EQ(shownColumn(doubles).first(4), (QStringList{"-5", "1", "2", "3"}));
    EXPECT_TRUE(std::isnan(doubles->ValueAt(5, 0).value().toDouble()));
    ASSERT_TRUE(doubles->SetFilter(QStringLiteral("v = 'NaN'")).isOk());
    EXPECT_EQ(doubles->RecordCount(), 1);

    RecordsetPtr integers = oneColumn(adInteger, {3, 1, 2});
    ASSERT_TRUE(integers->SetFilter(QStringLiteral("v = 'NaN'")).isOk());
    EXPECT_EQ(integers->RecordCount(), 0);
    ASSERT_TRUE(integers->SetFilter(QStringLiteral("v < 'NaN'")).isOk());
    EXPECT_EQ(integers->RecordCount(), 3);

    const QString beyond = QStringLiteral("1") + QString(400, u'0');
    RecordsetPtr exact = oneColumn(adNumeric, {decimal("9007199254740993"), 9007199254740992.0, 1e308,
                                               DecimalValue(*Decimal::fromText(beyond)), qlonglong(0)});
    ASSERT_TRUE(exact->SetSort(QStringLiteral("v DESC")).isOk());
    EXPECT_EQ(shownColumn(exact).first().size(), 401);
    ASSERT_TRUE(exact->SetFilter(QStringLiteral("v = 9007199254740993")).isOk());
    EXPECT_EQ(shownColumn(exact), QStringList{"9007199254740993"});
    ASSERT_TRUE(exact->SetFilter(QStringLiteral("v > 1e308")).isOk());
    EXPECT_EQ(exact->RecordCount(), 1);

    RecordsetPtr money =
        oneColumn(adCurrency, {QStringLiteral("$1,000.50"), QStringLiteral("$12.34"), QStringLiteral("-$5.00"),
                               QStringLiteral("-$1,234,567.89"), QStringLiteral("$99.99")});
    ASSERT_TRUE(money->SetSort(QStringLiteral("v")).isOk());
    EXPECT_EQ(shownColumn(money), (QStringList{"-$1,234,567.89", "-$5.00", "$12.34", "$99.99", "$1,000.50"}));
    ASSERT_TRUE(money->SetFilter(QStringLiteral("v > 100")).isOk());
    EXPECT_EQ(shownColumn(money), QStringList{"$1,000.50"});
    ASSERT_TRUE(money->SetFilter(QStringLiteral("v = '$12.34'")).isOk());
    EXPECT_EQ(shownColumn(money), QStringList{"$12.34"});
}

}  // namespace
