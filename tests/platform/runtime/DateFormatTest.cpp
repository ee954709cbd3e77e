#include "platform/runtime/Convert.h"
#include "platform/runtime/DateFormat.h"

#include <gtest/gtest.h>

using tvl::DateOrder;
using tvl::DateOrderOf;
using tvl::FormatDate;

namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

struct Case {
    QDateTime value;
    const char* pattern;
    const char* expected;
};

TEST(FormatDate, PatternTable)
{
    const Case cases[] = {
        // The designer's default pattern and the demonstration's ones.
        {at(2004, 12, 31, 23, 5, 9), "yyyy-mm-dd h:mm:ss am/pm", "2004-12-31 11:05:09 pm"},
        {at(2004, 1, 2, 0, 30, 0), "yyyy-mm-dd h:mm:ss am/pm", "2004-01-02 12:30:00 am"},
        {at(2004, 6, 1, 12, 0, 0), "yyyy-mm-dd h:mm:ss am/pm", "2004-06-01 12:00:00 pm"},
        {at(2004, 3, 4, 9, 7, 5), "dd/mm/yyyy h:mm:ss AM/PM", "04/03/2004 9:07:05 AM"},
        {at(2004, 3, 4, 21, 7, 5), "mm/dd/yyyy h:mm:ss am/pm", "03/04/2004 9:07:05 pm"},
        // 24-hour clock without a marker; n for minutes.
        {at(2004, 12, 31, 23, 5, 9), "yyyy-mm-dd hh:mm:ss", "2004-12-31 23:05:09"},
        {at(2004, 3, 4, 9, 7, 5), "mm/dd/yyyy hh:nn", "03/04/2004 09:07"},
        {at(2004, 3, 4, 9, 7, 5), "h:n:s", "9:7:5"},
        // "m" after an hour is minutes, also with a separator between; elsewhere it is the month.
        {at(2004, 3, 4, 9, 7, 5), "h:m:s", "9:7:5"},
        {at(2004, 3, 4, 9, 7, 5), "hh mm", "09 07"},
        {at(2004, 3, 4, 9, 7, 5), "mm", "03"},
        {at(2004, 3, 4, 9, 7, 5), "hh:nn:ss mm", "09:07:05 03"},
        {at(2004, 3, 4, 9, 7, 5), "HH:MM", "09:07"},
        // Letters match without regard to case.
        {at(2004, 3, 4), "YYYY-MM-DD", "2004-03-04"},
        {at(2004, 3, 4), "d-m-yy", "4-3-04"},
        {at(2004, 3, 4), "mmm d, yyyy", "Mar 4, 2004"},
        {at(2004, 3, 4), "dddd, mmmm dd", "Thursday, March 04"},
        {at(2004, 3, 4), "ddd", "Thu"},
        // Half-day markers in the pattern's own case.
        {at(2004, 3, 4, 13, 0, 0), "h A/P", "1 P"},
        {at(2004, 3, 4, 9, 0, 0), "h a/p", "9 a"},
        {at(2004, 3, 4, 0, 0, 0), "hh AM/PM", "12 AM"},
        // Weeks start on Sunday; week 1 holds 1 January.
        {at(2004, 12, 31), "ww w", "53 6"},
        {at(2005, 1, 1), "ww", "1"},  // a Saturday
        {at(2005, 1, 2), "ww", "2"},  // the Sunday after it
        {at(2006, 1, 7), "ww", "1"},  // 1 January 2006 was a Sunday
        {at(2006, 1, 8), "ww", "2"},
        {at(2000, 12, 31), "ww", "54"},  // leap year that began on a Saturday
        {at(2004, 12, 31), "q y", "4 366"},
        // Literals.
        {at(2004, 3, 4), "\"Day\" d", "Day 4"},
        {at(2004, 3, 4), "\\d d", "d 4"},
        {at(2004, 3, 4), "[yyyy]", "[2004]"},
        // Named formats.
        {at(2004, 12, 31), "c", "12/31/2004"},
        {at(2004, 12, 31, 23, 5, 9), "c", "12/31/2004 11:05:09 PM"},
        {at(2004, 12, 31, 23, 5, 9), "ddddd", "12/31/2004"},
        {at(2004, 12, 31, 23, 5, 9), "dddddd", "Friday, December 31, 2004"},
        {at(2004, 12, 31, 23, 5, 9), "ttttt", "11:05:09 PM"},
        {at(2004, 12, 31), "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDate(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.expected) << c.pattern;
}

TEST(FormatDate, InvalidValueGivesEmptyText) { EXPECT_TRUE(FormatDate(QDateTime(), "yyyy").isEmpty()); }

// A value written in the patterns the designer ships with reads back, in the pattern's order of day
// and month, as the same date and time.
TEST(FormatDate, ShippedPatternsReadBack)
{
    const QDateTime values[] = {at(2004, 12, 31, 23, 5, 9), at(1999, 1, 1, 0, 0, 0), at(2024, 2, 29, 12, 0, 1),
                                at(2031, 7, 4, 0, 59, 59)};
    for (const char* pattern : {"yyyy-mm-dd h:mm:ss am/pm", "dd/mm/yyyy h:mm:ss am/pm", "mm/dd/yyyy h:mm:ss am/pm"}) {
        for (const QDateTime& v : values) {
            const QString text = FormatDate(v, pattern);
            const auto back = tvl::ToDate(text, DateOrderOf(pattern));
            ASSERT_TRUE(back.has_value()) << pattern << " -> " << text.toStdString();
            EXPECT_EQ(*back, v) << pattern << " -> " << text.toStdString();
        }
    }
}

}  // namespace

TEST(DateOrderOf, DayFirstOnlyWhenADayNumberPrecedesTheMonth)
{
    const std::pair<const char*, DateOrder> cases[] = {
        {"yyyy-mm-dd h:mm:ss am/pm", DateOrder::MonthFirst},
        {"dd/mm/yyyy h:mm:ss am/pm", DateOrder::DayFirst},
        {"mm/dd/yyyy h:mm:ss am/pm", DateOrder::MonthFirst},
        {"d mmmm yyyy", DateOrder::DayFirst},
        {"dddd, mmmm d", DateOrder::MonthFirst},
        {"\\d\"d\" m/d", DateOrder::MonthFirst},
        {"ddddd", DateOrder::MonthFirst},
        {"h:mm dd/mm", DateOrder::DayFirst},
        {"hh:nn", DateOrder::MonthFirst},
        {"", DateOrder::MonthFirst},
    };
    for (const auto& [pattern, order] : cases) EXPECT_EQ(DateOrderOf(pattern), order) << pattern;
}
