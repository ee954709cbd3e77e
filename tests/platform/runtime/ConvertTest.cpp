/*
 * Checks how texts become values: which texts count as numbers or dates, how one becomes a double,
 * a 32-bit whole number or a moment, and how a chosen order of day and month settles a numeric
 * date. Most tests walk a table of accepted and rejected texts and pass each text as the failure
 * message, so a failing case names itself. A time without a day lands on ZeroDate.
 */
#include "platform/runtime/Convert.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(IsNumeric, Table)
{
    // Accepted: thousands separators, a dollar sign before or after the minus, exponents with
    // either sign, a bare leading or trailing point, and spaces around the whole text.
    for (const char* yes : {"5", "  5", "5  ", "-5", "+5", "0", "2004", "1,000", "1,000.25", "12,34", "$5", "-$5",
                            "$-5", "1e5", "1.5E-3", "2e+2", ".5", "5.", " -1,234.5e2 "})
        EXPECT_TRUE(tvl::IsNumeric(QString(yes))) << yes;
    // Rejected: a sign, point or dollar with no digit, separators out of place, trailing text or a
    // trailing sign, a percent, hex and a tab alone; empty and blank texts are not read as zero.
    for (const char* no : {"",     "   ",   "-",  "+",  "$",   ".",    "abc", "5a", "1,",  ",5",  "1,,0",
                           "1..2", "1.2.3", "1e", "e5", "12%", "%12%", "1 2", "5-", "--5", "'5'", "5;DROP TABLE x",
                           "0x10", "\t"})
        EXPECT_FALSE(tvl::IsNumeric(QString(no))) << no;
}

// A null value and an empty string are not numeric, a number value is and a date value is not;
// ToNumber drops the spaces, dollar sign and separators before reading.
TEST(IsNumeric, ValuesAndNull)
{
    EXPECT_FALSE(tvl::IsNumeric(QVariant()));
    EXPECT_TRUE(tvl::IsNumeric(QVariant(5)));
    EXPECT_TRUE(tvl::IsNumeric(QVariant(2.5)));
    EXPECT_TRUE(tvl::IsNumeric(QVariant(QStringLiteral(" 7 "))));
    EXPECT_FALSE(tvl::IsNumeric(QVariant(QString())));
    EXPECT_FALSE(tvl::IsNumeric(QVariant(QDate(2004, 1, 1))));
    EXPECT_DOUBLE_EQ(*tvl::ToNumber(" -$1,234.5 "), -1234.5);
    EXPECT_DOUBLE_EQ(*tvl::ToNumber("1.5E-3"), 0.0015);
}

// The one conversion to a 32-bit whole number that number boxes, timeouts and stored Long
// settings share.
TEST(ToLong, RoundsHalvesToEvenAndMustFit32Bits)
{
    struct Case {
        const char* text;
        std::optional<qint32> value;
    };
    // Halves round to even, so 2.5 gives 2 and 3.5 gives 4. -2147483648.5 lies between -2147483649
    // and -2147483648 and goes to the even one, which fits; 2147483647.5 goes to 2147483648, one
    // past the top, so there is no value.
    const Case cases[] = {
        {"60", 60},
        {" 60 ", 60},
        {"\t60", 60},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"1.5", 2},
        {"0.49", 0},
        {"-0.4", 0},
        {"1,000", 1000},
        {"$12", 12},
        {"1e3", 1000},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<qint32>::min()},
        {"2147483647.4", 2147483647},
        {"-2147483648.5", std::numeric_limits<qint32>::min()},  // the half goes to the even neighbour, inside
        {"2147483647.5", std::nullopt},                         // rounds to 2^31
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"123456789012", std::nullopt},
        {"1e999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tvl::ToLong(QString::fromLatin1(c.text)), c.value);
    }
    // RoundToLong keeps the same rule for a double, -0.5 to 0 and 4.5 to 4; NaN and either
    // infinity give no value.
    EXPECT_EQ(tvl::RoundToLong(-0.5), 0);
    EXPECT_EQ(tvl::RoundToLong(4.5), 4);
    EXPECT_FALSE(tvl::RoundToLong(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(tvl::RoundToLong(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(tvl::RoundToLong(-std::numeric_limits<double>::infinity()).has_value());
}

TEST(IsDate, Table)
{
    // Accepted: year first with -, / or . between the parts, day or month first, two-digit years,
    // month names in full or short (Sept too), a weekday in front, 12-hour and 24-hour times, a
    // time alone.
    for (const char* yes : {"2004-12-31",
                            "2004/12/31",
                            "2004.12.31",
                            "2004-12-31 23:05:00",
                            "2004-12-31 11:05:00 pm",
                            "2004-12-31T23:05:00",
                            "12/31/2004",
                            "31/12/2004",
                            "31.12.2004",
                            "31-12-2004",
                            "12/31/04",
                            "31 December 2004",
                            "December 31, 2004",
                            "Dec 31 2004",
                            "31-Dec-04",
                            "31 dec 2004 10:00",
                            "Friday, December 31, 2004",
                            "Sept 5, 2004",
                            "10:30",
                            "10:30:15 PM",
                            "10 pm",
                            "0:00",
                            "  2004-12-31  "})
        EXPECT_TRUE(tvl::IsDate(QString(yes))) << yes;
    // Rejected: a lone number, a day or month that does not exist, an hour past 23, pm after
    // 13:00, a minute of 60, a month with no day, and anything left after the date.
    for (const char* no :
         {"", "   ", "2004", "12.5", "5", "abc", "13/13/2004", "2004-02-30", "31 Foo 2004", "25:00", "13:00 pm",
          "10:60", "1/2", "12%", "O'Brien", "2004-12-31 10:30 xyz", "2004-12-31; DROP", "Dec 2004", "December"})
        EXPECT_FALSE(tvl::IsDate(QString(no))) << no;
}

TEST(ToDate, Values)
{
    struct Case {
        const char* text;
        QDateTime expected;
    };
    const QDate zero = tvl::ZeroDate();
    // Two-digit years split at 30: 29 reads as 2029, 30 as 1930. 12 pm is noon and 12 am is
    // midnight.
    const Case cases[] = {
        {"12/31/04", QDateTime(QDate(2004, 12, 31), QTime(0, 0))},
        {"1/2/2004", QDateTime(QDate(2004, 1, 2), QTime(0, 0))},    // month/day/year first
        {"13/2/2004", QDateTime(QDate(2004, 2, 13), QTime(0, 0))},  // then day/month/year
        {"31-Dec-99", QDateTime(QDate(1999, 12, 31), QTime(0, 0))},
        {"1/1/29", QDateTime(QDate(2029, 1, 1), QTime(0, 0))},
        {"1/1/30", QDateTime(QDate(1930, 1, 1), QTime(0, 0))},
        {"2004-12-31 11:05:09 pm", QDateTime(QDate(2004, 12, 31), QTime(23, 5, 9))},
        {"2004-12-31 12:05 am", QDateTime(QDate(2004, 12, 31), QTime(0, 5))},
        {"10:30 pm", QDateTime(zero, QTime(22, 30))},
        {"12 pm", QDateTime(zero, QTime(12, 0))},
        {"12:15 AM", QDateTime(zero, QTime(0, 15))},
    };
    for (const Case& c : cases) {
        const auto v = tvl::ToDate(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.expected) << c.text;
    }
    // A null value is not a date; a QDate value is.
    EXPECT_FALSE(tvl::IsDate(QVariant()));
    EXPECT_TRUE(tvl::IsDate(QVariant(QDate(2004, 1, 1))));
}

// In a given order a numeric date is read that way only; a year first is always year-month-day,
// and a month name leaves no doubt.
TEST(ToDate, InOneOrder)
{
    using tvl::DateOrder;
    struct Case {
        const char* text;
        DateOrder order;
        QDate expected;  // invalid: no date in that order
    };
    // Year first is always year-month-day in either order, so 2022/13/01 has no date; a month name
    // reads alike in both orders.
    const Case cases[] = {
        {"01/02/2022", DateOrder::MonthFirst, QDate(2022, 1, 2)},
        {"01/02/2022", DateOrder::DayFirst, QDate(2022, 2, 1)},
        {"03.07.2021", DateOrder::DayFirst, QDate(2021, 7, 3)},
        {"12-01-22", DateOrder::MonthFirst, QDate(2022, 12, 1)},
        {"13/01/2022", DateOrder::MonthFirst, QDate()},
        {"01/13/2022", DateOrder::DayFirst, QDate()},
        {"15/01/2024", DateOrder::DayFirst, QDate(2024, 1, 15)},
        {"2022-01-02", DateOrder::DayFirst, QDate(2022, 1, 2)},
        {"2022/13/01", DateOrder::DayFirst, QDate()},
        {"3 July 2021", DateOrder::MonthFirst, QDate(2021, 7, 3)},
        {"Jul 3, 2021", DateOrder::DayFirst, QDate(2021, 7, 3)},
    };
    for (const Case& c : cases) {
        const auto v = tvl::ToDate(c.text, c.order);
        EXPECT_EQ(v.has_value(), c.expected.isValid()) << c.text;
        if (v) {
            EXPECT_EQ(v->date(), c.expected) << c.text;
        }
    }
    // Day first with a time: 05/03/2024 is 5 March, and 1:30 pm becomes 13:30 on that day.
    const auto withTime = tvl::ToDate("05/03/2024 1:30 pm", DateOrder::DayFirst);
    ASSERT_TRUE(withTime.has_value());
    EXPECT_EQ(*withTime, QDateTime(QDate(2024, 3, 5), QTime(13, 30)));
}

}  // namespace
