// Each kind of value becomes the cell that keeps it: numbers, booleans and dates as such, values a
// cell cannot hold exactly as their text, and a text too long for a cell refused.
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"
#include "platform/xlsx/CellValue.h"

#include <gtest/gtest.h>
#include <string>

using namespace tvl;
using namespace tvl::xlsx;

namespace {

// number is compared for every kind but Text, text only for Text; what labels failures.
struct Case {
    const char* what;
    QVariant value;
    CellKind kind;
    double number;
    QString text;
};

// Builds a local date-time that defaults to midnight.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// A null QVariant and a null QString both become Empty, but an empty string stays Text.
class CellValueCases : public ::testing::TestWithParam<Case> {};

// Result converts to bool on success, and -> reaches the CellValue. An Empty cell is checked by
// its number, 0.
TEST_P(CellValueCases, KeepsTheValue)
{
    const Case& c = GetParam();
    const Result<CellValue> cell = cellValueOf(c.value);
    ASSERT_TRUE(cell) << c.what;
    EXPECT_EQ(cell->kind, c.kind) << c.what;
    if (c.kind == CellKind::Text)
        EXPECT_EQ(cell->text, c.text) << c.what;
    else
        EXPECT_DOUBLE_EQ(cell->number, c.number) << c.what;
}

// Integers stay numbers up to 15 significant digits: 1e15 has only one. 2^53, 9007199254740992,
// has sixteen and becomes text. Date serials count 1900-01-01 as 1 and skip 60, so 28 February is
// 59 and 1 March is 61. A time's fraction of a day gives 18:00 → 0.75 and 06:00 → 0.25. A time
// alone lands on day 0, so a date-time on 1899-12-30 becomes text to stay distinct. Dates outside
// 1900–9999 become text that drops a midnight time, with milliseconds in three digits and
// microseconds in six.
INSTANTIATE_TEST_SUITE_P(
    Values, CellValueCases,
    ::testing::Values(
        Case{"null", QVariant(), CellKind::Empty, 0, {}},
        Case{"typed null text", QVariant(QMetaType::fromType<QString>()), CellKind::Empty, 0, {}},
        Case{"empty text stays text", QVariant(QString("")), CellKind::Text, 0, QString("")},
        Case{"integer", QVariant(qint64(-42)), CellKind::Number, -42, {}},
        Case{
            "15 significant digits kept", QVariant(qint64(999999999999999LL)), CellKind::Number, 999999999999999.0, {}},
        Case{"one significant digit of sixteen kept", QVariant(qint64(1000000000000000LL)), CellKind::Number, 1e15, {}},
        Case{"16 significant digits as text", QVariant(qint64(9007199254740992LL)), CellKind::Text, 0,
             QString("9007199254740992")},
        Case{"beyond 2^53 as text", QVariant(qint64(9007199254740993LL)), CellKind::Text, 0,
             QString("9007199254740993")},
        Case{"double", QVariant(1.25), CellKind::Number, 1.25, {}},
        Case{"infinity as text", QVariant(qInf()), CellKind::Text, 0, QString("Infinity")},
        Case{"boolean", QVariant(true), CellKind::Boolean, 1, {}},
        Case{"date", QVariant(at(2024, 1, 31)), CellKind::Date, 45322, {}},
        Case{"date and time", QVariant(at(2024, 1, 31, 18)), CellKind::Date, 45322.75, {}},
        Case{"time of day", QVariant(QTime(6, 0)), CellKind::Date, 0.25, {}},
        Case{"30 December 1899 a day of its own, as text", QVariant(at(1899, 12, 30, 6)), CellKind::Text, 0,
             QString("1899-12-30 06:00:00")},
        Case{"exact decimal within 15 digits",
             DecimalValue(*Decimal::fromText("1234.50")),
             CellKind::Number,
             1234.5,
             {}},
        Case{"exact decimal beyond 15 digits as text", DecimalValue(*Decimal::fromText("9007199254740993.1234")),
             CellKind::Text, 0, QString("9007199254740993.1234")},
        Case{"exact decimal beyond a double's range as text",
             DecimalValue(*Decimal::fromText("1" + std::string(400, '0'))), CellKind::Text, 0,
             QString("1" + QString(400, QChar('0')))},
        Case{"exact decimal below the doubles' as text",
             DecimalValue(*Decimal::fromText("-0." + std::string(399, '0') + "1")), CellKind::Text, 0,
             QString("-0." + QString(399, QChar('0')) + "1")},
        Case{"exact zero with a scale", DecimalValue(*Decimal::fromText("0.00")), CellKind::Number, 0, {}},
        Case{"microseconds as text", MomentValue(Moment{at(2022, 1, 2, 10), 456}), CellKind::Text, 0,
             QString("2022-01-02 10:00:00.000456")},
        Case{"first day", QVariant(at(1900, 1, 1)), CellKind::Date, 1, {}},
        Case{"before the missing leap day", QVariant(at(1900, 2, 28)), CellKind::Date, 59, {}},
        Case{"after the missing leap day", QVariant(at(1900, 3, 1)), CellKind::Date, 61, {}},
        Case{"before the first day as the grids' text", QVariant(at(1899, 12, 31, 1, 2, 3)), CellKind::Text, 0,
             QString("1899-12-31 01:02:03")},
        Case{"milliseconds kept in the text", QVariant(QDateTime(QDate(1899, 12, 29), QTime(1, 2, 3, 45))),
             CellKind::Text, 0, QString("1899-12-29 01:02:03.045")},
        Case{"a day before the first alone", QVariant(at(1000, 1, 2)), CellKind::Text, 0, QString("1000-01-02")},
        Case{"after the last day as text", QVariant(at(10000, 1, 2, 3, 4, 5)), CellKind::Text, 0,
             QString("10000-01-02 03:04:05")},
        Case{"binary as hexadecimal", QVariant(QByteArray("\x0a\xff", 2)), CellKind::Text, 0, QString("\\x0aff")},
        Case{"formula-like text stays text", QVariant(QString("=1+1")), CellKind::Text, 0, QString("=1+1")}));

// A date cell's format shows the parts the grids show of it: the day alone at midnight, the time
// alone on the day of a time alone, seconds always, milliseconds where there are any.
TEST(CellValue, DateStyleShowsWhatTheGridsShow)
{
    // Midnight gives the date alone; one second past it gives date and time.
    EXPECT_EQ(cellValueOf(at(2024, 1, 31))->dateStyle, DateStyle::DateOnly);
    EXPECT_EQ(cellValueOf(at(2024, 1, 31, 0, 0, 1))->dateStyle, DateStyle::DateTime);
    // A QTime always gets a time-only style, even at midnight.
    EXPECT_EQ(cellValueOf(QTime(13, 0))->dateStyle, DateStyle::TimeOnly);
    EXPECT_EQ(cellValueOf(QTime(0, 0))->dateStyle, DateStyle::TimeOnly);
    EXPECT_EQ(cellValueOf(at(1900, 1, 1))->dateStyle, DateStyle::DateOnly);
    // A single millisecond is enough to pick a style that shows milliseconds.
    EXPECT_EQ(cellValueOf(QDateTime(QDate(2024, 1, 31), QTime(0, 0, 0, 1)))->dateStyle,
              DateStyle::DateTimeMilliseconds);
    EXPECT_EQ(cellValueOf(QTime(13, 0, 0, 250))->dateStyle, DateStyle::TimeOnlyMilliseconds);
    // kDateStyleFormats is indexed by DateStyle, and ".000" is the millisecond part.
    EXPECT_STREQ(kDateStyleFormats[size_t(DateStyle::DateTimeMilliseconds)], "yyyy-mm-dd hh:mm:ss.000");
}

TEST(CellValue, TextLongerThanACellIsRefused)
{
    // Exactly kMaxCellTextLength characters are accepted; one more is refused, with 32767 in the
    // message.
    EXPECT_TRUE(cellValueOf(QString(kMaxCellTextLength, QChar('x'))));
    const Result<CellValue> tooLong = cellValueOf(QString(kMaxCellTextLength + 1, QChar('x')));
    ASSERT_FALSE(tooLong);
    EXPECT_TRUE(tooLong.status().description().contains("32767")) << tooLong.status().description().toStdString();
}

}  // namespace
